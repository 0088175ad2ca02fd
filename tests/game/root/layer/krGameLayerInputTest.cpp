/*
 * Feeds held keys and mouse motion to the layer's Input step and checks where each kind goes:
 * scripts, menus and input listeners, the camera modes, the free camera, the mission editor's
 * selection and the sun's flare. Tests hold keys on the rig's input device, call the layer's Input
 * with a frame time, and then read the camera, the player car's camera settings or what the helper
 * receivers recorded. InputListener keeps every user input message; PlacedObject answers the
 * editor's fetch with its pose and records the poses sent to it; EditedScene publishes a scene of
 * two PlacedObjects as the editor's selection and withdraws it when it is destroyed.
 */
#include "editor/krEditorGame.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/runtime/krEngine.h"
#include "game/fx/environment/krSky.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/missions/krTriggerMessages.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class InputListener : public krMessageReceiver
{
    KR_CLASS(InputListener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<InputListener>& messages)
    {
        messages.Handle<krUserInput, &InputListener::OnUserInput>();
    }
    // Copies the record so the test can read it after the send has returned.
    void OnUserInput(krUserInputData* input) { inputs.push_back(*input); }
    std::vector<krUserInputData> inputs;
};

// A mission object of the edited scene: it answers the fetch with its own
// pose and takes the pose it is sent.
class PlacedObject : public krMessageReceiver
{
    KR_CLASS(PlacedObject, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PlacedObject>& messages)
    {
        messages.Handle<krTriggerOrientation, &PlacedObject::OnFetch>();
        messages.Handle<krTriggerSendOrientation, &PlacedObject::OnPlace>();
    }
    void OnFetch(krTriggerOrientationData* record)
    {
        // The layer reads the pose from the record it sent, so these fields are what a fetch
        // finds.
        record->position = position;
        record->orientation = orientation;
    }
    void OnPlace(krTriggerSendOrientationData* record) { placed.push_back(*record); }

    krVertex position;
    krQuaternion orientation;
    std::vector<krTriggerSendOrientationData> placed;
};

// A mission editor on the layer, editing a scene of two selected objects.
struct EditedScene
{
    // Each raw pointer is taken before ownership moves into the scene, and the ids AddEntity
    // returns become the published selection.
    explicit EditedScene(krGameLayer& edited) : layer(edited)
    {
        std::vector<int32_t> ids;
        for (PlacedObject*& object : objects)
        {
            auto objectOwned = std::make_unique<PlacedObject>();
            object = objectOwned.get();
            ids.push_back(scene.AddEntity(std::move(objectOwned)));
        }
        PublishEditorSelection(&scene, ids);
    }
    // The selection is withdrawn together with the scene, so later Input calls find it empty, as
    // the nudge test checks.
    ~EditedScene() { ForgetPublishedScene(&scene); }
    krGameLayer& layer;
    krNetScene scene;
    // Non-owning pointers into the scene, valid as long as the scene member lives.
    PlacedObject* objects[2] = {};
};

TEST(krGameLayerInput, ScriptsMenusAndListenersHearEveryStepAndNothingMoreWhilePaused)
{
    LayerRig rig;
    auto* listener = krAddToScene(*rig.layer->Scene, std::make_unique<InputListener>());
    // Menu key 3 on the key M of the rig's device, which the bindings read as
    // the program's input device.
    krInput* programInput = krEngine::Global().ReplaceInput(&rig.input);
    // An unknown key name gives -1, the same value that marks the three unused slots.
    MenuKey(3).codes = {krInput::FindKeyCode(krString(u"KRK_M")).value_or(-1), -1, -1, -1};
    rig.input.Hold(u"KRK_M");
    rig.engine.SetTimeFactor(0.5f);
    rig.layer->Paused = true;
    rig.input.Hold(u"KRK_F5");
    rig.layer->Input(0.25f);
    // The global binding is cleared before any assertion runs, so a failing check cannot leave it
    // set for later tests.
    MenuKey(3).codes = {-1, -1, -1, -1};
    krEngine::Global().ReplaceInput(programInput);

    const std::vector<std::string> calls = rig.TakeCalls();
    // Even while paused, the single step produces 41 recorded calls; menu key 3 is reported down
    // because M is held.
    ASSERT_EQ(calls.size(), 41u);
    EXPECT_EQ(calls[0], "MenuKeyDown 0 false false");
    EXPECT_EQ(calls[3], "MenuKeyDown 3 false true");
    EXPECT_EQ(calls[40], "MenuInput 0.5");
    ASSERT_EQ(listener->inputs.size(), 1u);
    // The listener gets the frame time of 0.25 unchanged, with its reciprocal 4, although the time
    // factor is 0.5.
    EXPECT_EQ(listener->inputs[0].frameTime, 0.25f);
    EXPECT_EQ(listener->inputs[0].reciprocal, 4.0f);
    EXPECT_EQ(listener->inputs[0].one, 1);
    // F5 is held, but while paused the camera mode stays 0.
    EXPECT_EQ(rig.camera->mode, 0);
}

TEST(krGameLayerInput, FunctionKeysChooseTheCameraModeOnlyInDebugMode)
{
    {
        LayerRig rig;
        rig.input.Hold(u"KRK_F5");
        rig.layer->Input(0.01f);
        // In debug mode F5 selects mode 13, and F2 with a target set selects mode 4.
        EXPECT_EQ(rig.camera->mode, 13);
        rig.camera->targetId = 5;
        rig.input.Hold(u"KRK_F2");
        rig.layer->Input(0.01f);
        EXPECT_EQ(rig.camera->mode, 4);
    }
    LayerRig rig(false);
    rig.input.Hold(u"KRK_F5");
    rig.input.Hold(u"KRK_KP6");
    rig.camera->mode = 10;
    rig.input.mouse = {10.0f, 0.0f, 0.0f};
    rig.layer->Input(0.1f);
    // Without debug mode, neither F5 nor KP6 changes the mode or the offset.
    EXPECT_EQ(rig.camera->mode, 10);
    EXPECT_EQ(rig.car->settings.offset.x, 0.0f);
    // Mouse look still works.
    EXPECT_NEAR(rig.car->settings.rotation.y, std::sin(0.175f / 2.0f), 1e-6f);
}

TEST(krGameLayerInput, MouseLookStopsAtTheTiltLimits)
{
    LayerRig rig;
    rig.camera->mode = 10;
    rig.input.mouse = {0.0f, -5.0f, 0.0f};
    for (int i = 0; i < 100; ++i)
    {
        rig.layer->Input(0.01f);
        const krMatrix33 r = rig.car->settings.rotation.ToMatrix();
        // Each step must keep row 1's y non-negative and its z no lower than -0.1, however long
        // the mouse keeps pushing.
        ASSERT_GE(r.m[1][1], 0.0f);
        ASSERT_GE(r.m[1][2], -0.1f);
    }
    const krQuaternion stopped = rig.car->settings.rotation;
    EXPECT_LT(stopped.ToMatrix().m[1][2] + 0.1f, std::sin(0.0875f) * 2.0f);
    rig.layer->Input(0.01f);
    // Once at the limit, a further push leaves the rotation unchanged while mode 10 is still
    // recorded as edited.
    EXPECT_EQ(rig.car->settings.rotation.x, stopped.x);
    EXPECT_EQ(rig.car->editedModes.back(), 10);
}

TEST(krGameLayerInput, CameraEditModeTurnsAnyCarModeAtATenthWithoutLimits)
{
    LayerRig rig;
    rig.layer->CameraEditMode = true;
    rig.camera->mode = 3;
    rig.input.mouse = {10.0f, 0.0f, 0.0f};
    rig.layer->Input(0.01f);
    // The same mouse x of 10 turns only 0.0175 rad here, a tenth of the 0.175 in the non-debug
    // test, and mode 3 is edited although it is not a mouse-look mode.
    EXPECT_NEAR(rig.car->settings.rotation.y, std::sin(0.0175f / 2.0f), 1e-6f);
    EXPECT_EQ(rig.car->editedModes, std::vector<int32_t>{3});
    // Offsets and field of view by the keys: the target offset while shift is held.
    rig.input.mouse = {};
    rig.input.Hold(u"KRK_KP6");
    rig.input.Hold(u"KRK_PAGEUP");
    rig.input.Hold(u"KRK_KPPLUS");
    rig.layer->Input(0.5f);
    // Each key held for 0.5 s moves its offset by 5, which is 10 units a second.
    EXPECT_FLOAT_EQ(rig.car->settings.offset.x, 5.0f);
    EXPECT_FLOAT_EQ(rig.car->settings.offset.y, 5.0f);
    // KPPLUS narrows the field of view by 0.25 rad in 0.5 s, from 1.3089969 rad (75 degrees) to
    // the 60.68 degrees printed.
    EXPECT_FLOAT_EQ(rig.camera->fov, 1.3089969f - 0.25f);
    EXPECT_EQ(rig.console.Count(u"FOV = 60.68"), 1);
    rig.input.Hold(u"KRK_LSHIFT");
    rig.input.Hold(u"KRK_0");
    rig.layer->Input(0.5f);
    // With shift held, KP6 moves the look offset instead of the offset.
    EXPECT_FLOAT_EQ(rig.car->settings.lookOffset.x, 5.0f);
    EXPECT_FLOAT_EQ(rig.car->settings.lookOffset.y, 0.0f);
    // Mode 16 is the free camera's, never edited.
    rig.camera->mode = 16;
    rig.layer->Input(0.5f);
    // The two edit steps before the switch each recorded a mode, so the count stays at 3 once mode
    // 16 is set.
    EXPECT_EQ(rig.car->editedModes.size(), 3u);
}

TEST(krGameLayerInput, TheFreeCameraFliesAtTheSlowOrTheBoostedSpeed)
{
    struct Case
    {
        bool shift;
        float distance;
    };
    for (const Case c : {Case{false, 75.0f}, Case{true, 1875.0f}})
    {
        LayerRig rig;
        rig.camera->mode = 16;
        rig.input.Hold(u"KRK_W");
        if (c.shift) rig.input.Hold(u"KRK_LSHIFT");
        // One second of W moves 75 units, and with shift 1875, 25 times as far.
        rig.layer->Input(1.0f);
        // Straight ahead is minus the back axis, -z for the identity.
        EXPECT_FLOAT_EQ(rig.camera->freePosition.z, -c.distance);
        EXPECT_FLOAT_EQ(rig.camera->position.z, -c.distance);
    }
}

TEST(krGameLayerInput, MouseLockKeepsTheFreeCameraFromTurning)
{
    LayerRig rig;
    rig.camera->mode = 16;
    rig.input.mouse = {10.0f, 0.0f, 0.0f};
    rig.input.Hold(u"KRK_XBOX0_RTHUMB_RIGHT");
    rig.input.Hold(u"KRK_XBOX0_LTHUMB_LEFT");
    rig.Set(u"MOUSELOCK", u"1");
    rig.layer->Input(0.1f);
    // With the lock on, neither the mouse nor the right thumb turns the camera, but the left thumb
    // still moves it 7.5 units in 0.1 s.
    EXPECT_EQ(rig.camera->freeOrientation.w, 1.0f);
    EXPECT_FLOAT_EQ(rig.camera->freePosition.x, 7.5f);
    rig.Set(u"MOUSELOCK", u"0");
    rig.layer->Input(0.1f);
    // Turning the lock off lets the same input turn the camera again.
    EXPECT_LT(rig.camera->freeOrientation.w, 1.0f);
}

TEST(krGameLayerInput, DropWithoutAHitPlacesTheSelectionAtTheCamera)
{
    LayerRig rig;
    EditedScene edited(*rig.layer);
    rig.layer->MissionEditorMode = true;
    rig.camera->freePosition = {1.0f, 2.0f, 3.0f};
    rig.camera->freeOrientation = {0.0f, 0.6f, 0.0f, 0.8f};
    rig.input.Hold(u"KRK_BACKSPACE");
    rig.layer->Input(0.01f);
    for (PlacedObject* object : edited.objects)
    {
        ASSERT_EQ(object->placed.size(), 1u);
        // Each selected object gets the free camera's pose, with the quaternion's y sign turned as
        // in teleport, together with the camera's fov and a key state of 0.
        EXPECT_EQ(object->placed[0].position.z, 3.0f);
        EXPECT_EQ(object->placed[0].orientation.y, -0.6f);
        EXPECT_EQ(object->placed[0].fov, rig.camera->fov);
        EXPECT_EQ(object->placed[0].keyState, 0);
    }
}

TEST(krGameLayerInput, FetchingTwoSelectedObjectsEndsAtTheSecond)
{
    LayerRig rig;
    EditedScene edited(*rig.layer);
    rig.layer->MissionEditorMode = true;
    edited.objects[0]->position = {1.0f, 0.0f, 0.0f};
    edited.objects[1]->position = {2.0f, 0.0f, 0.0f};
    edited.objects[1]->orientation = {0.0f, 0.6f, 0.0f, 0.8f};
    rig.input.Hold(u"KRK_HOME");
    rig.layer->Input(0.01f);
    // Both objects are fetched in order, so the camera ends up at the second object's x of 2 and
    // its turned y of -0.6.
    EXPECT_EQ(rig.camera->freePosition.x, 2.0f);
    EXPECT_EQ(rig.camera->freeOrientation.y, -0.6f);
}

TEST(krGameLayerInput, NudgeKeysMoveEachSelectedObjectFromItsOwnPose)
{
    LayerRig rig;
    {
        EditedScene edited(*rig.layer);
        rig.layer->MissionEditorMode = true;
        edited.objects[1]->position = {2.0f, 0.0f, 0.0f};
        rig.input.Hold(u"KRK_KP6");
        rig.layer->Input(0.5f);
        // KP6 held for 0.5 s moves each object by 5 from where it stands: 0 becomes 5 and 2
        // becomes 7.
        EXPECT_FLOAT_EQ(edited.objects[0]->placed.at(0).position.x, 5.0f);
        EXPECT_FLOAT_EQ(edited.objects[1]->placed.at(0).position.x, 7.0f);
    }
    // An empty selection gets nothing, and nothing fails.
    rig.layer->Input(0.5f);
}

TEST(krGameLayerInput, TheSunTurnsAThirdOfARadianPerSecond)
{
    LayerRig rig;
    krSky sky(rig.context.MissionContext(), nullptr, 0.0f, krString());
    sky.flareDirection = {1.0f, 0.0f, 0.0f, 7.0f};
    rig.layer->LensFlareEditMode = true;
    rig.input.Hold(u"KRK_KP6");
    // Three seconds at a third of a radian a second turn the direction by 1 rad from +x toward -z,
    // and its w of 7 is reset to 0.
    rig.layer->Input(3.0f);
    EXPECT_NEAR(sky.flareDirection.x, std::cos(1.0f), 1e-6f);
    EXPECT_NEAR(sky.flareDirection.z, -std::sin(1.0f), 1e-6f);
    EXPECT_EQ(sky.flareDirection.w, 0.0f);
}

} // namespace
