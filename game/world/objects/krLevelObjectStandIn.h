#pragma once
// Stand-in for the trams a level creates on its tram tracks, until they are
// built, holding what the level gives them. Delete when krTram lands.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krGameLayer;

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
