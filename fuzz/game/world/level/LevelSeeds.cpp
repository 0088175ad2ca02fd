// Seeds of the level reader: the empty, ground, demo and all-sections levels
// and a small city.
#include "fuzz/support/SeedFolder.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("empty.KRW", levelfile::WriteLevel(levelfile::MinimalLevel()).bytes);
    seeds.Add("ground.KRW", levelfile::WriteLevel(levelfile::GroundLevel()).bytes);
    seeds.Add("demo.KRW", levelfile::WriteLevel(levelfile::DemoLevel()).bytes);
    seeds.Add("all-sections.KRW", levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes);
    seeds.Add("city-40.KRW", levelfile::WriteLevel(levelfile::CityLevel(40)).bytes);
    return 0;
}
