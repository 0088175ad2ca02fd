#pragma once
// Stand-in for the light container until the effect lights are built: it
// reads its Name and enters its class's registry while it is in a scene;
// it holds no lights. Delete when krLightContainer lands.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"

class krLightContainer : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krLightContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"LightContainer";

    static void DeclareMessages(krMessageDeclarer<krLightContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krLightContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krLightContainer::OnSceneDel>();
    }

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Containers are never copied.
    krMessageReceiver* Clone() override { return nullptr; }

    const krString& GetName() const { return registration_.GetName(); }

private:
    void OnSceneAdd() { registration_.Enter(this); }
    void OnSceneDel() { registration_.Leave(); }

    krContainerRegistration<krLightContainer> registration_;
};
