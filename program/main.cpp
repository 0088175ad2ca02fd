#include "engine/app/krProgram.h"

int main(int argc, char** argv)
{
    return krProgramMain(argc, argv);
}
