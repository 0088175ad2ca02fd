/*
 * Tests the tram's track building, bogie moves, placement, transforms, visibility, branching,
 * engine sound and debug drawing. The fixture writes a four-long box model into an in-memory file
 * system. It builds cars directly on a world scene and hands them to a net scene that owns them.
 * Step, Seen and Reset send single update, view test and reset messages to one car. AdvanceBogie
 * is called on its own with the random state, lap count and segment it updates in place. Sound and
 * debug drawing cases install an engine device, which TearDown releases.
 */
#include "game/world/objects/krTram.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krTramSegment.h"
#include "tests/game/world/objects/krWorldObjectRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Points = std::vector<std::pair<krVertex, krVertex>>;

// A sound that keeps what it was told.
class KeptSound : public krNullSound
{
public:
    // Each setter stores what it was given, so tests can read what the tram set.
    void SetMinMax(float low, float high) override { min = low, max = high; }
    void SetPosition(const krVertex& at, const krVertex&) override { position = at; }
    const krVertex& GetPosition() const override { return position; }
    void PlayFrom(float seconds) override { start = seconds; }
    void Play(int32_t loopCount) override { loops = loopCount; }
    // A fixed two-second length bounds the start point the tram may pick.
    float GetLength() const override { return 2.0f; }

    // start begins at -1 so that a PlayFrom call shows.
    float min = 0.0f, max = 0.0f, start = -1.0f;
    int32_t loops = 0;
    krVertex position;
};

// Counts sounds made and released, so a test can check a car's sound goes with it.
class KeptSoundAudio : public krRecordingAudio
{
public:
    krSound* CreateSound(krSoundSource&) override
    {
        ++made;
        // The caller holds the sound until ReleaseSound deletes it.
        return new KeptSound;
    }
    void ReleaseSound(krSound* sound) override
    {
        ++released;
        delete sound;
    }
    int made = 0;
    int released = 0;
};

// Writes a one-box model of the given half size, its box moved to centre, as the bytes of a model
// file.
std::string TramModel(const krVertex& half, const krVertex& centre)
{
    meshfile::MeshLayout layout = meshfile::BoxMesh(half, "Shaders\\Utils\\krLine.KRS");
    layout.subMeshes[0].position = centre;
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    return std::string(bytes.begin(), bytes.end());
}

class krTramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four long, centred a unit above the bogies' line.
        files.Put(u"Models\\Car.KRM", TramModel({1.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}));
    }
    // Devices a test installs are released after it, so later tests run without audio or video.
    void TearDown() override { krEngine::Global().ReleaseDevices(); }

    // Builds a car on the start segment at the given offset, with or without an engine sound, and
    // gives it to the scene, which owns it.
    krTram* Car(krTramSegment* start, float offset, bool sound = false,
                const char16_t* model = u"Models\\Car.KRM")
    {
        auto tramOwned = std::make_unique<krTram>(NoRunningGame(), world.GetLayer(), world.physicsWorld,
                                                  world.params, krString(model), start, offset, sound);
        auto* tram = tramOwned.get();
        scene.AddEntity(std::move(tramOwned));
        return tram;
    }
    // A train of five as the level places it.
    std::vector<krTram*> Train(krTramSegment* start)
    {
        std::vector<krTram*> cars;
        float offset = 0.0f;
        // Each car's offset is the sum of the lengths before it, so with the four-long model the
        // cars start at 0, 4, 8, 12 and 16; only the third asks for sound.
        for (int k = 0; k < 5; ++k)
        {
            cars.push_back(Car(start, offset, k == 2));
            offset += cars.back()->GetLength();
        }
        return cars;
    }
    static void Step(krTram& tram, float dt = 1.0f / 60.0f)
    {
        // The frame carries the step and its rate; a zero step would make the rate infinite.
        krUpdateData update{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(tram, update);
    }
    // The visible answer of a view test that starts from the given one.
    static uint8_t Seen(krTram& tram, const krCamera& camera, krRacingScene& racing, uint8_t visible = 0)
    {
        krVisTest test;
        // The message holds a non-const camera pointer, hence the cast.
        test.camera = const_cast<krCamera*>(&camera);
        test.visibility = &racing;
        // Starting from a given value lets a test see the tram clear it.
        test.visible = visible;
        krSendMessage<krVisTest>(tram, test);
        return test.visible;
    }
    static void Reset(krTram& tram)
    {
        krSignalData reset{};
        krSendMessage<krGameReset>(tram, reset);
    }

    // Built in order, the file system and console capture exist before the world; the scene is
    // destroyed first and deletes its cars before the world they use.
    MemoryFileSystem files;
    ConsoleCapture console;
    krWorldScene world{NoRunningGame(), nullptr, true};
    krNetScene scene;
};

} // namespace

TEST_F(krTramTest, BranchesFollowTheSharedRandomSequence)
{
    // A fork at (10, 0, 0) to B (index 1) and C (index 2), both dead ends.
    std::vector<krTramSegment> route = krBuildTramSegments(
        Points{{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {20, 0, 0}}, {{11, 0, 0}, {11, 0, 10}}});
    // The fork gives the first segment two successors.
    ASSERT_EQ(route[0].successors.size(), 2u);
    krTramSegment* segment = &route[0];
    krVertex position = route[0].startPoint;
    int32_t random = 0, laps = 0;
    // The random state after each pass, with the branch drawn: C, then B, then C.
    const int32_t expected[] = {1013904223, 1196435762, -775096599};
    const krTramSegment* taken[] = {&route[2], &route[1], &route[2]};
    for (int pass = 0; pass < 3; ++pass)
    {
        // A move of 10 reaches the fork's end, draws a number and carries on along the chosen
        // branch.
        krTram::AdvanceBogie(position, 10.0f, random, laps, segment, &route[0]);
        EXPECT_EQ(random, expected[pass]);
        EXPECT_EQ(segment, taken[pass]) << pass;
        // The bogie stands at the branch's own start: C starts at x 11, one past the fork.
        EXPECT_EQ(position.x, segment->startPoint.x);
        // On to the dead end and back to the start.
        krTram::AdvanceBogie(position, 10.0f, random, laps, segment, &route[0]);
        EXPECT_EQ(segment, &route[0]);
        // Each dead end adds a lap and puts the bogie back on the first segment.
        EXPECT_EQ(laps, pass + 1);
    }
}

TEST_F(krTramTest, ABogieJumpsBackAtADeadEndWithTheRestOfItsMove)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {20, 0, 0}}});
    krTramSegment* segment = &route[0];
    krVertex position{18, 0, 0, 0};
    int32_t random = 0, laps = 0;
    // 3.9 <= 13.72: the end is reached, 2 units there, the rest from the start.
    krTram::AdvanceBogie(position, 3.7037035f, random, laps, segment, &route[0]);
    EXPECT_EQ(laps, 1);
    // A dead end has no successors, so no number is drawn.
    EXPECT_EQ(random, 0);
    // 2 units reach the end at 20, and the remaining 1.7037035 is walked from the start at 0.
    EXPECT_NEAR(position.x, 1.7037035f, 1e-5f);
    // A move that ends short of the reach stays on the segment.
    krTram::AdvanceBogie(position, 1.0f, random, laps, segment, &route[0]);
    EXPECT_NEAR(position.x, 2.7037035f, 1e-5f);
    // Standing within reach of the end with nothing to move: the end is
    // passed, the negative rest counts as nothing.
    position = {19.8f, 0, 0, 0};
    krTram::AdvanceBogie(position, 0.0f, random, laps, segment, &route[0]);
    EXPECT_EQ(laps, 2);
    EXPECT_EQ(position.x, 0.0f);
    // A negative move leaves the bogie where it is.
    krTram::AdvanceBogie(position, -5.0f, random, laps, segment, &route[0]);
    EXPECT_EQ(position.x, 0.0f);
}

TEST_F(krTramTest, AMoveCarriesOverSeveralShortSegmentsAndEndsOnAHopCap)
{
    // Four long each, so that only the next one is within reach of an end.
    Points chain;
    for (int i = 0; i < 5; ++i)
        chain.push_back({{4.0f * float(i), 0, 0}, {4.0f * float(i + 1), 0, 0}});
    std::vector<krTramSegment> route = krBuildTramSegments(chain);
    krTramSegment* segment = &route[0];
    krVertex position = route[0].startPoint;
    int32_t random = 0, laps = 0;
    // 14 units over four-long segments end 2 along the fourth.
    krTram::AdvanceBogie(position, 14.0f, random, laps, segment, &route[0]);
    EXPECT_EQ(segment, &route[3]);
    EXPECT_NEAR(position.x, 14.0f, 1e-4f) << "each end measured by the fast root";
    EXPECT_EQ(laps, 0);

    // Two short segments leading into each other: every end is within reach
    // of the next, so only the cap ends the move.
    std::vector<krTramSegment> loop =
        krBuildTramSegments(Points{{{0, 0, 0}, {0.1f, 0, 0}}, {{0.1f, 0, 0}, {0, 0, 0}}});
    segment = &loop[0];
    position = loop[0].startPoint;
    krTram::AdvanceBogie(position, 1.0f, random, laps, segment, &loop[0]);
    // Only a finite position is asked for, not where the cap stops the move.
    EXPECT_TRUE(std::isfinite(position.x));
}

TEST_F(krTramTest, SegmentsJoinEndToStartAndThoseWithoutLengthAreLeftOut)
{
    // The two zero-length segments and the one from 1e38 to -1e38 are the three left out.
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {10, 0, 0}},
                                                                  {{5, 5, 5}, {5, 5, 5}},
                                                                  {{5, 5, 5}, {5, 5, 5}},
                                                                  {{12, 2.4f, 0}, {30, 0, 0}},
                                                                  {{1e38f, 0, 0}, {-1e38f, 0, 0}}});
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(console.Count(u"3 tram track segments without a length left out"), 1);
    // The first segment's end at (10, 0, 0) joins the start at (12, 2.4, 0), so a join needs no
    // exact match.
    EXPECT_EQ(route[0].successors, std::vector<krTramSegment*>{&route[1]});
    EXPECT_TRUE(route[1].hasPredecessor);
    EXPECT_FALSE(route[0].hasPredecessor);
    // Directions are unit vectors with w 0.
    EXPECT_EQ(route[0].direction.x, 1.0f);
    EXPECT_EQ(route[0].direction.w, 0.0f);
    // A closed loop has no start, so no train would run on it.
    std::vector<krTramSegment> loop = krBuildTramSegments(
        Points{{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 0, 10}}, {{10, 0, 10}, {0, 0, 0}}});
    for (const krTramSegment& segment : loop)
        EXPECT_TRUE(segment.hasPredecessor);
}

TEST_F(krTramTest, ACarStandsOneLengthAheadOfItsOffsetWithItsBoxInTheWorld)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {100, 0, 0}}});
    krTram* car = Car(&route[0], 10.0f);
    EXPECT_EQ(car->GetLength(), 4.0f);
    EXPECT_EQ(car->bogiePosition[0].x, 10.0f);
    // The front bogie stands one car length, 4, ahead of the offset of 10.
    EXPECT_EQ(car->bogiePosition[1].x, 14.0f);
    EXPECT_EQ(car->bogieLaps[0], 0);
    EXPECT_EQ(car->box.GetHalfExtents().z, 2.0f);
    EXPECT_EQ(car->box.GetCategoryBits(), krCollisionCategory::kTram);
    EXPECT_EQ(car->box.GetCollideBits(), krTram::kCollides);
    EXPECT_TRUE(car->box.IsStatic());
    EXPECT_EQ(car->box.receiver, car);
    EXPECT_EQ(car->box.world, &world.physicsWorld);
    // The car's mesh hangs under the world's parameters.
    EXPECT_EQ(car->mesh->GetParent(), &world.params);
    // This car was not asked for sound.
    EXPECT_EQ(car->engineSound, nullptr);
    // A model that cannot be read gives a car one long.
    krTram* bare = Car(&route[0], 0.0f, false, u"Models\\Missing.KRM");
    EXPECT_EQ(bare->GetLength(), 1.0f);
    // With a length of one the front bogie is one unit ahead.
    EXPECT_EQ(bare->bogiePosition[1].x, 1.0f);
}

TEST_F(krTramTest, TheBoxFollowsTheBogiesAndTheModelIsDrawnBetweenThem)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {1000, 0, 0}}});
    krTram* car = Car(&route[0], 0.0f);
    Step(*car, 0.09f);
    // 20 units in 0.09 s.
    EXPECT_NEAR(car->bogiePosition[0].x, 20.0f, 1e-3f);
    const krMatrix34 box = car->box.GetTransform();
    // The box centre at 22 is midway between the bogies at 20 and 24.
    EXPECT_NEAR(box.m[0][3], 22.0f, 1e-3f);
    EXPECT_NEAR(box.m[1][3], 1.0f, 1e-6f) << "the model's box centre, unturned";
    // The model's +z points from the front bogie back to the rear one.
    EXPECT_NEAR(box.m[0][2], -1.0f, 1e-6f);
    EXPECT_NEAR(box.m[1][1], 1.0f, 1e-6f);
    const krMatrix34 model = car->GetModelTransform();
    EXPECT_NEAR(model.m[0][3], 22.0f, 1e-3f);
    // The model stands on the bogies' line at y 0, while the box is lifted to the model's box
    // centre.
    EXPECT_EQ(model.m[1][3], 0.0f);
}

TEST_F(krTramTest, ACarStraddlingTheJumpKeepsItsPlaceAndIsNotSeen)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {30, 0, 0}}});
    krTram* car = Car(&route[0], 20.0f);
    // The time that moves a bogie 2 units.
    const float two = 2.0f / krTram::kSpeed;
    krRacingScene racing;
    const krCamera camera = WideCamera({15.0f, 1.0f, -60.0f, 0.0f});
    const auto seen = [&] { return Seen(*car, camera, racing); };
    // Half a unit and then 2 and 2 more put the bogies at 24.5 and 28.5, with the box centre at
    // 26.5.
    Step(*car, 0.5f / krTram::kSpeed);
    Step(*car, two);
    Step(*car, two);
    EXPECT_NEAR(car->box.GetTransform().m[0][3], 26.5f, 1e-3f);
    EXPECT_EQ(seen(), 1);
    // The front bogie jumps to the start, the rear one is still on its way.
    Step(*car, two);
    EXPECT_EQ(car->bogieLaps[1], 1);
    EXPECT_EQ(car->bogieLaps[0], 0);
    EXPECT_NEAR(car->bogiePosition[1].x, 0.5f, 1e-3f);
    // While the bogies' laps differ, the box stays where it was.
    EXPECT_NEAR(car->box.GetTransform().m[0][3], 26.5f, 1e-3f);
    EXPECT_EQ(seen(), 0);
    Step(*car, two);
    Step(*car, two);
    EXPECT_EQ(car->bogieLaps[0], 1);
    // Both bogies on lap 1, at 0.5 and 4.5, put the box centre at 2.5.
    EXPECT_NEAR(car->box.GetTransform().m[0][3], 2.5f, 1e-3f);
    EXPECT_EQ(seen(), 1);
}

TEST_F(krTramTest, TheNearestVisibilityNodeIsLookedUpAgainOnlyAfterAHundredUnits)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {1000, 0, 0}}});
    krTram* car = Car(&route[0], 0.0f);
    Step(*car, 0.001f);
    krRacingScene racing;
    const auto addNode = [&](const krVertex& position)
    {
        racing.visNodes.push_back(std::make_unique<krVisSampleNode>());
        racing.visNodes.back()->position = position;
        racing.visNodes.back()->index = int32_t(racing.visNodes.size() - 1);
        return racing.visNodes.back().get();
    };
    krVisSampleNode* near = addNode({0, 0, 0, 0});
    krVisSampleNode* far = addNode({200, 0, 0, 0});
    krVisNode viewer;
    // The viewer's only entry lists the near node, so a car mapped to the far node is not seen.
    viewer.entries.push_back({0, {}, {near}});
    racing.viewerNodes.push_back(&viewer);
    const krCamera camera = WideCamera({0.0f, 1.0f, -500.0f, 0.0f});
    const auto seen = [&] { return Seen(*car, camera, racing); };
    EXPECT_EQ(seen(), 1);
    // The first view test looks up the node nearest the car.
    EXPECT_EQ(car->visNode, near);
    // 90 units on: the node it has is kept although the other is nearer now.
    Step(*car, 90.0f / krTram::kSpeed);
    EXPECT_EQ(seen(), 1);
    EXPECT_EQ(car->visNode, near);
    // Past 100 units the far node is found, and the viewer does not see it.
    Step(*car, 20.0f / krTram::kSpeed);
    EXPECT_EQ(seen(), 0);
    EXPECT_EQ(car->visNode, far);
    // Out of the camera's view.
    EXPECT_EQ(Seen(*car, WideCamera({0.0f, 1.0f, 500.0f, 0.0f}), racing, 1), 0);
}

TEST_F(krTramTest, AllCarsOfATrainTakeOneBranchAndRepeatItAfterAReset)
{
    // A fork 100 along to B (index 1) and C (index 2), 300 long dead ends.
    std::vector<krTramSegment> route = krBuildTramSegments(
        Points{{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {400, 0, 0}}, {{100, 0, 0}, {100, 0, 300}}});
    std::vector<krTram*> cars = Train(&route[0]);
    const auto branchOfAll = [&]() -> const krTramSegment*
    {
        // Returns the branch only when every bogie of every car is on it, and null otherwise.
        const krTramSegment* branch = cars[0]->bogieSegment[0];
        for (krTram* car : cars)
            for (krTramSegment* segment : car->bogieSegment)
                if (segment != branch) return nullptr;
        return branch;
    };
    const auto run = [&](float units)
    {
        // Each round steps every car by 2 units, so the train moves as one.
        for (int i = 0; i < int(units / 2.0f); ++i)
            for (krTram* car : cars)
                Step(*car, 2.0f / krTram::kSpeed);
    };
    // The whole train beyond the fork: all on C, the first number's branch.
    run(200.0f);
    // Bogies that started at 0 to 20 are now 100 to 120 along the branch.
    EXPECT_EQ(branchOfAll(), &route[2]);
    // Back round: all on B.
    run(400.0f);
    // 400 more units pass the 300-long dead end, go round the start and reach 100 to 120 along the
    // branch the second number picks.
    EXPECT_EQ(branchOfAll(), &route[1]);
    for (krTram* car : cars)
        Reset(*car);
    // The reset puts the last car's front bogie back at 20 and clears its random state and laps,
    // so the next run draws the same first branch.
    EXPECT_EQ(cars[4]->bogiePosition[1].x, 20.0f);
    EXPECT_EQ(cars[0]->bogieRandom[0], 0);
    EXPECT_EQ(cars[0]->bogieLaps[0], 0);
    run(200.0f);
    // Each car draws from its own state, which is reset to the same value, so all again take C.
    EXPECT_EQ(branchOfAll(), &route[2]);
}

TEST_F(krTramTest, TheMiddleCarLoopsTheEngineSoundInTheEffectsGroup)
{
    auto device = std::make_unique<KeptSoundAudio>();
    KeptSoundAudio& audio = *device;
    // The engine takes the audio device; TearDown releases it.
    krEngine::Global().Init(nullptr, std::move(device), nullptr);
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {1000, 0, 0}}});
    // A fixed seed makes the random draws repeatable.
    SeedRandom(3);
    std::vector<krTram*> cars = Train(&route[0]);
    for (size_t k = 0; k < cars.size(); ++k)
        EXPECT_EQ(cars[k]->engineSound != nullptr, k == 2) << k;
    // Only the middle car asked for sound, so one sound is made.
    EXPECT_EQ(audio.made, 1);
    auto* sound = static_cast<KeptSound*>(cars[2]->engineSound);
    EXPECT_EQ(sound->GetParent(), &SoundVolumeGroup());
    EXPECT_EQ(sound->min, krTram::kSoundNear);
    EXPECT_EQ(sound->max, krTram::kSoundFar);
    // A loop count of -1 keeps the sound looping.
    EXPECT_EQ(sound->loops, -1);
    EXPECT_GE(sound->start, 0.0f);
    // The start point lies within the sound's two-second length.
    EXPECT_LE(sound->start, 2.0f);
    EXPECT_EQ(sound->position.x, 8.0f) << "at the rear bogie";
    Step(*cars[2], 0.09f);
    // After the update the sound sits at the box centre, midway between bogies at 28 and 32 and
    // one unit up.
    EXPECT_NEAR(sound->position.x, 30.0f, 1e-3f);
    EXPECT_NEAR(sound->position.y, 1.0f, 1e-6f);
    EXPECT_EQ(sound->position.w, 0.0f);
    // Deleting the car releases its sound and takes it out of the effects group.
    scene.DeleteEntityById(cars[2]->GetEntityId(), true);
    EXPECT_EQ(audio.released, 1);
    EXPECT_TRUE(SoundVolumeGroup().GetChildren().empty());
}

TEST_F(krTramTest, WithoutAnAudioDeviceTheSoundIsASilentOne)
{
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {100, 0, 0}}});
    // With no audio device a car asked for sound still holds one.
    krTram* car = Car(&route[0], 0.0f, true);
    ASSERT_NE(car->engineSound, nullptr);
    Step(*car);
    scene.DeleteEntityById(car->GetEntityId(), true);
    // The silent sound also leaves the effects group when the car is deleted.
    EXPECT_TRUE(SoundVolumeGroup().GetChildren().empty());
}

TEST_F(krTramTest, ShowTramBoxDrawsTheBoxEdgesInRedInTheDebugPass)
{
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    // The engine takes the line-recording video device; TearDown releases it.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    std::vector<krTramSegment> route = krBuildTramSegments(Points{{{0, 0, 0}, {100, 0, 0}}});
    krTram* car = Car(&route[0], 0.0f);
    Step(*car);
    const auto drawn = [&](int32_t pass, int32_t owner = 0)
    {
        video.indexedLists.clear();
        krRenderContext render;
        render.pass = pass;
        render.passBit = 1u << pass;
        render.viewOwnerId = owner;
        krSendMessage<krRender>(*car, render);
        return video.indexedLists.size();
    };
    // With ShowTramBox unset nothing is drawn.
    EXPECT_EQ(drawn(krTram::kDebugPass), 0u) << "missing";
    krVariables.Set(krString(u"ShowTramBox"), krString(u"0"));
    EXPECT_EQ(drawn(krTram::kDebugPass), 0u);
    krVariables.Set(krString(u"ShowTramBox"), krString(u"1"));
    EXPECT_EQ(drawn(3), 0u) << "another pass";
    // A view owner of 5 skips the car.
    EXPECT_EQ(drawn(krTram::kDebugPass, 5), 0u) << "a view that skips it";
    ASSERT_EQ(drawn(krTram::kDebugPass), 1u);
    const RecordingLines::List& edges = video.indexedLists[0];
    EXPECT_EQ(edges.code, 2);
    // The box's 12 edges give two points each.
    EXPECT_EQ(edges.points.size(), 24u);
    EXPECT_EQ(edges.colour.r, 1.0f);
    EXPECT_EQ(edges.colour.g, 0.0f);
    EXPECT_EQ(edges.colour.a, 1.0f);
    // Cleared so the setting does not reach later tests.
    krVariables.Set(krString(u"ShowTramBox"), krString(u"0"));
    // Its model's data goes while the device that made it is there.
    scene.DeleteEntityById(car->GetEntityId(), true);
}
