#pragma once
// A ray: a start (the geometry's position) and a direction (the third column of
// its rotation), of a given length.
#include "engine/physics/world/krGeometry.h"

class krRayGeometry : public krGeometry
{
public:
    explicit krRayGeometry(float length);
    void SetLength(float length);
    float GetLength() const;
    // Note the order: the library takes first contact before backface culling.
    void SetParams(bool backfaceCulling, bool firstContact);
    // The direction need not be unit length: it is scaled by a fast inverse
    // square root (one Newton step, within 0.2 % of unit length); a zero
    // direction stays zero.
    void Set(const krVertex& start, const krVertex& direction);
    // Writes x, y and z of both.
    void Get(krVertex& start, krVertex& direction) const;
};

// The direction as the ray stores it.
krVertex FastUnitDirection(const krVertex& direction);
