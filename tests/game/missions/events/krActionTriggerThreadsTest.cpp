// Touches reported on collision workers: the trigger only records them there, and
// acts on the main thread once the pass is over, as it does without workers.
#include "tests/game/missions/events/krActionTriggerRig.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ActionTriggerThreads, TouchesOnWorkersActAfterThePassAsWithoutThem)
{
    for (const int32_t threads : {0, 4})
    {
        ActionRig rig(threads);
        rig.files.Put(u"FX\\Spark.xml", R"(<FX><Sound Start="0"/></FX>)");
        std::vector<TouchCar*> cars;
        for (int32_t i = 0; i < 12; ++i)
            cars.push_back(rig.Car({float(i % 4) * 2.0f - 3.0f, 0.0f, float(i / 4) * 2.0f - 2.0f, 0.0f}));
        rig.game.playerCars = {cars[0]->GetEntityId(), cars[5]->GetEntityId()};
        rig.Spawn("Action.xml", R"(<FX><ActionTrigger Start="0" Radius="8" Type="Hit" TriggerDelay="10">
            <Action Type="SpawnEffect" Filename="FX\Spark.xml"/></ActionTrigger></FX>)");
        for (int32_t pass = 0; pass < 3; ++pass)
            rig.Collide();
        for (const TouchCar* car : cars)
            EXPECT_EQ(car->actions.size(), 1u) << threads;
        std::vector<krMessageReceiver*> effects;
        rig.scene.FindAllEntitiesOfClass(effects, krEffectSystem::ClassId);
        EXPECT_EQ(effects.size(), 3u) << threads;
    }
}
