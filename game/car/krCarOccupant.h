#pragma once
// What the car asks of a character in one of its seats: whether it was thrown
// out, where its seat puts it, and the throw itself. The characters implement it.
#include "engine/core/math/krMatrix.h"

class krCarOccupant
{
public:
    virtual ~krCarOccupant() = default;

    // The figure flies as a ragdoll, out of the car.
    virtual bool IsLaunched() const = 0;
    // The figure's transform in its seat.
    virtual krMatrix34 GetSeatTransform() const = 0;
    virtual void Launch(const krMatrix34& transform) = 0;
};
