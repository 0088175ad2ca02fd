/*
 * Tests for krCheckpoint race gates. They cover the pass box taken from a set size or from the
 * model's bounds, and what an update does for an active car inside it: top up boost, record the
 * checkpoint, drop the car and fire the links. Further tests cover activation from an instigator
 * or its targets, alternate passes, visibility to local racing players, the HUD marker and map
 * entry, model spinning and editor drawing. Each test works on a RaceRig scene. The line-recording
 * video device must outlive the rig's gates, so it is declared before the rig and destroyed after
 * it.
 */
#include "game/modes/krCheckpoint.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "engine/core/config/krVariables.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/hud/krHUDMap.h"
#include "tests/engine/video/shaders/krTestTexture.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// sin and cos of 45 degrees, the halves of a quarter turn.
constexpr float kQuarter = 0.70710677f;
// A quarter turn about the vertical: the gate's depth axis points along +x.
constexpr krQuaternion kTurned{0.0f, kQuarter, 0.0f, kQuarter};

// Uses a fresh rig for each case, makes the car the only active one and runs one update; an empty
// list afterwards means the car passed.
bool Passes(const krVertex& carAt, const krQuaternion& rotation, float size, const krVertex& half)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({}, size, half);
    gate->rotation = rotation;
    TestRaceCar* car = rig.Car(carAt);
    gate->activeCars = {car->GetEntityId()};
    rig.Update(*gate);
    return gate->activeCars.empty();
}

// The model's half box is 4, 9 and 3; 9 in y plays no part in the size.
TEST(krCheckpoint, TheGateFrameAndThePassBoxWithItsSurfaceInside)
{
    const krVertex mesh{4.0f, 9.0f, 3.0f, 0.0f};
    struct Case
    {
        krVertex at;
        krQuaternion rotation;
        float size;
        bool passes;
    } cases[] = {
        // Size -1: S = 3 sqrt(4^2 + 3^2) = 15 from the model's box.
        {{7.5f, 0.0f, 0.0f, 0.0f}, {}, -1.0f, true},
        {{7.6f, 0.0f, 0.0f, 0.0f}, {}, -1.0f, false},
        {{0.0f, -7.5f, 0.0f, 0.0f}, {}, -1.0f, true},
        {{0.0f, 7.6f, 0.0f, 0.0f}, {}, -1.0f, false},
        // Turned: world x is the depth, world z across.
        {{74.0f, 0.0f, 0.0f, 0.0f}, kTurned, -1.0f, true},
        {{76.0f, 0.0f, 0.0f, 0.0f}, kTurned, -1.0f, false},
        {{0.0f, 0.0f, 7.5f, 0.0f}, kTurned, -1.0f, true},
        {{0.0f, 0.0f, 7.6f, 0.0f}, kTurned, -1.0f, false},
        {{0.0f, 0.0f, 75.0f, 0.0f}, {}, 15.0f, true},
        {{0.0f, 0.0f, -75.5f, 0.0f}, {}, 15.0f, false},
        // A set size wins over the model.
        {{9.9f, 0.0f, 0.0f, 0.0f}, {}, 20.0f, true},
        {{10.1f, 0.0f, 0.0f, 0.0f}, {}, 20.0f, false},
    };
    // With size -1 the box is S = 15 across and high (half 7.5) and 150 deep along the gate's own
    // z. Turned a quarter, that depth lies along world x, so 74 passes and 76 does not. A set size
    // of 20 gives a half width of 10 whatever the model.
    for (const Case& c : cases)
        EXPECT_EQ(Passes(c.at, c.rotation, c.size, mesh), c.passes)
            << c.at.x << " " << c.at.y << " " << c.at.z;

    RaceRig rig;
    krCheckpoint* gate = rig.Gate({}, -1.0f, {});
    // A gate with an empty model box, or with no model at all, has size 0, so no car can pass.
    EXPECT_EQ(gate->EffectiveSize(), 0.0f) << "an empty model box passes nobody";
    gate->gateMesh->SetMesh(gate, nullptr);
    EXPECT_EQ(gate->EffectiveSize(), 0.0f);
}

TEST(krCheckpoint, APassTopsUpTheBoostRecordsThePathAndFiresWithTheCar)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({100.0f, 0.0f, 0.0f, 0.0f});
    TestRelay* next = rig.Add<TestRelay>();
    TestRelay* other = rig.Add<TestRelay>();
    gate->links = {next->GetEntityId()};
    gate->alternateLinks = {other->GetEntityId()};
    TestRaceCar* full = rig.Car({100.0f, 0.0f, 0.0f, 0.0f});
    TestRaceCar* half = rig.Car({200.0f, 0.0f, 0.0f, 0.0f});
    krCarInternals::Aids(*full).boostAmount = 0.9f;
    krCarInternals::Aids(*half).boostAmount = 0.5f;
    gate->activeCars = {full->GetEntityId(), half->GetEntityId()};

    // Only the car inside passes: its boost rises from 0.9 but is capped at 1, it is dropped from
    // activeCars, its race record takes the gate's path data and the normal links hear its id.
    rig.Update(*gate);
    EXPECT_EQ(full->Aids().BoostAmount(), 1.0f);
    EXPECT_EQ(half->Aids().BoostAmount(), 0.5f) << "outside the box";
    EXPECT_EQ(gate->activeCars, std::vector<int32_t>{half->GetEntityId()});
    EXPECT_EQ(full->passes, std::vector<int32_t>{gate->GetEntityId()});
    EXPECT_EQ(full->Race().LastCheckpoint().checkpoint, gate->GetEntityId());
    EXPECT_EQ(full->Race().LastCheckpoint().nodes, gate->pathNodes);
    EXPECT_EQ(full->Race().LastCheckpoint().gateIndex, gate->gatePathIndex);
    EXPECT_EQ(next->heard, std::vector<int32_t>{full->GetEntityId()});
    EXPECT_EQ(other->heard, std::vector<int32_t>{}) << "alternates hear the alternate message only";
    EXPECT_EQ(rig.Heard(), std::vector<std::string>{"Checkpoint " + std::to_string(full->GetEntityId())});

    half->at = gate->position;
    rig.Update(*gate);
    // 0.5 plus the top-up of 0.15 gives 0.65, and the next line checks it against that float's
    // exact value. The same step took 0.9 to 1.05, which the cap cut to 1.
    EXPECT_FLOAT_EQ(half->Aids().BoostAmount(), 0.65f);
    EXPECT_EQ(half->Aids().BoostAmount(), 0.6499999762f);
}

TEST(krCheckpoint, TwoCarsInTheBoxPassOnTwoUpdatesAndACarActivatedTwicePassesTwice)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate();
    TestRelay* next = rig.Add<TestRelay>();
    gate->links = {next->GetEntityId()};
    TestRaceCar* first = rig.Car();
    TestRaceCar* second = rig.Car();
    // Every firing appends, so the first car appears twice and gets two checkpoint additions with
    // the gate's default time of -1.
    for (TestRaceCar* car : {first, second, first})
        rig.Fire(*gate, car->GetEntityId());
    ASSERT_EQ(gate->activeCars,
              (std::vector<int32_t>{first->GetEntityId(), second->GetEntityId(), first->GetEntityId()}));
    EXPECT_EQ(first->adds.size(), 2u);
    EXPECT_EQ(first->adds[0].checkpoint, gate->GetEntityId());
    EXPECT_EQ(first->adds[0].time, -1.0f);

    rig.Update(*gate);
    // A pass whose firing is handled ends that update, so three entries need three updates.
    EXPECT_EQ(next->heard, std::vector<int32_t>{first->GetEntityId()})
        << "a handled firing ends the update's passes";
    rig.Update(*gate);
    rig.Update(*gate);
    EXPECT_EQ(next->heard,
              (std::vector<int32_t>{first->GetEntityId(), second->GetEntityId(), first->GetEntityId()}));
    EXPECT_EQ(first->passes.size(), 2u);
    EXPECT_TRUE(gate->activeCars.empty());

    // Without links the update goes on, so the car that moved up waits.
    gate->links.clear();
    gate->activeCars = {first->GetEntityId(), second->GetEntityId()};
    // With no links the loop continues, but erasing the first car shifts the second into its slot
    // and the loop steps past it, so the second car stays active until the next update.
    rig.Update(*gate);
    EXPECT_EQ(gate->activeCars, std::vector<int32_t>{second->GetEntityId()});
}

TEST(krCheckpoint, ActivationTakesTheInstigatorOrItsTargetsAndADisabledGateStillSeesPasses)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate();
    gate->time = 30.0f;
    TestRaceCar* a = rig.Car({500.0f, 0.0f, 0.0f, 0.0f});
    TestRaceCar* b = rig.Car({500.0f, 0.0f, 0.0f, 0.0f});
    TestTargets* targets = rig.Add<TestTargets>();
    targets->ids = {b->GetEntityId(), a->GetEntityId(), 0x7FFF0000};
    // Firing with an entity that answers targets activates every id it names, in answer order,
    // including an id with no entity; the gate's time of 30 goes into each car's addition.
    rig.Fire(*gate, targets->GetEntityId());
    EXPECT_EQ(gate->activeCars, (std::vector<int32_t>{b->GetEntityId(), a->GetEntityId(), 0x7FFF0000}));
    ASSERT_EQ(a->adds.size(), 1u);
    EXPECT_EQ(a->adds[0].time, 30.0f);

    TestRelay* mute = rig.Add<TestRelay>();
    rig.Fire(*gate, mute->GetEntityId());
    // An instigator with neither a pose nor targets, and id 0, both add nothing.
    rig.Fire(*gate, 0);
    EXPECT_EQ(gate->activeCars.size(), 3u) << "neither a pose nor targets: nothing";

    // An alternate: the car went the other way; no script event.
    int32_t wentAway = b->GetEntityId();
    // The alternate message counts a pass for that car and removes it, but fires no script event;
    // the one event counted at the end comes from the update pass.
    krSendMessage<krTriggerAlternateMessage>(*gate, wentAway);
    EXPECT_EQ(b->passes, std::vector<int32_t>{gate->GetEntityId()});
    EXPECT_EQ(gate->activeCars, (std::vector<int32_t>{a->GetEntityId(), 0x7FFF0000}));

    // A disabled gate ignores both firing and alternate messages but still passes cars that are
    // already active during updates.
    gate->enabled = 0;
    rig.Fire(*gate, b->GetEntityId());
    int32_t again = a->GetEntityId();
    krSendMessage<krTriggerAlternateMessage>(*gate, again);
    EXPECT_EQ(gate->activeCars, (std::vector<int32_t>{a->GetEntityId(), 0x7FFF0000}));
    a->at = {};
    rig.Update(*gate);
    EXPECT_EQ(a->passes, std::vector<int32_t>{gate->GetEntityId()})
        << "the disabled gate still sees its cars";
    EXPECT_EQ(rig.Heard().size(), 1u);
}

TEST(krCheckpoint, AnEntityThatIsNotACarIsActivatedButNeverPassesNorGetsCarFields)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate();
    TestRelay* next = rig.Add<TestRelay>();
    gate->links = {next->GetEntityId()};
    TestStandIn* standIn = rig.Entity<TestStandIn>();
    rig.Fire(*gate, standIn->GetEntityId());
    EXPECT_EQ(gate->activeCars, std::vector<int32_t>{standIn->GetEntityId()});
    for (int i = 0; i < 3; ++i)
        rig.Update(*gate);
    EXPECT_EQ(gate->activeCars.size(), 1u);
    EXPECT_TRUE(next->heard.empty());
    // Announced from elsewhere, the pass leaves the entity alone too.
    krEntityIdData pass{standIn->GetEntityId()};
    // A pass announced by message removes even a non-car from the list, without a script event.
    krSendMessage<krTriggerDelCheckpoint>(*gate, pass);
    EXPECT_TRUE(gate->activeCars.empty());
    EXPECT_TRUE(rig.Heard().empty());
}

TEST(krCheckpoint, TheModelTurnsOneRadianASecondAboutItsOwnVertical)
{
    RaceRig rig;
    krCheckpoint* spinning = rig.Gate({5.0f, 6.0f, 7.0f, 0.0f});
    krCheckpoint* still = rig.Gate();
    still->rotate = 0;
    still->rotation = kTurned;
    for (int i = 0; i < 12; ++i)
    {
        rig.Update(*spinning);
        rig.Update(*still);
    }
    // 12 updates bring the age to 3, so each rig update advances 0.25 seconds.
    EXPECT_EQ(spinning->age, 3.0f);
    // Three radians about y: sin(1.5) and cos(1.5) as the quaternion's y and w, since the spinning
    // gate starts unrotated.
    const krMatrix33 turned = krQuaternion{0.0f, 0.9974949866f, 0.0f, 0.0707372017f}.ToMatrix();
    const krMatrix34 placed = spinning->gateMesh->GetMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(placed.m[row][column], turned.m[row][column], 1e-6f) << row << column;
    // Spinning changes only the rotation; the translation stays at the gate's position.
    EXPECT_EQ(placed.m[0][3], 5.0f);
    EXPECT_EQ(placed.m[2][3], 7.0f);
    // With rotate cleared the model keeps the gate's own rotation exactly.
    const krMatrix33 kept = kTurned.ToMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(still->gateMesh->GetMatrix().m[row][column], kept.m[row][column]);
}

TEST(krCheckpoint, TheGateShowsForLocalPlayersRacingThroughItAndDrawsInTheirViewOnly)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate();
    TestRaceCar* mine = rig.Car({900.0f, 0.0f, 0.0f, 0.0f});
    TestRaceCar* theirs = rig.Car({900.0f, 0.0f, 0.0f, 0.0f});
    krEntityCamera myView{nullptr}, otherView{nullptr};
    // Each slot pairs a local player's car id with that player's camera; slot 0 owns mine, and
    // slot 1 holds no car.
    rig.game.slots = {{mine->GetEntityId(), &myView}, {0, &otherView}};
    const auto shown = [&] { return gate->gateMesh.IsInScene(); };

    gate->activeCars = {theirs->GetEntityId()};
    rig.Update(*gate);
    EXPECT_FALSE(shown()) << "not a local player's car";
    gate->activeCars.push_back(mine->GetEntityId());
    rig.Update(*gate);
    EXPECT_TRUE(shown());

    auto* mesh = static_cast<FakeMesh*>(gate->gateMesh->GetMesh());
    // The gate is rendered once for each camera, but draws only in the view of the slot whose car
    // is active.
    for (krEntityCamera* view : {&otherView, &myView})
    {
        krRenderContext render;
        render.camera = view;
        render.passBit = 1;
        krSendMessage<krRender>(*gate, render);
    }
    EXPECT_EQ(mesh->draws.size(), 1u) << "in the view of the slot whose car races through";

    // A finished race hides the gate unless alwaysVisible is set, and the model shown again is the
    // same mesh object.
    krCarInternals::Race(*mine).finished = 1;
    rig.Update(*gate);
    EXPECT_FALSE(shown()) << "a finished race shows no gate";
    gate->alwaysVisible = 1;
    rig.Update(*gate);
    EXPECT_TRUE(shown());
    EXPECT_EQ(gate->gateMesh->GetMesh(), mesh) << "the same model comes back";
}

TEST(krCheckpoint, AVisibilityTestSeesTheGateBoxOrTheDebugPathForRacingLocalCars)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({}, 20.0f, {5.0f, 5.0f, 5.0f, 0.0f});
    TestRaceCar* mine = rig.Car({900.0f, 0.0f, 0.0f, 0.0f});
    rig.game.slots = {{mine->GetEntityId(), nullptr}};
    krCamera camera;
    camera.SetFarClip(100.0f);
    camera.Update();
    const auto visible = [&]
    {
        krVisTest test;
        test.camera = &camera;
        // Preset to 7, so the result shows the gate wrote 0 or 1 itself.
        test.visible = 7;
        krSendMessage<krVisTest>(*gate, test);
        return int(test.visible);
    };
    EXPECT_EQ(visible(), 0) << "no local car races through";
    gate->activeCars = {mine->GetEntityId()};
    // The camera sits at the origin, inside the 20-wide box.
    EXPECT_EQ(visible(), 1) << "the camera stands in the gate";

    gate->position = {0.0f, 0.0f, 5000.0f, 0.0f};
    EXPECT_EQ(visible(), 0);
    // The global ShowNewPath variable makes a far gate visible to a racing local car, and the test
    // sets it back to 0 at the end. Once the race is finished only alwaysVisible counts.
    krVariables.Set(krString(u"ShowNewPath"), krString(u"1"), true);
    EXPECT_EQ(visible(), 1);
    krCarInternals::Race(*mine).finished = 1;
    EXPECT_EQ(visible(), 0);
    gate->alwaysVisible = 1;
    EXPECT_EQ(visible(), 1);
    krVariables.Set(krString(u"ShowNewPath"), krString(u"0"), true);
    EXPECT_EQ(visible(), 0);
}

TEST(krCheckpoint, TheHUDIconAnswersTheSlotsWhoseCarIsActiveOrEverySlotWhenAlwaysVisible)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({1.0f, 2.0f, 3.0f, 0.0f});
    gate->rotation = kTurned;
    TestTexture icon;
    gate->hudTexture.reset(icon.Handle());
    TestRaceCar* mine = rig.Car();
    TestRaceCar* theirs = rig.Car();
    rig.game.slots = {{mine->GetEntityId()}, {theirs->GetEntityId()}};
    gate->activeCars = {theirs->GetEntityId()};
    const auto answer = [&](int32_t slot)
    {
        krHUDMarkerData record;
        record.colour = {0.0f, 0.0f, 0.0f, 0.0f};
        record.playerIndex = slot;
        // The query is answered for every slot; only the texture, and with it the filled fields,
        // shows whether the slot gets a marker.
        EXPECT_EQ(krSendMessage<krGetHUDData>(*gate, record), 1);
        return record;
    };
    // Slot 0's car is not active; slot 1's is, so only slot 1 gets the texture, full alpha and the
    // gate's pose.
    EXPECT_EQ(answer(0).texture, nullptr);
    const krHUDMarkerData filled = answer(1);
    EXPECT_EQ(filled.texture, gate->hudTexture.get());
    EXPECT_EQ(filled.colour.a, 1.0f);
    EXPECT_EQ(filled.position.z, 3.0f);
    EXPECT_EQ(filled.orientation.y, kQuarter);
    // Slots outside the slot list get no texture.
    for (const int32_t slot : {-1, 2, 100})
        EXPECT_EQ(answer(slot).texture, nullptr) << slot;

    gate->activeCars.clear();
    gate->alwaysVisible = 1;
    // alwaysVisible gives the texture to every slot number, even 5, which has no slot.
    for (const int32_t slot : {0, 1, 5})
        EXPECT_EQ(answer(slot).texture, gate->hudTexture.get()) << slot;
    gate->hudTexture.reset();
    // With no texture the query is still answered, and the colour is set with r at 1.
    EXPECT_EQ(answer(0).colour.r, 1.0f) << "answered, with no texture for the map to show";
}

TEST(krCheckpoint, TheHUDMapListsAGateOnceFromItsFiringOrItsArrivalAndLosesItOnAReset)
{
    TestTexture icon; // outlives the gate, which releases its handle to it
    RaceRig rig;
    auto* map = krAddToScene(rig.scene, std::make_unique<krHUDMap>(NoRunningGame(), krString()));
    krCheckpoint* gate = rig.Gate();
    TestRaceCar* car = rig.Car();
    // Without a loaded icon a firing adds nothing to the map.
    rig.Fire(*gate, car->GetEntityId());
    EXPECT_TRUE(map->GetShownIds().empty()) << "no icon loaded";
    gate->hudTexture.reset(icon.Handle());
    rig.Fire(*gate, car->GetEntityId());
    rig.Fire(*gate, car->GetEntityId());
    // Two firings with the icon list the gate only once.
    EXPECT_EQ(map->GetShownIds(), std::vector<int32_t>{gate->GetEntityId()});
    krSignalData reset;
    // A reset takes the gate off the map but leaves all three activations in place.
    krSendMessage<krGameReset>(*gate, reset);
    EXPECT_TRUE(map->GetShownIds().empty());
    EXPECT_EQ(gate->activeCars.size(), 3u) << "a reset keeps the cars";

    auto alwaysOwned = std::make_unique<krCheckpoint>();
    auto* always = alwaysOwned.get();
    always->alwaysVisible = 1;
    // An always-visible gate is listed on being added to the scene, with no firing.
    rig.scene.AddEntity(std::move(alwaysOwned));
    EXPECT_EQ(map->GetShownIds(), std::vector<int32_t>{always->GetEntityId()});
}

TEST(krCheckpoint, ARepeatedPreCacheReplacesAShownModelThroughTheScene)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate();
    gate->alwaysVisible = 1;
    rig.Update(*gate);
    const int32_t shownId = gate->gateMesh.GetId();
    ASSERT_NE(shownId, 0);
    const int32_t entities = rig.scene.GetEntityCount();
    // Pre-caching while the model is shown deletes the model entity from the scene, clears the
    // handle and lowers the entity count by one; the next update adds a model again.
    rig.PreCache(*gate);
    EXPECT_EQ(rig.scene.GetEntity(shownId), nullptr) << "the shown model left the scene";
    EXPECT_EQ(gate->gateMesh.GetId(), 0);
    EXPECT_EQ(rig.scene.GetEntityCount(), entities - 1);
    rig.Update(*gate);
    EXPECT_EQ(rig.scene.GetEntityCount(), entities);

    // Leaving the scene takes the model along.
    const int32_t id = gate->GetEntityId();
    // Deleting the gate also deletes its model, so the count falls by two.
    rig.scene.DeleteEntityById(id, true);
    EXPECT_EQ(rig.scene.GetEntityCount(), entities - 2);
}

// The headless device, with every line drawn noted.
class LineVideo : public D3D9Video
{
public:
    // A headless video device built on the CPU raster factory.
    LineVideo() : D3D9Video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3)) {}
    // Records each line instead of drawing it, so tests can read the editor's line output.
    void DrawLine(const krVertex& from, const krVertex& to, const krColor& colour) override
    {
        lines.push_back({from, to, colour});
    }
    struct Line
    {
        krVertex from, to;
        krColor colour;
    };
    std::vector<Line> lines;
};

// The video device for a test's drawing, released when the test ends.
struct CheckpointLineDevice
{
    CheckpointLineDevice()
    {
        auto video = std::make_unique<LineVideo>();
        lines = video.get();
        // Shader defines are cleared before the engine is set up with this device.
        GlobalShaderDefines().clear();
        krEngine::Global().Init(std::move(video), nullptr, nullptr);
    }
    // Releasing the devices when the object dies keeps one test's device from reaching the next.
    ~CheckpointLineDevice() { krEngine::Global().ReleaseDevices(); }
    // Copying is deleted so the devices cannot be released twice.
    CheckpointLineDevice(const CheckpointLineDevice&) = delete;
    CheckpointLineDevice& operator=(const CheckpointLineDevice&) = delete;
    LineVideo* lines = nullptr;
};

TEST(krCheckpoint, TheEditorDrawsTheSphereAndThePassBoxEdgesWithAVideoDevice)
{
    std::unique_ptr<CheckpointLineDevice> device;
    // The gate and its editor meshes go before the device.
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({100.0f, 0.0f, 0.0f, 0.0f}, 20.0f);
    gate->rotation = kTurned;
    krTriggerRenderData pass{};
    // Without a device there is nothing to draw with, but the message still returns 1.
    EXPECT_EQ(krSendMessage<krTriggerRender>(*gate, pass), 1) << "nothing to draw with";
    device = std::make_unique<CheckpointLineDevice>();
    krSendMessage<krTriggerRender>(*gate, pass);
    // The pass box is drawn as its 12 edges, all blue.
    ASSERT_EQ(device->lines->lines.size(), 12u);
    float longest = 0.0f;
    for (const LineVideo::Line& line : device->lines->lines)
    {
        EXPECT_EQ(line.colour.b, 1.0f);
        EXPECT_EQ(line.colour.r + line.colour.g, 0.0f);
        // Turned a quarter: the depth of 150 runs along x, the width of 20 along z.
        EXPECT_NEAR(std::fabs(line.from.x - 100.0f), 75.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(line.from.z), 10.0f, 1e-3f);
        longest = std::max(longest, (line.to - line.from).Length());
    }
    // The longest edges are the 150 depth.
    EXPECT_NEAR(longest, 150.0f, 1e-3f);
}

TEST(krCheckpoint, EachGateIsSizedByItsOwnModelInTheEditor)
{
    MemoryFileSystem files;
    for (const auto& [name, half] : {std::pair{u"Small.KRM", 5.0f}, std::pair{u"Big.KRM", 30.0f}})
    {
        // Two cube models with half extents 5 and 30 are written into the in-memory files.
        const std::vector<uint8_t> bytes =
            meshfile::WriteMesh(meshfile::BoxMesh({half, half, half, 0.0f}, "Plain"));
        files.Put(name, std::string(bytes.begin(), bytes.end()));
    }
    std::unique_ptr<CheckpointLineDevice> device = std::make_unique<CheckpointLineDevice>();
    const float small = krCheckpoint::SizeOfModel(krMesh(krString(u"Small.KRM")).GetBounds());
    const float big = krCheckpoint::SizeOfModel(krMesh(krString(u"Big.KRM")).GetBounds());
    ASSERT_GT(big, small);
    RaceRig rig;
    for (const auto& [name, size] : {std::pair{u"Small.KRM", small}, std::pair{u"Big.KRM", big}})
    {
        // Size -1 makes each gate use its named model, so the widest drawn x is half of that
        // model's size.
        krCheckpoint* gate = rig.Gate({0.0f, 0.0f, 0.0f, 0.0f}, -1.0f);
        gate->meshName = krString(name);
        device->lines->lines.clear();
        krTriggerRenderData pass{};
        krSendMessage<krTriggerRender>(*gate, pass);
        float widest = 0.0f;
        for (const LineVideo::Line& line : device->lines->lines)
            widest = std::max(widest, std::fabs(line.from.x));
        EXPECT_NEAR(widest, size / 2.0f, 1e-3f) << (size == small ? "small" : "big");
    }
}

TEST(krCheckpoint, ItAnswersItsPoseEnabledOrNotAndNamesNoTargets)
{
    RaceRig rig;
    krCheckpoint* gate = rig.Gate({1.0f, 2.0f, 3.0f, 9.0f});
    gate->rotation = kTurned;
    gate->enabled = 0;
    krOrientationData pose{};
    // A disabled gate still answers both pose queries, with the position's w included and its own
    // rotation.
    ASSERT_EQ(krSendMessage<krOrientation>(*gate, pose), 1);
    EXPECT_EQ(pose.position.w, 9.0f);
    EXPECT_EQ(pose.orientation.w, kQuarter);
    krTriggerOrientationData trigger{};
    ASSERT_EQ(krSendMessage<krTriggerOrientation>(*gate, trigger), 1);
    EXPECT_EQ(trigger.position.y, 2.0f);
    krTriggerTargets targets{5};
    // The target query is handled but leaves the list as sent, so a gate names no targets.
    EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*gate, targets), 1);
    EXPECT_EQ(targets, std::vector<int32_t>{5});
}

} // namespace
