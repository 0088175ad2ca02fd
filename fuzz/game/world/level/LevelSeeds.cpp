// Seeds of the level reader: the empty (its nets too), ground, demo and
// all-sections levels, a small city, and nets of a ring, a grid and an 8-link
// node.
#include "fuzz/support/SeedFolder.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("empty.KRW", levelfile::WriteLevel(levelfile::MinimalLevel()).bytes);
    seeds.Add("ground.KRW", levelfile::WriteLevel(levelfile::GroundLevel()).bytes);
    seeds.Add("demo.KRW", levelfile::WriteLevel(levelfile::DemoLevel()).bytes);
    seeds.Add("all-sections.KRW", levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes);
    seeds.Add("city-40.KRW", levelfile::WriteLevel(levelfile::CityLevel(40)).bytes);
    seeds.Add("net-ring.KRW", levelfile::WriteLevel(levelfile::NetLevel(levelfile::NetShape::Ring)).bytes);
    seeds.Add("net-grid.KRW", levelfile::WriteLevel(levelfile::NetLevel(levelfile::NetShape::Grid)).bytes);
    seeds.Add("net-star.KRW", levelfile::WriteLevel(levelfile::NetLevel(levelfile::NetShape::Star)).bytes);
    return 0;
}
