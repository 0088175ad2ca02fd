#pragma once
// A named pool of particles: the effect file's ParticleContainer, a batch
// renderer that emitters anywhere find by its name while it is in a scene.
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/krFastParticleRendererStandIn.h"

class krParticleContainer : public krFastParticleRenderer, public krXmlElementHandler
{
    KR_CLASS(krParticleContainer, krFastParticleRenderer)
public:
    static constexpr const char16_t* kRegistryKind = u"ParticleContainer";

    static void DeclareMessages(krMessageDeclarer<krParticleContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krParticleContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krParticleContainer::OnSceneDel>();
    }

    // Parented to the world's parameter block (none without a game).
    krParticleContainer();

    // Name, MaxParticles, Texture, FadeTexture, Shader, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Containers are never copied.
    krMessageReceiver* Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(this); }
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }

private:
    krContainerRegistration<krParticleContainer> registration_;
};
