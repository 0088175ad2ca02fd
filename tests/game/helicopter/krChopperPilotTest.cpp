/*
 * Tests the AI pilot by placing a target entity at an offset from a helicopter hovering at height
 * 100. The rig names the target with krAITarget, runs RunAIPilot once and reads the input it
 * produced. The cases check throttle, turn and gun by the target's place, the fallbacks for a
 * missing target and for the helicopter itself, and the rocket salvo timing as the test counts its
 * timer down frame by frame.
 */
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "tests/game/helicopter/krChopperTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

namespace
{

// Stands where the test puts it.
class ChopperTestTarget : public krMessageReceiver
{
    KR_CLASS(ChopperTestTarget, krMessageReceiver)
public:
    // Only krOrientation is handled, and only its position is filled in.
    static void DeclareMessages(krMessageDeclarer<ChopperTestTarget>& messages)
    {
        messages.Handle<krOrientation, &ChopperTestTarget::OnOrientation>();
    }
    void OnOrientation(krOrientationData& answer) { answer.position = at; }
    krVertex at;
};

struct ChopperPilotRig : ChopperRig
{
    ChopperPilotRig()
    {
        // A hull centred on the helicopter's point.
        PutChopper("Heli", "<P/>", {{"CHOPPER", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}});
        auto record = Record(u"Heli");
        record.position = {0.0f, 100.0f, 0.0f, 0.0f};
        // The rig keeps only a raw pointer to each entity added to the scene.
        chopper = krAddToScene(scene, krChopper::Create(&game, record));
        chopper->hull.SetPosition(chopper->position);
        target = krAddToScene(scene, std::make_unique<ChopperTestTarget>());
    }
    // The input the pilot sends for a target at that offset.
    krChopperInputData Fly(const krVertex& offset, int32_t attack = 1)
    {
        // Adds 100 to y so that the offset is measured from the helicopter at height 100.
        target->at = {offset.x, offset.y + 100.0f, offset.z, 0.0f};
        // With attack set to 0, the pilot is expected to press no buttons.
        krAITargetData ai{target->GetEntityId(), attack};
        krSendMessage<krAITarget>(*chopper, ai);
        chopper->RunAIPilot();
        return chopper->input;
    }

    krNoRunningGame game;
    krNetScene scene;
    krChopper* chopper = nullptr;
    ChopperTestTarget* target = nullptr;
};

TEST(krChopperPilot, ThePilotTurnsClosesInAndShootsByTheTargetsPlace)
{
    struct Case
    {
        krVertex offset;
        float forward, reverse, turn;
        uint8_t gun;
    };
    // The expected reverse fits 2000 divided by the distance, capped at 1. For example, 3000 away
    // gives 0.667, 20000 gives 0.1 and 400 gives 1. A target 20 to the right turns fully, with a
    // turn of -1.
    for (const Case c : {Case{{0.0f, 0.0f, -3000.0f, 0.0f}, 1.0f, 2000.0f / 3000.0f, 0.0f, 1},
                         Case{{0.0f, 0.0f, -400.0f, 0.0f}, 0.0f, 1.0f, 0.0f, 1},
                         Case{{20.0f, 0.0f, -3000.0f, 0.0f}, 1.0f, 2000.0f / 3000.0f, -1.0f, 1},
                         Case{{100.0f, 100.0f, -20000.0f, 0.0f}, 1.0f, 0.1f, -1.0f, 0}})
    {
        ChopperPilotRig rig;
        const krChopperInputData input = rig.Fly(c.offset);
        EXPECT_EQ(input.forward, c.forward) << c.offset.x << " " << c.offset.z;
        // A tolerance is used because 2000/3000 has no exact float.
        EXPECT_NEAR(input.reverse, c.reverse, 1e-4f) << c.offset.z;
        EXPECT_EQ(input.turn, c.turn) << c.offset.x;
        EXPECT_EQ(input.buttons & krChopperInputData::kGun, c.gun) << c.offset.x;
    }
    ChopperPilotRig rig;
    EXPECT_EQ(rig.Fly({0.0f, 0.0f, -3000.0f, 0.0f}, 0).buttons, 0);
    // Flying fast only the turn and the buttons are set.
    rig.chopper->localVelocity.z = -1000.0f;
    const krChopperInputData fast = rig.Fly({20.0f, 50.0f, -3000.0f, 0.0f});
    EXPECT_EQ(fast.forward, 0.0f);
    EXPECT_EQ(fast.left, 0.0f);
    EXPECT_EQ(fast.turn, -1.0f);
}

// An id that names no entity and the helicopter's own id must both give full reverse without
// dividing by a zero distance.
TEST(krChopperPilot, HostileTargetsSteerAtTheOriginOrStandStill)
{
    ChopperPilotRig rig;
    // A target that is gone: the world origin, 100 below.
    krAITargetData gone{0x7FFF0000, 1};
    krSendMessage<krAITarget>(*rig.chopper, gone);
    rig.chopper->RunAIPilot();
    EXPECT_EQ(rig.chopper->input.forward, 0.0f);
    EXPECT_EQ(rig.chopper->input.reverse, 1.0f);
    // The helicopter itself: no distance, no division by it.
    krAITargetData self{rig.chopper->GetEntityId(), 1};
    krSendMessage<krAITarget>(*rig.chopper, self);
    rig.chopper->RunAIPilot();
    EXPECT_EQ(rig.chopper->input.reverse, 1.0f);
    EXPECT_EQ(rig.chopper->input.left, 0.0f);
}

// The test itself counts the rocket timer down by 1/60 each frame. The expected frames are nine
// shots 30 frames apart (1 to 241), then a 300-frame rest, then 541 and 571.
TEST(krChopperPilot, RocketsComeInSalvosOfNineHalfASecondApartThenRestFiveSeconds)
{
    ChopperPilotRig rig;
    std::vector<int> rockets;
    // Names the target and sets attack before the timer is reset.
    rig.Fly({0.0f, 0.0f, -3000.0f, 0.0f});
    rig.chopper->aiRocketTimer = 0.0f;
    rig.chopper->aiRocketCount = 0;
    for (int frame = 1; frame <= 600; ++frame)
    {
        rig.chopper->aiRocketTimer -= 1.0f / 60.0f;
        rig.chopper->RunAIPilot();
        if (rig.chopper->input.buttons & krChopperInputData::kGroup2Shot) rockets.push_back(frame);
    }
    EXPECT_EQ(rockets, (std::vector<int>{1, 31, 61, 91, 121, 151, 181, 211, 241, 541, 571}));
}

} // namespace
