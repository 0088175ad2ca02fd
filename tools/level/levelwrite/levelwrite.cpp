// levelwrite <output> <what>: writes a level file. what: demo (the demo's
// world), ground (one ground square), all (every section filled) or
// city<count> (a generated city of that many objects) or citygrid<blocks> (a
// generated city of blocks x blocks buildings with streets and vis markers).
// levelwrite <output> grassmap: the map image of the demo's grass band.
// levelwrite <output> hudmap: the demo level's map texture for the HUD map.
#include "tools/common/WriteToolOutput.h"
#include "tools/level/DemoGrass.h"
#include "tools/level/DemoMapImage.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(
            stderr,
            "usage: levelwrite <output> demo|ground|all|city<count>|citygrid<blocks>|grassmap|hudmap\n");
        return 2;
    }
    const std::string what = argv[2];
    if (what == "grassmap")
    {
        const std::string map = levelfile::DemoGrassMap();
        return WriteToolOutput("levelwrite", argv[1], std::vector<uint8_t>(map.begin(), map.end()));
    }
    if (what == "hudmap") return WriteToolOutput("levelwrite", argv[1], levelfile::DemoMapTexture());
    krLevelData level;
    if (what == "demo")
    {
        // The demo's world has grass beside its road loop; the tests' demo
        // level goes without, as it is cut at every byte.
        level = levelfile::DemoLevel();
        level.foliage.push_back(levelfile::DemoGrassFoliage());
    }
    else if (what == "ground")
        level = levelfile::GroundLevel();
    else if (what == "all")
        level = levelfile::AllSectionsLevel();
    else if (what.rfind("citygrid", 0) == 0 && what.size() > 8)
        level = levelfile::CityGridLevel(std::atoi(what.c_str() + 8));
    else if (what.rfind("city", 0) == 0 && what.size() > 4)
        level = levelfile::CityLevel(std::atoi(what.c_str() + 4));
    else
    {
        std::fprintf(stderr, "levelwrite: unknown level '%s'\n", what.c_str());
        return 2;
    }
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(level).bytes;
    return WriteToolOutput("levelwrite", argv[1], bytes);
}
