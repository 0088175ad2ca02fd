// Seeds of the world objects: the demo, all-sections and a small city level,
// the demo with hostile numbers, plug-ins and effects in its tables, and the
// demo with hostile moving objects: animator lines, balls and platforms with
// hostile numbers, and tram tracks that loop, join without length or pile up
// on one point; and the demo with hostile destroyables, mines, action
// objects, oceans and a stunt trigger.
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
    const char16_t* names[] = {u"LODDist",
                               u"SurfFriction0",
                               u"SurfFriction1",
                               u"SurfSlowdown",
                               u"SurfBumpiness",
                               u"TireSmokeIndex",
                               u"SurfSlowdownTreshold",
                               u"SoftCollision",
                               u"FoliageEnabled",
                               u"Type",
                               u"OnReceiveCollideFlag",
                               u"Container",
                               u"PosX",
                               u"Pos1Y",
                               u"SizeX",
                               u"Color2A",
                               u"LightMultiplier",
                               u"LightType0",
                               u"ZFar",
                               u"InnerAngle1"};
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
// Destroyables broken into nodes of every name, on meshes without a variant,
// without a detail level in the last one or with an empty node list, with
// hostile sounds, hit points, flags and effects; action objects and an ocean
// of an unknown type; sea mines and a stunt trigger with a script.
krLevelData HostileDestroyables()
{
    krLevelData level = levelfile::DemoLevel();
    const krLevelWorldMesh building = level.meshes[1];
    const krLevelMeshNode intact = building.variants[0].levels[0].nodes[0];
    const std::u16string longName(10000, u'x');
    krLevelWorldMesh broken = building;
    krLevelDetailLevel& pieces = broken.variants.emplace_back().levels.emplace_back();
    int32_t n = 0;
    for (const char16_t* name : {u"RUIN", u"", longName.c_str(), u"ruin_x", u"Ruin01", u"MyRuin"})
    {
        krLevelMeshNode node = intact;
        node.name = krString(name);
        node.properties = {{krString(u"Entity"), krString(u"EffectSystem")},
                           {krString(u"FileName"), krString(n % 2 ? u"FX\\Dust.xml" : u"..\\Dust.xml")},
                           {krString(u"PosOffset"), krString(n % 3 ? u"BoxCenter" : u"")},
                           {krString(u"Mass"), krString(n % 2 ? u"nan" : u"-1")}};
        pieces.nodes.push_back(node);
        ++n;
    }
    krLevelWorldMesh noVariant = building;
    noVariant.variants.clear();
    krLevelWorldMesh noLevel = building;
    noLevel.variants.emplace_back();
    krLevelWorldMesh emptyList = building;
    emptyList.variants.emplace_back().levels.emplace_back();
    const int32_t first = int32_t(level.meshes.size());
    for (const krLevelWorldMesh* mesh : {&broken, &noVariant, &noLevel, &emptyList})
        level.meshes.push_back(*mesh);

    const std::vector<krLevelProperties> tables = {
        {{krString(u"HP"), krString(u"nan")}},
        {{krString(u"HP"), krString(u"-1")}, {krString(u"SND"), krString(u"*")}},
        {{krString(u"HP"), krString(u"5")}, {krString(u"SND"), krString(u"..\\*")}},
        {{krString(u"SND"), krString(u"/tmp/*")}, {krString(u"ExplodeEffect"), krString(u"..\\Boom.xml")}},
        {{krString(u"HP"), krString(u"1")},
         {krString(u"OnCollideFlag"), krString(u"-1")},
         {krString(u"Lua:OnCollide"), krString(u"Chain")},
         {krString(u"AllowDoingDamage"), krString(u"1")},
         {krString(u"FallThrough"), krString(u"1")},
         {krString(u"ExplodeEffect"), krString(u"FX\\Boom.xml")}}};
    float x = -400.0f;
    const auto place = [&](const char* kind, int32_t mesh, const krLevelProperties& properties)
    {
        krLevelNode node;
        node.classId = ComputeClassId(kind);
        node.mesh = mesh;
        node.transform = krMatrix34::Identity;
        node.transform.m[0][3] = x;
        node.transform.m[2][3] = -300.0f;
        node.properties = properties;
        level.nodes.push_back(node);
        level.matrices.push_back(node.transform);
        x += 30.0f;
    };
    for (int32_t mesh = first; mesh < first + 4; ++mesh)
        for (const krLevelProperties& table : tables)
            place("krDestroyableObject", mesh, table);
    for (const char* kind : {"krActionObject", "krOcean"})
        for (const char16_t* type : {u"99", u"0", u"-1"})
            place(kind, first, {{krString(u"Type"), krString(type)}});
    for (int32_t mesh = first; mesh < first + 4; ++mesh)
        place("krSeaMine", mesh, {});
    place("krSkarvolTrigger", first,
          {{krString(u"Lua:OnCharacterCollide"), krString(u"x = 1")},
           {krString(u"FallThrough"), krString(u"1")}});
    return level;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("demo.KRW", levelfile::WriteLevel(levelfile::DemoLevel()).bytes);
    seeds.Add("all-sections.KRW", levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes);
    seeds.Add("city-40.KRW", levelfile::WriteLevel(levelfile::CityLevel(40)).bytes);
    seeds.Add("hostile-tables.KRW", levelfile::WriteLevel(HostileTables()).bytes);
    seeds.Add("hostile-moving.KRW", levelfile::WriteLevel(HostileMovingObjects()).bytes);
    seeds.Add("hostile-destroyables.KRW", levelfile::WriteLevel(HostileDestroyables()).bytes);
    return 0;
}
