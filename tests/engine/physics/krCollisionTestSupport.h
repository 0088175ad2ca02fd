#pragma once
// Helpers for tests of collision passes: a world with a quad-tree space over a
// level, and receivers that log the collision messages they get and answer them
// through functions.
#include "engine/core/base/krClass.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <functional>
#include <string>
#include <vector>

// A world whose space covers 1024 x 1024 units around the origin, 8 levels deep.
struct TestLevel
{
    TestLevel()
    {
        const krVertex bounds[2] = {{0, 0, 0}, {512, 0, 512}};
        world.CreateSpace(bounds, 8);
    }
    krPhysicsWorld world;
};

// Logs "cull <name>", "collision <name>", "contact <name>" into a shared list.
class PairReceiver : public krMessageReceiver
{
    KR_CLASS(PairReceiver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PairReceiver>& messages)
    {
        messages.Handle<krCollisionCull, &PairReceiver::OnCull>();
        messages.Handle<krCollision, &PairReceiver::OnCollision>();
        messages.Handle<krContact, &PairReceiver::OnContact>();
    }

    PairReceiver(std::string receiverName, std::vector<std::string>& sharedLog)
        : name(std::move(receiverName)), log(&sharedLog)
    {
    }

    std::string name;
    std::vector<std::string>* log;
    std::function<void(krCollisionCullData&)> onCull;
    std::function<void(krCollisionData&)> onCollision;
    std::function<void(krContact&)> onContact;
    std::vector<krContact> contacts; // as sent, before the answer

private:
    void OnCull(krCollisionCullData& cull)
    {
        log->push_back("cull " + name);
        if (onCull) onCull(cull);
    }
    void OnCollision(krCollisionData& collision)
    {
        log->push_back("collision " + name);
        if (onCollision) onCollision(collision);
    }
    void OnContact(krContact& contact)
    {
        log->push_back("contact " + name);
        contacts.push_back(contact);
        if (onContact) onContact(contact);
    }
};

// A receiver that also wants the contact forces of its pairs.
class ForceReceiver : public PairReceiver
{
    KR_CLASS(ForceReceiver, PairReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ForceReceiver>& messages)
    {
        messages.Handle<krPhysicsForce, &ForceReceiver::OnForce>();
    }
    using PairReceiver::PairReceiver;

    std::vector<krPhysicsForceData> forces;

private:
    void OnForce(const krPhysicsForceData& force) { forces.push_back(force); }
};
