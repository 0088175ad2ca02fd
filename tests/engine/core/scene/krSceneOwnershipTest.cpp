#include "engine/core/scene/krScene.h"
#include "tests/engine/core/scene/krSceneTestEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace scenetest
{

namespace
{
using krSceneOwnershipTest = SceneFixture;

int32_t PingAll(krScene& scene)
{
    int32_t value = 0;
    return scene.Broadcast<TestPing>(value);
}

size_t CountOf(const Journal& journal, const std::string& line)
{
    return size_t(std::count(journal.begin(), journal.end(), line));
}

TEST_F(krSceneOwnershipTest, RemovedEntityIsDestroyedOnceWhereItsDeletionTakesEffect)
{
    // Outside an iteration: at once, right after it heard it is leaving.
    Probe* now = Add("now");
    Take(journal);
    now->Release(false);
    EXPECT_EQ(Take(journal), (Journal{"del now 0", "~now"}));

    // From inside its own handler, twice: once, when the broadcast has ended.
    Probe* self = Add("self");
    Add("after");
    self->onPing = [&]
    {
        self->Release(false);
        scene.DeleteEntity(self, true);
    };
    Take(journal);
    EXPECT_EQ(PingAll(scene), 2);
    const Journal heard = Take(journal);
    EXPECT_EQ(heard, (Journal{"ping self", "del self 0", "ping after", "~self"}));
    EXPECT_EQ(CountOf(heard, "~self"), 1u);
    EXPECT_EQ(scene.GetEntityCount(), 1);
}

TEST_F(krSceneOwnershipTest, SceneDestructionDestroysWhatItStillOwnsOnce)
{
    Journal kept;
    std::unique_ptr<Probe> taken;
    {
        TestScene local;
        local.AddEntity(std::make_unique<Probe>("member", &kept));
        auto out = std::make_unique<Probe>("out", &kept);
        Probe* outView = out.get();
        local.AddEntity(std::move(out));
        taken = local.TakeEntity(outView, false);
        local.SetAddDeferral(true);
        local.AddEntity(std::make_unique<Probe>("queued", &kept));
        Take(kept);
    }
    // The queued one was never announced, so it leaves without a word.
    EXPECT_EQ(Take(kept), (Journal{"del member 1", "~queued", "~member"}));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetOwnerScene(), nullptr);
}

TEST_F(krSceneOwnershipTest, TakenEntityLeavesWithTheScenesOwnership)
{
    Probe* a = Add("a");
    Take(journal);
    std::unique_ptr<Probe> taken = scene.TakeEntity(a, false);
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(Take(journal), (Journal{"del a 0"}));
    EXPECT_EQ(scene.TakeEntity(a, false), nullptr) << "no longer the scene's";

    // Taken while the scene iterates: handed over at once, never freed by the scene.
    Probe* b = Add("b");
    std::unique_ptr<Probe> takenDuring;
    b->onPing = [&] { takenDuring = scene.TakeEntity(b, false); };
    Take(journal);
    PingAll(scene);
    EXPECT_EQ(Take(journal), (Journal{"ping b", "del b 0"}));
    EXPECT_EQ(takenDuring.get(), b);

    // One waiting for deletion is not handed out.
    Probe* c = Add("c");
    c->onPing = [&] { EXPECT_EQ((c->Release(false), scene.TakeEntity(c, false)), nullptr); };
    PingAll(scene);
    EXPECT_EQ(CountOf(Take(journal), "~c"), 1u);
}

TEST_F(krSceneOwnershipTest, BorrowedEntityIsDetachedWhereAnOwnedOneWouldBeDestroyed)
{
    Probe borrowed("borrowed", &journal);
    ASSERT_NE(scene.AddBorrowedEntity(borrowed), 0);
    EXPECT_TRUE(scene.IsBorrowed(&borrowed));
    EXPECT_FALSE(scene.IsBorrowed(Add("owned")));
    Take(journal);

    borrowed.Release(false);
    EXPECT_EQ(Take(journal), (Journal{"del borrowed 0"}));
    EXPECT_EQ(borrowed.GetOwnerScene(), nullptr);

    // Released during a broadcast: it leaves at once and is let go at the end.
    ASSERT_NE(scene.AddBorrowedEntity(borrowed), 0);
    borrowed.onPing = [&]
    {
        borrowed.Release(false);
        borrowed.Release(false);
    };
    Take(journal);
    PingAll(scene);
    EXPECT_EQ(Take(journal), (Journal{"ping owned", "ping borrowed", "del borrowed 0"}));
    EXPECT_EQ(borrowed.GetOwnerScene(), nullptr);

    // Taking it only detaches it: it was never the scene's to hand over.
    borrowed.onPing = nullptr;
    ASSERT_NE(scene.AddBorrowedEntity(borrowed), 0);
    Take(journal);
    EXPECT_EQ(scene.TakeEntity(&borrowed, true), nullptr);
    EXPECT_EQ(Take(journal), (Journal{"del borrowed 1"}));
    EXPECT_EQ(borrowed.GetOwnerScene(), nullptr);
}

TEST(krSceneOwnership, TeardownLetsBorrowedEntitiesGoAndEndsOwnedOnes)
{
    Journal journal;
    Probe borrowed("borrowed", &journal);
    {
        TestScene scene;
        scene.AddBorrowedEntity(borrowed);
        scene.AddEntity(std::make_unique<Probe>("owned", &journal));
        Take(journal);
    }
    EXPECT_EQ(Take(journal), (Journal{"del borrowed 1", "del owned 1", "~owned"}));
    EXPECT_EQ(borrowed.GetOwnerScene(), nullptr);
}

} // namespace

} // namespace scenetest
