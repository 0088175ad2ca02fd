#pragma once
// The traffic light: three lamps in a cycle of three phases (lamp 0 for 600
// steps, lamp 1 for 120, lamp 2 for 600), each lit with its glow while the
// others are out. The cycle starts at phase 0 or 2 by the parity of a random
// number; without a container the light stays dark.
#include "game/fx/environment/krLightPluginBase.h"

class krTripleLightPlugin : public krLightPluginBase
{
public:
    static constexpr uint32_t kLongSteps = 600;
    static constexpr uint32_t kShortSteps = 120;

    explicit krTripleLightPlugin(krRunningGame& game);

    void Place(krGameLayer* layer, const krMatrix34* world) override;
    void ReadParameters(const krPropertyTable& parameters) override;
    void Disable(krGameLayer* layer) override;
    void Enable(krGameLayer* layer) override;

    static void EnterPhase0(void* plugin, krScheduler& scheduler);
    static void EnterPhase1(void* plugin, krScheduler& scheduler);
    static void EnterPhase2(void* plugin, krScheduler& scheduler);

    // The phase last entered; -1 before the first.
    int32_t GetPhase() const { return phase_; }

private:
    void StartCycle();
    void EnterPhase(int32_t phase);

    int32_t phase_ = -1;
};
