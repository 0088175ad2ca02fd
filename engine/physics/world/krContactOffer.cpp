/*
 * Offers one library contact record to the receivers of both geometries, picks which bodies a
 * contact joint should tie from their answers, and mixes both sides' surface values into the
 * record. OfferContact lets each handled side rewrite the shared record before the next side sees
 * it. Its krContactOffer result then feeds ChooseJointBodies and MixContactSurface. Sides are
 * always offered in order: first, then second.
 */
#include "engine/physics/world/krContactOffer.h"

#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krGeometry.h"

#include <algorithm>

namespace
{

// slip2 enables its mode only above this tiny sum, while slip1 enables on any nonzero sum.
constexpr float Slip2Threshold = 1e-16f;

// Only three components are read from the library vector; the caller supplies w.
krVertex FromLibrary(const dReal* v, float w)
{
    return {float(v[0]), float(v[1]), float(v[2]), w};
}

void ToLibrary(const krVertex& v, dReal* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    // All four components are written, so w lands in the record too.
    out[3] = v.w;
}

krVertex TurnedRound(const krVertex& v)
{
    // w is set to zero here rather than negated.
    return {-v.x, -v.y, -v.z, 0.0f};
}

// The bodies and receivers are those of the offer's start, for both sides.
struct krOfferParties
{
    krGeometry& geometry;
    krGeometry& other;
    krBody* body;
    krBody* otherBody;
    krMessageReceiver* receiver;
    krMessageReceiver* otherReceiver;
};

// Fills the side in place: it already holds the payload's defaults.
void FillSide(krContact& side, dContact& contact, const krOfferParties& parties)
{
    // The side points at the live record, so a handler can see it in full.
    side.contact = &contact;
    side.contactSize = int32_t(sizeof(dContact));
    side.geometry = &parties.geometry;
    side.otherGeometry = &parties.other;
    side.body = parties.body;
    side.otherBody = parties.otherBody;
    side.receiver = parties.receiver;
    side.otherReceiver = parties.otherReceiver;
    side.position = FromLibrary(contact.geom.pos, float(contact.geom.pos[3]));
    side.depth = float(contact.geom.depth);
    side.createJoint = true;
    side.keepOffering = true;
}

// True when the receiver took the offer.
bool Send(krContact& side, krMessageSender<krContact>& sender)
{
    // A side with no receiver counts as not handled, so its answers are never written back.
    return side.receiver && sender.Send(*side.receiver, side) != 0;
}

bool IsGiven(const krVertex& direction)
{
    // The comparison is exact: only an all-zero direction means no direction was given.
    return !(direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f);
}

} // namespace

krContactOffer OfferContact(dContact& contact, krGeometry& first, krGeometry& second,
                            krContactSenders& senders)
{
    // Each receiver is looked up with the record's side index for its own geometry.
    krMessageReceiver* receiver1 = first.GetReceiver(contact.geom.side1);
    krMessageReceiver* receiver2 = second.GetReceiver(contact.geom.side2);
    krBody* body1 = first.GetBody();
    krBody* body2 = second.GetBody();
    krContactOffer offer;
    // Bodies are read once, before any handler runs, so both sides see the same pair.
    FillSide(offer.first, contact, {first, second, body1, body2, receiver1, receiver2});
    offer.first.normal = FromLibrary(contact.geom.normal, float(contact.geom.normal[3]));
    if (Send(offer.first, senders.first))
    {
        ToLibrary(offer.first.position, contact.geom.pos);
        ToLibrary(offer.first.normal, contact.geom.normal);
        contact.geom.depth = offer.first.depth;
        // A refusal from side 1 returns before side 2 is offered, leaving offer.second at its
        // defaults.
        if (!offer.first.createJoint)
        {
            offer.refused = true;
            offer.keepOffering = offer.first.keepOffering;
            return offer;
        }
    }
    // Side 2 sees the record as side 1 left it, with the roles of geometries, bodies and receivers
    // swapped.
    FillSide(offer.second, contact, {second, first, body2, body1, receiver2, receiver1});
    offer.second.normal = TurnedRound(FromLibrary(contact.geom.normal, 0.0f));
    if (Send(offer.second, senders.second))
    {
        ToLibrary(offer.second.position, contact.geom.pos);
        // The normal is turned back to side 1's direction before it is stored, and its w is left
        // as zero.
        ToLibrary(TurnedRound(offer.second.normal), contact.geom.normal);
        contact.geom.depth = offer.second.depth;
        if (!offer.second.createJoint)
        {
            offer.refused = true;
            offer.keepOffering = offer.second.keepOffering;
        }
    }
    return offer;
}

void ChooseJointBodies(const krContactOffer& offer, bool firstQuiet, bool secondQuiet, krBody*& body1,
                       krBody*& body2)
{
    // When both sides ask to exclude their body, the two requests cancel and neither is excluded.
    const bool both = offer.first.excludeBody == 1 && offer.second.excludeBody == 1;
    const bool exclude1 = !both && offer.first.excludeBody == 1;
    const bool exclude2 = !both && offer.second.excludeBody == 1;
    krBody* b1 = offer.first.body;
    krBody* b2 = offer.second.body;
    // Quiet and soleBody tests run before exclusion. If both sides are quiet, b2 is cleared first
    // and then b1, so no joint is made.
    if (firstQuiet || offer.first.soleBody)
    {
        if (b1) b1->Enable();
        b2 = nullptr;
    }
    if (secondQuiet || offer.second.soleBody)
    {
        if (b2) b2->Enable();
        b1 = nullptr;
    }
    if (exclude1 && b1)
    {
        if (b2) b2->Enable();
        b1 = nullptr;
    }
    if (exclude2 && b2)
    {
        if (b1) b1->Enable();
        b2 = nullptr;
    }
    // A joint with no body, or with the same body on both ends, is not made.
    if ((!b1 && !b2) || b1 == b2) b1 = b2 = nullptr;
    body1 = b1;
    body2 = b2;
}

void MixContactSurface(const krContact& a, const krContact& b, dContact& contact)
{
    dSurfaceParameters& surface = contact.surface;
    int mode = 0;
    // Example: mu 0.5 and 0.8 give 0.4, unless a side with a friction direction replaces it below.
    surface.mu = a.mu * b.mu;
    if (a.approximateFriction != 0 || b.approximateFriction != 0) mode |= dContactApprox1;
    // Side a's direction wins over side b's; the directed side's own mu and mu2 replace the
    // product.
    const krContact* directed = IsGiven(a.frictionDirection)   ? &a
                                : IsGiven(b.frictionDirection) ? &b
                                                               : nullptr;
    if (directed)
    {
        contact.fdir1[0] = directed->frictionDirection.x;
        contact.fdir1[1] = directed->frictionDirection.y;
        contact.fdir1[2] = directed->frictionDirection.z;
        mode |= dContactMu2 | dContactFDir1;
        surface.mu = directed->mu;
        surface.mu2 = directed->mu2;
    }
    const float slip1 = a.slip1 + b.slip1;
    if (slip1 != 0.0f)
    {
        surface.slip1 = slip1;
        mode |= dContactSlip1;
    }
    const float slip2 = a.slip2 + b.slip2;
    if (slip2 > Slip2Threshold)
    {
        surface.slip2 = slip2;
        mode |= dContactSlip2;
    }
    const float softErp = std::max(a.softErp, b.softErp);
    if (softErp > 0.0f)
    {
        surface.soft_erp = softErp;
        mode |= dContactSoftERP;
    }
    // Example: softCfm 0.002 and 0 gives 0.001 when either side asks to average, otherwise 0.002.
    const float softCfm = (a.averageSoftCfm != 0 || b.averageSoftCfm != 0) ? (a.softCfm + b.softCfm) * 0.5f
                                                                           : std::max(a.softCfm, b.softCfm);
    if (softCfm > 0.0f)
    {
        surface.soft_cfm = softCfm;
        mode |= dContactSoftCFM;
    }
    const float bounce = a.bounce + b.bounce;
    if (bounce > 0.0f)
    {
        surface.bounce = bounce;
        surface.bounce_vel = a.bounceVelocity * b.bounceVelocity;
        mode |= dContactBounce;
    }
    // The mode is rebuilt from nothing, so flags already in the record are dropped and only values
    // that are set above are enabled.
    surface.mode = mode;
}
