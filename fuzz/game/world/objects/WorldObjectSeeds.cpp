// Seeds of the world objects: the demo, all-sections and a small city level,
// and the demo with hostile numbers, plug-ins and effects in its tables.
#include "fuzz/support/SeedFolder.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <string>

namespace
{
krLevelData HostileTables()
{
    const std::u16string longText(10000, u'9');
    const char16_t* texts[] = {u"", u"abc", u"nan", u"inf", u"-1e39", u"1e39", longText.c_str()};
    const char16_t* names[] = {
        u"LODDist",        u"SurfFriction0",  u"SurfFriction1",        u"SurfSlowdown",
        u"SurfBumpiness",  u"TireSmokeIndex", u"SurfSlowdownTreshold", u"SoftCollision",
        u"FoliageEnabled", u"Type",           u"OnReceiveCollideFlag"};
    krLevelData level = levelfile::DemoLevel();
    for (size_t i = 0; i < level.nodes.size(); ++i)
    {
        krLevelProperties& properties = level.nodes[i].properties;
        for (const char16_t* name : names)
            properties.push_back({krString(name), krString(texts[i % std::size(texts)])});
        properties.push_back({krString(u"Plugin"), krString(i % 2 ? u"StreetLight" : u"TrafficLight")});
        properties.push_back({krString(u"Entity"), krString(u"krEffectSystem")});
        properties.push_back(
            {krString(u"FileName"), krString(i % 2 ? u"FX\\Lamp.xml" : u"..\\FX\\Lamp.xml")});
    }
    return level;
}
} // namespace

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("demo.KRW", levelfile::WriteLevel(levelfile::DemoLevel()).bytes);
    seeds.Add("all-sections.KRW", levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes);
    seeds.Add("city-40.KRW", levelfile::WriteLevel(levelfile::CityLevel(40)).bytes);
    seeds.Add("hostile-tables.KRW", levelfile::WriteLevel(HostileTables()).bytes);
    return 0;
}
