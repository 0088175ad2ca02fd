#pragma once
// What the sphere and the box force field share: reading their common child
// elements, the falloff from the centre, placing the geometry, entering and
// leaving the physics world, the damage they send and the list of bodies that
// already had their push.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "game/base/messages/krDamageMessages.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

class krBody;
class krGeometry;
class krMessageReceiver;
class krScene;

// The damage a field sends kills whatever has no body.
inline constexpr float kFieldBodilessDamage = 10000000.0f;
inline constexpr uint32_t kFieldCategory = 0x40;
// Added to the collide mask by WorldCollision.
inline constexpr uint32_t kFieldWorldBit = 0x1;

// The settings both kinds read the same way.
struct krFieldSettings
{
    krVertex absForce;
    krVertex relForce;
    // Defaults for elements that give none: full strength nowhere, none beyond 1.
    float minRadius = 0.0f;
    float maxRadius = 1.0f;
    float timeToLive = 1000000000.0f;
    float worldSpaceBlend = 0.0f;
    bool worldCollision = false;
    krVertex posOffset;
    bool impulse = false;

    // AbsForce, RelForce and PosOffset: each given component. False for other names.
    bool ReadVectorElement(const char* name, const char** attributes);
    // TTL, MinRadius, MaxRadius, WorldCollision, Impulse, WorldSpaceBlend.
    void ReadFieldAttribute(const char* key, const char* value);
};

// Reads the x, y and z attributes given into the vector.
void ReadFieldComponents(const char** attributes, krVertex& vector);

// Component by component.
krVertex ScaledPerAxis(const krVertex& a, const krVertex& factors);

// A force a body can take: no component infinite or no number.
bool IsFiniteFieldForce(const krVertex& force);

// 1 up to minRadius, falling to 0 at maxRadius; without a span between them
// 1 up to minRadius and 0 beyond; 0 for a distance that is no number. Inline,
// so that a loop over many bodies works several out at once.
inline float FieldFalloff(float distance, float minRadius, float maxRadius)
{
    if (std::isnan(distance)) return 0.0f;
    const float span = maxRadius - minRadius;
    if (!(span > 0.0f)) return distance <= minRadius ? 1.0f : 0.0f;
    const float t = (distance - minRadius) / span;
    if (std::isnan(t)) return 0.0f;
    return 1.0f - (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

// The received placement with the field's offset applied in its frame.
krMatrix34 FieldPlacement(const krMatrix34& transform, const krVertex& posOffset);

// krGeometryAdd or krGeometryDel to the owner of the scene; nothing without one.
void SendFieldGeometry(krScene* scene, int32_t messageId, krGeometry* geometry);

// The owner id the effect variable "OwnerID" gives; other variables leave it.
void ReadFieldOwner(int32_t variableId, const char16_t* value, int32_t& ownerId);

// A field's damage record: kind 1, the contact record's defaults.
krDamageMessageData FieldDamage(int32_t attacker, float amount);

// Sends the damage now on the main thread; a receiver or amount that is no
// number gets nothing.
void SendFieldDamage(krMessageReceiver* target, int32_t attacker, float amount);

// Damage for a bodiless object the field's geometry touched, through its
// world's main-thread queue, so in contact order after a threaded pass; an
// entity deleted before the queue runs gets nothing.
void QueueFieldDamage(const krGeometry* fieldGeometry, krMessageReceiver* target, int32_t attacker,
                      float amount);

// The receiver of the body's geometry, or null.
krMessageReceiver* BodyReceiver(const krBody& body);

// True when the receiver is the owner: its entity id is the owner id.
bool IsFieldOwner(const krMessageReceiver* receiver, int32_t ownerId);

// Bodies that had their push, by handle: a body gone and a new one at its
// address are different bodies.
class krFieldHitList
{
public:
    bool Contains(const krBody* body) const;
    void Add(const krBody* body);
    size_t Size() const { return hits_.size(); }

private:
    std::unordered_set<krHandle> hits_;
};

// The collide mask of a field: the kind's own bits, and bit 0 with WorldCollision.
inline uint32_t FieldCollideBits(uint32_t own, bool worldCollision)
{
    return worldCollision ? (own | kFieldWorldBit) : own;
}
