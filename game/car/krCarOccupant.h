#pragma once
// What the car asks of a character in one of its seats: whether it was thrown
// out, where its seat puts it, the throw itself, and the camera settings that
// follow the thrown figure. The characters implement it.
#include "engine/core/math/krMatrix.h"

struct krCamMode;

class krCarOccupant
{
public:
    virtual ~krCarOccupant() = default;

    // The figure flies as a ragdoll, out of the car.
    virtual bool IsLaunched() const = 0;
    // The figure's transform in its seat.
    virtual krMatrix34 GetSeatTransform() const = 0;
    virtual void Launch(const krMatrix34& transform) = 0;
    // The figure's own camera settings, edited in place by the camera editor.
    virtual krCamMode& GetCameraSettings() = 0;
    // Writes those settings to the figure's camera file.
    virtual void SaveCamera() = 0;
};
