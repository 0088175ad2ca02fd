/*
 * Geometry helpers for the decal probes: the unit normal of a triangle, a grey level from a facing
 * value, and the corners of a triangle that a contact reports.
 */
#include "game/fx/decals/krDecalTriangles.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krTruncate.h"
#include "engine/physics/world/krTriMeshGeometry.h"

#include <algorithm>
#include <cmath>

std::optional<krVertex> DecalTriangleNormal(const krTriangleCorners& corners)
{
    const krVertex& a = corners[0];
    const krVertex& b = corners[1];
    const krVertex& c = corners[2];
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    // Corners a(0,0,0), b(0,0,1) and c(1,0,0) give u=(0,0,1), v=(1,0,0) and n=(0,1,0), which
    // points up.
    const krVertex n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, 0.0f};
    const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
    // Zero area, overflow or NaN corners give no normal.
    if (!(squared > 0.0f) || !std::isfinite(squared)) return std::nullopt;
    const float scale = krFastInverseSqrt(squared);
    return krVertex{n.x * scale, n.y * scale, n.z * scale, 0.0f};
}

uint8_t DecalShade(float facing)
{
    // NaN counts as 0. A facing of 0.5 gives 127.5, which truncates to 127.
    const float held = std::clamp(std::isnan(facing) ? 0.0f : facing, 0.0f, 1.0f);
    return uint8_t(TruncateToInt32(255.0f * held));
}

bool FetchContactTriangle(const krGeometry* mesh, int32_t triangle, krTriangleCorners& corners)
{
    const auto* triangles = dynamic_cast<const krTriMeshGeometry*>(mesh);
    if (!triangles) return false;
    triangles->GetTriangle(triangle, corners[0], corners[1], corners[2]);
    return true;
}
