/*
 * Reads a ScreenParticleContainer element into two screen-particle renderers and forwards the
 * game's reset, update and render messages to them. Parsing goes through a small adapter that
 * repeats every setting for both renderers. Reset and update reach both renderers whatever the
 * player count. Rendering picks only the renderer whose index matches the local player whose
 * camera is being drawn.
 */
#include "game/fx/particles/krScreenParticleContainer.h"

#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/particles/krPoolContainerElement.h"

namespace
{
// Hands each setting to both renderers, renderer 0 first.
struct krScreenParticlePair
{
    // Points at the container's array; each loop below assumes it holds kSlots renderers.
    krScreenParticleRenderer* renderers;
    void Init(int32_t count)
    {
        for (int32_t i = 0; i < krScreenParticleContainer::kSlots; ++i)
            renderers[i].Init(count);
    }
    void SetTexture(const krString& name)
    {
        for (int32_t i = 0; i < krScreenParticleContainer::kSlots; ++i)
            renderers[i].SetTexture(name);
    }
    void SetShader(const krString& name)
    {
        for (int32_t i = 0; i < krScreenParticleContainer::kSlots; ++i)
            renderers[i].SetShader(name);
    }
};
} // namespace

int32_t krScreenParticleContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                                  const char** attributes)
{
    // The container pushes itself, so nested elements come back to this handler.
    context.Push(this);
    krScreenParticlePair pair{renderers_};
    if (StrEqualNoCase(name, "ScreenParticleContainer"))
        ReadPoolContainer(attributes, "MaxParticles", registration_, pair,
                          [](const char*, const krString&) {});
    return 1;
}

void krScreenParticleContainer::OnGameReset()
{
    for (krScreenParticleRenderer& renderer : renderers_)
        renderer.Clear();
}

void krScreenParticleContainer::OnUpdate(const krUpdateData& step)
{
    for (krScreenParticleRenderer& renderer : renderers_)
        renderer.Update(step);
}

void krScreenParticleContainer::OnRender(const krRenderContext& context)
{
    const krGamePlayers& game = game_;
    // Slot i must be below both kSlots and the game's player count. A third local player's camera
    // matches neither renderer, so nothing is drawn for it. The null test keeps a missing camera
    // from matching a player with no camera.
    for (int32_t i = 0; i < kSlots && i < game.GetPlayerSlotCount(); ++i)
        if (context.camera && context.camera == game.GetPlayerCamera(i)) renderers_[i].Render(context);
}

krScreenParticleRenderer* krScreenParticleContainer::GetRenderer(int32_t slot)
{
    // Negative slots and slots from kSlots up give null.
    return slot >= 0 && slot < kSlots ? &renderers_[slot] : nullptr;
}
