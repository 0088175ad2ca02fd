#pragma once
// Invisible level collision: placed like every world object, its mesh's
// triangles become static collision, and that is all. It draws nothing (it
// answers no visibility test), takes no notice of collisions and never hands
// its surface to a car, so cars and bodies simply collide with it.
#include "engine/physics/krPhysicsMessages.h"
#include "game/world/objects/krWorldObjectBase.h"

class krCollisionObject : public krWorldObjectBase
{
    KR_CLASS(krCollisionObject, krWorldObjectBase)
public:
    static void DeclareMessages(krMessageDeclarer<krCollisionObject>& messages)
    {
        messages.Handle<krCollision, &krCollisionObject::OnCollision>();
    }

    virtual void OnCollision(krCollisionData&) {}
};

// A registered name and id that no level creator makes and no class reports.
class krCollisionWall : public krMessageReceiver
{
    KR_CLASS(krCollisionWall, krMessageReceiver)
};
