#pragma once
// The physics library (ODE) as the engine meets it: brought up once, its
// messages sent to the console, and the conversions between the engine's float
// types and the library's dReal at the boundary. Engine quaternions are
// (x, y, z, w); the library's are (w, x, y, z).
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <ode/ode.h>

// Initialises the library on first use (any thread) and gives the calling thread
// the library's per-thread data; cheap once done. Stops the program with a
// console line when the library was built with another precision than its header.
void EnsurePhysicsLibrary();

// A thread other than the first that runs collision tests calls this before its
// first test.
void PreparePhysicsThread();

inline krVertex VertexFromLibrary(const dReal* v)
{
    return {float(v[0]), float(v[1]), float(v[2]), 0.0f};
}

inline void VertexToLibrary(const krVertex& v, dVector3 out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 0;
}

inline krQuaternion QuaternionFromLibrary(const dReal* q)
{
    return {float(q[1]), float(q[2]), float(q[3]), float(q[0])};
}

inline void QuaternionToLibrary(const krQuaternion& q, dQuaternion out)
{
    out[0] = q.w;
    out[1] = q.x;
    out[2] = q.y;
    out[3] = q.z;
}

// A library rotation by value (arrays cannot be captured by name).
struct krLibraryRotation
{
    dMatrix3 m;
};

// Rotations have the same row layout on both sides; the fourth column is zero.
krMatrix33 RotationFromLibrary(const dReal* rotation);
void RotationToLibrary(const krMatrix33& rotation, dMatrix3 out);
void RotationToLibrary(const krMatrix34& transform, dMatrix3 out);

// The library stops the program on a rotation it cannot make orthonormal (a
// zero or non-finite row, or two parallel rows) when a body takes it. Makes
// rotation orthonormal the way the library would; false when it cannot.
bool OrthonormaliseRotation(dMatrix3 rotation);
