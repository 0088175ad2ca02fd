#pragma once
// How a world object's surface reaches the wheels of a car that touches it.
// The car implements it; world objects find it on a touching receiver that is
// a car. Called from the collision pass under the world's contact lock, so
// only one caller writes at a time; the car reads the values on the main
// thread after the pass.
#include <cstdint>

class krGeometry;

struct krWheelSurface
{
    float friction0 = 1.0f;
    float friction1 = 1.0f;
    float slowdown = 0.0f;
    float bumpiness = 0.0f;
    float slowdownThreshold = 0.0f;
};

class krCarWheelSurfaces
{
public:
    // The wheel whose ray or sphere is the geometry takes the surface, and the
    // car the tyre smoke index; false (nothing changes) when no wheel has it.
    virtual bool ApplyWheelSurface(const krGeometry* geometry, const krWheelSurface& surface,
                                   int32_t tireSmokeIndex) = 0;
    // A soft surface slows every wheel of the car down.
    virtual void ApplyWheelSlowdown(float slowdown, float slowdownThreshold) = 0;

protected:
    ~krCarWheelSurfaces() = default;
};
