#pragma once
// The parts of making a contact that do not touch the world: the offer of one
// contact point to the receivers of both sides, the choice of the joint's bodies
// from their answers, and the mixing of their surface values.
#include "engine/core/base/krMessageSender.h"
#include "engine/physics/krPhysicsMessages.h"

class krGeometry;

struct krContactOffer
{
    // Side 1's and side 2's records as their receivers left them.
    krContact first;
    krContact second;
    // A handled side refused the joint: no joint, and the offer's answer is
    // whether the pair's next points are still wanted.
    bool refused = false;
    bool keepOffering = true;
};

// The krContact handlers of a pair's two receivers, looked up at the pair's
// first point and kept for the rest of its points.
struct krContactSenders
{
    krMessageSender<krContact> first;
    krMessageSender<krContact> second;
};

// Offers the point to side 1 (first's receiver for side1 of the record), then to
// side 2 with the record as side 1 left it and the normal turned round. A side
// that reports the offer handled writes its point, normal and depth back into
// the record; side 2's normal comes back turned round again.
krContactOffer OfferContact(dContact& contact, krGeometry& first, krGeometry& second,
                            krContactSenders& senders);

// The joint's bodies from the answers; the offer's body fields are taken as they
// are (the caller leaves out bodies a joint cannot take). Quiet geometries and
// soleBody keep only their own side's body, excludeBody leaves one out; the body
// that stays is woken. Both null when no joint is to be made (no body left, or
// one body on both sides).
void ChooseJointBodies(const krContactOffer& offer, bool firstQuiet, bool secondQuiet, krBody*& body1,
                       krBody*& body2);

// Writes the mode and the surface values of both sides into the record.
void MixContactSurface(const krContact& a, const krContact& b, dContact& contact);
