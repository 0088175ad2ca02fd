// A short race on the demo's data, recorded and played back: three cars of
// the demo's grid, driven by race drivers over one lap of the demo course on
// the demo level. Each world step notes every car's position and what the
// HUD script's "HUD_UpdateRaceData" and "HUD_Lap" receive; the replay, its
// random numbers seeded as at the recording's start, must repeat the notes
// exactly. A golden file keeps the finishing order, each finish's step and a
// hash of the notes, so that a change in behaviour shows; RUVEX_WRITE_GOLDENS=1
// rewrites it.
#include "engine/core/math/krRandom.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"
#include "tests/game/modes/krDemoRaceRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using demorace::DemoRaceRig;

constexpr uint32_t kReplaySeed = 7;
constexpr size_t kReplayCars = 3;

struct RaceRun
{
    std::vector<std::string> notes;
    std::string finishes;
};

// Every car's position at each step, then the HUD script's notes.
RaceRun RunNoted(DemoRaceRig& demo)
{
    RaceRun run;
    demo.Run(demorace::kStepLimit,
             [&](int step)
             {
                 for (krNewCar* car : demo.Cars())
                 {
                     const krVertex p = car->Body().GetPosition();
                     char line[96];
                     std::snprintf(line, sizeof line, "%d car %d %.4f %.4f %.4f", step, car->GetEntityId(),
                                   double(p.x), double(p.y), double(p.z));
                     run.notes.emplace_back(line);
                 }
             });
    for (std::string& note : demo.Notes())
        run.notes.push_back(std::move(note));
    for (const auto& [car, step] : demo.Finishes())
        run.finishes += (run.finishes.empty() ? "" : " ") + std::to_string(car) + "@" + std::to_string(step);
    return run;
}

std::string Hash(const std::vector<std::string>& notes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const std::string& note : notes)
        for (const char c : note + "\n")
            hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST(krDemoReplay, ARecordedShortRacePlaysBackStepForStepAndMatchesItsGolden)
{
    DemoRaceRig demo(kReplayCars);
    SeedRandom(kReplaySeed);
    demo.Start();
    krReplayRecorder* recorder = demo.rig.context.replayRecorder;
    ASSERT_NE(recorder, nullptr);
    const RaceRun recorded = RunNoted(demo);
    ASSERT_EQ(demo.Cars().size(), kReplayCars);
    // The grid's car nodes seat the demo's driver, who is thrown out of a wreck.
    for (krNewCar* car : demo.Cars())
        EXPECT_NE(car->Crew().Seats()[0], nullptr) << car->GetEntityId();
    // Air drag acts in the race the golden keeps (stored negated).
    EXPECT_LT(demo.Cars()[0]->Settings()->AeroFriction.z, 0.0f);
    ASSERT_EQ(demo.FinishedCount(), int(kReplayCars)) << "every car finished its lap";
    EXPECT_EQ(demo.rig.console.Count(u"^6"), 0);

    demo.host.RunUtf8(0, demorace::kRunStart);
    SeedRandom(kReplaySeed);
    krReplay* player = recorder->Finish();
    ASSERT_NE(player, nullptr);
    player->LoopAtEnd = false;
    const RaceRun played = RunNoted(demo);
    EXPECT_EQ(played.finishes, recorded.finishes);
    for (size_t i = 0; i < std::min(recorded.notes.size(), played.notes.size()); ++i)
        ASSERT_EQ(played.notes[i], recorded.notes[i]) << "note " << i;
    ASSERT_EQ(played.notes.size(), recorded.notes.size());

    const std::string golden = "finishes " + recorded.finishes + "\nhash " + Hash(recorded.notes) + "\n";
    const std::string path = krSourcePath("tests/game/modes/golden/DemoReplay.txt");
    if (const char* write = std::getenv("RUVEX_WRITE_GOLDENS"); write && std::string(write) == "1")
        std::ofstream(path) << golden;
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), golden) << "RUVEX_WRITE_GOLDENS=1 rewrites " << path;
}

} // namespace
