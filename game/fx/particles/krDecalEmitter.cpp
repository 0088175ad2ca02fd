/*
 * Implements the DecalEmitter: a query ray, disabled for the world's own pass, is cast on each
 * spawn, and its contacts come back through the nested receiver, which keeps the nearest one in
 * the emitter's nearest fields. Spawn resets the nearest distance to kNoContact, probes, and adds
 * a decal only if a contact has replaced that value. Each emitter, copies included, owns its own
 * ray wired to its own receiver, so one emitter's contacts never land in another.
 */
#include "game/fx/particles/krDecalEmitter.h"

#include "engine/core/math/krRandom.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krRunningGame.h"
#include "game/fx/particles/krKindNumbers.h"

#include <cmath>

namespace
{
constexpr uint32_t kDecalProbeCategory = 0x10;
constexpr uint32_t kDecalProbeCollides = 0x1;

// The ray's contacts go to receiver, so the receiver must outlive the ray; here both are members
// of one emitter.
std::unique_ptr<krRayGeometry> MakeDecalProbe(float length, krMessageReceiver& receiver)
{
    auto ray = std::make_unique<krRayGeometry>(length);
    ray->SetCategoryBits(kDecalProbeCategory);
    ray->SetCollideBits(kDecalProbeCollides);
    // The world's own collision pass leaves it alone.
    ray->Disable();
    ray->flags |= krGeometry::Query;
    ray->receiver = &receiver;
    return ray;
}

bool IsFiniteDecalPoint(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Distance is measured from the ray's position that Probe set. The strict test keeps the first of
// equally near contacts, and a NaN distance never replaces anything.
void krDecalEmitter::krDecalEmitterEntity::OnContact(const krContact& contact)
{
    const krVertex start = emitter_->ray_->GetPosition();
    const float dx = contact.position.x - start.x;
    const float dy = contact.position.y - start.y;
    const float dz = contact.position.z - start.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (!(d2 < emitter_->nearestDistanceSquared)) return;
    emitter_->nearestPosition = contact.position;
    emitter_->nearestNormal = contact.normal;
    emitter_->nearestDistanceSquared = d2;
}

// entity_ is declared before ray_, so it already exists when MakeDecalProbe takes its address, and
// radius still holds its default 1 here.
krDecalEmitter::krDecalEmitter(krRunningGame& game) : game_(game), ray_(MakeDecalProbe(radius, entity_)) {}

// Copies the settings and the nearest-contact state, but builds a fresh ray of the other's length
// whose receiver is this copy's own entity_, not the other's.
krDecalEmitter::krDecalEmitter(const krDecalEmitter& other)
    : krEntityEmitterKind(other),
      container(other.container), life{other.life[0], other.life[1]}, roll{other.roll[0], other.roll[1]},
      size(other.size), offset(other.offset), radius(other.radius), nearestPosition(other.nearestPosition),
      nearestNormal(other.nearestNormal), nearestDistanceSquared(other.nearestDistanceSquared),
      game_(other.game_), ray_(MakeDecalProbe(other.ray_->GetLength(), entity_))
{
}

// Container is read only on the DecalEmitter element. Each table row names an element, an
// attribute and the field it fills; for example TTL Min fills life[0].
int krDecalEmitter::OnStartElement(const char* name, const char** attributes)
{
    using K = krDecalEmitter;
    static const krKindNumber<K> kNumbers[] = {
        {"DecalEmitter", "Radius", [](K& k) { return &k.radius; }},
        {"TTL", "Min", [](K& k) { return &k.life[0]; }},
        {"TTL", "Max", [](K& k) { return &k.life[1]; }},
        {"Roll", "Min", [](K& k) { return &k.roll[0]; }},
        {"Roll", "Max", [](K& k) { return &k.roll[1]; }},
        {"Size", "x", [](K& k) { return &k.size.x; }},
        {"Size", "y", [](K& k) { return &k.size.y; }},
        {"Size", "z", [](K& k) { return &k.size.z; }},
        {"Size", "Offset", [](K& k) { return &k.offset; }},
    };
    if (StrEqualNoCase(name, "DecalEmitter"))
        for (const char** a = attributes; a[0]; a += 2)
            if (StrEqualNoCase(a[0], "Container")) container.Bind(game_, a[1]);
    ReadKindNumbers(*this, name, attributes, kNumbers);
    // A ray is only ever given a length above 0.
    if (radius > 0.0f) ray_->SetLength(radius);
    return 1;
}

// Each test is written as !(x > 0), so a NaN radius or NaN squared speed also refuses, and an
// infinite velocity component makes speed2 infinite and refuses too.
bool krDecalEmitter::Probe(const krVertex& position, const krVertex& velocity)
{
    const float speed2 = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
    if (!(radius > 0.0f) || !IsFiniteDecalPoint(position) || !(speed2 > 0.0f) || !std::isfinite(speed2))
        return false;
    krPhysicsWorld* world = game_.GetPhysicsWorld();
    if (!world) return false;
    ray_->Set(position, velocity);
    world->CollideGeometry(ray_.get());
    return true;
}

void krDecalEmitter::Spawn(krScene*, const krVertex& position, const krQuaternion&, const krVertex& velocity,
                           const krVertex&)
{
    krDecalContainer* decals = container.Resolve(game_);
    if (!decals) return;
    // Reset before every probe so that a contact from an earlier spawn is never reused; if no
    // contact comes nearer, the value stays kNoContact and nothing is added.
    nearestDistanceSquared = kNoContact;
    if (!Probe(position, velocity) || nearestDistanceSquared == kNoContact) return;
    const float lifetime = RandomFloat(life[0], life[1]);
    const float angle = RandomFloat(roll[0], roll[1]);
    // Example: a contact at (0, 0, 0) with normal (0, 1, 0) and offset 0.05 puts the decal at (0,
    // 0.05, 0).
    const krVertex at{nearestPosition.x + nearestNormal.x * offset,
                      nearestPosition.y + nearestNormal.y * offset,
                      nearestPosition.z + nearestNormal.z * offset, 0.0f};
    const krVertex white{1.0f, 1.0f, 1.0f, 1.0f};
    decals->AddDecal(at, nearestNormal, size, angle, white, white, lifetime);
}
