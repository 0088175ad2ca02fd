#pragma once
// Stand-ins for the light plug-ins of world objects until the environment
// renderers are built: the street light (one light) and the traffic light
// (three), which only keep what they were given and count their calls. Delete
// when krLightPlugin and krTripleLightPlugin land.
#include "game/world/objects/krWorldObjectPlugin.h"

#include <cstdint>

class krLightPluginStandIn : public krWorldObjectPlugin
{
public:
    void Attach(krGameLayer* layer, krMatrix34* placement) override
    {
        gameLayer = layer;
        transform = placement;
        ++attaches;
    }
    void ReadParameters(const krPropertyTable&) override { ++parameterReads; }
    void Stop(krGameLayer*) override { ++stops; }
    void Reset(krGameLayer*) override { ++resets; }

    krGameLayer* gameLayer = nullptr;
    krMatrix34* transform = nullptr;
    int32_t attaches = 0;
    int32_t parameterReads = 0;
    int32_t stops = 0;
    int32_t resets = 0;
};

class krLightPlugin : public krLightPluginStandIn
{
public:
    static constexpr int32_t kLights = 1;
};

class krTripleLightPlugin : public krLightPluginStandIn
{
public:
    static constexpr int32_t kLights = 3;
};
