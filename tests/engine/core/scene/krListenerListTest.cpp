/*
 * Tests krListenerList: a list registered with a scene that collects the entities handling any of
 * its message ids and sends messages to them. It covers members ended or added mid-send, deferred
 * deletion inside a send and inside an outer scene broadcast, and nested sends on one list. It
 * also covers members with no handler for the sent id, and how adding ids before or after
 * registration rebuilds the member list.
 */
#include "engine/core/scene/krListenerList.h"
#include "engine/core/scene/krScene.h"
#include "tests/engine/core/scene/krSceneTestEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace scenetest
{

namespace
{
class krListenerListTest : public SceneFixture
{
protected:
    // The fixture's list hears TestPing and is registered with the scene before any test adds
    // entities.
    krListenerListTest()
    {
        list.AddMessageId(TestPing::ClassId);
        scene.AddListener(&list);
    }
    int32_t SendPing()
    {
        int32_t value = 0;
        // Send returns how many members handled the message.
        return list.Send<TestPing>(value);
    }
    std::vector<krMessageReceiver*> Members(std::initializer_list<Probe*> probes)
    {
        // Probe* converts to krMessageReceiver*, so comparisons are by address and in member
        // order.
        return {probes.begin(), probes.end()};
    }

    krListenerList list;
};

TEST_F(krListenerListTest, MemberEndedDuringSendLeavesAtOnceAndTheNextIsServedOnce)
{
    struct Case
    {
        const char* how;
        std::function<void(Probe*)> end;
        Journal expected;
    };
    // Ending b inside its own handler removes it at once, yet c is still served exactly once.
    // Release journals a scene removal before the destruction; plain delete journals only the
    // destruction.
    const Case cases[] = {
        {"released", [](Probe* p) { p->Release(false); }, {"ping a", "ping b", "del b 0", "~b", "ping c"}},
        {"destroyed", [](Probe* p) { delete p; }, {"ping a", "ping b", "~b", "ping c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        Probe* a = Add("a");
        Probe* b = Add("b");
        Probe* d = Add("c");
        b->onPing = [b, &c] { c.end(b); };
        Take(journal);

        EXPECT_EQ(SendPing(), 3);
        EXPECT_EQ(Take(journal), c.expected);
        EXPECT_EQ(list.GetMembers(), Members({a, d}));
        EXPECT_EQ(list.GetSendIndex(), -1);
        // Releasing the remaining members lets the next case start from an empty scene.
        a->Release(false);
        d->Release(false);
        Take(journal);
    }
}

TEST_F(krListenerListTest, DeferredDeletesWaitForTheSendAndForAnOuterBroadcast)
{
    // With deferred deletes, b leaves the member list at once but is destroyed only after the send
    // ends.
    list.SetDeferDeletes(true);
    auto* a = Add<LoudProbe>("a");
    Probe* b = Add("b");
    Probe* c = Add("c");
    a->onPing = [&]
    {
        b->Release(false);
        EXPECT_EQ(list.GetMembers(), Members({a, c}));
    };
    Take(journal);
    EXPECT_EQ(SendPing(), 2);
    EXPECT_EQ(Take(journal), (Journal{"ping a", "del b 0", "ping c", "~b"}));

    a->onPing = [&] { c->Release(false); };
    // For a send nested in a scene broadcast, c's destruction waits for the broadcast too, so ~c
    // comes last.
    a->onPong = [&]
    {
        SendPing();
        EXPECT_EQ(journal.back(), "del c 0"); // the broadcast still runs
    };
    int32_t value = 0;
    // Only the loud probe handles TestPong, so the broadcast counts 1.
    EXPECT_EQ(scene.Broadcast<TestPong>(value), 1);
    EXPECT_EQ(Take(journal), (Journal{"pong a", "ping a", "del c 0", "~c"}));
    EXPECT_EQ(scene.GetIterationDepth(), 0);
}

TEST_F(krListenerListTest, EntityAddedDuringSendHearsTheSameMessage)
{
    Probe* a = Add("a");
    bool added = false;
    a->onPing = [&]
    {
        // exchange makes only the first call add an entity. n joins the list mid-send and is
        // served in that same send.
        if (!std::exchange(added, true)) Add("n");
    };
    Take(journal);
    EXPECT_EQ(SendPing(), 2);
    EXPECT_EQ(Take(journal), (Journal{"ping a", "add n", "ping n"}));
}

TEST_F(krListenerListTest, MemberWithoutHandlerForTheSentIdCountsZero)
{
    list.AddMessageId(TestPong::ClassId);
    Probe* plain = Add("plain");
    auto* loud = Add<LoudProbe>("loud");
    // An entity with no handler for either id never becomes a member. plain handles only TestPing,
    // so a TestPong send skips it and counts 1.
    scene.AddEntity(std::make_unique<Mute>());
    EXPECT_EQ(list.GetMembers(), Members({plain, loud}));
    Take(journal);

    int32_t value = 0;
    EXPECT_EQ(list.Send<TestPong>(value), 1);
    EXPECT_EQ(Take(journal), (Journal{"pong loud"}));
}

TEST_F(krListenerListTest, AddingAnIdRebuildsTheMembersInIdOrder)
{
    krListenerList pongs;
    pongs.AddMessageId(TestPong::ClassId);
    scene.AddListener(&pongs);
    // Members first appear in the order they were added. Adding an id rebuilds them ordered by the
    // number passed to Add: 2, 4, 9.
    auto* loud9 = Add<LoudProbe>("loud9", 9);
    Probe* plain4 = Add("plain4", 4);
    auto* loud2 = Add<LoudProbe>("loud2", 2);
    EXPECT_EQ(pongs.GetMembers(), Members({loud9, loud2}));

    pongs.AddMessageId(TestPing::ClassId);
    EXPECT_EQ(pongs.GetMembers(), Members({loud2, plain4, loud9}));
    // The repeated id is still stored, making three ids, but the members stay the same with no
    // duplicates.
    pongs.AddMessageId(TestPing::ClassId);
    EXPECT_EQ(pongs.GetMembers(), Members({loud2, plain4, loud9}));
    EXPECT_EQ(pongs.GetMessageIds().size(), 3u);

    // Ids given before registration take effect when it replays.
    krListenerList later;
    later.AddMessageId(TestPong::ClassId);
    EXPECT_TRUE(later.GetMembers().empty());
    // Registering replays the scene's entities, in the same number order.
    scene.AddListener(&later);
    EXPECT_EQ(later.GetMembers(), Members({loud2, loud9}));
}

TEST_F(krListenerListTest, SendWithoutMembersReturnsZero)
{
    EXPECT_EQ(SendPing(), 0);
    EXPECT_EQ(list.GetSendIndex(), -1);
    krListenerList unregistered;
    // A list that was never registered has no members, so Send serves nobody, even with deferred
    // deletes on.
    unregistered.SetDeferDeletes(true);
    int32_t value = 0;
    EXPECT_EQ(unregistered.Send<TestPing>(value), 0);
}

TEST_F(krListenerListTest, NestedSendOnTheSameListServesEveryMemberOncePerSend)
{
    Probe* a = Add("a");
    Probe* b = Add("b");
    Add("c");
    bool nested = false;
    a->onPing = [&]
    {
        if (std::exchange(nested, true)) return;
        // Send index 0 means the outer send is serving the first member, and the nested send
        // restores it on return.
        EXPECT_EQ(list.GetSendIndex(), 0);
        SendPing();
        EXPECT_EQ(list.GetSendIndex(), 0);
    };
    b->onPing = [b] { b->Release(false); };
    Take(journal);

    EXPECT_EQ(SendPing(), 2);
    // The nested send serves a, b and c, and b ends there. The outer send then resumes with c and
    // counts only a and c.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "ping a", "ping b", "del b 0", "~b", "ping c", "ping c"}));
}

} // namespace

} // namespace scenetest
