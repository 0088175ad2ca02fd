#pragma once
// The water surface of a level: drawn and culled like every world object, but
// its triangles hold nothing up. The first time a car, a thrown-out driver or
// a destroyable object's debris touches it, a splash plays where it touched; a
// car that splashes down loses its driver's control until it respawns, and a
// local player's car earns the "Wet" achievement.
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/objects/krActionObject.h"

#include <cstdint>

class krOcean : public krTypedWorldObject
{
    KR_CLASS(krOcean, krWorldObject)
public:
    // A car's chassis box (0x204) and the rays of its wheels.
    static constexpr uint32_t kCarCategories = 0x40200;
    // The box bodies of world objects, debris among them.

    static void DeclareMessages(krMessageDeclarer<krOcean>& messages)
    {
        messages.Handle<krTriangleContact, &krOcean::OnTriangleContact>();
    }

    // A first touch splashes; the triangle never collides. The type word is
    // read and never used.
    virtual void OnTriangleContact(krTriangleContactData& contact);

private:
    // The effect file's splash where the other geometry is, in the ocean's
    // scene; with the achievement first for a player's car.
    void Splash(const krTriangleContactData& contact, const char16_t* effectFile, bool playerCar);
};

// A registered name and id of which nothing is ever made.
class krWaterEffect : public krMessageReceiver
{
    KR_CLASS(krWaterEffect, krMessageReceiver)
};
