#include "engine/app/program/krProgram.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"

int main(int argc, char** argv)
{
    // The game's owner outlives the engine's run; the run's shutdown removes
    // the game before the devices go.
    krGameHouse house;
    RegisterGameModules(house);
    return krProgramMain(argc, argv);
}
