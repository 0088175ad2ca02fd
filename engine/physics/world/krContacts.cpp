// Contact points become contact joints of the world's pool; their forces are
// reported after the step.
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krContactOffer.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <algorithm>
#include <cstdint>

// The result is the body or null; a null end is attached to no body.
krBody* krPhysicsWorld::JointBody(krBody* body) const
{
    // A body from elsewhere (a handler may name any) would stop the library.
    return body && body->GetWorld() == this && body->GetBodyHandle() ? body : nullptr;
}

// A list given at construction wins. Otherwise the told receivers are filtered once on first call,
// and the cached list is returned after that.
const krReceiverList& krForceReceivers::List() const
{
    if (given_) return *given_;
    if (!isAsked_)
    {
        // The message tables are fixed: asking now answers as asking at once would.
        for (int32_t i = 0; i < toldCount_; ++i)
            if (told_[i]->HandlesMessage(krPhysicsForce::ClassId)) asked_.push_back(told_[i]);
        isAsked_ = true;
    }
    return asked_;
}

bool krPhysicsWorld::AddContact(krGeometry* first, krGeometry* second, dContact& contact,
                                const krReceiverList& receivers)
{
    krContactSenders senders;
    // Fresh senders mean the handlers are looked up again for this single contact.
    return OfferAndJoin(first, second, contact, krForceReceivers(receivers), senders);
}

// Returns whether the pair's next points are still wanted; a missing geometry keeps offering.
bool krPhysicsWorld::OfferAndJoin(krGeometry* first, krGeometry* second, dContact& contact,
                                  const krForceReceivers& receivers, krContactSenders& senders)
{
    if (!first || !second) return true;
    krContactOffer offer = OfferContact(contact, *first, *second, senders);
    if (offer.refused) return offer.keepOffering;
    // Unjoinable bodies are cleared before the choice, so ChooseJointBodies never wakes or keeps
    // them.
    offer.first.body = JointBody(offer.first.body);
    offer.second.body = JointBody(offer.second.body);
    krBody* body1 = nullptr;
    krBody* body2 = nullptr;
    ChooseJointBodies(offer, first->HasFlag(krGeometry::Quiet), second->HasFlag(krGeometry::Quiet), body1,
                      body2);
    // When no joint is to be made the offer is still not a refusal, so the next points are
    // offered.
    if (!body1 && !body2) return true;
    // The surface is mixed from the values as the receivers left them.
    MixContactSurface(offer.first, offer.second, contact);
    MakeContactJoint(contact, body1, body2, first, second, receivers.List());
    return true;
}

bool krPhysicsWorld::AddContactFromGeom(dContact& contact, const krReceiverList& receivers)
{
    // The wrappers are taken from the user data of the library geometries.
    auto* first = contact.geom.g1 ? static_cast<krGeometry*>(dGeomGetData(contact.geom.g1)) : nullptr;
    auto* second = contact.geom.g2 ? static_cast<krGeometry*>(dGeomGetData(contact.geom.g2)) : nullptr;
    // A geometry whose wrapper is gone takes no contact.
    if (!first || !second) return true;
    return AddContact(first, second, contact, receivers);
}

void krPhysicsWorld::AddTriangleContact(const krContact& record, const krReceiverList& receivers)
{
    // This record is taken as given and not offered to any receiver; a default record stands in
    // for the other side's surface values.
    dContact contact{};
    VertexToLibrary(record.position, contact.geom.pos);
    VertexToLibrary(record.normal, contact.geom.normal);
    contact.geom.depth = record.depth;
    MixContactSurface(record, krContact{}, contact);
    krBody* body1 = JointBody(record.body);
    krBody* body2 = JointBody(record.otherBody);
    // The library stops on a joint that ties a body to itself.
    if (body1 && body1 == body2) return;
    MakeContactJoint(contact, body1, body2, record.geometry, record.otherGeometry, receivers);
}

krContactJoint& krPhysicsWorld::ContactJoint(int32_t index)
{
    // The index selects a chunk and a slot within it; were the chunk size 64, index 130 would be
    // slot 2 of chunk 2.
    std::atomic<krContactJoint*>& slot = contactJointChunks_[size_t(index / ContactJointChunkSize)];
    krContactJoint* chunk = slot.load(std::memory_order_acquire);
    if (!chunk)
    {
        // The acq_rel exchange pairs with the acquire load, so a chunk made by another worker is
        // seen fully constructed.
        auto* made = new krContactJoint[ContactJointChunkSize];
        // Another collision worker may have made it meanwhile: the first one made stays.
        if (slot.compare_exchange_strong(chunk, made, std::memory_order_acq_rel))
            chunk = made;
        else
            delete[] made;
    }
    return chunk[index % ContactJointChunkSize];
}

krContactJoint* krPhysicsWorld::FindContactJoint(int32_t index) const
{
    // Never allocates; null when that chunk was never made.
    krContactJoint* chunk =
        contactJointChunks_[size_t(index / ContactJointChunkSize)].load(std::memory_order_acquire);
    return chunk ? &chunk[index % ContactJointChunkSize] : nullptr;
}

void krPhysicsWorld::MakeContactJoint(dContact& contact, krBody* b1, krBody* b2, krGeometry* g1,
                                      krGeometry* g2, const krReceiverList& receivers)
{
    // Workers get distinct slots from the atomic counter. Indices past the pool make no joint, but
    // they still raise the count that SendContactForces reports.
    const int32_t index = contactJointCount.fetch_add(1, std::memory_order_relaxed);
    if (index >= ContactJointPoolSize) return;
    krContactJoint& entry = ContactJoint(index);
    const dJointID joint = dJointCreateContact(odeWorld, contactGroup, &contact);
    // The joint's user data holds its pool index.
    dJointSetData(joint, reinterpret_cast<void*>(intptr_t(index)));
    dJointAttach(joint, b1 ? b1->GetBodyHandle() : nullptr, b2 ? b2->GetBodyHandle() : nullptr);
    entry.libraryJoint = joint;
    if (b1)
    {
        entry.body1 = b1;
        entry.body2 = b2;
        entry.geometry1 = g1;
        entry.geometry2 = g2;
    }
    else
    {
        entry.body1 = b2;
        entry.body2 = nullptr;
        entry.geometry1 = g2;
        entry.geometry2 = g1;
    }
    entry.attached = true;
    entry.feedback = {};
    if (receivers.empty())
    {
        entry.receivers.clear();
        // No receivers means no feedback is requested, so no forces are gathered for this joint.
        dJointSetFeedback(joint, nullptr);
        return;
    }
    // The feedback lives in the entry, whose chunk is never moved, so the pointer stays valid
    // through the step.
    dJointSetFeedback(joint, &entry.feedback);
    entry.receivers = receivers;
    // Velocities are captured when the joint is made and reported with the forces after the step.
    entry.velocity1 = entry.body1 ? entry.body1->GetLinearVelocity() : krVertex::Zero;
    entry.velocity2 = entry.body2 ? entry.body2->GetLinearVelocity() : krVertex::Zero;
}

void krPhysicsWorld::SendContactForces()
{
    const int32_t count = contactJointCount.load(std::memory_order_relaxed);
    // The count keeps rising past the pool, so the excess is exactly the number of contacts that
    // got no joint.
    if (count > ContactJointPoolSize)
        krConsoleHub::PrintfLevel1("^1Physics: %d contacts this step; the %d past the pool got no joint^7",
                                   count, count - ContactJointPoolSize);
    const int32_t live = std::min(count, ContactJointPoolSize);
    for (int32_t i = 0; i < live; ++i)
    {
        krContactJoint& entry = ContactJoint(i);
        // A handler may take a body out of the world, which empties lists.
        for (size_t r = 0; r < entry.receivers.size(); ++r)
        {
            krPhysicsForceData report{};
            report.joint = &entry;
            report.stepSize = lastStepSize;
            report.force1 = VertexFromLibrary(entry.feedback.f1);
            report.torque1 = VertexFromLibrary(entry.feedback.t1);
            report.force2 = VertexFromLibrary(entry.feedback.f2);
            report.torque2 = VertexFromLibrary(entry.feedback.t2);
            report.velocity1 = entry.velocity1;
            report.velocity2 = entry.velocity2;
            krSendMessage<krPhysicsForce>(*entry.receivers[r], report);
        }
    }
    // The count is reset and the joint group emptied, so the next pass fills slots from zero
    // again; chunks and entries stay and are reused.
    contactJointCount.store(0, std::memory_order_relaxed);
    dJointGroupEmpty(contactGroup);
}
