#pragma once
// A named pool of quads: the effect file's QuadContainer, a batch renderer
// that quad emitters anywhere find by its name while it is in a scene.
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/krFastQuadRendererStandIn.h"

class krQuadContainer : public krFastQuadRenderer, public krXmlElementHandler
{
    KR_CLASS(krQuadContainer, krFastQuadRenderer)
public:
    static constexpr const char16_t* kRegistryKind = u"QuadContainer";

    static void DeclareMessages(krMessageDeclarer<krQuadContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krQuadContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krQuadContainer::OnSceneDel>();
    }

    // Parented to the world's parameter block (none without a game).
    krQuadContainer();

    // Name, MaxQuads, Texture, Shader, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Containers are never copied.
    krMessageReceiver* Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(this); }
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }

private:
    krContainerRegistration<krQuadContainer> registration_;
};
