#pragma once
// Stand-in for the level world until the world is built: only the values that
// the level start and the game settings files set on it, and its shader
// parameter block, on the world clock. Delete when krWorldScene lands.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/world/krRacingSceneStandIn.h"
#include "game/world/krWorldStepperStandIn.h"

#include <cstdint>
#include <map>
#include <set>

class krGameLayer;

class krWorldScene : public krWorldStepper
{
public:
    krWorldScene(krGameLayer* layer, bool noRender) : layer_(layer), noRender_(noRender) {}

    krGameLayer* GetLayer() const { return layer_; }
    bool IsNoRender() const { return noRender_; }

    // Name hashes of the enabled world-object plug-in conditions.
    std::set<int32_t> pluginConditions;
    float pluginChance = 1.0f;
    // Shader name hash -> replacement shader name.
    std::map<int32_t, krString> shaderReplacements;
    // The world's shader parameters.
    krShaderParams params;
    // The part that holds the visibility data.
    krRacingScene racing;

private:
    krGameLayer* layer_;
    bool noRender_;
};
