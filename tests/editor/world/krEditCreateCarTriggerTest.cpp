// The car creation node: its line, its dialog with the colour shown plus one,
// its pose from the camera, and what it draws in the world render (the marker
// always, the car from its own preview meshes while "ShowEditorCars" is set),
// over a catalogue of cars written by the project's car writer.
#include "editor/world/krEditCreateCarTrigger.h"
#include "editor/krEditNodeFactory.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMesh.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/game/cardata/krCarCatalogueTestRig.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krUiTestDriver.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mission/MissionWriter.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Returns the node's first text line, which holds "Type: " followed by the car name.
std::u16string_view TypeLine(const krEditCreateCarTrigger& node)
{
    return node.textLines.lines[0].View();
}

// Installs a RecordingLines device as the engine's video so a test can read back the marker's
// lines. Copying is deleted because each object's destructor releases the engine's global devices.
struct CarLineDevice
{
    CarLineDevice()
    {
        // The raw pointer is taken before ownership moves into the engine. It stays valid until
        // ReleaseDevices runs in the destructor.
        auto made = std::make_unique<RecordingLines>();
        video = made.get();
        // Shader defines left by an earlier test are cleared before Init, so the device starts
        // from the same state each time.
        GlobalShaderDefines().clear();
        krEngine::Global().Init(std::move(made), nullptr, nullptr);
    }
    ~CarLineDevice() { krEngine::Global().ReleaseDevices(); }
    CarLineDevice(const CarLineDevice&) = delete;
    CarLineDevice& operator=(const CarLineDevice&) = delete;
    RecordingLines* video = nullptr;
};

// "ShowEditorCars" for one test.
struct ShowEditorCars
{
    explicit ShowEditorCars(const char16_t* value)
    {
        krVariables.Set(krString(u"ShowEditorCars"), krString(value));
    }
    // Resets to "0" rather than to the earlier value, so every later test starts with the car
    // preview off.
    ~ShowEditorCars() { krVariables.Set(krString(u"ShowEditorCars"), krString(u"0")); }
};

// The demo's car with a boost flame on its chassis, in memory.
void PutDemoCar(CatalogueRig& rig)
{
    // The demo car with a BOOST_L box added to its chassis. The preview tests expect this part
    // hidden, since its name begins with BOOST.
    carfile::Car car = carfile::DemoCar();
    meshfile::MeshLayout chassis = carfile::ChassisModel("Shaders\\krDemoCarBody.KRS");
    carfile::AddBoxPart(chassis, "BOOST_L", {0.0f, 1.0f, -2.5f, 0.0f}, {}, {0.2f, 0.2f, 0.2f, 0.0f});
    rig.PutCar(car);
    // The bytes are stored under the chassis path the demo car names, so loading its model reads
    // them from memory.
    rig.files.Put(u"Vehicles\\SkarDemo\\Chassis1.KRM", carfile::MeshBytes(chassis));
}

// The marker's lines the device was given, in order.
std::vector<RecordingLines::Line> MarkerLines(const RecordingLines& video)
{
    // Starts from the single lines and appends each line list's points taken in pairs. An odd last
    // point is dropped, so five points give two lines.
    std::vector<RecordingLines::Line> lines = video.lines;
    for (const RecordingLines::List& list : video.lists)
    {
        // Every list must be a line list, or pairing its points would be wrong.
        EXPECT_EQ(list.code, krLineList);
        for (size_t i = 0; i + 1 < list.points.size(); i += 2)
            lines.push_back({list.points[i], list.points[i + 1], list.colour});
    }
    return lines;
}

void Render(krMessageReceiver& node, int32_t pass = 0)
{
    // Pass and mask agree, the mask being 1 << pass, and the style is 0. Exactly one receiver must
    // handle the message.
    krTriggerRenderData record{nullptr, pass, int32_t(1u << pass), 0};
    EXPECT_EQ(krSendMessage<krTriggerRender>(node, record), 1);
}

// Each queued answer records the shown controls, types a car name, a speed and a colour, clicks
// check 1039 and then the given button.
TEST(krEditCreateCarTrigger, TheDialogShowsTheDefaultsAndOkStoresTheColourLessOne)
{
    CatalogueRig rig;
    PutDemoCar(rig);
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateCarTrigger node;
    EXPECT_EQ(TypeLine(node), u"Type: ");
    node.velocity = {1.0f, 2.0f, 3.0f, 4.0f};
    std::vector<std::string> shown;
    const auto answer = [&](int32_t button)
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 210);
                shown.clear();
                // These eight texts fill the first entries of shown, and the three check states
                // fill the last three.
                for (const int32_t id : {1099, 1097, 1100, 1102, 1103, 1104, 1137, 1139})
                    shown.push_back(d.GetControl(id)->GetText());
                for (const int32_t id : {1036, 1038, 1039})
                    shown.push_back(std::to_string(d.GetControl(id)->GetCheck()));
                driver.SetControlText(d, 1099, "skardemo");
                driver.SetControlText(d, 1097, "30");
                driver.SetControlText(d, 1137, "0");
                driver.ClickControl(d, 1039);
                driver.ClickControl(d, button);
            });
    };
    // The fill colour is zeroed so the test can see that OK sets it again and Cancel does not.
    node.SetFillColor(0);
    answer(ui::kIdCancel);
    // Cancel returns false and leaves velocity and fill colour as they were.
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // The combo box's exchange shows the first car whose name begins with the (empty) type.
    EXPECT_EQ(shown, (std::vector<std::string>{"SkarDemo", "3", "1000", "1000", "", "0.5", "1", "1", "0", "0",
                                               "0"}));
    EXPECT_EQ(node.velocity.x, 1.0f);
    EXPECT_EQ(node.GetFillColor(), 0u);

    // The name was typed as "skardemo" and is stored with the catalogue's capitals.
    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.carName.View(), u"SkarDemo") << "the catalogue's spelling";
    EXPECT_EQ(TypeLine(node), u"Type: SkarDemo");
    // Only z comes from the dialog. It shows "3" from the old z, and the typed "30" becomes (0, 0,
    // 30, 0), dropping the earlier x, y and w.
    EXPECT_EQ(node.velocity.x, 0.0f);
    EXPECT_EQ(node.velocity.y, 0.0f);
    EXPECT_EQ(node.velocity.z, 30.0f);
    EXPECT_EQ(node.velocity.w, 0.0f);
    // The typed colour 0 goes through StoredColor and is stored as 0 - 1 = -1.
    EXPECT_EQ(node.settings.Skin(), -1);
    // Check 1039 was shown as 0, and clicking it sets playerCar to 1.
    EXPECT_EQ(node.playerCar, 1);
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);
}

// ShownColor adds one and StoredColor subtracts one, each held at the int32 limits instead of
// wrapping. INT_MAX shows as INT_MAX, and a typed INT_MIN is stored as INT_MIN.
TEST(krEditCreateCarTrigger, TheColourIsShownAndStoredWithinTheIntegers)
{
    const std::pair<int32_t, int32_t> shown[] = {{0, 1}, {-1, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 1}};
    for (const auto& [stored, text] : shown)
        EXPECT_EQ(krEditCreateCarTrigger::ShownColor(stored), text) << stored;
    const std::pair<int32_t, int32_t> typed[] = {{1, 0}, {0, -1}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 1}};
    for (const auto& [text, stored] : typed)
        EXPECT_EQ(krEditCreateCarTrigger::StoredColor(text), stored) << text;
}

TEST(krEditCreateCarTrigger, ThePoseIsCopiedAsSentAndTheMarkerFollowsIt)
{
    CatalogueRig rig;
    CarLineDevice device;
    krEditCreateCarTrigger node;
    krTriggerSendOrientationData pose{};
    pose.position = {1.0f, 2.0f, 3.0f, 9.0f};
    pose.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    // The message is handled once, and the pose's fourth component is kept as sent.
    ASSERT_EQ(krSendMessage<krTriggerSendOrientation>(node, pose), 1);
    EXPECT_EQ(node.position.w, 9.0f);
    EXPECT_EQ(TypeLine(node), u"Type: ");
    // Without ShowEditorCars only the marker is drawn: two lines from the position, one 10 up
    // along y and one 10 along the heading, the second one green.
    Render(node);
    std::vector<RecordingLines::Line> lines = MarkerLines(*device.video);
    ASSERT_EQ(lines.size(), 2u) << "no car without ShowEditorCars";
    const auto near = [](const krVertex& a, const krVertex& b)
    { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f; };
    EXPECT_TRUE(near(lines[0].from, {1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(near(lines[0].to, {1.0f, 12.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(near(lines[1].from, {1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(near(lines[1].to, {1.0f, 2.0f, 13.0f, 0.0f}));
    EXPECT_EQ(lines[1].colour.g, 1.0f);

    // A quarter turn about y: the heading runs along +x.
    pose.position = {10.0f, 20.0f, 30.0f, 0.0f};
    // A quarter turn about y, (0, 0.7071, 0, 0.7071). The heading line from (10, 20, 30) then ends
    // at (20, 20, 30), 10 along +x.
    pose.orientation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    krSendMessage<krTriggerSendOrientation>(node, pose);
    // Clearing only the lists still leaves just this render's two lines. That holds because the
    // earlier marker lines all came as lists.
    device.video->lists.clear();
    Render(node);
    lines = MarkerLines(*device.video);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(near(lines[0].from, {10.0f, 20.0f, 30.0f, 0.0f}));
    EXPECT_TRUE(near(lines[1].to, {20.0f, 20.0f, 30.0f, 0.0f}));

    // Hostile poses are kept as sent and drawn without fault.
    pose.position = {std::nanf(""), 1e30f, -1e30f, 0.0f};
    // A NaN, huge coordinates and a non-unit orientation are stored unchanged, and rendering them
    // must still complete.
    pose.orientation = {3.0f, 4.0f, 5.0f, 6.0f};
    krSendMessage<krTriggerSendOrientation>(node, pose);
    EXPECT_TRUE(std::isnan(node.position.x));
    EXPECT_EQ(node.orientation.w, 6.0f);
    Render(node);
}

TEST(krEditCreateCarTrigger, ThePreviewLoadsOneMeshPerModelAndColourOfItsOwn)
{
    std::unique_ptr<CarLineDevice> device = std::make_unique<CarLineDevice>();
    CatalogueRig rig;
    PutDemoCar(rig);
    ShowEditorCars show(u"1");
    MissionRig mission;
    auto* node = mission.Add<krEditCreateCarTrigger>();
    auto* other = mission.Add<krEditCreateCarTrigger>();
    node->carName = krString(u"SkarDemo");
    other->carName = krString(u"SkarDemo");
    // All 32 passes are sent, yet the preview holds one mesh and the marker is drawn once. The
    // marker count would be 64 rather than 2 if each pass drew it.
    for (int32_t pass = 0; pass < 32; ++pass)
        Render(*node, pass);
    ASSERT_EQ(node->GetPreview().size(), 1u);
    // The first mesh is kept so the test can later show that the other node does not share it.
    const krMesh* first = node->GetPreview()[0].mesh.get();
    EXPECT_EQ(node->GetPreview()[0].colorIndex, 0);
    size_t boosts = 0;
    // The preview's copy of the chassis has its one BOOST part hidden.
    for (const krSubMesh& part : node->GetPreview()[0].mesh->GetSubMeshes())
        if (part.name.StartsWithW(u"BOOST"))
        {
            ++boosts;
            EXPECT_TRUE(part.hidden);
        }
    EXPECT_EQ(boosts, 1u);
    EXPECT_EQ(MarkerLines(*device->video).size(), 2u) << "the marker once a render, not in every pass";

    // Colour indices clamp to the skins; each new pair loads once.
    for (const int32_t color : {1, 7, -3, 0})
    {
        // Skins 1, 7, -3 and 0 are set in turn. Skin 1 loads a second mesh, while 7 clamps to 1
        // and -3 to 0, both already loaded, so the preview ends with two entries.
        node->settings.SetInt(krCarSettingsBlock::kSkin, color);
        Render(*node);
    }
    ASSERT_EQ(node->GetPreview().size(), 2u);
    EXPECT_EQ(node->GetPreview()[1].colorIndex, 1);
    // The clamp changes only which mesh is picked. The setting keeps the last value written, 0.
    EXPECT_EQ(node->settings.Skin(), 0);
    // A second node with the same car and colour loads its own mesh rather than reusing the first
    // node's.
    Render(*other);
    ASSERT_EQ(other->GetPreview().size(), 1u);
    EXPECT_NE(other->GetPreview()[0].mesh.get(), first);

    // A type no car bears shows a car all the same; a copy starts without meshes.
    node->carName = krString(u"Nothing");
    // A name no catalogue car has still draws a car and adds no entry beyond the two already
    // loaded.
    Render(*node);
    EXPECT_EQ(node->GetPreview().size(), 2u);
    const krEditNodeFactoryOf<krEditCreateCarTrigger> factory;
    // A factory clone starts with an empty preview instead of the source's meshes.
    std::unique_ptr<krEditNode> copy(factory.Clone(*node));
    EXPECT_TRUE(dynamic_cast<krEditCreateCarTrigger&>(*copy).GetPreview().empty());
    // The copy is released and the second node deleted before the mission, rig and device go out
    // of scope.
    copy.reset();
    mission.scene.DeleteEntityById(other->GetEntityId(), true);
}

// With the preview on but no car in the catalogue, each of two renders draws the two marker lines,
// four in all, and loads nothing.
TEST(krEditCreateCarTrigger, WithoutCarsOnlyTheMarkerIsDrawn)
{
    CatalogueRig rig;
    CarLineDevice device;
    ShowEditorCars show(u"1");
    krEditCreateCarTrigger node;
    Render(node);
    Render(node);
    EXPECT_TRUE(node.GetPreview().empty());
    EXPECT_EQ(MarkerLines(*device.video).size(), 4u);
}

TEST(krEditCreateCarTrigger, HostileColoursAndTypesLoadShowAndDrawWithinBounds)
{
    std::unique_ptr<CarLineDevice> device = std::make_unique<CarLineDevice>();
    CatalogueRig rig;
    PutDemoCar(rig);
    ShowEditorCars show(u"1");
    ui::Application app;
    UiTestDriver driver(app);
    // The cases are INT_MAX with the demo car, INT_MIN with an empty name, and skin 1 with a
    // 300-character name. Each is saved as a game krCreateCar and read back through the editor's
    // factory.
    const std::pair<int32_t, std::u16string> cases[] = {
        {INT_MAX, u"SkarDemo"}, {INT_MIN, u""}, {1, std::u16string(300, u'x')}};
    for (const auto& [color, type] : cases)
    {
        SCOPED_TRACE(color);
        MissionRig game;
        auto* car = game.Add<krCreateCar>();
        car->carName = krString(type);
        car->settings.SetInt(krCarSettingsBlock::kSkin, color);
        const std::vector<uint8_t> saved = game.Save({car->GetEntityId()});
        krNetScene scene;
        const krEditNodeFactoryOf<krEditCreateCarTrigger> factory;
        krSerializeLoad reader;
        reader.scene = &scene;
        reader.AddFactory(factory);
        krMemoryReadStream in(saved, krString(u"Missions\\Car.krScript"));
        std::vector<int32_t> roots;
        // Reads one root from the saved bytes, and the root id picks out the editor node.
        reader.ReadDump(in, roots, 1);
        auto* node = dynamic_cast<krEditCreateCarTrigger*>(scene.GetEntity(roots.at(0)));
        ASSERT_NE(node, nullptr);
        // The type line holds the full name, all 300 characters included.
        EXPECT_EQ(TypeLine(*node), u"Type: " + type);
        EXPECT_EQ(node->settings.Skin(), color);
        Render(*node);
        ASSERT_EQ(node->GetPreview().size(), 1u);
        // A negative skin loads colour index 0, and any positive value clamps to 1 for the demo
        // car.
        EXPECT_EQ(node->GetPreview()[0].colorIndex, color < 0 ? 0 : 1);
        std::string shown;
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                shown = d.GetControl(1137)->GetText();
                driver.ClickControl(d, ui::kIdCancel);
            });
        node->ShowSettings(ui::kNoWindow);
        // The colour box shows ShownColor of the stored skin, so INT_MAX shows as INT_MAX and
        // INT_MIN as INT_MIN + 1.
        EXPECT_EQ(shown, std::to_string(krEditCreateCarTrigger::ShownColor(color)));
    }
}

// Each of the demo mission's eight car nodes opens with its type, and saving the read mission
// gives back the same bytes.
TEST(krEditCreateCarTrigger, TheDemoMissionsCarsOpenWithTheirTypeAndSaveTheSameBytes)
{
    const std::vector<uint8_t> saved = mission::DemoMission();
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    int32_t cars = 0;
    for (krEditCreateCarTrigger* car : read.All<krEditCreateCarTrigger>())
    {
        ++cars;
        EXPECT_EQ(TypeLine(*car), u"Type: SkarDemo");
    }
    EXPECT_EQ(cars, 8);
    EXPECT_EQ(read.Save(), saved);
}

} // namespace
