// Seeds of the level reader: the empty (its nets too), ground, demo and
// all-sections levels, a small city, and nets of a ring, a grid and an 8-link
// node; and ground with two foliage records, of two layers and of none.
#include "fuzz/support/SeedFolder.h"
#include "tools/level/DemoGrass.h"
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
    krLevelData grass = levelfile::GroundLevel();
    krLevelFoliage twoLayers = levelfile::DemoGrassFoliage();
    krLevelFoliageLayer second = twoLayers.layers[0];
    second.mask = 0xC0000;
    second.shift = 18;
    twoLayers.bitsInUse = 20;
    twoLayers.layers.push_back(second);
    krLevelFoliage bare = twoLayers;
    bare.layers.clear();
    bare.width = bare.height = 2;
    bare.map.assign(16, 0);
    grass.foliage = {twoLayers, bare};
    seeds.Add("foliage.KRW", levelfile::WriteLevel(grass).bytes);
    return 0;
}
