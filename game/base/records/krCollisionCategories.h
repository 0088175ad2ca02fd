#pragma once
// The collision categories every game folder shares: 32-bit masks; a pair of
// geometries is tested when the category of either meets the collide mask of
// the other. What one kind collides with is built from these names.
#include <cstdint>

namespace krCollisionCategory
{
// Static level geometry and the collision meshes of world objects ("World").
inline constexpr uint32_t kWorld = 0x1;
// Tram cars ("Static" to the effect files).
inline constexpr uint32_t kTram = 0x2;
// The rigid bodies of world objects: debris boxes, sea mines, wrecking balls ("Real").
inline constexpr uint32_t kBody = 0x4;
// Ray queries, sensor shapes, the spheres of the cars' wheels ("Detection").
inline constexpr uint32_t kProbe = 0x10;
// A car's chassis box carries it with kBody ("Car").
inline constexpr uint32_t kCar = 0x200;
inline constexpr uint32_t kChassis = kCar | kBody;
// The traffic's cars; they carry it with kBody.
inline constexpr uint32_t kTraffic = 0x800;
inline constexpr uint32_t kTrunk = 0x2000;
// The bones of a thrown-out driver ragdoll.
inline constexpr uint32_t kRagdollBone = 0x20000;
inline constexpr uint32_t kWheelRay = 0x40000;
// The boxes of a car's detached damage objects.
inline constexpr uint32_t kDamagePart = 0x80000;
inline constexpr uint32_t kEvery = 0xFFFFFFFF;
} // namespace krCollisionCategory
