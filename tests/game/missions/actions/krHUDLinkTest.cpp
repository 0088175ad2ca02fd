/*
 * Checks the HUD link node: how it gathers targets, registers under its name as a menu function,
 * and fills menu texts with a counter's answer. It also covers joining and leaving a HUD map's
 * list, placing text and arrow on screen, finding the nearest living target, and reading old
 * records. Counter and Car answer what a link asks: Counter returns a fixed text and a target list
 * and notes the formats it was asked with, while Car reports a position and a health. HudLinkRig
 * adds the link with a disabled relay as its only link, and sends it firings, bare signals and
 * render passes.
 */
#include "game/missions/actions/krHUDLink.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCamera.h"
#include "game/hud/krHUDMap.h"
#include "game/missions/actions/krHUDLinkText.h"
#include "tests/game/missions/actions/krScreenNodeCanvas.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krLanguageTestFile.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using mission::DumpBuilder;

// A counter's stand-in: answers texts and target questions, counting both.
class Counter : public TestRelay
{
    KR_CLASS(Counter, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<Counter>& messages)
    {
        messages.Handle<krTriggerText, &Counter::OnText>();
        messages.Handle<krGetTriggerTarget, &Counter::OnTargets>();
    }
    // Notes the format it was asked with, then puts its own text in, so a test sees both what the
    // link asked and what it shows.
    void OnText(krTriggerTextData& request)
    {
        formats.push_back(request.format);
        request.text = text;
    }
    // Replaces the whole answer with entities, dropping anything already in it.
    void OnTargets(krTriggerTargets& answer) { answer = entities; }

    krString text{u"3/5"};
    std::vector<int32_t> formats;
    std::vector<int32_t> entities;
};

// An entity that answers where it is and how healthy.
class Car : public krMessageReceiver
{
    KR_CLASS(Car, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Car>& messages)
    {
        messages.Handle<krTargetMessage, &Car::OnTarget>();
    }
    void OnTarget(krTargetMessageData& record)
    {
        // Counted, so a test can tell whether a render pass asked this car.
        ++asked;
        record.position = position;
        record.health = health;
    }
    krVertex position;
    float health = 100.0f;
    int32_t asked = 0;
};

struct HudLinkRig : MissionRig
{
    HudLinkRig()
    {
        link = Add<krHUDLink>();
        next = Add<TestRelay>();
        next->enabled = 0;
        link->links = {next->GetEntityId()};
    }
    void Fire(krHUDLink* node, int32_t instigator) { krSendMessage<krTriggerMessage>(*node, instigator); }
    // Sends a message id with a one-byte payload straight to the handler, for signals such as
    // resets whose data the tests do not use.
    void Signal(krHUDLink* node, int32_t messageId)
    {
        uint8_t unused = 0;
        node->HandleMessage(messageId, &unused, 1, 0, 0);
    }
    Car* AddCar(krVertex position, float health = 100.0f)
    {
        auto carOwned = std::make_unique<Car>();
        auto* car = carOwned.get();
        car->position = position;
        car->health = health;
        scene.AddEntity(std::move(carOwned));
        return car;
    }
    void Render(int32_t pass, krCamera* camera = nullptr)
    {
        krRenderContext render{};
        render.pass = pass;
        render.camera = camera;
        krSendMessage<krRender>(*link, render);
    }

    krHUDLink* link;
    TestRelay* next;
};

// Restores a configuration variable's value when the test ends.
class VariableScope
{
public:
    // Puts back the given restore value rather than the value found before, so the caller must
    // pass the usual value.
    VariableScope(const char16_t* name, const char16_t* value, const char16_t* restore)
        : name_(name), restore_(restore)
    {
        krVariables.Set(krString(name), krString(value));
    }
    ~VariableScope() { krVariables.Set(krString(name_), krString(restore_)); }

private:
    const char16_t* name_;
    const char16_t* restore_;
};

TEST(krHUDLink, TargetsComeFromTheTargetLinksOrElseFromEveryFiring)
{
    HudLinkRig rig;
    // With no target links each firing appends its instigator, so two firings by 7 give {7, 7}.
    // The link then fires its own links with its own id.
    rig.Fire(rig.link, 7);
    rig.Fire(rig.link, 7);
    EXPECT_EQ(rig.link->targets, (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(rig.link->active, 1);
    EXPECT_EQ(rig.next->heard, (std::vector<int32_t>{rig.link->GetEntityId(), rig.link->GetEntityId()}));
    // A reset keeps the targets.
    rig.Signal(rig.link, krTriggerReset::ClassId);
    EXPECT_EQ(rig.link->active, 0);
    EXPECT_EQ(rig.link->targets.size(), 2u);
    // Once target links are set, a firing replaces the target list with them.
    rig.link->targetLinks = {11, 12};
    rig.Fire(rig.link, 7);
    EXPECT_EQ(rig.link->targets, (std::vector<int32_t>{11, 12}));
    // Disabled, it does nothing.
    rig.link->enabled = 0;
    rig.link->targetLinks.clear();
    rig.Fire(rig.link, 8);
    EXPECT_EQ(rig.link->targets.size(), 2u);
    EXPECT_EQ(rig.next->heard.size(), 3u);
}

TEST(krHUDLink, CustomLinksAnswerUnderTheirNameUntilAResetRemovesTheName)
{
    HudLinkRig rig;
    auto* second = rig.Add<krHUDLink>();
    for (krHUDLink* node : {rig.link, second})
    {
        node->kind = krHUDLink::kCustom;
        node->name = krString(u"LapText");
    }
    // The name is registered under the class id computed from its text.
    const int32_t hash = ComputeClassId("LapText");
    EXPECT_EQ(FindMenuFunc(hash), nullptr);
    rig.Fire(rig.link, 1);
    EXPECT_EQ(FindMenuFunc(hash), rig.link);
    // The first registration of a name stays.
    rig.Fire(second, 1);
    EXPECT_EQ(FindMenuFunc(hash), rig.link);
    // Removal is by name: the other link's registration goes too, and a second
    // reset finds nothing left.
    rig.Signal(rig.link, krTriggerReset::ClassId);
    EXPECT_EQ(FindMenuFunc(hash), nullptr);
    rig.Signal(rig.link, krTriggerReset::ClassId);
    // With the name gone, the second link can now take it.
    rig.Fire(second, 1);
    EXPECT_EQ(FindMenuFunc(hash), second);
    // A game reset removes it whatever the kind; so does the link's end.
    rig.Signal(second, krGameReset::ClassId);
    EXPECT_EQ(FindMenuFunc(hash), nullptr);
    // After the game reset a new firing registers the link again, and deleting the link removes
    // the registration.
    rig.Fire(second, 1);
    rig.scene.DeleteEntityById(second->GetEntityId(), 0);
    EXPECT_EQ(FindMenuFunc(hash), nullptr);

    // Its colour, and "MissingHUDMap.krt" for an image without a texture.
    rig.link->color = {0.5f, 0.25f, 1.0f, 0.75f};
    krMenuColorData colour;
    // The colour answer copies the link's colour in its component order.
    krSendMessage<krMenuColor>(*rig.link, colour);
    EXPECT_EQ(colour.colour[1], 0.25f);
    EXPECT_EQ(colour.colour[3], 0.75f);
    ScreenNodeCanvas canvas;
    krMenuImageData image;
    krSendMessage<krMenuImage>(*rig.link, image);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(image.texture, rig.link->texture.Get());
    // The link's texture is released here, before the canvas and the other locals are destroyed.
    rig.link->texture.Reset(nullptr);
}

TEST(krHUDLink, TheElementsTextHoldsTheAnswerInPlaceOfItsFirstString)
{
    HudLinkRig rig;
    Counter* counter = rig.Add<Counter>();
    rig.link->kind = krHUDLink::kCustom;
    // Mode 2 is passed to the counter as the text format, which is checked after the loop.
    rig.link->mode = 2;
    // The 0 target link is skipped, and the counter's answer fills the element's text.
    rig.link->targetLinks = {counter->GetEntityId(), 0};
    rig.Fire(rig.link, 1);
    const struct
    {
        const char16_t* format;
        const char16_t* shown;
    } cases[] = {{u"Lap %s", u"Lap 3/5"},
                 {u"%ls laps", u"3/5 laps"},
                 {u"%d", u"%d"},
                 {u"%s%s", u"3/5%s"},
                 {u"%n%s", u"%n3/5"},
                 {u"100%% %s", u"100% 3/5"},
                 {u"No answer", u"No answer"},
                 {u"50%", u"50%"}};
    LanguageTestFile language;
    // Only the first %s or %ls takes the answer and %% becomes %. A %d, a %n, a second %s and a
    // trailing % all stay as written.
    for (const auto& c : cases)
    {
        language.Write({{u"LapKey", c.format}});
        krMenuTextData text;
        text.text = krString(u"LapKey");
        krSendMessage<krMenuText>(*rig.link, text);
        EXPECT_EQ(text.text.ToUtf8(), krString(c.shown).ToUtf8()) << krString(c.format).ToUtf8();
    }
    EXPECT_EQ(counter->formats.back(), 2);
    // An input of 5000 characters is cut to kMaxFormatLength.
    EXPECT_EQ(FillFirstText(krString(std::u16string(5000, u'x')), krString()).Length(),
              int32_t(krString::kMaxFormatLength));
}

TEST(krHUDLink, MapLinksJoinTheMapListOnceAndLeaveItOnResetOrWhenTheyGo)
{
    HudLinkRig rig;
    // Indexing the map class lets the scene find maps by class.
    rig.scene.IndexClass(ComputeClassId("krHUDMap"));
    // Without a map a Map link fires as usual.
    rig.Fire(rig.link, 1);
    EXPECT_EQ(rig.next->heard.size(), 1u);
    auto* map = krAddToScene(rig.scene, std::make_unique<krHUDMap>(NoRunningGame(), krString()));
    auto* second = rig.Add<krHUDLink>();
    // Each link joins once, in the order of its first firing; firing rig.link again adds no
    // duplicate.
    rig.Fire(rig.link, 1);
    rig.Fire(second, 1);
    rig.Fire(rig.link, 1);
    EXPECT_EQ(map->GetLinks(), (std::vector<krHUDLink*>{rig.link, second}));
    rig.Signal(rig.link, krTriggerReset::ClassId);
    EXPECT_EQ(map->GetLinks(), (std::vector<krHUDLink*>{second}));
    rig.scene.DeleteEntityById(second->GetEntityId(), 0);
    EXPECT_TRUE(map->GetLinks().empty());
    // The map goes first: the link forgets it.
    rig.Fire(rig.link, 1);
    rig.scene.DeleteEntityById(map->GetEntityId(), 0);
    EXPECT_EQ(rig.link->onMap, nullptr);
}

TEST(krHUDLink, SpaceTextsStandAtTheTopRightAndNothingIsAskedWithTheHudOff)
{
    // For a width of 42 the first space text stands at x -52, y 10, and the second at y 60.
    float position[2];
    krHUDLink::TextPosition(krHUDLink::kSpace1, 42.0f, position);
    EXPECT_EQ(position[0], -52.0f);
    EXPECT_EQ(position[1], 10.0f);
    krHUDLink::TextPosition(krHUDLink::kSpace2, 42.0f, position);
    EXPECT_EQ(position[1], 60.0f);

    ScreenNodeCanvas canvas;
    HudLinkRig rig;
    Counter* counter = rig.Add<Counter>();
    rig.link->kind = krHUDLink::kSpace1;
    rig.link->mode = 3;
    // Before any firing the link is not active, so the text pass asks nothing.
    rig.Render(krHUDLink::kTextPass);
    EXPECT_TRUE(counter->formats.empty()) << "not active yet";
    // Fired twice by the counter: its text is asked twice, in the text pass only.
    rig.Fire(rig.link, counter->GetEntityId());
    rig.Fire(rig.link, counter->GetEntityId());
    rig.Render(krHUDLink::kTextPass - 1);
    EXPECT_TRUE(counter->formats.empty());
    rig.Render(krHUDLink::kTextPass);
    // Two firings by the counter leave it twice in targets, and each entry is asked once with mode
    // 3 as the format.
    EXPECT_EQ(counter->formats, (std::vector<int32_t>{3, 3}));
    {
        VariableScope off(u"HUDEnabled", u"0", u"1");
        rig.Render(krHUDLink::kTextPass);
        EXPECT_EQ(counter->formats.size(), 2u);
        // With the HUD off, rendering asks nothing, but a firing still reaches the relay.
        rig.Fire(rig.link, counter->GetEntityId());
        EXPECT_EQ(rig.next->heard.size(), 3u);
    }
}

TEST(krHUDLink, TheArrowTurnsTowardTheNearestLivingTarget)
{
    ScreenNodeCanvas canvas;
    krShaderParams worldParams;
    HudLinkRig rig;
    rig.game.worldParams = &worldParams;
    rig.link->kind = krHUDLink::kArrow;
    Counter* first = rig.Add<Counter>();
    Counter* second = rig.Add<Counter>();
    Car* dead = rig.AddCar({1, 0, 0}, 0.0f);
    Car* tied = rig.AddCar({0, 0, 5});
    Car* far = rig.AddCar({0, 0, 50});
    Car* tiedLater = rig.AddCar({5, 0, 0});
    // Among the targets, 0 and the unknown 12345 are skipped, and the dead car at distance 1 is
    // passed over. Tied and tiedLater both lie 5 away, and the first found, tied, wins, so z is 5.
    first->entities = {dead->GetEntityId(), 12345, tied->GetEntityId()};
    second->entities = {far->GetEntityId(), tiedLater->GetEntityId()};
    rig.link->targets = {first->GetEntityId(), 0, second->GetEntityId()};
    const std::optional<krVertex> nearest = rig.link->NearestTarget({0, 0, 0});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->z, 5.0f);

    // Drawn in pass 8 once the mesh is made; with the HUD off nobody is asked.
    krCamera camera;
    rig.link->targetLinks = rig.link->targets;
    // The pre-cache signal builds the arrow mesh that the arrow pass draws with.
    rig.Signal(rig.link, krTriggerPreCache::ClassId);
    ASSERT_NE(rig.link->arrowMesh, nullptr);
    rig.Fire(rig.link, 1);
    // The count so far includes the lookup above; from here only render passes may add to it.
    const int32_t asked = tied->asked;
    {
        VariableScope off(u"HUDEnabled", u"0", u"1");
        rig.Render(krHUDLink::kArrowPass, &camera);
        EXPECT_EQ(tied->asked, asked);
    }
    // Only the arrow pass with the HUD on asks the nearest car once more.
    rig.Render(krHUDLink::kArrowPass, &camera);
    EXPECT_EQ(tied->asked, asked + 1);
    rig.Render(krHUDLink::kTextPass, &camera);
    EXPECT_EQ(tied->asked, asked + 1);
    // A second pre-cache keeps the mesh.
    krMesh* mesh = rig.link->arrowMesh.get();
    rig.Signal(rig.link, krTriggerPreCache::ClassId);
    EXPECT_EQ(rig.link->arrowMesh.get(), mesh);
}

void ExpectRotation(const krMatrix34& placement, const krMatrix33& expected, const char* what)
{
    // Compares only the 3x3 rotation part, within 1e-4 for each entry.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(placement.m[i][j], expected.m[i][j], 1e-4f) << what << " " << i << j;
}

TEST(krHUDLink, TheArrowStandsAtItsOffsetInCameraSpace)
{
    krCamera camera;
    // The identity camera looks along (0, 0, 1): the arrow takes the turn of the
    // direction from the target to the camera.
    for (const krVertex target : {krVertex{0, 0, 10}, krVertex{10, 3, 0}, krVertex{-4, 0, -3}})
    {
        const std::optional<krMatrix34> placement = krHUDLink::ArrowPlacement(krVariables, camera, target);
        ASSERT_TRUE(placement);
        // The expected heading is the target-to-camera direction with height dropped and
        // normalised; for example, (10, 3, 0) gives (-1, 0, 0).
        krVertex d{-target.x, 0.0f, -target.z};
        d = d * (1.0f / std::sqrt(d.LengthSquared()));
        ExpectRotation(*placement, OrientationFromDirection(d), "identity");
        // With no variables set, the offset is (-1100, 800, -3000), the values the scopes below
        // restore.
        EXPECT_EQ(placement->m[0][3], -1100.0f);
        EXPECT_EQ(placement->m[1][3], 800.0f);
        EXPECT_EQ(placement->m[2][3], -3000.0f);
    }
    // A camera turned 90 degrees about y: its forward turn comes first.
    const float half = std::sqrt(0.5f);
    // A turn of 90 degrees about y. The expected rotation is the camera's own turn times the
    // target's heading.
    camera.orientation = {0.0f, half, 0.0f, half};
    const std::optional<krMatrix34> turned = krHUDLink::ArrowPlacement(krVariables, camera, {0, 0, 10});
    ASSERT_TRUE(turned);
    ExpectRotation(*turned, OrientationFromDirection({1, 0, 0}) * OrientationFromDirection({0, 0, -1}),
                   "turned");
    // Straight above or below the camera: no heading, no arrow.
    EXPECT_FALSE(krHUDLink::ArrowPlacement(krVariables, camera, {0, -20, 0}));
    EXPECT_FALSE(krHUDLink::ArrowPlacement(krVariables, camera, {1e-7f, 5, 0}));

    // ArrowPlacement reads the variables on each call, so the new offsets show at once.
    VariableScope x(u"ArrowOffsetX", u"10", u"-1100");
    VariableScope y(u"ArrowOffsetY", u"20", u"800");
    VariableScope z(u"ArrowOffsetZ", u"-30", u"-3000");
    const std::optional<krMatrix34> moved = krHUDLink::ArrowPlacement(krVariables, camera, {0, 0, 10});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->m[0][3], 10.0f);
    EXPECT_EQ(moved->m[1][3], 20.0f);
    EXPECT_EQ(moved->m[2][3], -30.0f);
}

TEST(krHUDLink, ARecordOfVersion56HasNoName)
{
    HudLinkRig rig;
    // The version 56 layout: the image, four colour floats, kind 4 read as kArrow, mode 2, one
    // target reference and the relay it points at. There is no name.
    const std::vector<uint8_t> old = DumpBuilder()
                                         .Header(56, 1)
                                         .NewObject(0, krHUDLink::ClassId)
                                         .String(u"Marker.KRT")
                                         .Float(1)
                                         .Float(0.5f)
                                         .Float(0)
                                         .Float(1)
                                         .Int32(4)
                                         .Int32(2)
                                         .Int32(1)
                                         .NewObject(1, TestRelay::ClassId)
                                         .BasePart(0)
                                         .BasePart(0)
                                         .Bytes();
    MissionRig other;
    other.Load(old);
    krHUDLink* link = other.Get<krHUDLink>(0x10000);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->image.ToUtf8(), "Marker.KRT");
    EXPECT_EQ(link->color.g, 0.5f);
    EXPECT_EQ(link->kind, krHUDLink::kArrow);
    EXPECT_EQ(link->mode, 2);
    EXPECT_TRUE(link->name.IsEmpty());
    EXPECT_EQ(link->targetLinks, (std::vector<int32_t>{0x10001}));

    // The newest layout carries the name; written and read again, the same bytes.
    rig.link->kind = krHUDLink::kCustom;
    rig.link->name = krString(u"LapText");
    rig.link->targetLinks = {rig.next->GetEntityId()};
    // Saved with the newest layout, then loaded and saved again, the bytes must not change.
    const std::vector<uint8_t> bytes = rig.Save({rig.link->GetEntityId()});
    MissionRig again;
    again.Load(bytes);
    EXPECT_EQ(again.Get<krHUDLink>(0x10000)->name.ToUtf8(), "LapText");
    EXPECT_EQ(again.Save({0x10000}), bytes);
}

} // namespace
