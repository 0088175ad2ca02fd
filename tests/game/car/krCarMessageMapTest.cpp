// The car's message table: its 36 messages in their order, made once for all
// cars, answering only what the car handles.
#include "tests/game/car/krCarTestRig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(CarMessageMap, TheTableHoldsTheCarsMessagesInOrderOnce)
{
    CarRig rig;
    rig.PutCar(TestCar());
    // In table order, with whether the car answers it now: the other places
    // are kept for the handlers to come.
    const std::pair<int32_t, bool> table[] = {
        {krRespawnCar::ClassId, true},
        {krRespawnMessage::ClassId, false},
        {krGameReset::ClassId, true},
        {krSceneAdd::ClassId, true},
        {krSceneDel::ClassId, true},
        {krHumanInput::ClassId, true},
        {krUpdate::ClassId, true},
        {krPreStepUpdate::ClassId, true},
        {krPostUpdate::ClassId, true},
        {krVisTest::ClassId, true},
        {krPreRender::ClassId, true},
        {krRender::ClassId, true},
        {krCollisionCull::ClassId, true},
        {krCollision::ClassId, true},
        {krContact::ClassId, true},
        {krPhysicsForce::ClassId, false},
        {krDamageMessage::ClassId, false},
        {krCamOrientation::ClassId, false},
        {krCamModeOverride::ClassId, true},
        {krCamMode::ClassId, true},
        {krCamEdit::ClassId, true},
        {krCamSave::ClassId, true},
        {krOrientation::ClassId, true},
        {krTargetMessage::ClassId, true},
        {krAddCheckpoint::ClassId, true},
        {krDelCheckpoint::ClassId, true},
        {krAddEntityListener::ClassId, true},
        {krDelEntityListener::ClassId, true},
        {krGetHUDData::ClassId, true},
        {krGetGeometry::ClassId, true},
        {krNewCar::krCarInput::ClassId, true},
        {krNewCar::krServerCarInput::ClassId, true},
        {krNewCar::krCarData::ClassId, true},
        {krActionMessage::ClassId, false},
        {krStuntFinished::ClassId, true},
        {krDestroyCar::ClassId, false},
    };
    std::vector<int32_t> order;
    for (const auto& [id, answered] : table)
        order.push_back(id);
    const auto declared = []
    {
        const std::span<const int32_t> ids = krNewCar::MessageMap().OwnIds();
        return std::vector<int32_t>(ids.begin(), ids.end());
    };
    auto first = rig.Build();
    EXPECT_EQ(declared(), order);
    auto second = rig.Build();
    EXPECT_EQ(declared(), order);
    for (const auto& [id, answered] : table)
        EXPECT_TRUE(!answered || second->HandlesMessage(id) == 1) << id;

    // A car message class no car handles.
    EXPECT_EQ(first->HandlesMessage(krAddHealth::ClassId), 0);
    float amount = 100.0f;
    const float health = first->health;
    EXPECT_EQ(first->HandleMessage(krAddHealth::ClassId, &amount, 4, 0, 0), 0);
    EXPECT_EQ(first->health, health);
    EXPECT_EQ(first->HandlesMessage(0), 0);
}
