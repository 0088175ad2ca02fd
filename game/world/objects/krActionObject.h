#pragma once
// A level object whose triangles act on the cars that touch them instead of
// holding anything up: a zone with the shape of its mesh that the physics
// lets everything through. "Type" 0 destroys a touching car, 1 sends it back
// to the road when its settings allow it, any other type does nothing. It is
// drawn like every world object.
#include "engine/physics/krPhysicsMessages.h"
#include "game/world/objects/krWorldObject.h"

#include <cstdint>

// What the action object and the ocean share: the world object's parameters,
// then "Type" (1 when missing) into the type word. Not a class of its own, so
// their kinds stay their own, krWorldObject's and krWorldObjectBase's.
class krTypedWorldObject : public krWorldObject
{
public:
    static constexpr int32_t kDefaultType = 1;

    void ReadParameters(const krPropertyTable& parameters) override;

    int32_t actionType = 0;
};

class krActionObject : public krTypedWorldObject
{
    KR_CLASS(krActionObject, krWorldObject)
public:
    static constexpr int32_t kDestroysCar = 0;
    static constexpr int32_t kRespawnsCar = 1;
    // Damage that destroys any car.
    static constexpr float kDestroyingDamage = 1e21f;
    static constexpr int32_t kDestroyingDamageKind = 5;
    // A car's chassis box and the rays of its wheels.
    static constexpr uint32_t kCarCategories = 0x200 | 0x40000;

    static void DeclareMessages(krMessageDeclarer<krActionObject>& messages)
    {
        messages.Handle<krTriangleContact, &krActionObject::OnTriangleContact>();
    }

    // Acts on a touching car by the type; the triangle never collides.
    virtual void OnTriangleContact(krTriangleContactData& contact);
};

// Registered names and ids of the subsystem that nothing makes or looks up:
// a level object that names one is a plain krWorldObject.
class krCarContactTrigger : public krMessageReceiver
{
    KR_CLASS(krCarContactTrigger, krMessageReceiver)
};
class krContactSurface : public krMessageReceiver
{
    KR_CLASS(krContactSurface, krMessageReceiver)
};
class krTrackArrow : public krMessageReceiver
{
    KR_CLASS(krTrackArrow, krMessageReceiver)
};
