#pragma once
// The demo level as the layer loads it and the car writer's demo car, put
// among a test's memory files.
#include "tests/support/krTestFileSystem.h"
#include "tools/car/CarWriter.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <string>
#include <vector>

inline void PutDemoLevelAndCar(MemoryFileSystem& files)
{
    const std::vector<uint8_t> level = levelfile::WriteLevel(levelfile::DemoLevel()).bytes;
    files.Put(u"Maps\\World.KRW", std::string(level.begin(), level.end()));
    // The models of the car's archive lie loose in its folder: the memory
    // files cannot be opened as an archive.
    carfile::Car demoCar = carfile::DemoCar();
    for (const auto& [name, bytes] : demoCar.archived)
        files.Put(std::u16string(name.begin(), name.end()), bytes);
    demoCar.archived.clear();
    for (const auto& [name, bytes] : carfile::WriteCar(demoCar))
        files.Put(name, bytes);
}
