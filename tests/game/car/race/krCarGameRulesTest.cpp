// The car's answers to cameras, the camera editor, queries, checkpoints and
// listeners, the end of a stunt and the game's reset.
#include "engine/app/lua/krLuaHost.h"
#include "engine/video/krTexture.h"
#include "game/base/krScriptGame.h"
#include "game/car/script/krCarScriptTypes.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSlotGame.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Checks how the car answers messages sent with krSendMessage. This covers camera editing, camera
// saving and the camera mode override, which depend on the game type and on whether a seated
// driver is launched. It also covers the orientation, target, geometry and HUD queries,
// checkpoints, listeners, the stunt's end and the game reset. The fixture builds a DrivingRig with
// one car, a SlotGame over that rig and four krTestOccupant figures. Seat places a figure into the
// car's crew seats through krCarInternals. Other car state is written directly through
// krCarInternals before each message.
class CarGameRules : public ::testing::Test
{
protected:
    // The members are initialised in declaration order: rig first, then slots and car, which both
    // need the constructed rig.
    CarGameRules() : slots(rig), car(rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f}))
    {
        // Each figure is given the car, but none sits until Seat puts it in a seat.
        for (auto& figure : drivers)
            figure = std::make_unique<krTestOccupant>(&car, krString(u"Driver"));
    }
    ~CarGameRules() override
    {
        // The destructor body runs before drivers is destroyed, so the car never holds pointers to
        // freed figures.
        for (krMessageReceiver*& seat : krCarInternals::Crew(car).seats)
            seat = nullptr;
    }
    void SetGameType(int32_t type) { slots.options.gameType = type; }
    // The launched flag is set before the figure is placed, so the car sees both at once.
    void Seat(int32_t seat, bool launched)
    {
        drivers[size_t(seat)]->launched = launched;
        krCarInternals::Crew(car).seats[seat] = drivers[size_t(seat)].get();
    }

    // Must stay declared before slots and car, which are built from it.
    DrivingRig rig;
    SlotGame slots;
    krNewCar& car;
    // One figure for each of the car's four seats.
    std::unique_ptr<krTestOccupant> drivers[4];
};

// Takes the targets the car tells its driver.
class TargetDriver : public krMessageReceiver
{
    KR_CLASS(TargetDriver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TargetDriver>& messages)
    {
        messages.Handle<krAddTarget, &TargetDriver::OnAdd>();
        messages.Handle<krDelTarget, &TargetDriver::OnDel>();
    }
    void OnAdd(krEntityIdData* target) { told.push_back(target->entity); }
    void OnDel(krEntityIdData* target) { told.push_back(-target->entity); }
    std::vector<int32_t> told;
};

// A minimal texture. Each instance is a distinct object, so the texture chosen for the HUD marker
// can be identified by pointer.
class MarkerTexture : public krTexture
{
public:
    int32_t GetType() const override { return kTexture2DKind; }
    int32_t GetFormat() const override { return 0; }
};
} // namespace

TEST_F(CarGameRules, TheCameraEditorEditsTheThrownDriversCameraInTheStuntGame)
{
    // The first case uses camera index 1, so the car needs at least two cameras.
    ASSERT_GE(car.Settings()->Cameras.size(), 2u);
    Seat(0, true);
    const struct
    {
        int32_t gameType;
        int32_t index;
        const krCamMode* edited;
    } cases[] = {
        {1, 1, &krCarInternals::Fields(car).settings->Cameras[1]},
        {1, int32_t(car.Settings()->Cameras.size()), nullptr},
        {1, -1, nullptr},
        {2, 1, &drivers[0]->cameraSettings},
        {2, 99, &drivers[0]->cameraSettings},
    };
    for (const auto& c : cases)
    {
        SetGameType(c.gameType);
        krCamEditData edit{c.index, nullptr};
        // The message is answered with 1 even when no camera is found.
        EXPECT_EQ(krSendMessage<krCamEdit>(car, edit), 1);
        EXPECT_EQ(edit.settings, c.edited) << c.gameType << " " << c.index;
    }
    // Seated, the driver's camera is not the one edited.
    Seat(0, false);
    // The game type is still 2 from the last case, so only the driver's launched flag decides that
    // the car's camera is used.
    krCamEditData edit{0, nullptr};
    krSendMessage<krCamEdit>(car, edit);
    EXPECT_EQ(edit.settings, &krCarInternals::Fields(car).settings->Cameras[0]);
}

TEST_F(CarGameRules, SavingCamerasWritesTheCarsFilesOrTheThrownDriversFile)
{
    drivers[0]->cameraFileName = krString(u"Characters\\Driver.CAM");
    Seat(0, true);
    const std::u16string carFile = u"Vehicles\\Test\\1.CAM";
    // Snapshot of the car's camera file, taken before the car's camera is changed so that a save
    // by the car would alter it.
    const std::string before = rig.files.Get(carFile);
    krCarInternals::Fields(car).settings->Cameras[0].offset = {1.0f, 2.0f, 3.0f, 0.0f};

    // Type 2 with a launched driver writes the driver's camera file and leaves the car's file
    // alone.
    SetGameType(2);
    krSignalData none;
    krSendMessage<krCamSave>(car, none);
    EXPECT_TRUE(rig.files.Has(u"Characters\\Driver.CAM"));
    EXPECT_EQ(rig.files.Get(carFile), before);

    // Type 1 writes the car's own file, which now differs from the snapshot.
    SetGameType(1);
    krSendMessage<krCamSave>(car, none);
    EXPECT_NE(rig.files.Get(carFile), before);
}

TEST_F(CarGameRules, TheForcedGameTypeBecomesTheGamesType)
{
    // The slot game says 1, but the ForcedGameType variable of 2 overrides it and is written back
    // into the game's options while the edit is handled.
    SetGameType(1);
    krVariables.Set(krString(u"ForcedGameType"), krString(u"2"));
    Seat(0, true);
    krCamEditData edit{0, nullptr};
    krSendMessage<krCamEdit>(car, edit);
    EXPECT_EQ(slots.options.gameType, 2);
    EXPECT_EQ(edit.settings, &drivers[0]->cameraSettings);
}

TEST_F(CarGameRules, TheCameraFollowsAThrownDriver)
{
    auto* camera = reinterpret_cast<const krEntityCamera*>(&slots);
    // Each entry pairs a camera with a seat index. This camera matches the entry for seat 2, where
    // the driver sits. A null camera matches the first entry, seat 0, which is empty.
    slots.slots = {{nullptr, 0}, {camera, 2}};
    Seat(2, true);
    const struct
    {
        int32_t gameType;
        const krEntityCamera* camera;
        bool launched;
        float health;
        uint8_t destroyed;
        int32_t mode;
        uint8_t permission;
        float angle;
    } cases[] = {
        {1, camera, true, 500.0f, 0, 9, 1, 0.34906584f},
        {4, camera, true, 500.0f, 0, 9, 1, 0.34906584f},
        {2, camera, true, 500.0f, 0, 0, 1, 0.5f},
        {1, camera, false, 500.0f, 0, 3, 1, 0.5f},
        // Wrecked: no permission, driver or not.
        {1, camera, false, 0.0f, 0, 3, 0, 0.5f},
        {1, camera, false, 500.0f, 1, 3, 0, 0.5f},
        // A camera of no slot counts as slot 0, whose seat has nobody.
        {1, nullptr, true, 500.0f, 0, 3, 1, 0.5f},
    };
    for (const auto& c : cases)
    {
        SetGameType(c.gameType);
        drivers[2]->launched = c.launched;
        krCarInternals::Condition(car).health = c.health;
        krCarInternals::Condition(car).destroyed = c.destroyed;
        // The request starts as mode 3, angle 0.5, jumpAlways 0 and the two other flags 1, so each
        // expected value shows what the car changed.
        krCamModeOverrideData wanted{const_cast<krEntityCamera*>(c.camera), 3, 0, 1, 1, 0.5f};
        EXPECT_EQ(krSendMessage<krCamModeOverride>(car, wanted), 1);
        EXPECT_EQ(wanted.mode, c.mode) << c.gameType << c.launched << c.health;
        EXPECT_EQ(wanted.reposition, c.permission) << c.gameType << c.launched << c.health;
        EXPECT_NEAR(wanted.fov, c.angle, 1e-6f) << c.gameType << c.launched << c.health;
        EXPECT_EQ(wanted.jumpAlways, 0);
        EXPECT_EQ(wanted.useRay, 1);
    }
}

TEST_F(CarGameRules, WithoutASlotOrWithASeatTheCarHasNotTheOverrideChangesNothing)
{
    krCarInternals::Condition(car).health = 0.0f;
    Seat(0, true);
    // With no slots, a seat index beyond the four seats, or -1, nothing is touched. This holds
    // even though health 0 would otherwise clear the reposition permission and seat 0 holds a
    // launched driver.
    for (auto slotList : {std::vector<std::pair<const krEntityCamera*, int32_t>>{},
                          std::vector<std::pair<const krEntityCamera*, int32_t>>{{nullptr, 7}},
                          std::vector<std::pair<const krEntityCamera*, int32_t>>{{nullptr, -1}}})
    {
        slots.slots = slotList;
        krCamModeOverrideData wanted{nullptr, 3, 0, 1, 1, 0.5f};
        krSendMessage<krCamModeOverride>(car, wanted);
        EXPECT_EQ(wanted.mode, 3);
        EXPECT_EQ(wanted.reposition, 1);
        EXPECT_EQ(wanted.fov, 0.5f);
    }
}

TEST_F(CarGameRules, QueriesAnswerFromTheChassis)
{
    krCarInternals::Body(car).SetPosition({1.0f, 2.0f, 3.0f, 0.0f});
    krCarInternals::Body(car).SetLinearVelocity({4.0f, 5.0f, 6.0f, 0.0f});
    krCarInternals::Fields(car).chassisBox.SetHalfExtents({1.0f, 1.0f, 2.0f, 0.0f});
    krCarInternals::Condition(car).health = 420.0f;

    krOrientationData pose;
    EXPECT_EQ(krSendMessage<krOrientation>(car, pose), 1);
    EXPECT_EQ(pose.position.y, 2.0f);
    EXPECT_EQ(pose.linearVelocity.z, 6.0f);
    // The pose carries the body's own quaternion.
    EXPECT_EQ(pose.orientation.w, car.Body().GetQuaternion().w);

    krTargetMessageData target;
    // The team set by the sender is passed back unchanged.
    target.team = 77;
    EXPECT_EQ(krSendMessage<krTargetMessage>(car, target), 1);
    EXPECT_EQ(target.geometry, &krCarInternals::Fields(car).chassisBox);
    EXPECT_EQ(target.position.x, 1.0f);
    EXPECT_EQ(target.velocity.y, 5.0f);
    EXPECT_EQ(target.health, 420.0f);
    // With health at 420, the answer reports maxHealth 1000, alive 1.0 and factor 0.15.
    EXPECT_EQ(target.maxHealth, 1000.0f);
    EXPECT_FLOAT_EQ(target.radius, 2.4494967f);
    EXPECT_EQ(target.alive, 1.0f);
    EXPECT_EQ(target.factor, 0.15f);
    EXPECT_EQ(target.team, 77);
    // With tiny half extents the reported radius comes out as exactly 0.
    krCarInternals::Fields(car).chassisBox.SetHalfExtents({0.001f, 0.001f, 0.001f, 0.0f});
    krSendMessage<krTargetMessage>(car, target);
    EXPECT_EQ(target.radius, 0.0f);

    krGetGeometryData geometry;
    EXPECT_EQ(krSendMessage<krGetGeometry>(car, geometry), 1);
    EXPECT_EQ(geometry.geometry, &krCarInternals::Fields(car).chassisBox);
}

TEST_F(CarGameRules, TheHUDMarkerShowsTheDamageStagesTextureAndTheFirstBeforeAnyStage)
{
    krHUDMarkerData marker;
    EXPECT_EQ(krSendMessage<krGetHUDData>(car, marker), 1);
    // With the car's damage textures as the rig loads them, the marker carries no texture.
    EXPECT_EQ(marker.texture, nullptr);

    krCarInternals::Looks(car).damageTextures.clear();
    for (int i = 0; i < 3; ++i)
        krCarInternals::Looks(car).damageTextures.push_back(std::make_unique<MarkerTexture>());
    // The damage stage selects the texture clamped into the list: -1 and 0 show texture 0, 2 shows
    // 2, and 9 shows the last one, 2.
    for (auto [stage, shown] : {std::pair{-1, 0}, {0, 0}, {2, 2}, {9, 2}})
    {
        krCarInternals::Condition(car).damageStage = stage;
        krHUDMarkerData answer;
        answer.colour = {0.0f, 0.0f, 0.0f, 0.0f};
        krSendMessage<krGetHUDData>(car, answer);
        EXPECT_EQ(answer.texture, car.Looks().DamageTextures()[size_t(shown)].get()) << stage;
        // Alpha is forced to 1 whatever colour the caller passed in.
        EXPECT_EQ(answer.colour.a, 1.0f);
        EXPECT_EQ(answer.position.y, car.Body().GetPosition().y);
    }
}

TEST(CarCheckpoints, CheckpointsAreCountedAndTheDriverTold)
{
    DrivingRig rig;
    krNewCar& car = rig.AddSceneCar({0.0f, 5.0f, 0.0f, 0.0f});
    auto driverOwned = std::make_unique<TargetDriver>();
    auto* driver = driverOwned.get();
    krCarInternals::Crew(car).driverId = rig.scene->AddEntity(std::move(driverOwned));

    const struct
    {
        bool add;
        int32_t id;
        float value;
        std::vector<int32_t> targets;
        int32_t passed;
        float time;
        uint8_t timed;
    } steps[] = {
        {true, 11, 5.0f, {11}, 0, 5.0f, 1},         {true, 12, 0.0f, {11, 12}, 0, 5.0f, 1},
        {true, 11, 2.0f, {11, 12, 11}, 0, 7.0f, 1}, {false, 11, 0.0f, {12, 11}, 1, 7.0f, 1},
        {false, 99, 0.0f, {12, 11}, 2, 7.0f, 1},    {true, 13, -3.0f, {12, 11, 13}, 2, 4.0f, 0},
    };
    std::vector<int32_t> told;
    for (const auto& step : steps)
    {
        if (step.add)
        {
            krAddCheckpointData checkpoint{step.id, step.value};
            EXPECT_EQ(krSendMessage<krAddCheckpoint>(car, checkpoint), 1);
        }
        else
        {
            krEntityIdData checkpoint{step.id};
            EXPECT_EQ(krSendMessage<krDelCheckpoint>(car, checkpoint), 1);
        }
        // The driver hears of every add and delete, including the unlisted 99.
        told.push_back(step.add ? step.id : -step.id);
        EXPECT_EQ(car.Race().CheckpointTargets(), step.targets) << step.id;
        EXPECT_EQ(car.Race().PassedCheckpoints(), step.passed) << step.id;
        EXPECT_EQ(car.Race().CheckpointTime(), step.time) << step.id;
        EXPECT_EQ(car.Race().CheckpointTimed(), step.timed) << step.id;
    }
    EXPECT_EQ(driver->told, told);

    // The update runs the time down while checkpoints wait.
    rig.Step(30);
    // Thirty steps take 0.5 off the time, from 4 to 3.5, about 1/60 second per step, even with the
    // timed flag cleared.
    EXPECT_NEAR(car.Race().CheckpointTime(), 3.5f, 1e-4f);
    // A driver id that names nobody: the lists change, nobody is told.
    krCarInternals::Crew(car).driverId = 4242;
    krEntityIdData gone{12};
    krSendMessage<krDelCheckpoint>(car, gone);
    // Deleting 12 from 12, 11, 13 leaves 11, 13.
    EXPECT_EQ(car.Race().CheckpointTargets(), (std::vector<int32_t>{11, 13}));
    EXPECT_EQ(driver->told.size(), told.size());
}

TEST(CarCheckpoints, ListenersAreKeptOnce)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    // A duplicate add of 5 and the delete of the absent 7 are ignored. The 5 added again after its
    // removal goes to the back, giving 6, 5.
    const std::pair<bool, int32_t> steps[] = {{true, 5},  {true, 5},  {true, 6},
                                              {false, 7}, {false, 5}, {true, 5}};
    for (auto [add, id] : steps)
    {
        krEntityIdData listener{id};
        if (add)
            krSendMessage<krAddEntityListener>(car, listener);
        else
            krSendMessage<krDelEntityListener>(car, listener);
    }
    EXPECT_EQ(car.Condition().Listeners(), (std::vector<int32_t>{6, 5}));
}

TEST(CarStunts, TheStuntsEndIsAnnouncedOnceAndAScriptErrorIsPrintedAsText)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    // The Lua host gets 8 MiB.
    krLuaHost host{size_t(8) << 20};
    // The car reaches its script events through this global, which is cleared at the end because
    // the host is destroyed with this scope.
    scriptHost = &host;
    RegisterCarScriptType(host);
    BindScriptGame(host.GetState(), rig.running);
    // The error text contains format specifiers. The console shows it verbatim once, so it is
    // printed as plain text and never used as a format string.
    host.RunUtf8(0, "function HUD_StuntFinished(c) error('stunt %d%s over') end");
    uint8_t none = 0;
    EXPECT_EQ(krSendMessage<krStuntFinished>(car, none), 1);
    // The stunt is marked finished even though the handler raised an error.
    EXPECT_EQ(car.Race().StuntFinished(), 1);
    EXPECT_EQ(rig.console.Count(u"stunt %d%s over"), 1);

    host.RunUtf8(0, "finished = 0 function HUD_StuntFinished(c) finished = finished + 1 end");
    krSendMessage<krStuntFinished>(car, none);
    host.RunUtf8(1, "return finished");
    // One message led to exactly one call of the new handler. The result left on the stack by
    // RunUtf8 with one result is popped afterwards.
    EXPECT_EQ(lua_tonumber(host.GetState(), -1), 1.0);
    lua_pop(host.GetState(), 1);
    scriptHost = nullptr;
}

TEST(CarStunts, TheGamesResetDeletesTheCarThroughItsScene)
{
    DrivingRig rig;
    krNewCar& car = rig.AddSceneCar({0.0f, 5.0f, 0.0f, 0.0f});
    const int32_t id = car.GetEntityId();
    krCarInternals::Race(car).stuntFinished = 1;
    // The reset arrives while the scene is iterating. The car's id no longer resolves right after,
    // and a further step after EndIteration shows the scene runs on without the car.
    rig.scene->BeginIteration();
    krSignalData none;
    EXPECT_EQ(krSendMessage<krGameReset>(car, none), 1);
    EXPECT_EQ(car.Race().StuntFinished(), 0);
    EXPECT_EQ(rig.scene->GetEntity(id), nullptr);
    rig.scene->EndIteration();
    rig.Step(1);
}
