/*
 * Drives a game layer built by LayerRig through its render paths and checks what each frame
 * produced: which phase messages were sent, whether the world was collected, which cameras and
 * pass numbers each receiver saw, which shader constants were live while the world and the editor
 * scene drew, and which device calls were recorded. Small message receivers record what they hear,
 * and every test builds a fresh rig so that the settings and variables the rig saves are back for
 * the next one. Both RenderCamera calls pass the two-element array {0, 32}, and the constants test
 * expects 32 trigger records back from it.
 */
#include "editor/CRelationalEditorDoc.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenu.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/missions/krTriggerMessages.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krShaderParamValue.h"
#include "tests/support/krSpriteTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Records the pre- and post-render phase names in arrival order, plus a copy of each
// trigger-render record, so a test can check the bracketing messages and the per-pass data.
class RenderPhaseCounter : public krMessageReceiver
{
    KR_CLASS(RenderPhaseCounter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<RenderPhaseCounter>& messages)
    {
        messages.Handle<krPreRender, &RenderPhaseCounter::OnPre>();
        messages.Handle<krPostRender, &RenderPhaseCounter::OnPost>();
        messages.Handle<krTriggerRender, &RenderPhaseCounter::OnTriggerRender>();
    }
    void OnPre(krRenderPhaseData*) { calls.push_back("pre"); }
    void OnPost(krRenderPhaseData*) { calls.push_back("post"); }
    // Copied by value, so the vector holds its own records rather than pointers into the call.
    void OnTriggerRender(krTriggerRenderData* record) { passes.push_back(*record); }
    std::vector<std::string> calls;
    std::vector<krTriggerRenderData> passes;
};

// Whether a frame collected the world: the world render set its camera
// parameters ("Timer" among them).
bool WorldCollected(LayerRig& rig)
{
    // A non-empty Timer value is taken as proof that the world render ran this frame; the
    // full-screen-dialog and no-slot cases expect it empty.
    return !ShaderParamValue(rig.layer->World->params, u"Timer").empty();
}

// The program's menu for one test.
struct TestMenu
{
    // Replaces the global current menu for the test's lifetime, and the destructor drops it so no
    // menu reaches the next case. Declared after the rig in the test, it is destroyed before the
    // rig.
    TestMenu()
    {
        krAppSettings::Global().currentMenu =
            std::make_unique<krMenu>(krString(u"Menu\\None.krMenu"), false, false);
        menu = krAppSettings::Global().currentMenu.get();
    }
    ~TestMenu() { krAppSettings::Global().currentMenu.reset(); }
    krDialog* AddDialog(bool fullscreen, bool overlapping)
    {
        auto dialog = std::make_shared<krDialog>();
        dialog->fullscreen = fullscreen;
        dialog->overlapping = overlapping;
        menu->PushDialog(dialog);
        return dialog.get();
    }
    krMenu* menu;
};

TEST(krGameLayerRender, AFullScreenDialogOnTopOfEnabledMenusHidesOnlyTheWorld)
{
    struct Case
    {
        const char* what;
        bool enabled;
        bool overlappingOnTop;
        bool worldDrawn;
    };
    // A lone full-screen dialog on top of enabled menus hides the world. An overlapping dialog
    // pushed above it brings the world back. With menus disabled, the full-screen dialog counts
    // for nothing.
    const Case cases[] = {
        {"full screen on top", true, false, false},
        {"overlapping above full screen", true, true, true},
        {"menus disabled", false, false, true},
    };
    for (const Case& c : cases)
    {
        // A fresh rig and menu per case, so no dialog or variable carries from one case to the
        // next.
        LayerRig rig;
        TestMenu menu;
        menu.menu->enabled = c.enabled;
        menu.AddDialog(true, false);
        if (c.overlappingOnTop) menu.AddDialog(false, true);
        menu.menu->PushDialog(std::make_shared<krGameMenuItem>()); // skipped: no dialog
        auto* counter = krAddToScene(*rig.layer->Scene, std::make_unique<RenderPhaseCounter>());

        rig.layer->Render();
        // Pre- and post-render are sent in every case, even when the world is hidden, so only the
        // world collection depends on the dialogs.
        EXPECT_EQ(counter->calls, (std::vector<std::string>{"pre", "post"})) << c.what;
        EXPECT_EQ(WorldCollected(rig), c.worldDrawn) << c.what;
    }
}

// Counts the world's krRender passes, by camera.
class PassCounter : public krMessageReceiver
{
    KR_CLASS(PassCounter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PassCounter>& messages)
    {
        messages.Handle<krRender, &PassCounter::OnRender>();
    }
    void OnRender(krRenderContext* render)
    {
        cameras.push_back(render->camera);
        passes.push_back(render->pass);
    }
    std::vector<krCamera*> cameras;
    std::vector<int32_t> passes;
};

TEST(krGameLayerRender, OnlyTheFirstSlotIsDrawnAndWithoutASlotOnlyThePasses)
{
    {
        // A second slot with its own camera in the session scene; the world still renders 32
        // passes, all through the first slot's camera.
        LayerRig rig;
        krPlayerSlot second;
        second.camera = krAddToScene(*rig.layer->Scene, std::make_unique<krEntityCamera>(rig.layer));
        rig.layer->PlayerSlots.push_back(second);
        PassCounter counter;
        // Put straight on the racing scene's plain render list, so the counter sees every pass
        // without being in a visible set.
        rig.layer->World->racingScene->plainRender.push_back(&counter);
        rig.layer->Render();
        EXPECT_TRUE(WorldCollected(rig));
        EXPECT_EQ(counter.cameras, std::vector<krCamera*>(32, rig.camera));
    }
    // LayerRig(true, false) builds no slot. The world's camera parameters stay unset, yet the
    // plain render list still receives all 32 passes, each with a null camera.
    LayerRig rig(true, false);
    PassCounter counter;
    rig.layer->World->racingScene->plainRender.push_back(&counter);
    rig.layer->Render();
    EXPECT_FALSE(WorldCollected(rig));
    EXPECT_EQ(counter.cameras, std::vector<krCamera*>(32, nullptr));
}

TEST(krGameLayerRender, AnEntityOfTheGameSceneInNoVisibleSetHasEveryPass)
{
    // As the mission nodes that draw on the screen (passes 8, 28 and 31).
    LayerRig rig;
    auto* node = krAddToScene(*rig.layer->Scene, std::make_unique<PassCounter>());
    // Makes the added entity a scene member before rendering. Because it sits in no visible set,
    // the expected list is every pass from 0 through 31 in order.
    rig.layer->Scene->FlushPendingAdds();
    rig.layer->Render();
    std::vector<int32_t> all(32);
    for (int32_t pass = 0; pass < 32; ++pass)
        all[size_t(pass)] = pass;
    EXPECT_EQ(node->passes, all);
}

// An object of the edited scene that reads the camera constants while the
// world is drawn.
class ConstantsReader : public krMessageReceiver
{
    KR_CLASS(ConstantsReader, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ConstantsReader>& messages)
    {
        messages.Handle<krTriggerRender, &ConstantsReader::OnTriggerRender>();
    }
    // Keeps every trigger record but samples the constants only at pass 0. Each name maps to its
    // value at that moment, so the later restore cannot hide what the editor scene saw.
    void OnTriggerRender(krTriggerRenderData* record)
    {
        passes.push_back(*record);
        if (record->pass != 0) return;
        for (const char16_t* name :
             {u"View", u"Proj", u"ViewProj", u"CamPos", u"ViewPos", u"ViewRot", u"InvViewRot"})
            seen[name] = ShaderParamValue(*params, name);
    }
    // The layer's parameters, read while the editor scene draws.
    krShaderParams* params = nullptr;
    std::vector<krTriggerRenderData> passes;
    std::map<std::u16string, std::vector<float>> seen;
};

TEST(krGameLayerRender, TheCameraConstantsAreSetForTheWorldAndRestoredAfterwards)
{
    LayerRig rig;
    krEntityCamera& camera = *rig.camera;
    // A quarter turn about y and a translation.
    camera.view.m[0][2] = 1.0f;
    camera.view.m[1][1] = 1.0f;
    camera.view.m[2][0] = -1.0f;
    camera.view.m[0][3] = 1.0f;
    camera.view.m[1][3] = 2.0f;
    camera.view.m[2][3] = 3.0f;
    // Projection entry (i, j) is 4i + j, so row 0 is (0, 1, 2, 3). That gives viewProj[3] = 0*1 +
    // 1*2 + 2*3 + 3 = 11 and viewProj[0] = 2 * -1 = -2.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            camera.projection.m[i][j] = float(i * 4 + j);
    camera.position = {4.0f, 5.0f, 6.0f, 1.0f};
    krShaderParams& params = *rig.layer->WorldParams;
    // Only the first element is 9; the other fifteen are zero. The 64 bytes written are the 16
    // floats.
    const float before[16] = {9.0f};
    params.SetData(krShaderParams::IdOf(krString(u"ViewProj")), before, 64);

    // With mission editor mode on and an editor scene set, the edited scene is drawn, and its
    // ConstantsReader hears one trigger record per pass.
    rig.layer->MissionEditorMode = true;
    krNetScene edited;
    SetCurrentEditorScene(&edited);
    auto readerOwned = std::make_unique<ConstantsReader>();
    auto* reader = readerOwned.get();
    reader->params = rig.layer->WorldParams;
    edited.AddEntity(std::move(readerOwned));
    const int32_t passes[2] = {0, 32};
    rig.layer->RenderCamera(&camera, passes);
    // Cleared right away so the global editor scene does not keep pointing at this stack-local
    // scene after the test.
    SetCurrentEditorScene(nullptr);

    ASSERT_EQ(reader->passes.size(), 32u);
    EXPECT_EQ(reader->passes[5].camera, &camera);
    EXPECT_EQ(reader->passes[5].pass, 5);
    // passBit is 1 << pass, so pass 5 gives 32.
    EXPECT_EQ(reader->passes[5].passBit, 32);
    // Pass 5 carries the same style as pass 0.
    EXPECT_EQ(reader->passes[5].style, reader->passes[0].style);
    // ViewProj(i, j) = sum over k of P(i, k) V'(k, j), V' with the row (0, 0, 0, 1).
    const std::vector<float>& viewProj = reader->seen[u"ViewProj"];
    ASSERT_EQ(viewProj.size(), 16u);
    EXPECT_EQ(viewProj[0], -2.0f);                      // P(0,2) * V(2,0)
    EXPECT_EQ(viewProj[2], 0.0f);                       // P(0,0) * V(0,2)
    EXPECT_EQ(viewProj[3], 1.0f * 2 + 2.0f * 3 + 3.0f); // row 0 of P times the translation, plus P(0,3)
    EXPECT_EQ(reader->seen[u"CamPos"], (std::vector<float>{4.0f, 5.0f, 6.0f, 1.0f}));
    EXPECT_EQ(reader->seen[u"ViewPos"],
              (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 3.0f}));
    // The transpose of the rotation rows (0,0,1), (0,1,0), (-1,0,0) set above, laid out as three
    // rows of four with a zero fourth column.
    EXPECT_EQ(reader->seen[u"InvViewRot"],
              (std::vector<float>{0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(reader->seen[u"ViewRot"], reader->seen[u"View"]);
    // Element 3 matches m[0][3], the x translation of 1 set above.
    EXPECT_EQ(reader->seen[u"View"].at(3), 1.0f);
    // Afterwards every parameter holds what it held before.
    EXPECT_EQ(ShaderParamValue(params, u"ViewProj")[0], 9.0f);
    // View and CamPos were unset before the render, so restoring leaves them empty again rather
    // than keeping the world's values.
    EXPECT_TRUE(ShaderParamValue(params, u"View").empty());
    EXPECT_TRUE(ShaderParamValue(params, u"CamPos").empty());
}

TEST(krGameLayerRender, NoEditorPassesBeforeTheEditorSetsItsScene)
{
    LayerRig rig;
    // Editor mode without SetCurrentEditorScene: the layer runs no editor passes and still
    // collects the world.
    rig.layer->MissionEditorMode = true;
    rig.layer->Render();
    EXPECT_TRUE(WorldCollected(rig));
}

TEST(krGameLayerRender, TheFrameIsClearedAndTheCameraTextFollowsVisualDebug)
{
    // Runs once with VISUALDEBUG unset (null) and once with it set to "0". A fresh rig per run
    // restores the variables in between.
    for (const char16_t* value : {static_cast<const char16_t*>(nullptr), u"0"})
    {
        // The third argument gives the rig a video device.
        LayerRig rig(true, true, true);
        // With a video device the world renders; without one it does not.
        EXPECT_FALSE(rig.layer->World->IsNoRender());
        rig.engine.Start();
        // The world's deferred renderer and reflection draw their own passes
        // on the same device; this is about the layer's clear and text.
        for (int32_t classId : {krNewLighting::ClassId, krNewReflection::ClassId})
            if (krMessageReceiver* renderer = rig.layer->Scene->FindEntityOfClass(classId))
                rig.layer->Scene->DeleteEntity(renderer, false);
        if (value) rig.Set(u"VISUALDEBUG", value);
        rig.camera->position = {1.0f, 2.5f, -3.0f};
        rig.engine.SetDefaultFont(MakeGridFont(rig.video));
        // Draws reach the device inside a frame only.
        rig.video->BeginScene();
        rig.layer->Render();
        rig.video->EndScene();
        // One draw a character of "CamPos = 1.00, 2.50, -3.00", from (20, 20).
        const std::vector<SpriteQuad> quads =
            RecordedSpriteQuads(*rig.video, *rig.engine.GetSpriteRenderer());
        // With VISUALDEBUG unset the text is drawn; "0" suppresses it. The 26 counts the spaces as
        // characters too.
        ASSERT_EQ(quads.size(), value ? 0u : 26u);
        if (!value)
        {
            EXPECT_FLOAT_EQ(quads[0].rect[0], 20.0f);
            EXPECT_FLOAT_EQ(quads[0].rect[1], 20.0f);
        }
        // Exactly one clear and one viewport per frame, whichever way VISUALDEBUG is set.
        EXPECT_EQ(RecordedCalls(*rig.video, {gfx::Call::Clear}).size(), 1u);
        EXPECT_EQ(RecordedCalls(*rig.video, {gfx::Call::SetViewport}).size(), 1u);
    }
}

TEST(krGameLayerRender, TheCameraEditOverlayDrawsThreeLinesExceptForTheFreeCamera)
{
    LayerRig rig(true, true, true);
    rig.layer->CameraEditMode = true;
    // Mode 2 sends krCamEdit with index 2 to the car and draws three lines from the offsets below.
    rig.camera->mode = 2;
    rig.car->position = {10.0f, 0.0f, 0.0f};
    // These land in the settings the car hands back through krCamEdit in LayerTestCar::OnCamEdit.
    rig.car->settings.offset.z = -5.0f;
    rig.car->settings.lookOffset.z = 5.0f;
    const int32_t passes[2] = {0, 32};
    rig.layer->RenderCamera(rig.camera, passes);
    const size_t lines = RecordedCalls(*rig.video, {gfx::Call::DrawPrimitiveUP}).size();
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(rig.car->editedModes, std::vector<int32_t>{2});
    rig.camera->mode = 16;
    rig.layer->RenderCamera(rig.camera, passes);
    // The line count is unchanged and no second edit is recorded, so mode 16 skips the overlay and
    // the edit request entirely.
    EXPECT_EQ(RecordedCalls(*rig.video, {gfx::Call::DrawPrimitiveUP}).size(), lines);
    EXPECT_EQ(rig.car->editedModes.size(), 1u);
}

} // namespace
