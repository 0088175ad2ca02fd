// The car's message table: its 35 messages in their order, made once for all
// cars, answering only what the car handles.
#include "tests/game/car/krCarTestRig.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

TEST(CarMessageMap, TheTableHoldsTheCarsMessagesInOrderOnce)
{
    CarRig rig;
    rig.PutCar(TestCar());
    // In table order; the car answers every one of them.
    const int32_t table[] = {
        krRespawnCar::ClassId,
        krRespawnMessage::ClassId,
        krGameReset::ClassId,
        krSceneAdd::ClassId,
        krSceneDel::ClassId,
        krUpdate::ClassId,
        krPreStepUpdate::ClassId,
        krPostUpdate::ClassId,
        krVisTest::ClassId,
        krPreRender::ClassId,
        krRender::ClassId,
        krCollisionCull::ClassId,
        krCollision::ClassId,
        krContact::ClassId,
        krPhysicsForce::ClassId,
        krDamageMessage::ClassId,
        krCamOrientation::ClassId,
        krCamModeOverride::ClassId,
        krCamMode::ClassId,
        krCamEdit::ClassId,
        krCamSave::ClassId,
        krOrientation::ClassId,
        krTargetMessage::ClassId,
        krAddCheckpoint::ClassId,
        krDelCheckpoint::ClassId,
        krAddEntityListener::ClassId,
        krDelEntityListener::ClassId,
        krGetHUDData::ClassId,
        krGetGeometry::ClassId,
        krNewCar::krCarInput::ClassId,
        krNewCar::krServerCarInput::ClassId,
        krNewCar::krCarData::ClassId,
        krActionMessage::ClassId,
        krStuntFinished::ClassId,
        krDestroyCar::ClassId,
    };
    const std::vector<int32_t> order(std::begin(table), std::end(table));
    const auto declared = []
    {
        const std::span<const int32_t> ids = krNewCar::MessageMap().OwnIds();
        return std::vector<int32_t>(ids.begin(), ids.end());
    };
    auto first = rig.Build();
    EXPECT_EQ(declared(), order);
    auto second = rig.Build();
    EXPECT_EQ(declared(), order);
    for (const int32_t id : table)
        EXPECT_EQ(second->HandlesMessage(id), 1) << id;

    // A car message class no car handles.
    EXPECT_EQ(first->HandlesMessage(krAddHealth::ClassId), 0);
    // Its human driver hands it controls, not the input step.
    EXPECT_EQ(first->HandlesMessage(krHumanInput::ClassId), 0);
    float amount = 100.0f;
    const float health = first->Condition().Health();
    EXPECT_EQ(first->HandleMessage(krAddHealth::ClassId, &amount, 4, 0, 0), 0);
    EXPECT_EQ(first->Condition().Health(), health);
    EXPECT_EQ(first->HandlesMessage(0), 0);
}
