// Cars built from fuzz-made settings over a fixed chassis model: the input is
// the car's "PC.XML". Whatever it holds the car is built, and one that says
// it can drive has a skin, wheels of positive radius and a fake gear; its
// lists match its settings either way.
#include "engine/physics/world/krPhysicsWorld.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzText.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "tests/game/car/krCarInternals.h"
#include "tools/car/CarWriter.h"

#include <cmath>
#include <string>

namespace
{
class FuzzGame : public krNoRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &world; }
    mutable krPhysicsWorld world;
};

// Kept for the whole run: the world outlives every car.
FuzzGame& TheBuildGame()
{
    static FuzzGame* game = new FuzzGame();
    return *game;
}

const std::string& Chassis()
{
    static const std::string* bytes = new std::string(carfile::MeshBytes(carfile::ChassisModel("Car.KRS")));
    return *bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TheBuildGame();
    fuzz::FuzzFiles files;
    files.Put(u"Vehicles\\Fuzz\\PC.XML", fuzz::AsText(data, size));
    files.Put(u"Vehicles\\Fuzz\\Chassis1.KRM", Chassis());

    krNewCar car(TheBuildGame(), krString(u"Fuzz"), int32_t(size), krString(u"PC.XML"), {1, 0, 2});
    const krCarSettings& settings = *car.Settings();
    FUZZ_CHECK(car.Wheels().size() == settings.Wheels.size());
    FUZZ_CHECK(car.DamageObjects().size() == settings.DamageObjects.size());
    FUZZ_CHECK(krCarInternals::Fields(car).weaponShowLists.size() == settings.Weapons.size());
    FUZZ_CHECK(car.Condition().DestroyHistory().size() >= 1);
    if (!car.IsValid()) return 0;
    FUZZ_CHECK(size_t(car.Looks().SkinIndex()) < settings.Skins.size());
    FUZZ_CHECK(!car.Wheels().empty() && !car.Sounds().FakeGearTable().empty());
    for (const krWheelSettings& wheel : settings.Wheels)
        FUZZ_CHECK(wheel.Radius > 0.0f && std::isfinite(wheel.Radius));
    FUZZ_CHECK(std::isfinite(car.GetEngineRpm(20.0f, 2)));
    return 0;
}
