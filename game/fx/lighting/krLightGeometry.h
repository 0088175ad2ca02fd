#pragma once
// The deferred renderer's light shapes in one buffer pair: the full-screen
// quad, then the unit icosphere split once that bounds omni and spot lights.
#include "engine/video/krVideoTypes.h"

#include <cstdint>
#include <vector>

struct krLightShape
{
    krRange vertices;
    krRange indices;
};

struct krLightGeometry
{
    // x, y, z, w per vertex (w is not read).
    std::vector<float> vertices;
    // The sphere's indices are offset by its first vertex.
    std::vector<uint16_t> indices;
    krLightShape quad;
    krLightShape sphere;
    // The nearest the sphere's faces come to its centre: the icosphere lies
    // inside the unit sphere, and scaled by its inverse it holds all of it.
    float sphereInradius = 1.0f;
};

krLightGeometry BuildLightGeometry();
