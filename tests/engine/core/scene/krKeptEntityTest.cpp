/*
 * Tests krKeptEntity, which owns an entity while held, hands it to a scene with Join and takes it
 * back with Leave. Each step is checked against the journal the Probe entities write, where every
 * add, removal and destruction must appear once. Take empties the journal and returns what it
 * held, so each expectation sees only the entries since the previous Take.
 */
#include "engine/core/scene/krKeptEntity.h"
#include "tests/engine/core/scene/krSceneTestEntities.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenetest
{

namespace
{
using krKeptEntityTest = SceneFixture;

TEST_F(krKeptEntityTest, GoesInAndOutOfTheSceneAndEndsOnceWhereverItIs)
{
    auto kept = std::make_unique<krKeptEntity<Probe>>(std::make_unique<Probe>("kept", &journal));
    Probe* probe = kept->Get();
    // Leave on an entity that is already held does nothing.
    kept->Leave(false);
    EXPECT_TRUE(kept->IsHeld()) << "out already: nothing";

    // Join moves ownership into the scene and returns a non-zero id.
    const int32_t id = kept->Join(&scene);
    ASSERT_NE(id, 0);
    EXPECT_EQ(kept->GetId(), id);
    EXPECT_FALSE(kept->IsHeld());
    EXPECT_TRUE(kept->IsInScene());
    EXPECT_EQ(kept->Join(&scene), 0) << "in already: nothing";

    kept->Leave(true);
    // Leave(true) brings back the same object and clears its owner scene.
    EXPECT_EQ(kept->Get(), probe);
    EXPECT_TRUE(kept->IsHeld());
    EXPECT_EQ(probe->GetOwnerScene(), nullptr);
    EXPECT_EQ(Take(journal), (Journal{"add kept", "del kept 1"}));

    // Ended by its keeper while in the scene: through the scene, once.
    kept->Join(&scene);
    Take(journal);
    kept.reset();
    EXPECT_EQ(Take(journal), (Journal{"del kept 1", "~kept"}));
    EXPECT_EQ(scene.GetEntityCount(), 0);

    // Held: it goes with its keeper.
    {
        krKeptEntity<Probe> held(std::make_unique<Probe>("held", &journal));
    }
    EXPECT_EQ(Take(journal), (Journal{"~held"}));
}

TEST_F(krKeptEntityTest, OneTheSceneEndedIsLeftAlone)
{
    krKeptEntity<Probe> kept(std::make_unique<Probe>("kept", &journal));
    kept.Join(&scene);
    // The scene ends the entity on its own. IsInScene already reports false, and ForgetIfGone then
    // drops the stale pointer.
    kept->Release(false);
    EXPECT_EQ(Take(journal), (Journal{"add kept", "del kept 0", "~kept"}));
    EXPECT_FALSE(kept.IsInScene());
    kept.ForgetIfGone();
    EXPECT_EQ(kept.Get(), nullptr);

    // Taking it back finds nothing either.
    kept.Reset(std::make_unique<Probe>("again", &journal));
    kept.Join(&scene);
    kept->Release(false);
    kept.Leave(true);
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(Take(journal), (Journal{"add again", "del again 0", "~again"}));
}

TEST_F(krKeptEntityTest, ReplacedWhileTheSceneIteratesEndsWhenTheIterationDoes)
{
    krKeptEntity<Probe> kept(std::make_unique<Probe>("first", &journal));
    kept.Join(&scene);
    Take(journal);
    scene.BeginIteration();
    // A Reset during iteration removes the old entity from the scene at once, but its destruction
    // waits for EndIteration; the keeper already points at the new one.
    kept.Reset(std::make_unique<Probe>("second", &journal));
    EXPECT_EQ(Take(journal), (Journal{"del first 1"}));
    scene.EndIteration();
    EXPECT_EQ(Take(journal), (Journal{"~first"}));
    EXPECT_EQ(kept->name, "second");

    // Refused (the scene is in its teardown): still held.
    auto local = std::make_unique<TestScene>();
    auto witness = std::make_unique<Probe>("witness", &journal);
    // The callback runs while local is being destroyed, so Join must refuse and return 0.
    witness->onSceneDel = [&] { EXPECT_EQ(kept.Join(local.get()), 0); };
    local->AddEntity(std::move(witness));
    local.reset();
    EXPECT_TRUE(kept.IsHeld());
}

} // namespace

} // namespace scenetest
