// missionwrite <output> <what>: writes a mission file with the game's own
// mission writer. what: demo (the demo's mission), demomp (the demo's mission
// for three players), demolobby (the demo level without cars), logic (a start node linked to
// every logic kind), screen (HUD links, a screen image and an end game), events
// (a volume with its event nodes), race (a start node, three gates and a
// finish line), cars (a start node, a car and a helicopter node), drivers
// (cars given to the player and the computer, hurt and cleared away),
// level<count> (a start node and that many helicopter nodes), linked (relays
// and a key trigger linked to each other) or skyflare (not a mission: the demo
// sky's "Flare.TKS", towards the demo mission's sun).
#include "tools/common/WriteToolOutput.h"
#include "tools/mission/CarMission.h"
#include "tools/mission/DriverMission.h"
#include "tools/mission/MissionWriter.h"
#include "tools/mission/RaceMission.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(
            stderr,
            "usage: missionwrite <output> "
            "demo|demomp|demolobby|logic|screen|events|race|cars|drivers|level<count>|linked|skyflare\n");
        return 2;
    }
    const std::string what = argv[2];
    std::vector<uint8_t> bytes;
    if (what == "demo")
        bytes = mission::DemoMission();
    else if (what == "demomp")
        bytes = mission::DemoMPMission();
    else if (what == "demolobby")
        bytes = mission::DemoLobbyMission();
    else if (what == "logic")
        bytes = mission::LogicMission();
    else if (what == "screen")
        bytes = mission::ScreenMission();
    else if (what == "events")
        bytes = mission::EventMission();
    else if (what == "race")
        bytes = mission::RaceMission();
    else if (what == "cars")
        bytes = mission::CarMission();
    else if (what == "drivers")
        bytes = mission::DriverMission();
    else if (what == "linked")
        bytes = mission::LinkedMission();
    else if (what == "skyflare")
        bytes = mission::DemoSkyFlare();
    else if (what.rfind("level", 0) == 0 && what.size() > 5)
        bytes = mission::LevelMission({}, std::atoi(what.c_str() + 5));
    else
    {
        std::fprintf(stderr, "missionwrite: unknown mission '%s'\n", what.c_str());
        return 2;
    }
    return WriteToolOutput("missionwrite", argv[1], bytes);
}
