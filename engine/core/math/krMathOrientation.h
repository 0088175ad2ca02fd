#pragma once
// Orientation matrices built from directions. The axes go into the columns of
// the result (X, Y, Z); X is always unit length, the others take the length of
// what the caller passed, so callers pass unit vectors.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

// Z = direction, X = normalised (UnitY x direction), Y = direction x X.
krMatrix33 OrientationFromDirection(const krVertex& direction);

// As above with the caller's up vector in place of UnitY.
krMatrix33 OrientationFromDirectionUp(const krVertex& direction, const krVertex& up);

// Y = w, X = normalised (w x v), Z = normalised (X x w).
krMatrix33 OrientationFromTwoVectors(const krVertex& v, const krVertex& w);

// The camera convention's forward axis: the third row of the rotation of q,
// (2(xz - yw), 2(yz + xw), 1 - 2x² - 2y², 0), computed in that order.
krVertex CameraForward(const krQuaternion& q);
