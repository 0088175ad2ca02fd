// Seeds of ShaderFuzz: the compiler's seed programs.
#include "fuzz/platform/gfxshader/ShaderSeedPrograms.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    fuzz::AddShaderCompilerSeeds(seeds);
    return 0;
}
