/*
 * Tests how a krMessageReceiver ends and copies. With no scene, Release deletes the object at
 * once; with an owner scene, Release passes it to the scene's DeleteEntity. A copy takes neither
 * scene nor id, while a scene-owned original calls the scene's RemoveEntity when destroyed. Widget
 * counts its destructions, and RecordingScene records each call it gets.
 */
#include "engine/core/krClass.h"
#include "engine/core/krSceneStandIn.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class Widget : public krMessageReceiver
{
    KR_CLASS(Widget, krMessageReceiver)
public:
    explicit Widget(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Widget() override
    {
        if (destroyed_) ++*destroyed_;
    }

private:
    int* destroyed_;
};

class RecordingScene : public krScene
{
public:
    void RemoveEntity(krMessageReceiver* entity, int32_t) override { removed.push_back(entity); }
    void DeleteEntity(krMessageReceiver* entity, bool flag) override
    {
        deleted.push_back(entity);
        lastFlag = flag;
        // Clearing the owner before delete keeps the destructor from calling RemoveEntity, which
        // is why removed stays empty in the Release test.
        entity->SetOwnerScene(nullptr);
        delete entity;
    }
    std::vector<krMessageReceiver*> removed, deleted;
    bool lastFlag = false;
};
} // namespace

TEST(krMessageReceiver, ReleaseWithoutSceneDeletesAtOnce)
{
    int destroyed = 0;
    (new Widget(&destroyed))->Release(false);
    // A count of 1 right after Release shows the deletion happened inside the call.
    EXPECT_EQ(destroyed, 1);
}

TEST(krMessageReceiver, ReleaseInSceneLeavesItToTheScene)
{
    RecordingScene scene;
    auto* widget = new Widget;
    widget->SetOwnerScene(&scene);
    widget->SetEntityId(7);
    // The flag given to Release reaches DeleteEntity unchanged.
    widget->Release(true);
    ASSERT_EQ(scene.deleted.size(), 1u);
    EXPECT_EQ(scene.deleted[0], widget);
    EXPECT_TRUE(scene.lastFlag);
    EXPECT_TRUE(scene.removed.empty());
}

TEST(krMessageReceiver, CopyBelongsToNoSceneAndDestroyingItTouchesNone)
{
    RecordingScene scene;
    {
        Widget original;
        original.SetOwnerScene(&scene);
        original.SetEntityId(12);
        {
            // The copy takes no scene and no id, so destroying it reports to no scene.
            Widget copy(original);
            EXPECT_EQ(copy.GetOwnerScene(), nullptr);
            EXPECT_EQ(copy.GetEntityId(), 0);
        }
        EXPECT_TRUE(scene.removed.empty());
    }
    // The owned original tells its scene when it is destroyed.
    ASSERT_EQ(scene.removed.size(), 1u);
}
