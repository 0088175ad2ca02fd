/*
 * Reads an action object's type after the world object's parameters. It turns each triangle
 * contact with a car into deferred work chosen by that type. The work runs through RunAfterContact
 * rather than inside the contact callback.
 */
#include "game/world/objects/krActionObject.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/physics/world/krGeometry.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/views/krContactCar.h"
#include "game/world/objects/krContactWork.h"

void krTypedWorldObject::ReadParameters(const krPropertyTable& table)
{
    // The base parameters are read first, so "Type" is added on top of what krWorldObject reads.
    krWorldObject::ReadParameters(table);
    actionType = table.Get(u"Type").GetInt(kDefaultType);
}

void krActionObject::OnTriangleContact(krTriangleContactData& contact)
{
    // This is set before any early return, so every path, including contacts with non-cars, leaves
    // the triangle passable.
    contact.collide = false;
    // Only the car chassis and wheel-ray categories go on. Any other geometry is let through with
    // no action.
    if (!(contact.otherGeometry->GetCategoryBits() & kCarCategories)) return;
    krMessageReceiver* other = contact.otherReceiver;
    krContactCar* car = AsContactCar(other);
    if (!car) return;
    // The car's damage rules and its respawn run on the main thread.
    if (actionType == kDestroysCar)
    {
        krDamageMessageData damage;
        damage.source = other->GetEntityId();
        damage.amount = kDestroyingDamage;
        damage.kind = kDestroyingDamageKind;
        damage.unconditional = 1;
        // The damage record is captured by value, so the message sent later does not depend on
        // this stack frame.
        RunAfterContact(contact.geometry,
                        [other, damage]() mutable { krSendMessage<krDamageMessage>(*other, damage); });
    }
    else if (actionType == kRespawnsCar && car->AllowsActionObjectRespawn())
        RunAfterContact(contact.geometry, [car] { car->RequestActionRespawn(); });
}
