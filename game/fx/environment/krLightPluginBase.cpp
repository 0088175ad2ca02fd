/*
 * Holds lamps whose settings come from parameter keys built from a stem, the lamp's number and an
 * axis or channel. ReadLamps fills the lamps and their lights, PlaceLamps moves them into the
 * world and hands each light to the game scene, and AddGlow draws a glow sprite through the named
 * particle container. The latest scheduled event is tracked through handle_ and pending_, which
 * CancelPending and EventRan clear.
 */
#include "game/fx/environment/krLightPluginBase.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krMatrix.h"
#include "engine/net/krNetScene.h"
#include "game/base/krGameWorldAccess.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/world/krWorldStepper.h"

#include <memory>
#include <numbers>

namespace
{
// Radians per degree: an InnerAngle of 30 becomes about 0.524.
constexpr float kPluginDegrees = std::numbers::pi_v<float> / 180.0f;

float PluginFloat(const krPropertyTable& parameters, const krString& key, float missing)
{
    return parameters.GetByName(key).GetFloat(missing);
}

// Concatenates the parts: (u"Pos", u"", u"X") gives "PosX".
krString PluginKey(const char16_t* stem, const char16_t* number, const char16_t* axis = u"")
{
    return krString::Format(u"%ls%ls%ls", krString(stem), krString(number), krString(axis));
}
} // namespace

krLightPluginBase::krLightPluginBase(krRunningGame& game, size_t lamps) : lamps_(lamps), game_(game)
{
    for (krPluginLamp& lamp : lamps_)
    {
        // Each light is made here and owned by its lamp; the handle taken now keeps finding it
        // after the scene takes it over.
        lamp.held = std::make_unique<krPluginLight>();
        lamp.light = lamp.held->GetHandle();
    }
}

krLightPluginBase::~krLightPluginBase()
{
    // Any pending event is cancelled before the lamps and their lights go.
    CancelPending();
    // Those still held go with their lamps (a scene may borrow them meanwhile).
    for (const krPluginLamp& lamp : lamps_)
        if (krPluginLight* light = krPluginLight::FromHandle(lamp.light);
            light && !lamp.held && light->GetOwnerScene())
            light->Release(false);
}

krPluginLight* krLightPluginBase::GetLight(size_t lamp) const
{
    return krPluginLight::FromHandle(lamps_[lamp].light);
}

krParticleContainer* krLightPluginBase::GetContainer() const
{
    // Looked up by key on each call, so a container removed since ReadLamps gives null; one not
    // found then is not looked up until ReadLamps runs again.
    return hasContainer_ ? krContainerRegistry<krParticleContainer>::Find(game_, containerKey_) : nullptr;
}

krScheduler* krLightPluginBase::WorldScheduler() const
{
    const krWorldStepper* world = game_.GetWorld();
    return world ? world->GetTargets().scheduler : nullptr;
}

void krLightPluginBase::ReadLamps(const krPropertyTable& parameters, std::span<const char16_t* const> numbers,
                                  bool withUp)
{
    const krString& name = parameters.Get(u"Container").GetValue();
    containerKey_ = name.Hash();
    hasContainer_ = krContainerRegistry<krParticleContainer>::Find(game_, containerKey_) != nullptr;
    if (!hasContainer_) krConsoleHub::Printf("Container %ls not found", name);
    // Missing keys give their default: 1 for the multiplier, 0 for every lamp key below, colour
    // included.
    lightMultiplier_ = PluginFloat(parameters, krString(u"LightMultiplier"), 1.0f);

    const krVertex down{0.0f, -1.0f, 0.0f, 0.0f};
    krQuaternion orientation;
    orientation.FromMatrix(withUp ? OrientationFromDirectionUp(down, {0.0f, 0.0f, 1.0f, 0.0f})
                                  : OrientationFromDirection(down));
    // A light keeps the inverse of an object's turn (its beam is the third
    // row), so the lamps shine down and not into the sky.
    orientation = orientation.Conjugate();
    // numbers needs an entry for each lamp; entry i names lamp i.
    for (size_t i = 0; i < lamps_.size(); ++i)
    {
        krPluginLamp& lamp = lamps_[i];
        const char16_t* n = numbers[i];
        lamp.position = {PluginFloat(parameters, PluginKey(u"Pos", n, u"X"), 0.0f),
                         PluginFloat(parameters, PluginKey(u"Pos", n, u"Y"), 0.0f),
                         PluginFloat(parameters, PluginKey(u"Pos", n, u"Z"), 0.0f), 0.0f};
        lamp.glowSize[0] = PluginFloat(parameters, PluginKey(u"Size", n, u"X"), 0.0f);
        lamp.glowSize[1] = PluginFloat(parameters, PluginKey(u"Size", n, u"Y"), 0.0f);
        const char16_t* channels[4] = {u"R", u"G", u"B", u"A"};
        for (int c = 0; c < 4; ++c)
            lamp.colour[c] = PluginFloat(parameters, PluginKey(u"Color", n, channels[c]), 0.0f);
        krPluginLight* light = GetLight(i);
        if (!light) continue;
        // Spot makes a spot light; any other value, or no key, gives an omni light.
        const bool spot = parameters.GetByName(PluginKey(u"LightType", n)).GetValue().EqualsW(u"Spot");
        light->SetType(spot ? krFastLight::Spot : krFastLight::Omni);
        light->zNear = PluginFloat(parameters, PluginKey(u"ZNear", n), 0.0f);
        light->zFar = PluginFloat(parameters, PluginKey(u"ZFar", n), 0.0f);
        light->innerAngle = PluginFloat(parameters, PluginKey(u"InnerAngle", n), 0.0f) * kPluginDegrees;
        light->outerAngle = PluginFloat(parameters, PluginKey(u"OuterAngle", n), 0.0f) * kPluginDegrees;
        // Every lamp gets the same downward orientation computed above.
        light->rotation = orientation;
    }
}

void krLightPluginBase::PlaceLamps(const krMatrix34* world)
{
    krNetScene* scene = game_.GetScene();
    for (size_t i = 0; i < lamps_.size(); ++i)
    {
        krPluginLamp& lamp = lamps_[i];
        // The transform is applied to the stored position, so each call moves the lamps again.
        if (world) lamp.position = world->TransformPoint(lamp.position);
        lamp.position.w = 0.0f;
        krPluginLight* light = GetLight(i);
        if (!light) continue;
        light->position = lamp.position;
        // Diffuse is colour times the multiplier: colour (1, 0.8, 0.5, 1) with multiplier 2 gives
        // (2, 1.6, 1, 2).
        light->diffuse = {lamp.colour[0] * lightMultiplier_, lamp.colour[1] * lightMultiplier_,
                          lamp.colour[2] * lightMultiplier_, lamp.colour[3] * lightMultiplier_};
        light->specular = krColor::White;
        light->ApplySettings();
        // Ownership moves to the scene once; with no scene the light stays held and a later call
        // hands it over.
        if (scene && lamp.held) scene->AddEntity(std::move(lamp.held));
    }
}

void krLightPluginBase::AddGlow(const krPluginLamp& lamp, int32_t life) const
{
    krParticleContainer* container = GetContainer();
    if (!container) return;
    krParticleRecord glow{};
    for (int c = 0; c < 4; ++c)
    {
        // Start and end colours are the lamp's and the motion fields are zero; the position is the
        // lamp's, in world space once PlaceLamps has run.
        glow.colour0[c] = lamp.colour[c];
        glow.colour1[c] = lamp.colour[c];
        glow.gravity[c] = 0.0f;
        glow.localPosition[c] = 0.0f;
        glow.velocity[c] = 0.0f;
    }
    glow.worldPosition[0] = lamp.position.x;
    glow.worldPosition[1] = lamp.position.y;
    glow.worldPosition[2] = lamp.position.z;
    glow.worldPosition[3] = 0.0f;
    glow.textureExtent[0] = 1.0f;
    glow.textureExtent[1] = 1.0f;
    glow.lifetime = life;
    glow.size[0] = lamp.glowSize[0];
    glow.size[1] = lamp.glowSize[1];
    container->AddParticle(glow);
}

void krLightPluginBase::ScheduleIn(krScheduledEventHandler handler, uint32_t steps)
{
    krScheduler* scheduler = WorldScheduler();
    if (!scheduler) return;
    // A pending event's handle is replaced, so CancelPending afterwards reaches only the newest;
    // without a scheduler nothing becomes pending.
    handle_ = scheduler->ScheduleIn(this, handler, steps);
    pending_ = true;
}

void krLightPluginBase::CancelPending()
{
    if (!pending_) return;
    // Cleared even when there is no scheduler to cancel on.
    pending_ = false;
    if (krScheduler* scheduler = WorldScheduler()) scheduler->Cancel(handle_);
}

void krLightPluginBase::SwitchLight(size_t lamp, bool on) const
{
    // Nothing happens for a light that is gone.
    if (krPluginLight* light = GetLight(lamp)) on ? light->Enable() : light->Disable();
}
