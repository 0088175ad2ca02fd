/*
 * Drives three lamps through a fixed cycle of phases, with the scheduler moving it along. Each row
 * of the phase table lights one lamp with a glow, switches the lamp before it off, and schedules
 * the next phase: lamp 0 with a long glow, then lamp 1 with a short glow, then lamp 2 with a long
 * glow, and back to lamp 0. Place and Enable switch every lamp off and start from phase 0 or 2 at
 * random. Disable cancels the pending step and switches every lamp off. The static EnterPhase
 * functions are the scheduler's callbacks, and they turn the object pointer back into the plugin.
 */
#include "game/fx/environment/krTripleLightPlugin.h"

#include "engine/core/math/krRandom.h"

namespace
{
struct TrafficPhase
{
    // The index of the lamp to light, the length of its glow, the index of the lamp to switch off,
    // the delay before the next phase, and that phase's callback.
    size_t lamp;
    int32_t glowLife;
    size_t lightOff;
    uint32_t steps;
    krScheduledEventHandler next;
};

const TrafficPhase& TrafficPhaseRow(int32_t phase)
{
    static const TrafficPhase rows[3] = {
        {0, krLightPluginBase::kLongGlow, 2, krTripleLightPlugin::kLongSteps,
         &krTripleLightPlugin::EnterPhase1},
        {1, krLightPluginBase::kShortGlow, 0, krTripleLightPlugin::kShortSteps,
         &krTripleLightPlugin::EnterPhase2},
        {2, krLightPluginBase::kLongGlow, 1, krTripleLightPlugin::kLongSteps,
         &krTripleLightPlugin::EnterPhase0},
    };
    // Callers only ever pass 0, 1 or 2.
    return rows[phase];
}
} // namespace

krTripleLightPlugin::krTripleLightPlugin(krRunningGame& game) : krLightPluginBase(game, 3) {}

void krTripleLightPlugin::ReadParameters(const krPropertyTable& parameters)
{
    // The lamps are read from the parameters named "0", "1" and "2", in that order.
    static constexpr const char16_t* kTrafficLampNumbers[3] = {u"0", u"1", u"2"};
    ReadLamps(parameters, kTrafficLampNumbers, false);
}

void krTripleLightPlugin::Place(krGameLayer*, const krMatrix34* world)
{
    PlaceLamps(world);
    // Every lamp is switched off before the first phase, so only the phase's lamp ends up lit.
    for (size_t lamp = 0; lamp < lamps_.size(); ++lamp)
        SwitchLight(lamp, false);
    StartCycle();
}

void krTripleLightPlugin::StartCycle()
{
    // An even random value starts at phase 0, an odd one at phase 2.
    EnterPhase(RandomInt() % 2 == 0 ? 0 : 2);
}

void krTripleLightPlugin::EnterPhase(int32_t phase)
{
    // Without a container, nothing is lit or scheduled, and the cycle stops here.
    if (!GetContainer()) return;
    const TrafficPhase& row = TrafficPhaseRow(phase);
    phase_ = phase;
    AddGlow(lamps_[row.lamp], row.glowLife);
    SwitchLight(row.lightOff, false);
    SwitchLight(row.lamp, true);
    ScheduleIn(row.next, row.steps);
}

void krTripleLightPlugin::EnterPhase0(void* object, krScheduler&)
{
    // EventRan is called before the next phase schedules its own event.
    static_cast<krTripleLightPlugin*>(object)->EventRan();
    static_cast<krTripleLightPlugin*>(object)->EnterPhase(0);
}

void krTripleLightPlugin::EnterPhase1(void* object, krScheduler&)
{
    static_cast<krTripleLightPlugin*>(object)->EventRan();
    static_cast<krTripleLightPlugin*>(object)->EnterPhase(1);
}

void krTripleLightPlugin::EnterPhase2(void* object, krScheduler&)
{
    static_cast<krTripleLightPlugin*>(object)->EventRan();
    static_cast<krTripleLightPlugin*>(object)->EnterPhase(2);
}

void krTripleLightPlugin::Disable(krGameLayer*)
{
    // Cancelled first, so that a pending phase cannot switch a lamp back on.
    CancelPending();
    for (size_t lamp = 0; lamp < lamps_.size(); ++lamp)
        SwitchLight(lamp, false);
}

void krTripleLightPlugin::Enable(krGameLayer* layer)
{
    // Enable always restarts the cycle from a fresh random phase.
    Disable(layer);
    StartCycle();
}
