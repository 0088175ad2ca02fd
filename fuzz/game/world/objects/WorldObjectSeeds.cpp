// Seeds of the world objects: the demo, all-sections and a small city level,
// the demo with hostile numbers, plug-ins and effects in its tables, and the
// demo with hostile moving objects: animator lines, balls and platforms with
// hostile numbers, and tram tracks that loop, join without length or pile up
// on one point.
#include "engine/core/base/krClassId.h"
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
krLevelData HostileMovingObjects()
{
    const std::u16string longLine(10000, u'R');
    const char16_t* lines[] = {u"",
                               u"Wait",
                               u"Wait nan",
                               u"RotateY 0 90",
                               u"RotateX 1e39 inf",
                               u"RotateZ -0.001 1e30",
                               u"A B C D",
                               u"SpawnEffect FX\\A.xml nan inf 1e39",
                               u"SpawnEffect ..\\FX\\A.xml 1 2 3",
                               u"RotateY 1 2 3 4 5 6",
                               u"Wait 1 2 3 4 5 6 7",
                               u"RotateY\t4\t90",
                               longLine.c_str()};
    krLevelData level = levelfile::DemoLevel();
    // The building animated through every hostile line, and a copy of it
    // with spawns only.
    krLevelProperties& animated = level.nodes[1].properties;
    animated.push_back({krString(u"Animated"), krString(u"")});
    for (size_t n = 0; n < std::size(lines); ++n)
        animated.push_back({krString::Format(u"R%d", int32_t(n)), krString(lines[n])});
    krLevelNode spawner = level.nodes[1];
    spawner.properties = {{krString(u"Animated"), krString(u"1")},
                          {krString(u"R0"), krString(u"SpawnEffect FX\\A.xml 0 0 0")},
                          {krString(u"R1"), krString(u"SpawnEffect FX\\B.xml 1 0 0")}};
    level.nodes.push_back(spawner);
    // Balls and platforms on the building's mesh (it has collision), with
    // every hostile number.
    const char16_t* numbers[] = {u"", u"nan", u"inf", u"-1e39", u"0", u"-5", u"1e30"};
    for (const char* name : {"krWreckingBall", "krPhysicsPlatform"})
        for (const char16_t* number : numbers)
        {
            krLevelNode node = level.nodes[1];
            node.classId = ComputeClassId(name);
            node.properties = {{krString(u"Mass"), krString(number)},
                               {krString(u"Torque"), krString(number)}};
            level.nodes.push_back(node);
        }
    // A closed loop, two zero-length tracks joined to each other, a thousand
    // on one point, and a train's start leading into short tracks that all
    // lead into each other.
    const krVertex loop[3] = {{300, 0, 300}, {400, 0, 300}, {350, 0, 400}};
    for (int i = 0; i < 3; ++i)
        level.markers.push_back({krString(u"TRAM_LOOP"), loop[i], loop[(i + 1) % 3]});
    level.markers.push_back({krString(u"TRAM_NONE"), {-300, 0, 300}, {-300, 0, 300}});
    level.markers.push_back({krString(u"TRAM_NONE"), {-300, 0, 300}, {-300, 0, 300}});
    for (int i = 0; i < 1000; ++i)
        level.markers.push_back({krString(u"TRAMPILE"), {-300, 0, -300}, {-300, 0, -300}});
    level.markers.push_back({krString(u"TRAM_START"), {400, 0, 0}, {500, 0, 0}});
    for (int i = 0; i < 4; ++i)
        level.markers.push_back(
            {krString(u"TRAM_SHORT"), {500.0f + float(i) * 0.2f, 0, 0}, {500.2f + float(i) * 0.2f, 0, 0}});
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
    seeds.Add("hostile-moving.KRW", levelfile::WriteLevel(HostileMovingObjects()).bytes);
    return 0;
}
