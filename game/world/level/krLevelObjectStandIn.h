#pragma once
// Stand-ins for the objects a level creates beside its world objects, until
// their subsystems are built: the HUD map, trams, ambient sound emitters and
// decoration objects, holding what the level gives them. Delete each when
// krHUDMap, krTram, krAmbientSound or krDecoObject lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class ConnectionNet;
class krGameLayer;

class krHUDMap : public krMessageReceiver
{
    KR_CLASS(krHUDMap, krMessageReceiver)
public:
    explicit krHUDMap(krGameLayer* layer) : layer(layer) {}

    krGameLayer* layer;
};

// One car of a tram on its track, `offset` along it.
class krTram : public krMessageReceiver
{
    KR_CLASS(krTram, krMessageReceiver)
public:
    krTram(krGameLayer* layer, const krString& model, int32_t track, float offset, bool middle)
        : layer(layer), model(model), track(track), offset(offset), middle(middle)
    {
    }
    // Twice the model's half length; 1.0 without a model, which the stand-in never has.
    float GetLength() const { return 1.0f; }

    krGameLayer* layer;
    krString model;
    int32_t track;
    float offset;
    bool middle;
};

class krAmbientSound : public krMessageReceiver
{
    KR_CLASS(krAmbientSound, krMessageReceiver)
public:
    explicit krAmbientSound(krGameLayer* layer) : layer(layer) {}

    // Keeps the name. A name that could reach other files (a folder separator,
    // "..", a wildcard) leaves the emitter silent, with a line.
    void Load(const krString& ambientName);

    krGameLayer* layer;
    krVertex position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    krString name;
    bool silent = false;
};

class krDecoObject : public krMessageReceiver
{
    KR_CLASS(krDecoObject, krMessageReceiver)
public:
    krDecoObject(krGameLayer* layer, const krString& name) : layer(layer), name(name) {}

    krGameLayer* layer;
    krString name;
    ConnectionNet* net = nullptr;
    std::vector<int32_t> route;
};
