// carwrite <folder> <car> [<archive folder>]: writes a car's settings and
// camera files below the folder, as the data's "Vehicles" tree holds them, and
// its archive "KRD\Vehicles\<car>.KRX" below the archive folder (the folder
// when none is given). car: demo (the demo's car) or every (a car whose files
// use every settings element).
#include "tools/car/CarWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: carwrite <folder> demo|every [<archive folder>]\n");
        return 2;
    }
    const std::string which = argv[2];
    carfile::Car car;
    if (which == "demo")
        car = carfile::DemoCar();
    else if (which == "every")
        car = carfile::EveryElementCar();
    else
    {
        std::fprintf(stderr, "carwrite: unknown car '%s'\n", which.c_str());
        return 2;
    }
    for (const auto& [name, bytes] : carfile::WriteCar(car))
    {
        std::string relative(name.begin(), name.end());
        for (char& c : relative)
            if (c == '\\') c = '/';
        const bool archive = relative.rfind("KRD/", 0) == 0;
        const std::filesystem::path path =
            std::filesystem::path(archive && argc == 4 ? argv[3] : argv[1]) / relative;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
        {
            std::fprintf(stderr, "carwrite: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
