#pragma once
// Helpers the physics tests share: console lines by level, a collision space that
// records what the world asks of it, and a receiver that answers triangle offers.
#include "engine/core/base/krClass.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/space/krCollisionSpace.h"
#include "tests/support/krConsoleTestSink.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Records the console lines printed while it lives: all of them, and those of
// level 1 (a sink at level 0 does not receive them).
class ConsoleLevels
{
public:
    ConsoleLevels()
    {
        krConsoleHub::Global()->AddSink(&levelZero_);
        krConsoleHub::Global()->AddSink(&levelOne_);
        levelZero_.SetLevel(0);
        levelOne_.SetLevel(1);
    }
    ~ConsoleLevels()
    {
        krConsoleHub::Global()->RemoveSink(&levelZero_);
        krConsoleHub::Global()->RemoveSink(&levelOne_);
        krConsoleHub::Global()->RecomputeLevel();
    }

    // Level-1 lines printed since the last call.
    std::vector<std::u16string> TakeLevelOneLines()
    {
        std::vector<std::u16string> lines;
        for (size_t i = seen_; i < levelOne_.lines.size(); ++i)
            lines.push_back(levelOne_.lines[i]);
        seen_ = levelOne_.lines.size();
        levelZero_.lines.clear();
        return lines;
    }
    bool PrintedAtLevelZero() const { return !levelZero_.lines.empty(); }

private:
    RecordingSink levelZero_;
    RecordingSink levelOne_;
    size_t seen_ = 0;
};

// A collision space that keeps its geometries in a set and logs every call.
class RecordingSpace : public krCollisionSpace
{
public:
    struct Call
    {
        std::string what;
        dGeomID geometry;
        bool isStatic;
        bool operator==(const Call&) const = default;
    };

    void Add(dGeomID geometry, bool isStatic) override
    {
        calls.push_back({"add", geometry, isStatic});
        held.insert(geometry);
    }
    void Remove(dGeomID geometry) override
    {
        calls.push_back({"remove", geometry, false});
        held.erase(geometry);
    }
    bool Contains(dGeomID geometry) const override { return held.count(geometry) != 0; }
    void Dirty(dGeomID geometry) override { calls.push_back({"dirty", geometry, false}); }
    void Collide(void*, dNearCallback*) override { calls.push_back({"collide", nullptr, false}); }
    void Collide2(void*, dGeomID geometry, dNearCallback*) override
    {
        calls.push_back({"collide2", geometry, false});
    }
    int GetBlockDepth(dGeomID geometry) const override { return Contains(geometry) ? blockDepth : 0; }

    std::vector<Call> calls;
    std::set<dGeomID> held;
    int blockDepth = 8;
};

// Gives a world a recording space and keeps a pointer to it.
template <class World> RecordingSpace& GiveRecordingSpace(World& world)
{
    auto space = std::make_unique<RecordingSpace>();
    RecordingSpace& recording = *space;
    world.SetSpace(std::move(space));
    return recording;
}

// Answers krTriangleContact offers through a function and counts them.
class TriangleReceiver : public krMessageReceiver
{
    KR_CLASS(TriangleReceiver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TriangleReceiver>& messages)
    {
        messages.Handle<krTriangleContact, &TriangleReceiver::OnTriangleContact>();
    }

    std::function<void(krTriangleContactData&)> answer;
    std::atomic<int> offers{0};
    std::vector<krTriangleContactData> received; // only when record is set
    bool record = false;

private:
    void OnTriangleContact(krTriangleContactData& offer)
    {
        ++offers;
        if (record) received.push_back(offer);
        if (answer) answer(offer);
    }
};
