// The demo's race with other seeds, as a new player meets it: every car of
// the first half of the grid must finish its lap, none in more than twice the
// winner's time. A car that leaves the course, lost or falling, is put back on
// it by its driver's respawn rather than left there for the rest of the race.
// Half the grid and two seeds keep the test short under the sanitizers; the
// race benchmark races the whole grid with more seeds.
#include "engine/core/math/krRandom.h"
#include "tests/game/modes/krDemoRaceRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr size_t kGridCars = 4;

TEST(krDemoSeededRaces, EveryCarFinishesWithinTwiceTheWinnersTime)
{
    for (const uint32_t seed : {4u, 23u})
    {
        SCOPED_TRACE(testing::Message() << "RandomSeed " << seed);
        demorace::DemoRaceRig demo(kGridCars);
        // Only the finishes count here.
        demo.host.RunUtf8(0, "function HUD_UpdateRaceData() end");
        SeedRandom(seed);
        demo.Start();
        ASSERT_EQ(demo.Cars().size(), kGridCars);
        demo.Run(demorace::kStepLimit);
        const std::vector<std::pair<int, int>> finishes = demo.Finishes();
        ASSERT_EQ(finishes.size(), kGridCars) << "every car finished its lap";
        const int winner = finishes.front().second;
        for (const auto& [car, step] : finishes)
            EXPECT_LE(step, 2 * winner) << "car " << car;
    }
}

} // namespace
