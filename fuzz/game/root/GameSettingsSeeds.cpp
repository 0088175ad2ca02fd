// Seeds of GameSettingsFuzz: settings files as a level's author writes them,
// every element in several letter cases, and a file cut short.
#include "fuzz/support/SeedFolder.h"
#include "tools/common/FlatXmlWriter.h"

#include <string>
#include <utility>
#include <vector>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // One of each element the reader knows, with values as a level's author would write them.
    flatxml::Document world("Settings");
    world.Add("ShaderDefine", {{"Name", "FOG"}, {"Value", "1"}});
    world.Add("ShaderUndefine", {{"Name", "BLOOM"}});
    world.Add("WorldObjectPluginCondition", {{"Name", "Snow"}, {"Chance", "0.25"}});
    world.Add("ShaderReplace", {{"Name", "Road"}, {"Replace", "RoadWet"}});
    world.Add("TireSmoke", {{"DefaultIndex", "3"}});
    world.Add("SurfFriction", {{"Default0", "0.8"}, {"Default1", "1.2e0"}});
    world.Add("CarLights", {{"Default", "1"}});
    world.Add("Rain");
    world.Add("LensDrops");
    // The value holds an ampersand and quotes, which the XML text has to escape.
    world.Add("PlayerVar", {{"Name", "Dirt"}, {"Value", "0.5 & \"wet\""}});
    world.Add("PathRandomizer", {{"Value", "-12"}});
    world.Add("Texture", {{"FileName", "Textures\\Sky.dds"}, {"Value", "SkyTex"}});
    world.Add("Lua", {{"Function", "print('settings')"}});
    seeds.Add("world", world.Text());

    flatxml::Document cases("Settings");
    cases.Add("rain");
    cases.Add("RAIN");
    // Two replacements of Road that differ only in letter case, so a case-blind reader sees the
    // same name twice.
    cases.Add("shaderreplace", {{"NAME", "road"}, {"replace", "First"}});
    cases.Add("SHADERREPLACE", {{"Name", "ROAD"}, {"Replace", "Second"}});
    // A leading space and trailing letter make the value not a plain number.
    cases.Add("shaderdefine", {{"name", "Fog"}, {"value", " 2x"}});
    seeds.Add("cases", cases.Text());

    const std::string text = world.Text();
    // Half the text ends before the closing Settings tag, so the document is never complete.
    seeds.Add("cut", text.substr(0, text.size() / 2));
    return 0;
}
