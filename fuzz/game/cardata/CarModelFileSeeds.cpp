// Seeds of CarModelFileFuzz: the demo car's model file as the game writes it
// (version 14) and written field by field in versions 0, 4 and 9.
#include "fuzz/support/SeedFolder.h"
#include "tools/car/CarWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    krCarDescription model;
    carfile::FillDemoModel(model);
    seeds.Add("version14", carfile::ModelFileBytes(model));
    for (const int32_t version : {0, 4, 9})
        seeds.Add("version" + std::to_string(version), carfile::OldModelFileBytes(model, version));
    return 0;
}
