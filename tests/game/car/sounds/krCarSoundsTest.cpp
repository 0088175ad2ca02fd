// The sound gearbox, the car's sounds with the skid and the tyre smoke, and
// what follows a kill move: the music, the world's speed and the picture's tint.
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/runtime/krEngine.h"
#include "game/fx/lighting/krNewLighting.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarEffectVarLog.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the sound-related car updates called directly. UpdateSoundRpm picks a fake gear from the
// speed and maps the speed into that gear's rpm range. UpdateCarSounds sets the car's volume group
// from CarVolume, the skid volume from speed, ground contact, steering and braking, and the
// TireSmoke effect variables. UpdateKillMoveEffects follows killMoveTime to lower the music, slow
// the engine's time factor and tint the lighting overlay. Car state is forced through
// krCarInternals before each call and read back through the car, the music volume group, the
// engine and the lighting entity.
const krVertex kSoundsAt{0.0f, 5.0f, 0.0f, 0.0f};

// One logged "0.000000" for each expected write of zero to a smoke variable.
std::vector<std::u16string> SmokeZeros(size_t count)
{
    return std::vector<std::u16string>(count, u"0.000000");
}
} // namespace

TEST(CarSoundGearbox, TheGearFollowsTheSpeedAndTheRpmItsRange)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar(kSoundsAt);
    // (MaxSpeed 40, MinRPM 1000, MaxRPM 6000) and (80, 3000, 7000).
    krCarInternals::Sounds(car).fakeGearTable = {{0.0f, 1000.0f, 40.0f, 6000.0f},
                                                 {40.0f, 3000.0f, 80.0f, 7000.0f}};
    krCarInternals::Sounds(car).fakeGear = 0;
    float rpm = 1000.0f;
    const struct
    {
        float kmh;
        float throttle;
        int32_t gear;
        float rpm;
        bool click;
    } steps[] = {
        {60.0f, 1.0f, 1, 5000.0f, true},
        {100.0f, 1.0f, 1, 7000.0f, false},
        {30.0f, 1.0f, 0, 4750.0f, true},
        // Up at the end of a range, not down at its start.
        {40.0f, 1.0f, 1, 3000.0f, true},
        {40.0f, 1.0f, 1, 3000.0f, false},
        // Released: the gear stays, the rpm goes 2 % of the way to idle.
        {40.0f, 0.0f, 1, 2960.0f, false},
        {0.0f, 0.0f, 1, 2920.8f, false},
    };
    for (const auto& step : steps)
    {
        // Cleared before each step, so a delay of 0.1 afterwards shows a gear change in that step
        // alone.
        krCarInternals::Sounds(car).engineSound.gearClickDelay = 0.0f;
        car.UpdateSoundRpm(rpm, step.kmh, step.throttle);
        EXPECT_EQ(car.Sounds().FakeGear(), step.gear) << step.kmh;
        EXPECT_FLOAT_EQ(rpm, step.rpm) << step.kmh;
        EXPECT_EQ(car.Sounds().EngineSound().gearClickDelay, step.click ? 0.1f : 0.0f) << step.kmh;
    }
    rpm = 5000.0f;
    // 5000 minus 2 % of its 4000 above 1000 gives 4920.
    car.UpdateSoundRpm(rpm, 50.0f, 0.0f);
    EXPECT_FLOAT_EQ(rpm, 4920.0f);

    // A gear whose speeds are one speed gives its top rpm, never NaN.
    krCarInternals::Sounds(car).fakeGearTable = {{0.0f, 1000.0f, 0.0f, 6000.0f}};
    krCarInternals::Sounds(car).fakeGear = 0;
    car.UpdateSoundRpm(rpm, 0.0f, 1.0f);
    EXPECT_EQ(rpm, 6000.0f);
}

TEST(CarSounds, TheCarVolumeAppliesEveryStepAndTheSkidNeedsGroundAndSpeed)
{
    DrivingRig rig;
    rig.WithAudio();
    krNewCar& car = rig.AddCar(kSoundsAt);
    const auto* skid = static_cast<const RangedSound*>(car.Sounds().SkidSound());
    const float dt = 0.1f;
    // The first update runs before CarVolume is set, and the group's volume is 0.
    car.UpdateCarSounds(dt, kSoundsAt, {10.0f, 0.0f, 0.0f, 0.0f});
    // Unset, the car is silent.
    EXPECT_EQ(car.Sounds().VolumeGroup().GetOwnVolume(), 0.0f);
    krVariables.Set(krString(u"CarVolume"), krString(u"0.7"));

    const struct
    {
        float speed;
        uint8_t inAir;
        float steer;
        float brake;
        float volume;
    } steps[] = {
        {100.0f, 0, 0.8f, 0.0f, 0.0f},   {101.0f, 0, 0.8f, 0.0f, 0.5f},    {101.0f, 1, 0.8f, 0.0f, 0.25f},
        {101.0f, 0, 0.0f, 0.0f, 0.125f}, {101.0f, 0, 0.0f, 1.0f, 0.5625f}, {99.0f, 0, 0.0f, 1.0f, 0.28125f},
    };
    for (const auto& step : steps)
    {
        krCarInternals::Fields(car).inAir = step.inAir;
        krCarInternals::Aids(car).steerValue = step.steer;
        krCarInternals::Inputs(car).controls.Brake = step.brake;
        car.UpdateCarSounds(dt, kSoundsAt, {step.speed, 0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(skid->GetOwnVolume(), step.volume) << &step - steps;
        // The burnout sound stays silent in every step.
        EXPECT_EQ(car.Sounds().BurnoutSound()->GetOwnVolume(), 0.0f);
    }
    EXPECT_EQ(car.Sounds().VolumeGroup().GetOwnVolume(), 0.7f);
}

TEST(CarSounds, TyreSmokeIsWrittenOnceThenOnChangeAndStopsWithTheCar)
{
    DrivingRig rig;
    rig.WithAudio();
    krNewCar& car = rig.AddSceneCar(kSoundsAt);
    // The log records each value written to the car's effect variables.
    CarEffectVarLog& log = LogEffectVars(car);
    const auto smoke = [&log](int k) { return log.ValuesOf(krString::Format(u"TireSmoke%d", k).CStr()); };
    const krVertex skidding{101.0f, 0.0f, 0.0f, 0.0f};
    krCarInternals::Aids(car).steerValue = 0.8f;
    // The index selects which of the eight TireSmoke variables is lit.
    krCarInternals::Looks(car).tireSmokeIndex = 3;

    car.UpdateCarSounds(0.1f, kSoundsAt, krVertex::Zero);
    car.UpdateCarSounds(0.1f, kSoundsAt, krVertex::Zero);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(smoke(k), SmokeZeros(1)) << k;
    car.UpdateCarSounds(0.1f, kSoundsAt, skidding);
    car.UpdateCarSounds(0.1f, kSoundsAt, skidding);
    EXPECT_EQ(smoke(3), (std::vector<std::u16string>{u"0.000000", u"1.000000"}));
    // Another surface's smoke.
    krCarInternals::Looks(car).tireSmokeIndex = 5;
    car.UpdateCarSounds(0.1f, kSoundsAt, skidding);
    // Moving to index 5 turns smoke 3 off and lights smoke 5 in the same update.
    EXPECT_EQ(smoke(3), (std::vector<std::u16string>{u"0.000000", u"1.000000", u"0.000000"}));
    EXPECT_EQ(smoke(5), (std::vector<std::u16string>{u"0.000000", u"1.000000"}));

    // A dead car's smoke goes out and its skid falls silent at once.
    krCarInternals::Condition(car).health = 0.0f;
    car.UpdateCarSounds(0.1f, kSoundsAt, skidding);
    // Smoke 5 is written back to 0 on death.
    EXPECT_EQ(smoke(5), (std::vector<std::u16string>{u"0.000000", u"1.000000", u"0.000000"}));
    EXPECT_EQ(car.Sounds().SkidSound()->GetOwnVolume(), 0.0f);
}

class CarKillMoveEffects : public ::testing::Test
{
protected:
    CarKillMoveEffects() : car(rig.AddSceneCar(kSoundsAt))
    {
        // The lighting entity is added so the overlay colour can be read.
        lighting = krAddToScene(*rig.scene, std::make_unique<krNewLighting>(rig.game));
        krVariables.Set(krString(u"MusicVolume"), krString(u"1"));
        MusicVolumeGroup().SetVolume(1.0f);
        krEngine::Global().SetTimeFactor(1.0f);
        // Player index 0 is the case where the car's effects reach the screen. The second test
        // sets -1 to show the other case.
        krCarInternals::Crew(car).playerIndex = 0;
    }
    ~CarKillMoveEffects() override
    {
        // The music group and the engine's time factor are global, so each test leaves them at 1.
        MusicVolumeGroup().SetVolume(1.0f);
        krEngine::Global().SetTimeFactor(1.0f);
    }

    DrivingRig rig;
    krNewCar& car;
    krNewLighting* lighting = nullptr;
};

TEST_F(CarKillMoveEffects, TheMusicSinksAndComesBackWithTheWorldsSpeedAndThePicture)
{
    rig.game.singlePlayer = true;
    // A clock of -0.75 lies before the slowdown starts.
    krCarInternals::Fields(car).killMoveTime = -0.75f;
    car.UpdateKillMoveEffects(0.125f);
    // Half the way to half the volume; the picture cyan.
    EXPECT_FLOAT_EQ(MusicVolumeGroup().GetOwnVolume(), 0.75f);
    EXPECT_EQ(lighting->GetOverlayColor().r, 0.0f);
    EXPECT_EQ(lighting->GetOverlayColor().a, 1.0f);
    krCarInternals::Fields(car).killMoveTime = 0.0f;
    const struct
    {
        float dt;
        float clock;
        float speed;
        float music;
        float red;
    } steps[] = {
        {0.0f, 0.0f, 0.5f, 0.5f, 0.0f}, {0.75f, 0.75f, 0.75f, 0.75f, 0.5f}, {0.75f, 1.5f, 1.0f, 1.0f, 1.0f}};
    for (const auto& step : steps)
    {
        car.UpdateKillMoveEffects(step.dt);
        EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, step.clock);
        EXPECT_FLOAT_EQ(krEngine::Global().GetTimeFactor(), step.speed) << step.clock;
        EXPECT_FLOAT_EQ(MusicVolumeGroup().GetOwnVolume(), step.music) << step.clock;
        EXPECT_FLOAT_EQ(lighting->GetOverlayColor().r, step.red) << step.clock;
    }
    // Over: the clock stops and nothing changes any more.
    MusicVolumeGroup().SetVolume(0.3f);
    car.UpdateKillMoveEffects(0.75f);
    EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, 1.5f);
    EXPECT_EQ(MusicVolumeGroup().GetOwnVolume(), 0.3f);
}

TEST_F(CarKillMoveEffects, ANetworkGameKeepsItsSpeedAndOtherCarsLeaveThePicture)
{
    krCarInternals::Crew(car).playerIndex = -1;
    // Any time factor set beforehand must survive the update.
    krEngine::Global().SetTimeFactor(0.5f);
    krCarInternals::Fields(car).killMoveTime = 0.0f;
    car.UpdateKillMoveEffects(0.75f);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 0.5f);
    // At clock 0.75 the music follows the same curve as in single play, while the time factor
    // stays 0.5 and the overlay's red stays 1.
    EXPECT_FLOAT_EQ(MusicVolumeGroup().GetOwnVolume(), 0.75f);
    EXPECT_EQ(lighting->GetOverlayColor().r, 1.0f);
}
