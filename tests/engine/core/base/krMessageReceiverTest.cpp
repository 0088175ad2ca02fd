/*
 * Tests how a krMessageReceiver ends its life. Released outside a scene, it is deleted at once.
 * Released inside a scene that is being iterated, it leaves the scene's lookup at once but is
 * destroyed only when the iteration ends. A copy of a scene entity carries no scene and no id.
 * Each Widget counts its destructor runs into a caller's int, and that counter is how every test
 * sees when deletion happens.
 */
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "tests/engine/core/scene/krSceneTestEntities.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
class Widget : public krMessageReceiver
{
    KR_CLASS(Widget, krMessageReceiver)
public:
    // destroyed may be null, and then the destructor counts nothing.
    explicit Widget(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Widget() override
    {
        if (destroyed_) ++*destroyed_;
    }

private:
    int* destroyed_;
};
} // namespace

TEST(krMessageReceiver, ReleaseWithoutSceneDeletesAtOnce)
{
    int destroyed = 0;
    (new Widget(&destroyed))->Release(false);
    EXPECT_EQ(destroyed, 1);
}

TEST(krMessageReceiver, ReleaseInSceneLeavesItToTheScene)
{
    int destroyed = 0;
    scenetest::TestScene scene;
    auto widgetOwned = std::make_unique<Widget>(&destroyed);
    Widget* widget = widgetOwned.get();
    // The scene takes ownership through the unique_ptr, and widget stays only a raw alias to the
    // same object.
    const int32_t id = scene.AddEntity(std::move(widgetOwned));
    scene.BeginIteration();
    widget->Release(true);
    EXPECT_EQ(scene.GetEntity(id), nullptr);
    EXPECT_EQ(destroyed, 0); // the scene waits until its iteration is over
    scene.EndIteration();
    EXPECT_EQ(destroyed, 1);
}

TEST(krMessageReceiver, CopyBelongsToNoSceneAndDestroyingItTouchesNone)
{
    scenetest::TestScene scene;
    {
        Widget original;
        // The scene only borrows original, so original's own scope, not the scene, decides when it
        // is destroyed.
        const int32_t id = scene.AddBorrowedEntity(original);
        {
            Widget copy(original);
            EXPECT_EQ(copy.GetOwnerScene(), nullptr);
            EXPECT_EQ(copy.GetEntityId(), 0);
        }
        EXPECT_EQ(scene.GetEntity(id), &original);
    }
    // The lent original left its scene when it was destroyed.
    EXPECT_EQ(scene.GetEntityCount(), 0);
}
