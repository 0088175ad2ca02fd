/*
 * Drives one lamp: placing or enabling switches its light on and adds a glow that a scheduled
 * event renews, and disabling cancels that event and switches the light off.
 */
#include "game/fx/environment/krLightPlugin.h"

krLightPlugin::krLightPlugin(krRunningGame& game) : krLightPluginBase(game, 1) {}

void krLightPlugin::ReadParameters(const krPropertyTable& parameters)
{
    // An empty number leaves the lamp's keys bare, as in PosX.
    static constexpr const char16_t* kStreetLampNumbers[1] = {u""};
    ReadLamps(parameters, kStreetLampNumbers, true);
}

void krLightPlugin::StartGlow()
{
    // Without a container neither a glow nor the next refresh is made, so renewing stops until
    // Place or Enable.
    if (!GetContainer()) return;
    // 960 ticks at 8 a step last 120 steps, as long as kRefreshSteps, so each glow is renewed as
    // the last one ends.
    AddGlow(lamps_[0], kShortGlow);
    ScheduleIn(&krLightPlugin::RefreshGlow, kRefreshSteps);
}

void krLightPlugin::Place(krGameLayer*, const krMatrix34* world)
{
    PlaceLamps(world);
    StartGlow();
    SwitchLight(0, true);
}

void krLightPlugin::RefreshGlow(void* object, krScheduler&)
{
    auto* plugin = static_cast<krLightPlugin*>(object);
    // Cleared before StartGlow schedules the next event, which sets pending again.
    plugin->EventRan();
    plugin->StartGlow();
}

void krLightPlugin::Enable(krGameLayer*)
{
    // Cancelled first so that only one refresh chain runs.
    CancelPending();
    StartGlow();
    SwitchLight(0, true);
}

void krLightPlugin::Disable(krGameLayer*)
{
    CancelPending();
    SwitchLight(0, false);
}
