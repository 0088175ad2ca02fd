// Seeds of GarageSkinListFuzz: the demo car's and the settings car's
// definition files as the car writer writes them.
#include "fuzz/support/SeedFolder.h"
#include "tools/car/CarWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("demo", carfile::DemoCar().files.at("Skins.XML").Text());
    seeds.Add("every", carfile::EveryElementCar().files.at("PC.XML").Text());
    return 0;
}
