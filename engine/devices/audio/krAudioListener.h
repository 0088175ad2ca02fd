#pragma once
// Where 3D sounds are heard from: the device reads these every update; the
// listener owns the values.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

class krAudioListener
{
public:
    virtual ~krAudioListener() = default;
    virtual const krVertex& GetPosition() const = 0;
    virtual const krVertex& GetVelocity() const = 0;
    virtual const krQuaternion& GetOrientation() const = 0;
};
