// Seeds of CarDefinitionFuzz: the car writer's definition files joined by a
// NUL byte, and every element of the settings car as a definition file.
#include "fuzz/support/SeedFolder.h"
#include "tools/car/CarWriter.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const carfile::Car demo = carfile::DemoCar();
    seeds.Add("demo", demo.files.at("Skins.XML").Text() + std::string(1, '\0') +
                          demo.files.at("DamageObjects.XML").Text());
    const carfile::Car every = carfile::EveryElementCar();
    seeds.Add("every",
              every.files.at("PC.XML").Text() + std::string(1, '\0') + every.files.at("Wheels.XML").Text());
    return 0;
}
