#pragma once
// A named pool of screen particles: the effect file's ScreenParticleContainer,
// one renderer for each of the first two local player slots, each drawn in
// its own player's view.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/particles/krScreenParticleRenderer.h"

class krScreenParticleContainer : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krScreenParticleContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"ScreenParticleContainer";
    static constexpr int32_t kSlots = 2;

    // Draws in the views of that game's players.
    explicit krScreenParticleContainer(krRunningGame& game)
        : game_(game), renderers_{krScreenParticleRenderer(game), krScreenParticleRenderer(game)},
          registration_(game)
    {
    }

    static void DeclareMessages(krMessageDeclarer<krScreenParticleContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krScreenParticleContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krScreenParticleContainer::OnSceneDel>();
        messages.Handle<krGameReset, &krScreenParticleContainer::OnGameReset>();
        messages.Handle<krUpdate, &krScreenParticleContainer::OnUpdate>();
        messages.Handle<krRender, &krScreenParticleContainer::OnRender>();
    }

    // Name, MaxParticles, Texture, Shader, in the order they stand, each
    // given to both renderers.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Containers are never copied.
    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(this); }
    virtual void OnSceneDel() { registration_.Leave(); }
    virtual void OnGameReset();
    virtual void OnUpdate(const krUpdateData& step);
    // Renders the renderer of the local player slot whose camera is being rendered.
    virtual void OnRender(const krRenderContext& context);

    const krString& GetName() const { return registration_.GetName(); }
    // Null outside slots 0 and 1.
    krScreenParticleRenderer* GetRenderer(int32_t slot);

private:
    krRunningGame& game_;
    krScreenParticleRenderer renderers_[kSlots];
    krContainerRegistration<krScreenParticleContainer> registration_;
};
