#pragma once
// A named pool of particles: the effect file's ParticleContainer, a batch
// renderer that emitters anywhere find by its name while it is in a scene.
#include "engine/core/scene/krScene.h"
#include "game/fx/particles/krFastParticleRenderer.h"
#include "game/fx/particles/krNamedPool.h"

class krParticleContainer : public krNamedPool<krFastParticleRenderer, krParticleContainer>
{
    KR_CLASS(krParticleContainer, krFastParticleRenderer)
public:
    static constexpr const char16_t* kRegistryKind = u"ParticleContainer";

    // Parented to the world parameters of that game.
    explicit krParticleContainer(krRunningGame& game) : krNamedPool(game) {}

    static void DeclareMessages(krMessageDeclarer<krParticleContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krParticleContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krParticleContainer::OnSceneDel>();
    }

    // Name, MaxParticles, Texture, FadeTexture, Shader, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
};
