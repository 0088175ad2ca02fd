// Seeds of CarBuildFuzz: the settings of the demo car and of the car that
// uses every element, from the car writer.
#include "fuzz/support/SeedFolder.h"
#include "tools/car/CarWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("demo", carfile::DemoCar().files.at("PC.XML").Text());
    seeds.Add("every", carfile::EveryElementCar().files.at("PC.XML").Text());
    carfile::SettingsFile bare;
    bare.Add("Skin", {{"Name", "Plain"}}).Add("Wheel", {{"Name", "Wheel_1"}});
    seeds.Add("bare", bare.Text());
    return 0;
}
