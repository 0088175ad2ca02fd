/*
 * Tests how one player frame turns held bindings, keys, mouse motion and mouse buttons into the
 * helicopter's input record, and how chopper input messages reach turrets. ChopperControlsRig
 * writes a "Heli" folder, registers five test bindings as menu functions named like
 * "ForwardKey[0]", builds the chopper, then saves krVariables; its destructor unregisters those
 * names and restores the variables. A test sets bindings[i].down, input.values, input.mouse or
 * input.released and then calls Frame. Frame sends krHumanInput and returns the raw bytes of the
 * resulting input record.
 */
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/net/krNetScene.h"
#include "game/base/controls/krKeyBinding.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krEntityCamera.h"
#include "tests/game/helicopter/krChopperTestRig.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krKeyBindingFunction.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{

// A binding the test holds down or lets go.
class ChopperTestBinding : public krKeyBinding
{
public:
    // Only IsDown can be steered by a test; the edge queries report false whatever `down` holds.
    bool WasPressed() const override { return false; }
    bool WasReleased() const override { return false; }
    bool IsDown() const override { return down; }
    bool down = false;
};

// Holds keys and mouse buttons, with releases the test names.
class ChopperTestInput : public HeldKeysInput
{
public:
    // A code counts as released for every frame while it stays in `released`, so a test clears the
    // set when a release should last one frame.
    bool WasReleased(int32_t code) override { return released.count(code) != 0; }
    std::set<int32_t> released;
};

// Supplies the rig's input to the driver; a null camera stands for a game with no player camera.
class ChopperControlsGame : public krNoRunningGame
{
public:
    krInput* GetInput() const override { return input; }
    krEntityCamera* GetPlayerCamera(int32_t) const override { return camera; }
    krInput* input = nullptr;
    krEntityCamera* camera = nullptr;
};

struct ChopperControlsRig : ChopperRig
{
    ChopperControlsRig()
    {
        // The folder must exist before Create reads the "Heli" record a few lines below.
        PutChopper("Heli", "<P/>");
        game.input = &input;
        // Each binding is registered under its action name with "[0]" appended, so kActions[i] is
        // matched with controls[i].
        for (size_t i = 0; i < std::size(kActions); ++i)
            RegisterMenuFuncAs(&controls[i], krString::Format(u"%ls[0]", kActions[i]));
        chopper = krChopper::Create(&game, Record(u"Heli"));
        // Taken after construction so that the destructor removes any variable a test sets, such
        // as VirtualRTx or IntPause.
        saved = krVariables;
    }
    ~ChopperControlsRig()
    {
        // Removes the same names again so that the next rig in the same process can register them
        // afresh.
        for (const char16_t* action : kActions)
            UnregisterMenuFuncByName(krString::Format(u"%ls[0]", action));
        krVariables = saved;
    }
    // One frame of the player's driver; the bytes of the input kept.
    std::vector<uint8_t> Frame()
    {
        // The message carries zeroed data; what the frame reads comes from the game's input and
        // the registered bindings.
        krHumanInputData unused{};
        krSendMessage<krHumanInput>(*chopper, unused);
        // The copy is the object representation, padding included, so the test below compares all
        // 36 bytes exactly.
        std::vector<uint8_t> bytes(sizeof(chopper->input));
        std::memcpy(bytes.data(), &chopper->input, bytes.size());
        return bytes;
    }

    static constexpr const char16_t* kActions[] = {u"ForwardKey", u"ReverseKey", u"LeftKey", u"RightKey",
                                                   u"BoostKey"};
    // Indices follow kActions: 0 forward, 1 reverse, 2 left, 3 right, 4 boost.
    ChopperTestBinding bindings[5];
    // Declared after `bindings`, so each wrapper is built over a binding that already exists.
    krKeyBindingFunction controls[5] = {krKeyBindingFunction(bindings[0]), krKeyBindingFunction(bindings[1]),
                                        krKeyBindingFunction(bindings[2]), krKeyBindingFunction(bindings[3]),
                                        krKeyBindingFunction(bindings[4])};
    ChopperTestInput input;
    ChopperControlsGame game;
    // Declared after `game` and `input`, so the chopper is destroyed before the objects it was
    // created with.
    std::unique_ptr<krChopper> chopper;
    krPropertyTable saved;
};

// With forward and boost held, the primary mouse button down and the mouse moved, the record's
// bytes are pinned; a second frame with no motion at a 1024 by 768 virtual size puts the aim
// cursor at half of each, 512 by 384, and gives no turn.
TEST(krChopperControls, TheMouseKeysAndButtonsMakeTheThirtySixBytes)
{
    ChopperControlsRig rig;
    rig.input.mouse = {10.0f, -4.0f, 0.0f, 0.0f};
    rig.bindings[0].down = true;    // forward
    rig.bindings[4].down = true;    // boost
    rig.input.values[0x100] = 1.0f; // KRK_MOUSE0
    const std::vector<uint8_t> bytes = rig.Frame();
    const std::vector<uint8_t> expected = {
        0x4C, 0x37, 0x23, 0x40, 0xA3, 0x92, 0x82, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0x09, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(rig.chopper->aimCursor[0], 400.0f);
    EXPECT_EQ(rig.chopper->aimCursor[1], 300.0f);

    // Only the frame after these are set sees the new virtual size; the rig restores the variables
    // afterwards.
    krVariables.Set(krString(u"VirtualRTx"), krString(u"1024"));
    krVariables.Set(krString(u"VirtualRTy"), krString(u"768"));
    rig.input.mouse = {};
    rig.Frame();
    EXPECT_EQ(rig.chopper->aimCursor[0], 512.0f);
    EXPECT_EQ(rig.chopper->aimCursor[1], 384.0f);
    EXPECT_EQ(rig.chopper->input.turn, 0.0f);
}

// While the side button is held, mouse motion neither turns nor pitches and the cursor keeps the 7
// set here; the frame that reports its release sets kGroup2Shot, and the next frame clears it.
TEST(krChopperControls, AHeldSideButtonKeepsTheCursorAndItsReleaseShootsOnce)
{
    ChopperControlsRig rig;
    rig.chopper->aimCursor[0] = 7.0f;
    rig.input.mouse = {10.0f, -4.0f, 0.0f, 0.0f};
    rig.input.values[0x101] = 1.0f; // KRK_MOUSE1
    rig.Frame();
    EXPECT_EQ(rig.chopper->input.turn, 0.0f);
    EXPECT_EQ(rig.chopper->input.pitch, 0.0f);
    EXPECT_EQ(rig.chopper->aimCursor[0], 7.0f);
    // The button is let up and reported as released in the same frame, which is the frame expected
    // to shoot.
    rig.input.values.erase(0x101);
    rig.input.released = {0x101};
    rig.Frame();
    EXPECT_EQ(rig.chopper->input.buttons, krChopperInputData::kGroup2Shot);
    rig.input.released.clear();
    rig.Frame();
    EXPECT_EQ(rig.chopper->input.buttons, 0);
}

// Mode 13 blocks the keypad climb; mode 2 and no camera at all (mode -1 leaves the pointer null)
// give climb 1.
TEST(krChopperControls, TheKeypadClimbsExceptInCameraModeThirteenAndWithoutCameraItDoes)
{
    for (const int32_t mode : {13, 2, -1})
    {
        ChopperControlsRig rig;
        // The camera is there only to carry a mode; -1 never attaches it.
        krEntityCamera camera(nullptr);
        camera.mode = mode;
        rig.game.camera = mode >= 0 ? &camera : nullptr;
        rig.input.Hold(u"KRK_KP1");
        rig.Frame();
        EXPECT_EQ(rig.chopper->input.climb, mode == 13 ? 0.0f : 1.0f) << mode;
    }
}

// Left is held throughout. While paused, the frame still sets left to 1 but a direct chopper input
// with right 1 is dropped; unpaused, the same message replaces the record (right 1, left 0). At
// zero health a frame leaves that record untouched although left is still held.
TEST(krChopperControls, APauseDropsWhatArrivesAndADeadHelicopterReadsNoControls)
{
    ChopperControlsRig rig;
    rig.bindings[2].down = true;
    // Pausing drops what arrives; the human input kept its own copy first.
    krVariables.Set(krString(u"IntPause"), krString(u"1"));
    rig.Frame();
    EXPECT_EQ(rig.chopper->input.left, 1.0f);
    krChopperInputData other;
    other.right = 1.0f;
    krSendMessage<krChopperInput>(*rig.chopper, other);
    EXPECT_EQ(rig.chopper->input.right, 0.0f);
    krVariables.Set(krString(u"IntPause"), krString(u"0"));
    krSendMessage<krChopperInput>(*rig.chopper, other);
    EXPECT_EQ(rig.chopper->input.right, 1.0f);

    rig.chopper->health = 0.0f;
    rig.Frame();
    EXPECT_EQ(rig.chopper->input.right, 1.0f);
    EXPECT_EQ(rig.chopper->input.left, 0.0f);
}

// A turret of group 2 or 4 that answers the find and fires when told.
class ChopperTestTurret : public krMessageReceiver
{
    KR_CLASS(ChopperTestTurret, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ChopperTestTurret>& messages)
    {
        messages.Handle<krTurretFind, &ChopperTestTurret::OnFind>();
        messages.Handle<krTurretFire, &ChopperTestTurret::OnFire>();
    }
    // Claims the find when the masks share a bit and its score beats the best so far, so a higher
    // score wins and an equal score keeps the earlier claimant.
    void OnFind(krTurretFindData& find)
    {
        if ((find.mask & mask) && score > find.idleTime)
        {
            find.entityId = GetEntityId();
            find.idleTime = score;
        }
    }
    // Every request is recorded, but only the first `shots` report fired; with shots 0 none do.
    void OnFire(krTurretFireData& fire)
    {
        fires.push_back(fire.mask);
        fire.fired = fires.size() <= size_t(shots);
    }
    int32_t mask = 0;
    float score = 1.0f;
    int shots = 100;
    std::vector<int32_t> fires;
};

// Two group-2 turrets score 1 and 3, so only the stronger one fires, and the one round at ammo
// index 1 is spent. The group-4 turret is asked but reports not fired, so index 2 keeps its 5. A
// second shot finds index 1 empty and does not ask the strong turret again.
TEST(krChopperControls, GroupShotsGoToTheBestTurretAndSpendAmmunitionOnlyWhenFired)
{
    ChopperControlsRig rig;
    krNetScene scene;
    // The scene takes ownership here, leaving rig.chopper empty.
    krChopper* chopper = krAddToScene(scene, std::move(rig.chopper));
    auto* weak = krAddToScene(scene, std::make_unique<ChopperTestTurret>());
    auto* strong = krAddToScene(scene, std::make_unique<ChopperTestTurret>());
    auto* other = krAddToScene(scene, std::make_unique<ChopperTestTurret>());
    weak->mask = strong->mask = 2;
    strong->score = 3.0f;
    other->mask = 4;
    other->shots = 0;
    chopper->turrets = {weak, strong, other};
    chopper->ammo = {9, 1, 5};
    krChopperInputData both;
    both.buttons = krChopperInputData::kGroup2Shot | krChopperInputData::kGroup4Shot;
    krSendMessage<krChopperInput>(*chopper, both);
    EXPECT_TRUE(weak->fires.empty());
    EXPECT_EQ(strong->fires, std::vector<int32_t>{2});
    EXPECT_EQ(other->fires, std::vector<int32_t>{4});
    EXPECT_EQ(chopper->ammo, (std::array<int32_t, 3>{9, 0, 5}));
    krSendMessage<krChopperInput>(*chopper, both);
    EXPECT_EQ(strong->fires.size(), 1u) << "no ammunition left";
    EXPECT_EQ(chopper->ammo, (std::array<int32_t, 3>{9, 0, 5}));
    // Empties the chopper's raw turret pointers before the scene that owns the turrets is torn
    // down.
    chopper->turrets.clear();
}

} // namespace
