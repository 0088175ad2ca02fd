// Seeds of CarSettingsFuzz: the car writer's files, each top file joined by a
// NUL byte to a file it includes, and cut variants.
#include "fuzz/support/SeedFolder.h"
#include "tools/car/CarWriter.h"

#include <string>

namespace
{
std::string Joined(const carfile::SettingsFile& top, const std::string& included)
{
    return top.Text() + std::string(1, '\0') + included;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const carfile::Car every = carfile::EveryElementCar();
    carfile::SettingsFile top = every.files.at("PC.XML");
    top.Add("LocalFile", {{"Name", "Inc.XML"}});
    const std::string wheels = every.files.at("Wheels.XML").Text();
    seeds.Add("every", Joined(top, wheels));
    seeds.Add("cameras", Joined(every.shared.at("Common_Cameras.XML"), wheels));

    const carfile::Car demo = carfile::DemoCar();
    carfile::SettingsFile demoTop = demo.files.at("PC.XML");
    demoTop.Add("LocalFile", {{"Name", "Inc.XML"}});
    carfile::SettingsFile loop;
    loop.Add("LocalFile", {{"Name", "Inc.XML"}}).Add("Wheel", {{"Name", "Again"}});
    seeds.Add("demo", Joined(demoTop, loop.Text()));

    const std::string text = Joined(top, wheels);
    seeds.Add("cut", text.substr(0, text.size() / 3));
    return 0;
}
