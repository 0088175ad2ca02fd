#pragma once
// What the street light and the traffic light share: lamps, each a place, a
// glow sprite and a light; the particle container that draws the glows,
// looked up by name when the parameters are read; the one event of the
// plug-in pending on the world's scheduler, cancelled through its handle.
//
// The scene owns the lights once they are in it; the plug-in looks each up by
// a weak handle, so lights the scene has deleted are never touched, and
// deletes only lights that never reached a scene. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krScheduler.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/world/objects/krWorldObjectPlugin.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krParticleContainer;
class krRunningGame;

// A plug-in's light: kept over game resets, found by its handle.
class krPluginLight : public krFastLight, public krWeakTarget<krPluginLight>
{
    KR_CLASS(krPluginLight, krFastLight)
public:
    krPluginLight() { keepOnReset = true; }
};

struct krPluginLamp
{
    krVertex position;
    float glowSize[2] = {0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    krHandle light = 0;
    // The light until the scene takes it.
    std::unique_ptr<krPluginLight> held;
};

class krLightPluginBase : public krWorldObjectPlugin
{
public:
    // Glow lives in particle-clock ticks (8 a step).
    static constexpr int32_t kShortGlow = 960;
    static constexpr int32_t kLongGlow = 4800;

    ~krLightPluginBase() override;

    krPluginLight* GetLight(size_t lamp) const;
    const krPluginLamp& GetLamp(size_t lamp) const { return lamps_[lamp]; }
    // Null when none was named or it is gone.
    krParticleContainer* GetContainer() const;
    float GetLightMultiplier() const { return lightMultiplier_; }
    bool HasPendingEvent() const { return pending_; }

protected:
    // Its lamps join that game's scene and its events that game's world.
    krLightPluginBase(krRunningGame& game, size_t lamps);

    // The container, the multiplier and each lamp's keys; a lamp's keys carry
    // its number (empty for a single lamp). The lamp's light points down,
    // along the direction and up given or the direction alone.
    void ReadLamps(const krPropertyTable& parameters, std::span<const char16_t* const> numbers, bool withUp);
    // Into the world by the matrix; the light gets place and colour, is set up
    // and joins the game scene.
    void PlaceLamps(const krMatrix34* world);
    void AddGlow(const krPluginLamp& lamp, int32_t life) const;
    void ScheduleIn(krScheduledEventHandler handler, uint32_t steps);
    void CancelPending();
    // A scheduled handler's first call: its event is no longer pending.
    void EventRan() { pending_ = false; }
    void SwitchLight(size_t lamp, bool on) const;
    krScheduler* WorldScheduler() const;

    std::vector<krPluginLamp> lamps_;

private:
    krRunningGame& game_;
    uint32_t containerKey_ = 0;
    bool hasContainer_ = false;
    float lightMultiplier_ = 1.0f;
    bool pending_ = false;
    krScheduledEventHandle handle_;
};
