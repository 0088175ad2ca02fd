#include "engine/app/program/krProgram.h"
#include "game/root/krGameModules.h"

int main(int argc, char** argv)
{
    RegisterGameModules();
    return krProgramMain(argc, argv);
}
