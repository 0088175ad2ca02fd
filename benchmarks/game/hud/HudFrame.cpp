// One HUD frame (input, the world step's update, the HUD pass) of a menu of
// twelve text items served by the racing HUD functions for four local players
// (speed, rpm and gear of each), against the same menu with fixed texts (goal:
// at most 1.5).
#include "benchmarks/support/PairedReporter.h"
#include "game/hud/krRacingHudFunctions.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/hud/krHudTestRig.h"

#include <memory>
#include <string>

namespace
{

// Four players with three functions each give the menu's twelve items.
constexpr int32_t kPlayers = 4;

// Builds the menu XML with items four to a row, each 60 x 20. Row 5, for example, lands at x 20 +
// 60 = 80, y 20 + 20 = 40. Served items name a function and a player index; fixed ones take one
// text key, so both menus have the same layout.
std::string HudMenu(bool served)
{
    std::string text = "<krDialog><Size x=\"800\" y=\"600\"/>";
    int32_t row = 0;
    for (int32_t player = 0; player < kPlayers; ++player)
        for (const char* function : {"krPlayerSpeed", "krPlayerRPM", "krPlayerGear"})
        {
            const std::string place = "<Pos x=\"" + std::to_string(20 + 60 * (row % 4)) + "\" y=\"" +
                                      std::to_string(20 + 20 * (row / 4)) + "\"/><Size x=\"60\" y=\"20\"/>";
            const std::string served_text = "<Text Func=\"" + std::string(function) + "\" PlayerIndex=\"" +
                                            std::to_string(player) + "\"/>";
            text += "<krTextButton>" + place + (served ? served_text : "<Text Key=\"Fixed\"/>") +
                    "</krTextButton>";
            ++row;
        }
    return text + "</krDialog>";
}

struct HudFrameRig
{
    explicit HudFrameRig(bool served)
    {
        // The racing functions are registered before the served menu is loaded.
        RegisterRacingHudFunctions();
        for (int32_t player = 0; player < kPlayers; ++player)
        {
            // Cars are placed 20 apart, with x speed 30 + player and gear player + 1, so each
            // player's speed and gear differ.
            krNewCar& car = driving.AddCar({float(player) * 20.0f, 5.0f, 0.0f, 0.0f});
            krCarInternals::Body(car).SetLinearVelocity({30.0f + float(player), 0.0f, 0.0f, 0.0f});
            krCarInternals::Inputs(car).controls.Gear = player + 1;
            // Cars are pushed in player order, so entry p of the list is the car built for player
            // p.
            hud.game.cars.push_back(&car);
        }
        hud.harness.Put(u"Bench.krMenu", HudMenu(served));
        // The menu is loaded by the name just put into the harness files, then pushed onto the
        // HUD.
        menu = std::make_unique<krMenu>(krString(u"Bench.krMenu"), false, false);
        hud.hud.PushElement(menu.get());
    }
    // The destructor body runs before the members are destroyed, so the menu leaves the HUD before
    // its unique_ptr frees it.
    ~HudFrameRig() { hud.hud.RemoveElement(menu.get()); }

    // Each frame runs input, then the step, then the HUD pass.
    void Frame()
    {
        hud.Input();
        hud.Step();
        hud.Render();
    }

    HudRig hud;
    DrivingRig driving;
    std::unique_ptr<krMenu> menu;
};

// Both cases build the same rig and differ only in the served flag.
void Served(benchmark::State& state)
{
    HudFrameRig rig(true);
    for (auto _ : state)
        rig.Frame();
}

void Fixed(benchmark::State& state)
{
    HudFrameRig rig(false);
    for (auto _ : state)
        rig.Frame();
}

BENCHMARK(Served)->Name("HUD frame of 12 items for 4 players/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Fixed)->Name("HUD frame of 12 items for 4 players/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
