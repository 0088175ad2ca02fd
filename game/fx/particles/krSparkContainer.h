#pragma once
// A named pool of sparks: the effect file's SparkContainer, a spark renderer
// that spark emitters find by its name while it is in a scene. Never copied
// per effect instance.
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/particles/krFastSparks.h"

class krSparkContainer : public krFastSparks, public krXmlElementHandler
{
    KR_CLASS(krSparkContainer, krFastSparks)
public:
    static constexpr const char16_t* kRegistryKind = u"SparkContainer";

    explicit krSparkContainer(krRunningGame& game) : krFastSparks(game), registration_(game) {}

    static void DeclareMessages(krMessageDeclarer<krSparkContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krSparkContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krSparkContainer::OnSceneDel>();
    }

    // Name, MaxSparks, Texture, Shader, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(this); }
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }

private:
    krContainerRegistration<krSparkContainer> registration_;
};
