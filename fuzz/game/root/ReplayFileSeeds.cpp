// Seeds of ReplayFileFuzz: the worked file, a version 1 file with two players
// and several firings, and the writer's damaged files.
#include "fuzz/support/SeedFolder.h"
#include "tools/replay/ReplayWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("worked", replay::WriteReplay(replay::WorkedReplay()));

    replay::ReplayLayout older = replay::WorkedReplay();
    older.version = 1;
    older.players.push_back({u"AI", u"Truck"});
    older.events.push_back(replay::KeyTriggerEvent(1.5f, 65541));
    older.events.push_back(replay::KeyTriggerEvent(4.0f, 65540));
    seeds.Add("version 1", replay::WriteReplay(older));

    for (const auto& [name, bytes] : replay::DamagedReplays())
        if (name.rfind("cut at ", 0) != 0 || name == "cut at 9" || name == "cut at 640")
            seeds.Add(name, bytes);
    return 0;
}
