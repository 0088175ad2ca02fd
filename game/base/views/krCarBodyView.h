#pragma once
// What renderers below the car ask of a player's car: where its body stands
// and how tall its model is. The car implements it; renderers find it on a
// receiver that implements it.
#include "engine/core/math/krVertex.h"

class krMessageReceiver;

class krCarBodyView
{
public:
    // The main body's position.
    virtual krVertex GetBodyPosition() const = 0;
    // The y half extent of the car model's bounding box.
    virtual float GetModelHalfHeight() const = 0;

protected:
    ~krCarBodyView() = default;
};

// The receiver's body view when the receiver is a car, else null.
const krCarBodyView* AsCarBodyView(const krMessageReceiver* receiver);
