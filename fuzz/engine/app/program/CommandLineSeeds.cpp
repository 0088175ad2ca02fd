// Seeds of CommandLineFuzz: command lines as the README and the service unit
// write them.
#include "fuzz/support/SeedFolder.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("window", "RESX=1280 RESY=720 RandomSeed=7");
    seeds.Add("pool", "LuaPoolSize=1048576 Mission.lua");
    seeds.Add("bad-pool", "LuaPoolSize=-5 LuaPoolSize=99999999999 luapoolsize=12");
    seeds.Add("service", "ForcePath=1 Server.cfg Service=ruvex-server");
    seeds.Add("switches", "OutputFiles=1 WritePath=Save\\Games  =empty name= a=b=c");
    seeds.Add("empty", "");
    return 0;
}
