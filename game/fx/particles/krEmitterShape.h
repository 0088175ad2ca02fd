#pragma once
// The spawn shapes of emitters: a position shape draws a spawn point, a
// velocity shape a start velocity from that point. Coordinates are the
// shape's own; planar shapes lie in the X/Z plane with their upward component
// along Y. Each shape draws its random numbers in a fixed order.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <memory>

class krEmitterShape
{
public:
    virtual ~krEmitterShape() = default;

    // Reads the shape's settings from an element's attributes (name, value,
    // ..., null); other names are ignored.
    void ReadAttributes(const char** attributes);
    virtual std::unique_ptr<krEmitterShape> Clone() const = 0;
    // The fourth component is 0; velocity shapes read the position sample of
    // the same spawn (zero without a position shape).
    virtual krVertex Sample(const krVertex& position) const = 0;

    float min = 0.0f;
    float max = 0.0f;

protected:
    virtual void ReadAttribute(const char* name, const char* value) = 0;
    // Min and Max, the settings every shape but the box has.
    void ReadRange(const char* name, const char* value);
};

// A position shape for `Pos`'s "Sphere", "Circle", "Box", "Spider"; a
// velocity shape for `Vel`'s "Sphere", "Cone", "Spider"; null for any other.
std::unique_ptr<krEmitterShape> MakePositionShape(const char* kind);
std::unique_ptr<krEmitterShape> MakeVelocityShape(const char* kind);

// A shape of spokes: Count below 1 reads 1, so no angle divides by zero.
struct krEmitterSpokes
{
    int32_t count = 0;
    // The angle of a spoke drawn from [0, 1]: trunc(u × Count) × 2π / Count.
    float DrawAngle() const;
};
