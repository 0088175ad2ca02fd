#pragma once
// The street light: one lamp that shines from its placing until it is
// disabled, its glow refreshed every 120 steps while a container draws it.
#include "game/fx/environment/krLightPluginBase.h"

class krLightPlugin : public krLightPluginBase
{
public:
    static constexpr uint32_t kRefreshSteps = 120;

    explicit krLightPlugin(krRunningGame& game);

    void Place(krGameLayer* layer, const krMatrix34* world) override;
    void ReadParameters(const krPropertyTable& parameters) override;
    void Disable(krGameLayer* layer) override;
    void Enable(krGameLayer* layer) override;

    static void RefreshGlow(void* plugin, krScheduler& scheduler);

private:
    void StartGlow();
};
