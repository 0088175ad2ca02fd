// The camera and screen nodes: identity, lines and colours; the camera's one
// target and the poses it takes; the camera and screen image dialogs with
// their conversions, values no dialog gives among them; "Compute visibility"
// on a small level; and missions the editor saves read by the game, and the
// game's writer's missions opened in the editor.
#include "editor/world/krEditCameraScreenNodes.h"
#include "editor/krEditNodeFactory.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krSerializeSave.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldStepper.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/editor/world/krWorldNodeChecks.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

// Returns the float's raw bits, so that a test compares exact stored values. Equal bits also match
// a NaN with itself and tell 0.0f from -0.0f, where == would not.
uint32_t ShotBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// A level without geometry: enough for the key frame build.
class ShotWorld : public krWorldStepper
{
public:
    // The base reaches the racing scene through racingScene, which is pointed at the member here.
    // The destructor sets it back to null first: members are destroyed before the base destructor
    // runs, so the base never holds a pointer to a scene already gone.
    ShotWorld() : krWorldStepper(NoRunningGame(), nullptr, {}) { racingScene = &racing; }
    ~ShotWorld() override { racingScene = nullptr; }
    // Empty because the level has no geometry to turn into a scene; the key frame build needs only
    // the scene object.
    void BuildSceneFromLevel() override {}
    krRacingScene racing;
};

class ShotGame : public TestGame
{
public:
    // Hands out the world the test sets. While world is null the node's context has no world to
    // compute visibility against.
    krWorldStepper* GetWorld() const override { return world; }
    krWorldStepper* world = nullptr;
};

TEST(krEditCameraScreenNodes, NewNodesShowTheirDefaults)
{
    const krEditCreateCameraTrigger camera;
    const krEditCutSceneBars bars;
    const krEditScreenImage image;
    // Each row gives the node twice, then its class name, then the values ExpectNewWorldNodes
    // checks. The world lines are what a new node shows: the camera's mode 13 followed by two
    // empty lines, and the image's empty name followed by a wait of 10000 written with two
    // decimals.
    ExpectNewWorldNodes({
        {camera, camera, u"krEditCreateCameraTrigger", 179940835, {u"Mode: 13", u"", u""}, 69, false},
        {bars, bars, u"krEditCutSceneBars", 143894574, {u""}, 37, true},
        {image, image, u"krEditScreenImage", 1202925097, {u"Image: ", u"Wait: 10000.00"}, 53, false},
    });
    // The default start field of view is 75 degrees in radians, the pair the dialog test converts
    // at its end; it is compared by bits so that a value only near it fails.
    EXPECT_EQ(ShotBits(camera.track.start.fov), ShotBits(1.3089969f));
    // The bars and the image take Normal links and no other kind; the camera differs in also
    // taking Target.
    for (const krEditNode* node : std::initializer_list<const krEditNode*>{&bars, &image})
        for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
            EXPECT_EQ(node->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
}

TEST(krEditCameraScreenNodes, TheCameraKeepsOneTargetAndTakesPosesWithTheSignRule)
{
    MissionRig rig;
    auto* camera = rig.Add<krEditCreateCameraTrigger>();
    auto* a = rig.Add<krEditCutSceneBars>();
    auto* b = rig.Add<krEditScreenImage>();
    EXPECT_TRUE(camera->SupportsLinkKind(krLinkKind::Normal));
    EXPECT_TRUE(camera->SupportsLinkKind(krLinkKind::Target));
    EXPECT_FALSE(camera->SupportsLinkKind(krLinkKind::Subject));
    EXPECT_FALSE(camera->SupportsLinkKind(krLinkKind::Alternate));
    // A Target link writes the linked node's entity id into target, and from then on the camera
    // refuses a second Target link.
    camera->AddLink(*a, krLinkKind::Target);
    EXPECT_EQ(camera->target, a->GetEntityId());
    EXPECT_FALSE(camera->SupportsLinkKind(krLinkKind::Target)) << "one target";
    // b was never the target, yet removing a Target link clears target whatever node is passed.
    camera->RemoveLink(*b, krLinkKind::Target);
    EXPECT_EQ(camera->target, 0) << "whichever node is passed";
    // The Subject link is refused and adds nothing, so links holds b once, from the Normal link
    // alone.
    camera->AddLink(*b, krLinkKind::Subject);
    camera->AddLink(*b, krLinkKind::Normal);
    EXPECT_EQ(camera->links, (std::vector<int32_t>{b->GetEntityId()}));

    // A fill colour of 0 is set here and checked after both poses, to show that taking a pose
    // leaves the colour as it is.
    camera->SetFillColor(0);
    krTriggerSendOrientationData pose{};
    pose.position = {1.0f, 2.0f, 3.0f, 4.0f};
    // This sets up the sign rule: x, y and z of the orientation are stored negated and w as given,
    // so (-0.1, -0.2, 0.3, 0.9) becomes (0.1, 0.2, -0.3, 0.9).
    pose.orientation = {-0.1f, -0.2f, 0.3f, 0.9f};
    pose.fov = 2.0f;
    // The count is 1 when the node handles the pose, and 0 for a node without a handler, as the
    // last check shows.
    ASSERT_EQ(krSendMessage<krTriggerSendOrientation>(*camera, pose), 1);
    EXPECT_EQ(camera->track.start.position.w, 4.0f);
    EXPECT_EQ(camera->track.start.orientation.x, 0.1f);
    EXPECT_EQ(camera->track.start.orientation.y, 0.2f);
    EXPECT_EQ(camera->track.start.orientation.z, -0.3f);
    EXPECT_EQ(camera->track.start.orientation.w, 0.9f);
    // With keyState 0 only the start pose is written; the end keeps a zero position and w of 1.
    EXPECT_EQ(camera->track.end.position.x, 0.0f);
    EXPECT_EQ(camera->track.end.orientation.w, 1.0f);
    // keyState 1 writes the end pose instead, with the same sign rule, and leaves the start as it
    // was. The pose's fov of 2.0 is never taken.
    pose.keyState = 1;
    pose.position = {5.0f, 6.0f, 7.0f, 8.0f};
    krSendMessage<krTriggerSendOrientation>(*camera, pose);
    EXPECT_EQ(camera->track.end.position.y, 6.0f);
    EXPECT_EQ(camera->track.end.orientation.z, -0.3f);
    EXPECT_EQ(camera->track.start.position.y, 2.0f);
    EXPECT_EQ(ShotBits(camera->track.start.fov), ShotBits(1.3089969f)) << "the fov stays";
    EXPECT_EQ(WorldLinesOf(*camera)[0], u"Mode: 13");
    EXPECT_EQ(camera->GetFillColor(), 0u);
    // The other two have no handler for the pose.
    EXPECT_EQ(krSendMessage<krTriggerSendOrientation>(*b, pose), 0);
}

// The camera dialog's texts in the order Mode, the fields of view, the blends, then its checks.
struct ShownCamera
{
    std::vector<std::string> texts;
    std::vector<int32_t> checks;
    bool computeEnabled = false;
};

// Control 3 is the button that computes visibility; the later test clicks it and sees samples
// built.
ShownCamera ShowCamera(const ui::Dialog& d)
{
    ShownCamera shown;
    // The ids are read as mode, start and end field of view, then three blends.
    for (const int32_t id : {1101, 1106, 1108, 1102, 1107, 1109})
        shown.texts.push_back(d.GetControl(id)->GetText());
    for (const int32_t id : {1033, 1034, 1035, 1036, 1037, 1038})
        shown.checks.push_back(d.GetControl(id)->GetCheck());
    shown.computeEnabled = d.GetControl(3)->IsEnabled();
    return shown;
}

TEST(krEditCameraScreenNodes, TheCameraDialogShowsDegreesAndStoresRadians)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateCameraTrigger node;
    ShownCamera shown;
    // Each answer records what the dialog shows before the action changes it, and only then clicks
    // the closing button.
    const auto answer = [&](int32_t button, std::function<void(ui::Dialog&)> act)
    {
        driver.AnswerModal(
            [&, button, act](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 209);
                shown = ShowCamera(d);
                act(d);
                driver.ClickControl(d, button);
            });
    };
    const auto change = [&](ui::Dialog& d)
    {
        // The changes give the mode, the two fields of view in degrees, a blend of -1 for control
        // 1107, and two toggled checks.
        driver.SetControlText(d, 1101, "-2");
        driver.SetControlText(d, 1106, "90");
        driver.SetControlText(d, 1108, "35");
        driver.SetControlText(d, 1107, "-1");
        driver.ClickControl(d, 1035);
        driver.ClickControl(d, 1036);
    };
    // After Cancel the node keeps mode 13, and the dialog showed 75 degrees with blends of 5 and
    // every check off.
    answer(ui::kIdCancel, change);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"13", "75", "75", "5", "5", "5"}));
    EXPECT_EQ(shown.checks, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(shown.computeEnabled) << "no world loaded";
    EXPECT_EQ(node.mode, 13);

    // After OK, 90 degrees is stored as 1.5707964 and 35 degrees as 0.61086524. The -1 blend lands
    // in the Rotation blend, 1035 sets smoothStart for Fov, and 1036 sets smoothEnd for Position.
    answer(ui::kIdOk, change);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.mode, -2);
    EXPECT_EQ(ShotBits(node.track.start.fov), ShotBits(1.5707964f));
    EXPECT_EQ(ShotBits(node.track.end.fov), ShotBits(0.61086524f)) << "degrees times (pi / 180)";
    EXPECT_EQ(node.track.blendTime[krCameraTrack::Rotation], -1.0f) << "no range check";
    EXPECT_EQ(node.track.smoothStart[krCameraTrack::Fov], 1);
    EXPECT_EQ(node.track.smoothEnd[krCameraTrack::Position], 1);
    EXPECT_EQ(WorldLinesOf(node)[0], u"Mode: -2");

    // Reopened, 90 shows again; an untouched OK keeps a field of view no
    // six digits say, and a smooth flag of another value, as 1.
    node.track.end.fov = 1.0f;
    node.track.smoothEnd[krCameraTrack::Rotation] = 7;
    answer(ui::kIdOk, [](ui::Dialog&) {});
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(shown.texts[1], "90");
    // One radian is 57.29578 degrees, and six significant digits show it as 57.2958; the bits
    // below stay exactly 1.0f.
    EXPECT_EQ(shown.texts[2], "57.2958");
    EXPECT_EQ(shown.checks[4], 1);
    EXPECT_EQ(ShotBits(node.track.end.fov), ShotBits(1.0f));
    EXPECT_EQ(node.track.smoothEnd[krCameraTrack::Rotation], 1);

    // Formatted text is compared, so degrees that come back from Degrees slightly off in the float
    // still match the whole number.
    const std::pair<float, float> conversions[] = {{1.3089969f, 75.0f}, {1.5707964f, 90.0f}};
    for (const auto& [radians, degrees] : conversions)
        EXPECT_EQ(ui::FormatNumber(krEditCreateCameraTrigger::Degrees(radians)), ui::FormatNumber(degrees));
}

TEST(krEditCameraScreenNodes, ComputeVisibilityKeepsItsSamplesAndStampThroughOkAndASave)
{
    ui::Application app;
    UiTestDriver driver(app);
    ShotWorld world;
    // The base entity id of the racing scene is what a computed visibility stamps into visStamp.
    world.racing.baseEntityId = 1234;
    MissionRig rig;
    ShotGame game;
    game.scene = &rig.scene;
    game.world = &world;
    auto* node = rig.Add<krEditCreateCameraTrigger>();
    // With a context whose world is set, the compute button is enabled.
    node->context = &game;
    node->visStamp = 5;
    size_t built = 0;
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        // Each round starts from no samples and a stamp of 5, so that both Cancel and OK must show
        // their own build.
        node->samples.entries.clear();
        node->visStamp = 5;
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_TRUE(d.GetControl(3)->IsEnabled());
                // 1102 is the Position blend; the typed 0 does not feed the build, which still
                // gives one sample from the stored track.
                driver.SetControlText(d, 1102, "0");
                driver.ClickControl(d, 3);
                EXPECT_FALSE(d.HasEnded());
                built = node->samples.entries.size();
                driver.ClickControl(d, button);
            });
        ConsoleCapture console;
        EXPECT_EQ(node->ShowSettings(ui::kNoWindow), button == ui::kIdOk);
        EXPECT_EQ(built, 1u) << "the stored track, not the typed blend";
        EXPECT_EQ(node->visStamp, 1234) << "Cancel does not undo it, OK keeps it";
        EXPECT_EQ(node->samples.entries.size(), 1u);
    }
    // The OK round stored the typed 0 as the Position blend.
    EXPECT_EQ(node->track.blendTime[krCameraTrack::Position], 0.0f);

    // The saved camera is read back as the game's node, and both the stamp and the samples survive
    // the save.
    const std::vector<uint8_t> saved = rig.Save({node->GetEntityId()});
    MissionRig game2;
    const std::vector<int32_t> roots = game2.Load(saved);
    ASSERT_EQ(roots.size(), 1u);
    const auto* read = game2.Get<krCreateCamera>(roots[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->visStamp, 1234);
    EXPECT_EQ(read->samples.entries.size(), 1u);

    // Blends no dialog checks: the build ends, within its step cap for one that never does.
    const struct
    {
        float blend;
        int32_t lines;
    } blends[] = {{std::numeric_limits<float>::quiet_NaN(), 0}, {-1.0f, 0}, {1e30f, 1}};
    for (const auto& [blend, lines] : blends)
    {
        node->track.blendTime[krCameraTrack::Position] = blend;
        // The end is placed 1000 units along x from the start, so the track has a distance to
        // cover.
        node->track.end.position = {1000.0f, 0.0f, 0.0f, 0.0f};
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                driver.ClickControl(d, 3);
                driver.ClickControl(d, ui::kIdCancel);
            });
        ConsoleCapture console;
        EXPECT_FALSE(node->ShowSettings(ui::kNoWindow));
        EXPECT_EQ(console.Count(u"does not end within 100000 steps"), lines) << blend;
        EXPECT_FALSE(node->samples.entries.empty()) << blend;
    }
}

TEST(krEditCameraScreenNodes, TheImageDialogShowsColoursOutOf255AndKeepsWhatItWasNotGiven)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditScreenImage node;
    std::vector<std::string> texts;
    int32_t linked = -1;
    const auto answer = [&](int32_t button, std::function<void(ui::Dialog&)> act)
    {
        driver.AnswerModal(
            [&, button, act](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 235);
                texts.clear();
                // The texts are read before the action; 1101 is the wait, 1103 to 1106 the colour
                // from r to a out of 255, 1111 the image name and 1112 the sprite.
                for (const int32_t id : {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1111, 1112})
                    texts.push_back(d.GetControl(id)->GetText());
                linked = d.GetControl(1033)->GetCheck();
                act(d);
                driver.ClickControl(d, button);
            });
    };
    const auto change = [&](ui::Dialog& d)
    {
        driver.SetControlText(d, 1101, "2.5");
        driver.SetControlText(d, 1103, "127.5");
        // Typed values are divided by 255: 127.5 gives 0.5, 510 gives 2.0 with no clamp, 128 gives
        // 0.50196081, and the untouched 255 gives 1.0.
        driver.SetControlText(d, 1104, "510");
        driver.SetControlText(d, 1105, "128");
        driver.SetControlText(d, 1111, "Intro.KRT");
        // 1033 starts checked; clicking it clears it, so linkFxVolume is stored as 0.
        driver.ClickControl(d, 1033);
    };
    answer(ui::kIdCancel, change);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(texts, (std::vector<std::string>{"0.5", "10000", "0.5", "255", "255", "255", "255", "",
                                               "krSprite_Alpha.KRS"}));
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(node.wait, 10000.0f);

    answer(ui::kIdOk, change);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.wait, 2.5f);
    EXPECT_EQ(node.color.r, 0.5f);
    EXPECT_EQ(node.color.g, 2.0f) << "not clamped";
    EXPECT_EQ(ShotBits(node.color.b), ShotBits(0.50196081f));
    EXPECT_EQ(node.color.a, 1.0f);
    EXPECT_EQ(node.linkFxVolume, 0);
    // The wait shows with two decimals, so 2.5 appears as 2.50.
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"Image: Intro.KRT", u"Wait: 2.50"}));

    // Colours no dialog gives show as the exchange writes them and an
    // untouched OK keeps their bits; a cleared name gives an empty line.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each colour is shown times 255: NaN stays NaN, -1e30 shows the float product, and 0.12345679
    // gives 31.48148, which prints as 31.4815. The untouched OK keeps the original bits rather
    // than the rounded text.
    node.color = {nan, -1e30f, 0.12345679f, std::numeric_limits<float>::infinity()};
    answer(ui::kIdOk, [&](ui::Dialog& d) { driver.SetControlText(d, 1111, ""); });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(texts[3], ui::FormatNumber(nan));
    EXPECT_EQ(texts[4], ui::FormatNumber(-1e30f * 255.0f));
    EXPECT_EQ(texts[5], "31.4815");
    EXPECT_TRUE(std::isnan(node.color.r));
    EXPECT_EQ(node.color.g, -1e30f);
    EXPECT_EQ(ShotBits(node.color.b), ShotBits(0.12345679f));
    EXPECT_TRUE(std::isinf(node.color.a));
    EXPECT_EQ(WorldLinesOf(node)[0], u"Image: ");

    krEditCutSceneBars bars;
    // The bars have no dialog, so ShowSettings returns false after one message box.
    EXPECT_FALSE(bars.ShowSettings(ui::kNoWindow));
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");
}

TEST(krEditCameraScreenNodes, WhatTheEditorSavesTheGameReadsAndTheWritersMissionsOpen)
{
    MissionRig rig;
    auto* camera = rig.Add<krEditCreateCameraTrigger>();
    auto* image = rig.Add<krEditScreenImage>();
    auto* bars = rig.Add<krEditCutSceneBars>();
    camera->mode = 3;
    camera->track.start.position = {1.0f, 2.0f, 3.0f, 0.0f};
    // The end orientation is a quarter turn about y: a quaternion with y and w both equal to
    // sqrt(0.5).
    camera->track.end.orientation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    camera->track.blendTime[krCameraTrack::Fov] = 2.0f;
    camera->AddLink(*bars, krLinkKind::Target);
    camera->AddLink(*image, krLinkKind::Normal);
    image->imageName = krString(u"Intro.KRT");
    image->wait = 3.0f;
    image->color = {0.5f, 0.25f, 1.0f, 0.75f};
    image->linkFxVolume = 0;
    image->AddLink(*bars, krLinkKind::Normal);
    // Only the camera is given as a root; the bars and the image are saved because the camera
    // links to them.
    const std::vector<uint8_t> saved = rig.Save({camera->GetEntityId()});

    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved);
    ASSERT_EQ(roots.size(), 1u);
    const auto* readCamera = game.Get<krCreateCamera>(roots[0]);
    ASSERT_NE(readCamera, nullptr);
    EXPECT_EQ(readCamera->mode, 3);
    EXPECT_EQ(readCamera->track.start.position.z, 3.0f);
    EXPECT_EQ(readCamera->track.end.orientation.y, 0.70710677f);
    EXPECT_EQ(readCamera->track.blendTime[krCameraTrack::Fov], 2.0f);
    // The target id read back leads to the bars, links[0] leads to the image, and the image links
    // to that same bars node.
    ASSERT_NE(game.Get<krCutSceneBars>(readCamera->target), nullptr);
    const auto* readImage = game.Get<krScreenImage>(readCamera->links.at(0));
    ASSERT_NE(readImage, nullptr);
    EXPECT_EQ(readImage->imageName.View(), u"Intro.KRT");
    EXPECT_EQ(readImage->wait, 3.0f);
    EXPECT_EQ(readImage->color.a, 0.75f);
    EXPECT_EQ(readImage->linkFxVolume, 0);
    EXPECT_EQ(readImage->links, (std::vector<int32_t>{readCamera->target}));

    // The editor's own reader opens the same bytes, shows each node's lines, and saving again
    // gives the bytes back exactly.
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCreateCameraTrigger>().at(0)), (WorldLines{u"Mode: 3", u"", u""}));
    EXPECT_EQ(WorldLinesOf(*read.All<krEditScreenImage>().at(0)),
              (WorldLines{u"Image: Intro.KRT", u"Wait: 3.00"}));
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCutSceneBars>().at(0)), WorldLines{u""});
    EXPECT_EQ(read.Save(), saved);

    for (const char* kind : {"scripted camera", "cut-scene bars", "screen image"})
        ExpectWriterKindRoundTrip(kind);

    // The demo's shot over the start line: its mode and both poses as the game reads them.
    const std::vector<uint8_t> demo = mission::DemoMission();
    WorldMissionRead opened(demo);
    ASSERT_FALSE(opened.failed);
    const auto shots = opened.All<krEditCreateCameraTrigger>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(WorldLinesOf(*shots[0])[0], u"Mode: 13");
    EXPECT_EQ(shots[0]->track.start.position.x, -40.0f);
    EXPECT_EQ(shots[0]->track.end.position.y, 8.0f);
    EXPECT_EQ(shots[0]->track.start.orientation.y, shots[0]->track.end.orientation.y);
    EXPECT_NE(shots[0]->track.start.orientation.w, 1.0f);
    // Opening the demo and saving it again changes no byte.
    EXPECT_EQ(opened.Save(), demo);
}

TEST(krEditCameraScreenNodes, ACopyHasTheFieldsAndNoRunningState)
{
    krEditCreateCameraTrigger camera;
    camera.mode = 4;
    camera.target = 9;
    camera.track.end.position = {7.0f, 0.0f, 0.0f, 0.0f};
    krEditScreenImage image;
    image.imageName = krString(u"A.KRT");
    image.reserved[0] = 3;
    image.color.g = 0.5f;
    const krEditNodeFactoryOf<krEditCreateCameraTrigger> cameras;
    const krEditNodeFactoryOf<krEditScreenImage> images;
    // Clones made through the factories carry the fields, reserved included; the copy's active is
    // checked to be 0.
    const std::unique_ptr<krEditNode> cameraCopy(cameras.Clone(camera));
    const std::unique_ptr<krEditNode> imageCopy(images.Clone(image));
    const auto* c = dynamic_cast<krEditCreateCameraTrigger*>(cameraCopy.get());
    const auto* i = dynamic_cast<krEditScreenImage*>(imageCopy.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(c->mode, 4);
    EXPECT_EQ(c->target, 9);
    EXPECT_EQ(c->track.end.position.x, 7.0f);
    EXPECT_EQ(c->active, 0);
    EXPECT_EQ(i->imageName.View(), u"A.KRT");
    EXPECT_EQ(i->reserved[0], 3);
    EXPECT_EQ(i->color.g, 0.5f);
}

TEST(krEditCameraScreenNodes, HostileRecordsKeepTheirValuesAndLyingCountsGiveNoNode)
{
    const int32_t version = krSerializeSave::kDataVersion;
    mission::DumpBuilder camera;
    camera.Header(version, 1).NewObject(0, krCreateCamera::ClassId);
    mission::CameraRecord(camera, version, 1).BasePart(0);
    std::vector<uint8_t> bytes = camera.Bytes();
    // The mode follows the header (19), the root (8) and the null target (8).
    const int32_t smallest = INT_MIN;
    std::memcpy(bytes.data() + 35, &smallest, 4);
    WorldMissionRead read(bytes);
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(WorldLinesOf(*read.All<krEditCreateCameraTrigger>().at(0))[0], u"Mode: -2147483648");

    mission::DumpBuilder image;
    image.Header(version, 1).NewObject(0, krScreenImage::ClassId).Float(0.5f).Float(1.0f).Float(0.5f);
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), -1e30f, 1.0f, 1.0f})
        image.Float(value);
    // The image record is built by hand so that a NaN and -1e30 sit among its colours; saving it
    // again gives the same bytes, NaN included.
    image.String(u"").String(u"krSprite_Alpha.KRS").Int32(0).Int32(0).Int32(18).Int32(18).Int8(1).BasePart(0);
    WorldMissionRead readImage(image.Bytes());
    ASSERT_FALSE(readImage.failed);
    EXPECT_TRUE(std::isnan(readImage.All<krEditScreenImage>().at(0)->color.r));
    EXPECT_EQ(readImage.Save(), image.Bytes());

    mission::DumpBuilder lying;
    lying.Header(version, 1).NewObject(0, krCreateCamera::ClassId);
    // A base part with the largest int32 as its count makes the read fail. It logs at least one
    // console line and keeps no node.
    mission::CameraRecord(lying, version, 1).BasePart(0x7FFFFFFF);
    ConsoleCapture console;
    WorldMissionRead broken(lying.Bytes());
    EXPECT_TRUE(broken.failed);
    EXPECT_FALSE(console.Lines().empty());
    EXPECT_TRUE(broken.document.nodes.empty());
}

} // namespace
