#pragma once
// The triangle filter exchange: before a test uses a triangle of a mesh, the
// receivers of both geometries are asked with krTriangleContact.
#include <cstdint>

class krGeometry;

// Both receivers are asked (each with its own geometry first), whatever the
// first answers; true when neither cleared collide. A side without a receiver,
// or a receiver without a handler, accepts.
bool FilterTriangle(krGeometry& mesh, krGeometry& other, int32_t triangle);
