// Seeds of FoliageDescriptionFuzz: a description of every element in mixed
// letter cases with its map in each depth, and the inputs the reader refuses
// or passes over (no dimensions, BitCount 9, a level index past the table,
// elements with nothing to act on, maps run-length coded, too small, of
// negative width or cut short).
#include "fuzz/support/SeedFolder.h"
#include "tools/fx/FoliageMapWriter.h"

#include <string>

namespace
{
const std::string kFoliageSeedHead = "<Foliage x='8' y='8' ByteCount='4' HeightBitCount='16'>"
                                     "<Offset x='4' y='0' z='4'/><Size x='8' y='4' z='8'/>";

std::string FoliageSeed(const std::string& layers, const std::string& map)
{
    return kFoliageSeedHead + layers + "</Foliage><!--map-->" + map;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::string every =
        "<Type Name='BillboardFoliage' BitCount='2' Value1='0.5' value3='2' Density='3' Map='Map.tga' "
        "Seed='9'>"
        "<Shader Name='krFoliage.KRS'/><Tex0 Name='Grass.KRT'/><Object Mult='3'/><MinScale x='1' y='1' "
        "z='1'/>"
        "<MAXSCALE x='1' y='2' z='1'/><TexOffset x='0' y='0'/><TexScale x='32' y='32'/><Object Mult='0'/>"
        "</Type><Type Name='meshfoliage'><Object/></Type><type name='billboardFOLIAGE' BitCount='3' "
        "Map='Map.tga'/>";
    const auto gradient = [](int32_t column, int32_t row) { return uint8_t((column * 32) ^ (row * 16)); };
    seeds.Add("every element, grey", FoliageSeed(every, fxfile::FoliageMapTga(8, 8, 8, gradient)));
    seeds.Add("every element, 24 bits", FoliageSeed(every, fxfile::FoliageMapTga(8, 8, 24, gradient)));
    seeds.Add("every element, 32 bits", FoliageSeed(every, fxfile::FoliageMapTga(8, 8, 32, gradient)));
    const std::string mapped = "<Type Name='BillboardFoliage' BitCount='2' Map='Map.tga'/>";
    seeds.Add("run-length map", FoliageSeed(mapped, fxfile::FoliageMapTga(8, 8, 8, 255, 10)));
    seeds.Add("small map", FoliageSeed(mapped, fxfile::FoliageMapTga(4, 8, 24, 255)));
    seeds.Add("negative width map", FoliageSeed(mapped, fxfile::FoliageMapTga(-8, 8, 32, 255)));
    seeds.Add("cut map", FoliageSeed(mapped, fxfile::FoliageMapTga(8, 8, 32, 255).substr(0, 100)));
    seeds.Add("no dimensions", "<Size x='1' y='1' z='1'/>");
    seeds.Add("BitCount 9", FoliageSeed("<Type Name='BillboardFoliage' BitCount='9'/>", ""));
    seeds.Add("Value7 of four levels",
              FoliageSeed("<Type Name='BillboardFoliage' BitCount='2' Value7='3'/>", ""));
    seeds.Add("nothing to act on",
              FoliageSeed("<Tex0 Name='a'/><Type Name='BillboardFoliage'><Tex0 Name='a'/><MaxScale y='3'/>"
                          "<TexScale x='1' y='1'/></Type>",
                          ""));
    seeds.Add("malformed", kFoliageSeedHead + "<Type Name='BillboardFoliage'");
    return 0;
}
