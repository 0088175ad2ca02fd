// The lighting world nodes with their live tool windows: which fast lights a
// window takes, what typing, choosing and picking colours does to the lights
// and to the running game's copies, how windows and nodes end each other, the
// free camera's poses, the sky dialog's degrees, and copies and saves.
#include "editor/world/krEditLightNodes.h"
#include "editor/krEditNodeFactory.h"
#include "editor/krEditorGame.h"
#include "editor/world/krFastLightDialog.h"
#include "editor/world/krLightingSettingsDialog.h"
#include "editor/world/krWorldKindFactories.h"
#include "engine/net/krNetScene.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Reads the text a dialog control shows right now, so the checks compare what the user would see
// rather than the node fields behind it.
std::string Shown(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

// A driver that can act while a colour chooser is open.
class PickingDriver : public UiTestDriver
{
public:
    using UiTestDriver::UiTestDriver;
    // Runs the pending whilePicking action, if there is one, while the chooser counts as open,
    // then answers with the colour the base driver has queued. std::exchange empties the hook
    // before calling it, so the action runs once per setting even if it opens another chooser
    // itself.
    std::optional<ui::ColorRef> ChooseColor(ui::Application& app, const ui::ColorRequest& request) override
    {
        if (whilePicking) std::exchange(whilePicking, nullptr)();
        return UiTestDriver::ChooseColor(app, request);
    }
    // The action to run inside the next colour chooser; an empty function means the chooser just
    // answers.
    std::function<void()> whilePicking;
};

// Each test that opens tool windows owns one rig. The game-window list is emptied before and
// after, so windows left by one test are never counted by the next. app is declared before driver,
// so the driver is built on a finished application and destroyed before it.
struct ToolRig
{
    ToolRig() { EditorGameWindows().clear(); }
    ~ToolRig() { EditorGameWindows().clear(); }
    ui::Application app;
    PickingDriver driver{app};
};

// New nodes report their runtime kinds' class ids. The two trigger nodes start with three empty
// text lines in the world colour 0x00FF9B9B, and the sky node has one line.
TEST(krEditLightNodes, NewNodesShowTheirLinesAndAnswerAsTheirRuntimeKinds)
{
    const krEditFastLight light;
    const krEditLightingSettings lighting;
    const krEditLoadSky sky;
    EXPECT_EQ(light.GetClassId(), krCreateFastLight::ClassId);
    EXPECT_EQ(lighting.GetClassId(), krLightingSettings::ClassId);
    EXPECT_EQ(sky.GetClassId(), krLoadSky::ClassId);
    for (const krEditTriggerNode* node :
         {static_cast<const krEditTriggerNode*>(&light), static_cast<const krEditTriggerNode*>(&lighting)})
    {
        // Asserted first because the loop below indexes all three lines.
        ASSERT_EQ(node->textLines.GetCount(), 3);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(node->textLines.lines[size_t(i)].View().empty());
        EXPECT_EQ(node->GetFillColor(), 0x00FF9B9Bu);
    }
    ASSERT_EQ(sky.textLines.GetCount(), 1);
    // A fresh light node belongs to no window until OpenSettings gives it one.
    EXPECT_EQ(light.attachedDialog, nullptr);
    // The sky keeps the reader's legacy weather values.
    EXPECT_EQ(sky.density, 15000.0f);
    EXPECT_EQ(sky.drawDropSplats, 1);

    // Lighting takes the free camera's poses and does nothing; the sky does not take them.
    krEditLightingSettings target;
    krEditLoadSky skyTarget;
    krTriggerSendOrientationData pose;
    // The return value tells whether the node handled the message: 1 for the lighting node, which
    // keeps nothing from the pose, and 0 for the sky.
    EXPECT_EQ(target.HandleMessage(krTriggerSendOrientation::ClassId, &pose, int32_t(sizeof pose), 0, 0), 1);
    EXPECT_EQ(skyTarget.HandleMessage(krTriggerSendOrientation::ClassId, &pose, int32_t(sizeof pose), 0, 0),
              0);
}

// Stamps tie a node to running lights (see the live-game test). Two nodes made back to back get
// their own stamps, and so does a copy.
TEST(krEditLightNodes, StampsNeverRepeatAndCopiesStartFree)
{
    ToolRig rig;
    krEditFastLight a, b;
    EXPECT_NE(a.templateLight.stamp, b.templateLight.stamp) << "made in one tick";
    std::vector<krEditNode*> pending{&a};
    a.OpenSettings(ui::kNoWindow, pending);
    ASSERT_NE(a.attachedDialog, nullptr);
    // Copied as the editor copies: through the palette's factory.
    krEditNodeFactory* factory = WorldKindFactory(58);
    ASSERT_NE(factory, nullptr);
    a.factory = factory;
    std::unique_ptr<krEditFastLight> copy(dynamic_cast<krEditFastLight*>(a.Clone()));
    ASSERT_NE(copy, nullptr);
    // The copy starts outside any window and with a new stamp. Its edits therefore reach neither
    // the original's window nor the running lights stamped for the original.
    EXPECT_EQ(copy->attachedDialog, nullptr);
    EXPECT_NE(copy->templateLight.stamp, a.templateLight.stamp);
    // Destroying the copy must not touch a window it was never in; the original's window still
    // holds exactly its one light.
    copy.reset();
    EXPECT_EQ(a.attachedDialog->GetAttachedLights().size(), 1u);

    krEditLightingSettings lighting;
    lighting.OpenSettings(ui::kNoWindow, pending);
    // The copy constructor carries openDialogs over to the copy. OnCopied empties the copy's list,
    // while the original keeps its window.
    krEditLightingSettings lightingCopy(lighting);
    lightingCopy.OnCopied();
    EXPECT_TRUE(lightingCopy.openDialogs.empty());
    EXPECT_EQ(lighting.openDialogs.size(), 1u);
}

TEST(krEditLightNodes, OpenSettingsGivesTheFreeFastLightsOfTheListOneWindow)
{
    ToolRig rig;
    krEditFastLight free1, attached, free2;
    krEditLoadSky sky;
    std::vector<krEditNode*> first{&attached};
    // OpenSettings consumes the pending list and empties it once it has dealt with its nodes.
    attached.OpenSettings(ui::kNoWindow, first);
    EXPECT_TRUE(first.empty());
    krFastLightDialog* old = attached.attachedDialog;
    ASSERT_NE(old, nullptr);

    // Queued for the error box that the already attached light raises below.
    rig.driver.AnswerMessageBox(ui::kIdOk);
    std::vector<krEditNode*> pending{&free1, &sky, &attached, &free2};
    // The sky is not a fast light and is passed over. attached keeps its old window and raises one
    // error box. free1 and free2 share one new window, in list order. The list is emptied either
    // way.
    EXPECT_TRUE(free2.OpenSettings(ui::kNoWindow, pending));
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(rig.driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(rig.driver.GetMessageBoxes()[0].text, "Fastlight is already attached to a dialog");
    EXPECT_EQ(rig.driver.GetMessageBoxes()[0].caption, "Error");
    ASSERT_NE(free1.attachedDialog, nullptr);
    EXPECT_NE(free1.attachedDialog, old);
    EXPECT_EQ(free1.attachedDialog, free2.attachedDialog);
    EXPECT_EQ(free1.attachedDialog->GetAttachedLights(), (std::vector<krEditFastLight*>{&free1, &free2}));
    EXPECT_EQ(attached.attachedDialog, old);
    // Each light window is registered as a game window, so two open windows make two entries.
    EXPECT_EQ(EditorGameWindows().size(), 2u) << "both windows let the game run";

    // The window shows a new light's values.
    const krFastLightDialog& shown = *free1.attachedDialog;
    // A new light's values as the window shows them: zNear 1 and zFar 1000 as typed text, the
    // inner angle in degrees (35), and the shadow width 512.
    EXPECT_EQ(shown.GetControl(1083)->GetCurSel(), 1) << "Omni";
    EXPECT_EQ(shown.GetControl(1084)->GetCurSel(), 2) << "Sphere";
    EXPECT_EQ(Shown(shown, 1121), "krOmniLight.KRS");
    EXPECT_EQ(Shown(shown, 1160), "35");
    EXPECT_EQ(Shown(shown, 1161), "45");
    EXPECT_EQ(Shown(shown, 1118), "1");
    EXPECT_EQ(Shown(shown, 1157), "1000");
    EXPECT_EQ(Shown(shown, 1111), "512");
    EXPECT_EQ(shown.GetControl(1159)->GetCheck(), 1);
    EXPECT_EQ(shown.GetControl(1156)->GetCheck(), 0);

    // Close lets every light go; the node opens a new window afterwards.
    rig.driver.ClickControl(*old, 1081);
    EXPECT_EQ(attached.attachedDialog, nullptr);
    std::vector<krEditNode*> again{&attached};
    attached.OpenSettings(ui::kNoWindow, again);
    EXPECT_NE(attached.attachedDialog, nullptr);
}

TEST(krEditLightNodes, TypedTextsReachEveryLightOfTheWindow)
{
    // Both lights share one window, so every take below is checked on each of them.
    ToolRig rig;
    krEditFastLight a, b;
    std::vector<krEditNode*> pending{&a, &b};
    a.OpenSettings(ui::kNoWindow, pending);
    krFastLightDialog& window = *a.attachedDialog;
    const auto type = [&](int32_t id, const char* text) { rig.driver.SetControlText(window, id, text); };

    // Degrees typed are kept in radians: 90 becomes 1.5707964, the float nearest pi/2, in both
    // lights.
    type(1160, "90");
    EXPECT_EQ(a.templateLight.innerAngle, 1.5707964f);
    EXPECT_EQ(b.templateLight.innerAngle, 1.5707964f);
    // Box 1108 writes the diffuse alpha, and b gets it even though the window was opened from a.
    type(1108, "0.25");
    EXPECT_EQ(b.templateLight.diffuse.a, 0.25f);

    // The hostile table, in every float and integer box.
    struct FloatBox
    {
        int32_t id;
        float krFastLight::*field;
    };
    // The box with a null field writes the specular alpha instead, as the read in the loop below
    // picks.
    const FloatBox floats[] = {{1110, nullptr},
                               {1116, &krFastLight::fogIntensity},
                               {1113, &krFastLight::fogFalloff},
                               {1118, &krFastLight::zNear},
                               {1157, &krFastLight::zFar},
                               {1120, &krFastLight::orthoWidth},
                               {1163, &krFastLight::orthoHeight},
                               {1119, &krFastLight::zScale},
                               {1162, &krFastLight::zBias}};
    struct Typed
    {
        const char* text;
        bool keeps;
        float value;
    };
    // Each text comes with whether the old value is kept and, if not, the value expected. Empty
    // text, letters, a float overflow (1e400) and NaN are refused. "12abc" gives its leading 12,
    // and "1e3" gives 1000. "-0" is taken, but EXPECT_EQ counts -0 and 0 as equal, so its sign is
    // not checked.
    const Typed texts[] = {{"", true, 0},      {"abc", true, 0}, {"12abc", false, 12}, {"1e3", false, 1000},
                           {"1e400", true, 0}, {"nan", true, 0}, {"-0", false, -0.0f}};
    for (const FloatBox& box : floats)
        for (const Typed& typed : texts)
        {
            // Every box is set to 3 before each text, so a refused text shows up as 3 rather than
            // as the previous row's value.
            type(box.id, "3");
            type(box.id, typed.text);
            for (krEditFastLight* node : {&a, &b})
            {
                const float got = box.field ? node->templateLight.*box.field : node->templateLight.specular.a;
                EXPECT_EQ(got, typed.keeps ? 3.0f : typed.value) << box.id << " " << typed.text;
            }
        }
    // The shadow width and height boxes take integers. Refused texts keep 256, and "12abc" gives
    // 12. The checks alternate between b and a to show that both lights get each take.
    for (const int32_t box : {1111, 1112})
    {
        type(box, "256");
        for (const char* text : {"", "abc", "nan"})
        {
            type(box, text);
            EXPECT_EQ(box == 1111 ? b.templateLight.shadowWidth : b.templateLight.shadowHeight, 256) << text;
        }
        type(box, "12abc");
        EXPECT_EQ(box == 1111 ? a.templateLight.shadowWidth : a.templateLight.shadowHeight, 12);
    }
    // Shadow sizes stay within what the renderer takes.
    for (const auto& [text, size] : {std::pair{"0", 1}, {"-1", 1}, {"1073741824", 8192}, {"-0", 1}})
    {
        type(1111, text);
        EXPECT_EQ(a.templateLight.shadowWidth, size) << text;
    }
    // A NaN angle is refused, so the inner angle stays pi/2 and the outer angle stays finite.
    type(1160, "nan");
    EXPECT_EQ(a.templateLight.innerAngle, 1.5707964f);
    EXPECT_TRUE(std::isfinite(a.templateLight.outerAngle));
}

TEST(krEditLightNodes, AKindChoiceGivesEveryLightTheKindAndShowsItsShader)
{
    ToolRig rig;
    krEditFastLight a, b;
    // a is made directional while b keeps the omni default, so the window opens on two different
    // kinds. It shows b's kind, the last one.
    a.templateLight.SetType(krFastLight::Directional);
    std::vector<krEditNode*> pending{&a, &b};
    a.OpenSettings(ui::kNoWindow, pending);
    krFastLightDialog& window = *a.attachedDialog;
    EXPECT_EQ(window.GetControl(1083)->GetCurSel(), 1) << "the last light's kind";
    // Any take with that kind shown gives the first light the kind, and nothing else.
    rig.driver.SetControlText(window, 1118, "7");
    EXPECT_EQ(a.templateLight.type, krFastLight::Omni);
    EXPECT_EQ(a.templateLight.zNear, 1.0f);
    EXPECT_EQ(Shown(window, 1118), "1") << "shown again";
    // Choosing kind item 2 makes both lights spot. The window then refreshes the shader name and
    // light class boxes from b's new values.
    rig.driver.SelectItem(window, 1083, 2);
    EXPECT_EQ(a.templateLight.type, krFastLight::Spot);
    EXPECT_EQ(b.templateLight.type, krFastLight::Spot);
    EXPECT_EQ(Shown(window, 1121), b.templateLight.shaderName.ToUtf8());
    EXPECT_NE(Shown(window, 1121), "krOmniLight.KRS");
    EXPECT_EQ(window.GetControl(1084)->GetCurSel(), b.templateLight.lightClass);
}

// The intensity box shows the last light's, which the take after the pick gives all.
TEST(krEditLightNodes, APickedColourGoesToTheFirstLightThenToAll)
{
    ToolRig rig;
    krEditFastLight a, b;
    a.templateLight.diffuse = {0.5f, 1.0f, 0.2f, 3.0f};
    b.templateLight.diffuse = {0.0f, 0.0f, 0.0f, 3.0f};
    std::vector<krEditNode*> pending{&a, &b};
    a.OpenSettings(ui::kNoWindow, pending);
    // The answer is laid out 0x00BBGGRR, with red in the low byte: red 0x80, no green, blue 0xFF.
    rig.driver.AnswerColor(0x00FF0080u);
    rig.driver.ClickControl(*a.attachedDialog, 1154);
    ASSERT_EQ(rig.driver.GetColorRequests().size(), 1u);
    // The chooser opens on the first light's colour, a's. Red 0.5 gives 0x7F, because the fraction
    // is dropped rather than rounded up; green 1.0 gives 0xFF and blue 0.2 gives 0x33.
    EXPECT_EQ(rig.driver.GetColorRequests()[0].initial, 0x0033FF7Fu);
    EXPECT_TRUE(rig.driver.GetColorRequests()[0].fullOpen);
    // While a chooser of the class is open, Close does nothing.
    rig.driver.AnswerColor(std::nullopt);
    krFastLightDialog* window = a.attachedDialog;
    // The second chooser, opened from 1155, is cancelled. Its hook clicks 1081 while it is open,
    // and the window must still be there afterwards.
    rig.driver.whilePicking = [&] { rig.driver.ClickControl(*window, 1081); };
    rig.driver.ClickControl(*window, 1155);
    EXPECT_EQ(a.attachedDialog, window);
    // The count of open choosers of the class drops back to 0 once this one answers.
    EXPECT_EQ(krFastLightDialog::OpenPickers(), 0);
    // After the cancelled second pick, both lights hold the colour picked for a: red 128/255 and
    // full blue. Both keep the intensity 3 in the alpha.
    for (krEditFastLight* node : {&a, &b})
    {
        EXPECT_EQ(node->templateLight.diffuse.r, 128.0f / 255.0f);
        EXPECT_EQ(node->templateLight.diffuse.g, 0.0f);
        EXPECT_EQ(node->templateLight.diffuse.b, 1.0f);
        EXPECT_EQ(node->templateLight.diffuse.a, 3.0f);
    }
}

TEST(krEditLightNodes, NodesAndWindowsEndEachOther)
{
    ToolRig rig;
    // The last light of a window going ends the window.
    auto light = std::make_unique<krEditFastLight>();
    krEditFastLight other;
    std::vector<krEditNode*> pending{light.get(), &other};
    light->OpenSettings(ui::kNoWindow, pending);
    krFastLightDialog* window = light->attachedDialog;
    // Deleting a node that is in a window detaches it, and the window lives on with the other
    // light.
    light.reset();
    EXPECT_EQ(window->GetAttachedLights(), (std::vector<krEditFastLight*>{&other}));
    ASSERT_EQ(rig.app.GetTopLevelWindows().size(), 1u);
    auto last = std::make_unique<krEditFastLight>();
    std::vector<krEditNode*> alone{last.get()};
    // Detaching the last light ends the window, leaving no top-level window.
    other.attachedDialog->DetachLight(other, true);
    EXPECT_TRUE(rig.app.GetTopLevelWindows().empty());
    // A window opened for a node and never edited ends with its node, and the node's game-window
    // entry goes with it.
    last->OpenSettings(ui::kNoWindow, alone);
    last.reset();
    EXPECT_TRUE(rig.app.GetTopLevelWindows().empty());
    EXPECT_TRUE(EditorGameWindows().empty());

    // A light node deleted while its window's colour chooser is open: nothing is written.
    auto picked = std::make_unique<krEditFastLight>();
    std::vector<krEditNode*> one{picked.get()};
    picked->OpenSettings(ui::kNoWindow, one);
    krFastLightDialog* pickedWindow = picked->attachedDialog;
    rig.driver.AnswerColor(0x000000FFu);
    // The node is deleted from inside the chooser. The answered colour then has no light to go to,
    // and the window ends with the node.
    rig.driver.whilePicking = [&] { picked.reset(); };
    rig.driver.ClickControl(*pickedWindow, 1155);
    EXPECT_EQ(picked, nullptr);
    EXPECT_TRUE(rig.app.GetTopLevelWindows().empty());

    // Two lighting windows on one node: the node going ends both, without a take.
    auto lighting = std::make_unique<krEditLightingSettings>();
    std::vector<krEditNode*> none;
    // A lighting node may hold several windows at once, and each is registered as a game window.
    lighting->OpenSettings(ui::kNoWindow, none);
    lighting->OpenSettings(ui::kNoWindow, none);
    ASSERT_EQ(lighting->openDialogs.size(), 2u);
    EXPECT_EQ(EditorGameWindows().size(), 2u);
    // Destroying the node closes both windows and removes both game-window entries.
    lighting.reset();
    EXPECT_TRUE(rig.app.GetTopLevelWindows().empty());
    EXPECT_TRUE(EditorGameWindows().empty());

    // And while a lighting window's chooser is open.
    lighting = std::make_unique<krEditLightingSettings>();
    lighting->OpenSettings(ui::kNoWindow, none);
    krLightingSettingsDialog* lightingWindow = lighting->openDialogs[0];
    rig.driver.AnswerColor(0x000000FFu);
    // Deleting the lighting node inside its window's chooser, opened by 1153, still leaves no
    // window behind.
    rig.driver.whilePicking = [&] { lighting.reset(); };
    rig.driver.ClickControl(*lightingWindow, 1153);
    EXPECT_TRUE(rig.app.GetTopLevelWindows().empty());
}

TEST(krEditLightNodes, TheLightingWindowTakesAtOnceWithinTheRenderersLimits)
{
    ToolRig rig;
    krEditLightingSettings lighting;
    std::vector<krEditNode*> none;
    lighting.OpenSettings(ui::kNoWindow, none);
    // Two windows on one node, so the test can check at the end that closing one leaves the other
    // in openDialogs.
    lighting.OpenSettings(ui::kNoWindow, none);
    krLightingSettingsDialog& window = *lighting.openDialogs[0];
    EXPECT_EQ(Shown(window, 1124), "krGaussianBlur_H.KRS");
    EXPECT_EQ(Shown(window, 1129), "krGaussianBlur_V.KRS");
    EXPECT_EQ(Shown(window, 1128), "krSprite_Add.KRS");
    const auto type = [&](int32_t id, const char* text) { rig.driver.SetControlText(window, id, text); };
    // Box 1122 holds bloomRepeatX, and the refused texts below keep the 2.
    type(1122, "2");
    EXPECT_EQ(lighting.bloomRepeatX, 2);
    for (const char* text : {"abc", "", "nan"})
    {
        type(1122, text);
        EXPECT_EQ(lighting.bloomRepeatX, 2) << text;
    }
    // Integer boxes are clamped: 2000000000 comes down to kMaxBloomRepeat, and INT_MIN comes up to
    // 0.
    type(1123, "2000000000");
    EXPECT_EQ(lighting.bloomRepeatY, krLightingSettings::kMaxBloomRepeat);
    type(1123, "-2147483648");
    EXPECT_EQ(lighting.bloomRepeatY, 0);
    // The hostile table in every number box.
    const std::pair<int32_t, float*> numbers[] = {{1103, &lighting.ambientColor.a},
                                                  {1116, &lighting.fogColor.a},
                                                  {1125, &lighting.fogNear},
                                                  {1126, &lighting.fogFar},
                                                  {1104, &lighting.bloomColor.a},
                                                  {1117, &lighting.bloomStart},
                                                  {1119, &lighting.bloomEnd},
                                                  {1127, &lighting.waterColor.a},
                                                  {1105, &lighting.waterParam1},
                                                  {1106, &lighting.waterParam2},
                                                  {1120, &lighting.lerpFogColor.a},
                                                  {1118, &lighting.worldReflectionColor.a},
                                                  {1121, &lighting.carReflectionColor.a},
                                                  {1132, &lighting.worldReflectionPower},
                                                  {1133, &lighting.carReflectionPower}};
    // The same refusal table as the light window, run over each float field. "-0" is expected as
    // 0, which equals -0 under EXPECT_EQ. After each row the box is set to 1, so every field is at
    // 1 when the loops end.
    for (const auto& [box, field] : numbers)
        for (const auto& [text, keeps, value] : {std::tuple{"", true, 0.0f},
                                                 {"abc", true, 0.0f},
                                                 {"12abc", false, 12.0f},
                                                 {"1e3", false, 1000.0f},
                                                 {"1e400", true, 0.0f},
                                                 {"nan", true, 0.0f},
                                                 {"-0", false, 0.0f}})
        {
            type(box, "3");
            type(box, text);
            EXPECT_EQ(*field, keeps ? 3.0f : value) << box << " " << text;
            type(box, "1");
        }
    // A refused NaN keeps the fog near of 1000 typed before it, and a valid 250 then replaces it.
    type(1125, "1000");
    type(1125, "nan");
    EXPECT_EQ(lighting.fogNear, 1000.0f);
    type(1125, "250");
    EXPECT_EQ(lighting.fogNear, 250.0f);
    // "Light intensity:" takes at once, as the other boxes do: an intensity
    // typed last is not lost; "Scalar:" takes nothing.
    type(1131, "4");
    EXPECT_EQ(lighting.lightIntensity, 4.0f);
    type(1130, "9");
    type(1126, "5000");
    EXPECT_EQ(lighting.fogFar, 5000.0f);
    // Enter and Escape do nothing; a colour pick clamps nothing of the fourth value.
    rig.driver.Key(window, ui::kVkReturn);
    rig.driver.Key(window, ui::kVkEscape);
    EXPECT_EQ(rig.app.GetTopLevelWindows().size(), 2u);
    // Red is the low byte of the answer, so fog red gets 0x99 and blue gets 0x33. The alpha stays
    // at the 1 typed after the table rows.
    rig.driver.AnswerColor(0x00336699u);
    rig.driver.ClickControl(window, 1162);
    EXPECT_EQ(lighting.fogColor.r, float(0x99) / 255.0f);
    EXPECT_EQ(lighting.fogColor.b, float(0x33) / 255.0f);
    EXPECT_EQ(lighting.fogColor.a, 1.0f);
    // Closing one window removes just that one from the node's openDialogs.
    rig.driver.ClickControl(window, 1081);
    EXPECT_EQ(lighting.openDialogs.size(), 1u);
}

// The running game: a renderer with three lights, two of them the node's.
struct LiveGame : TestRunningGame
{
    bool HasGameLayer() const override { return true; }
    krNetScene* GetScene() const override { return &scene; }
    mutable krNetScene scene;
};

TEST(krEditLightNodes, EditsReachOnlyTheRunningLightsWithTheNodesStamp)
{
    ToolRig rig;
    LiveGame game;
    // The renderer that the lighting window looks up below.
    game.scene.AddEntity(std::make_unique<krNewLighting>(game, nullptr, &game.scene));
    krEditFastLight node;
    node.templateLight.SetType(krFastLight::Directional);
    std::vector<krFastLight*> lights;
    // Three running lights: the first and third carry the node's stamp, and the middle one carries
    // an unrelated 7.
    for (const uint64_t stamp : {node.templateLight.stamp, uint64_t(7), node.templateLight.stamp})
    {
        auto light = std::make_unique<krFastLight>();
        light->stamp = stamp;
        lights.push_back(light.get());
        game.scene.AddEntity(std::move(light));
    }
    // Makes this local game the current one, so window takes reach its scene.
    SetCurrentGameLayer(&game);
    std::vector<krEditNode*> pending{&node};
    node.OpenSettings(ui::kNoWindow, pending);
    // One take pushes the node's whole light, directional kind included, to each light with its
    // stamp. The light stamped 7 keeps the defaults, alpha 1 and omni.
    rig.driver.SetControlText(*node.attachedDialog, 1108, "0.5");
    for (const size_t i : {size_t(0), size_t(2)})
    {
        EXPECT_EQ(lights[i]->diffuse.a, 0.5f);
        EXPECT_EQ(lights[i]->type, krFastLight::Directional);
    }
    EXPECT_EQ(lights[1]->diffuse.a, 1.0f);
    EXPECT_EQ(lights[1]->type, krFastLight::Omni);
    // A light that wants a shadow is settled as the running game's settings
    // allow (dynamic shadows off here) when the node's edits reach it.
    node.templateLight.shadowMode = krFastLight::ShadowWanted;
    // UpdateLiveLight pushes the template without a window take. Only the stamped light is settled
    // from ShadowWanted to ShadowOff; the other keeps ShadowNone.
    node.UpdateLiveLight();
    EXPECT_EQ(lights[0]->shadowMode, krFastLight::ShadowOff);
    EXPECT_EQ(lights[1]->shadowMode, krFastLight::ShadowNone);

    // The free camera's pose: the light keeps its conjugate.
    krTriggerSendOrientationData sent;
    sent.position = {10.0f, 20.0f, 30.0f, 1.0f};
    // For the pose quaternion (0, 0, 0.5, 0.866), the node stores the conjugate: z becomes -0.5
    // and w stays 0.866. The position goes only to the stamped running light.
    sent.orientation = {0.0f, 0.0f, 0.5f, 0.866f};
    node.HandleMessage(krTriggerSendOrientation::ClassId, &sent, int32_t(sizeof sent), 0, 0);
    EXPECT_EQ(node.templateLight.rotation.z, -0.5f);
    EXPECT_EQ(node.templateLight.rotation.w, 0.866f);
    EXPECT_EQ(lights[0]->position.y, 20.0f);
    EXPECT_EQ(lights[1]->position.y, 0.0f);
    krTriggerOrientationData asked;
    // Asked for its pose, the node answers with its position and the conjugate of its rotation,
    // which gives back the camera's z of 0.5.
    node.HandleMessage(krTriggerOrientation::ClassId, &asked, int32_t(sizeof asked), 0, 0);
    EXPECT_EQ(asked.position.z, 30.0f);
    EXPECT_EQ(asked.orientation.z, 0.5f);
    EXPECT_EQ(asked.orientation.w, 0.866f);

    // The lighting window applies every take to the running renderer.
    auto* renderer = static_cast<krNewLighting*>(game.scene.FindEntityOfClass(krNewLighting::ClassId));
    krEditLightingSettings lighting;
    std::vector<krEditNode*> none;
    lighting.OpenSettings(ui::kNoWindow, none);
    // A take in the lighting window is applied to the running renderer's fog near at once.
    rig.driver.SetControlText(*lighting.openDialogs[0], 1125, "123");
    EXPECT_EQ(renderer->fogNear, 123.0f);
    // The current game layer points at this local game, so it is cleared before game goes out of
    // scope. Both windows are then closed with their 1081 controls.
    SetCurrentGameLayer(nullptr);
    rig.driver.ClickControl(*lighting.openDialogs[0], 1081);
    rig.driver.ClickControl(*node.attachedDialog, 1081);
}

// Each of the eleven fields shown from its own value and taken into its own:
// the rotation in degrees, kept in radians.
TEST(krEditLightNodes, TheSkyDialogShowsAndTakesEachOfItsFieldsTheRotationInDegrees)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditLoadSky sky;
    sky.skySet = krString(u"Night");
    // A rotation of pi/2 radians is shown as "90". The typed "180" is kept as 3.1415927, the float
    // nearest pi.
    sky.rotation = 1.5707964f;
    sky.weatherEnabled = 1;
    sky.weatherTexture = krString(u"Rain");
    sky.weatherShader = krString(u"krRain.KRS");
    sky.density = 15000.0f;
    sky.fallMagnitude = 1000.0f;
    sky.windMagnitude = 500.0f;
    sky.dropSize[0] = 1.0f;
    sky.dropSize[1] = 40.0f;
    sky.drawDropSplats = 0;
    struct Box
    {
        int32_t id;
        const char* shown;
        const char* typed;
    };
    // Each box is listed with the text it must show from the node's field and the text then typed.
    // The table holds nine boxes, and the two checkboxes make eleven fields.
    const Box boxes[] = {{1097, "Night", "Demo"}, {1098, "90", "180"},
                         {1150, "Rain", "Snow"},  {1112, "krRain.KRS", "krSnow.KRS"},
                         {1152, "15000", "2000"}, {1113, "1000", "30"},
                         {1116, "500", "7"},      {1114, "1", "2"},
                         {1115, "40", "3"}};
    // The modal runs inside ShowSettings below: it checks every box, types the new texts, flips
    // both checkboxes and presses OK.
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            for (const Box& box : boxes)
            {
                EXPECT_EQ(Shown(dialog, box.id), box.shown) << box.id;
                driver.SetControlText(dialog, box.id, box.typed);
            }
            EXPECT_EQ(dialog.GetControl(1033)->GetCheck(), 1);
            EXPECT_EQ(dialog.GetControl(1034)->GetCheck(), 0);
            driver.ClickControl(dialog, 1033);
            driver.ClickControl(dialog, 1034);
            driver.ClickControl(dialog, ui::kIdOk);
        });
    // ShowSettings returns true for OK. Every field comes back from the typed texts, with both
    // flags flipped: weather from 1 to 0 and splats from 0 to 1.
    EXPECT_TRUE(sky.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(sky.skySet.View(), u"Demo");
    EXPECT_EQ(sky.rotation, 3.1415927f);
    EXPECT_EQ(sky.weatherEnabled, 0);
    EXPECT_EQ(sky.weatherTexture.View(), u"Snow");
    EXPECT_EQ(sky.weatherShader.View(), u"krSnow.KRS");
    EXPECT_EQ(sky.density, 2000.0f);
    EXPECT_EQ(sky.fallMagnitude, 30.0f);
    EXPECT_EQ(sky.windMagnitude, 7.0f);
    EXPECT_EQ(sky.dropSize[0], 2.0f);
    EXPECT_EQ(sky.dropSize[1], 3.0f);
    EXPECT_EQ(sky.drawDropSplats, 1);
    // The node's one text line is refreshed to the new sky set.
    EXPECT_EQ(sky.textLines.lines[0].View(), u"Demo");
}

TEST(krEditLightNodes, SavedNodesReadBackEqualInTheGame)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    auto light = std::make_unique<krEditFastLight>();
    light->templateLight.SetType(krFastLight::Spot);
    light->templateLight.zNear = 2.5f;
    auto lighting = std::make_unique<krEditLightingSettings>();
    lighting->bloomRepeatX = 3;
    lighting->bloomShaderY = krString(u"Blur.KRS");
    auto sky = std::make_unique<krEditLoadSky>();
    sky->skySet = krString(u"Demo");
    sky->rotation = 1.5f;
    const uint64_t stamp = light->templateLight.stamp;
    // AddEntity returns each entity's id, and these ids serve as the save's roots.
    std::vector<int32_t> roots{scene->AddEntity(std::move(light)), scene->AddEntity(std::move(lighting)),
                               scene->AddEntity(std::move(sky))};
    // The saved bytes are read back as editor nodes, fetched in root order.
    WorldMissionRead read(mission::SaveMission(*scene, roots));
    ASSERT_FALSE(read.failed);
    auto* readLight = read.Get<krEditFastLight>(0);
    auto* readLighting = read.Get<krEditLightingSettings>(1);
    auto* readSky = read.Get<krEditLoadSky>(2);
    ASSERT_TRUE(readLight && readLighting && readSky);
    EXPECT_EQ(readLight->templateLight.type, krFastLight::Spot);
    EXPECT_EQ(readLight->templateLight.zNear, 2.5f);
    // The stamp survives the save, so a reopened node matches the same running lights.
    EXPECT_EQ(readLight->templateLight.stamp, stamp);
    EXPECT_EQ(readLighting->bloomRepeatX, 3);
    EXPECT_EQ(readLighting->bloomShaderY.View(), u"Blur.KRS");
    EXPECT_EQ(readSky->skySet.View(), u"Demo");
    EXPECT_EQ(readSky->textLines.lines[0].View(), u"Demo");
    EXPECT_EQ(readSky->rotation, 1.5f);
}

} // namespace
