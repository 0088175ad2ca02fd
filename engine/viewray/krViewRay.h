#pragma once
// The game's line-of-sight and ground query: a ray that is its own receiver, cast
// once against the whole space of the running game's physics world, keeping the
// nearest hit. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"

class krViewRay : public krRayGeometry, public krMessageReceiver
{
    KR_CLASS(krViewRay, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krViewRay>& messages);

    // Length 50000, a quiet query of category 0x10 that collides with everything;
    // in no space.
    krViewRay();

    // Collides the ray, as set with Set, over length against the space of the
    // running game's world. Without a target: true when anything was hit. With
    // one: true when the nearest hit is the target; the target is cleared. False
    // without a running world.
    bool Cast(float length);

    // The nearest hit of the last cast that hit anything.
    krGeometry* hitGeometry = nullptr;
    krVertex hitPosition;
    krVertex hitNormal;
    float closestDistance = 1e9f;
    // Set by a caller for one cast.
    krGeometry* targetGeometry = nullptr;

private:
    void OnCollisionCull(const krCollisionCullData& cull);
    void OnContact(const krContact& contact);
};
