/*
 * Asks the receivers on both sides of a mesh contact whether one triangle should be tested.
 */
#include "engine/physics/world/krTriangleFilter.h"

#include "engine/physics/world/krGeometry.h"
#include "engine/physics/krPhysicsMessages.h"

namespace
{

// The offer to one side, with its own geometry and receiver first.
bool Ask(krGeometry& geometry, krGeometry& otherGeometry, krMessageReceiver* receiver,
         krMessageReceiver* otherReceiver, int32_t triangle)
{
    if (!receiver) return true;
    krTriangleContactData offer{};
    offer.geometry = &geometry;
    offer.otherGeometry = &otherGeometry;
    offer.receiver = receiver;
    offer.otherReceiver = otherReceiver;
    offer.triangle = triangle;
    // collide starts true, so a receiver that does not handle krTriangleContact accepts; a handler
    // refuses by clearing it.
    offer.collide = true;
    krSendMessage<krTriangleContact>(*receiver, offer);
    return offer.collide;
}

} // namespace

bool FilterTriangle(krGeometry& mesh, krGeometry& other, int32_t triangle)
{
    krMessageReceiver* meshReceiver = mesh.GetReceiver(triangle);
    krMessageReceiver* otherReceiver = other.GetReceiver(triangle);
    const bool meshAccepts = Ask(mesh, other, meshReceiver, otherReceiver, triangle);
    // The two sides are asked in separate statements, so the second side is asked even when the
    // first refuses.
    const bool otherAccepts = Ask(other, mesh, otherReceiver, meshReceiver, triangle);
    return meshAccepts && otherAccepts;
}
