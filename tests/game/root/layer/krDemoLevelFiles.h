#pragma once
// The demo level as the layer loads it, the car writer's demo car with its
// map marker and the demo's driver character, put among a test's memory files.
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/car/CarWriter.h"
#include "tools/characters/CharacterWriter.h"
#include "tools/krt/KrtWriter.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The demo's driver character: charwrite's folder with the demo's lit body,
// the data's definition and the effects of its flight.
inline void PutDemoCharacter(MemoryFileSystem& files)
{
    for (const auto& [name, bytes] : characterfile::FolderFiles(characterfile::DemoBodyLook()))
        files.Put(u"Characters\\Player01\\" + std::u16string(name.begin(), name.end()), bytes);
    files.Put(u"Characters\\Player01\\Default.CAM", characterfile::CameraFile(0.0f));
    for (const char* name :
         {"Characters/Default.XML", "FX/DemoRagdoll.xml", "FX/DemoRagdoll_Contact05.xml",
          "FX/DemoRagdoll_Contact10.xml", "FX/DemoRagdoll_Contact20.xml", "FX/DemoRagdoll_Contact50.xml"})
    {
        std::stringstream bytes;
        bytes << std::ifstream(krSourcePath(std::string("demo/data/") + name), std::ios::binary).rdbuf();
        std::u16string path(name, name + std::char_traits<char>::length(name));
        std::replace(path.begin(), path.end(), u'/', u'\\');
        files.Put(path, bytes.str());
    }
}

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
    // The map's marker the car names, which the demo's build writes among its
    // textures; here at the top, where factories without folders find it.
    krt::File marker;
    marker.frames.push_back(krt::MakeFrame(krt::DrawCarMarker(16), 0, 0));
    const std::vector<uint8_t> markerBytes = krt::Write(marker);
    files.Put(u"CarMarker.KRT", std::string(markerBytes.begin(), markerBytes.end()));
    PutDemoCharacter(files);
}
