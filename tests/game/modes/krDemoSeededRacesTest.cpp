// The demo's race with other seeds, as a new player meets it: every car of
// the grid must finish its lap, none in more than twice the winner's time. A
// car that leaves the course, lost or falling, or that misses a gate, is put
// back on the course to its next gate rather than left there, or put where
// its driver counts it off course again.
#include "engine/core/math/krRandom.h"
#include "tests/game/modes/krDemoRaceRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr size_t kGridCars = 8;

TEST(krDemoSeededRaces, EveryCarFinishesWithinTwiceTheWinnersTime)
{
    for (const uint32_t seed : {4u, 7u, 11u, 23u})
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
