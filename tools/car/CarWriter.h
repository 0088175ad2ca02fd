#pragma once
// Writes cars' settings files from cars kept in memory: each settings file as
// its elements in document order, the car's own included files, the shared
// files of the "Vehicles" folder and the camera files (through the game's own
// camera file writer, with their big-endian copies). Also the project's demo
// car, a car that uses every element, and hostile texts for the readers' tests.
#include "game/camera/krCameraMessages.h"
#include "game/car/data/krCarDescription.h"
#include "tools/common/FlatXmlWriter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace carfile
{
using flatxml::Attributes;
using flatxml::Element;

// One settings file.
struct SettingsFile : flatxml::Document
{
    SettingsFile() : Document("Car") {}
};

struct Car
{
    // The folder below "Vehicles".
    std::string name;
    // Files of the car's folder ("PC.XML" and what it includes).
    std::map<std::string, SettingsFile> files;
    // Files of the "Vehicles" folder (the shared camera files).
    std::map<std::string, SettingsFile> shared;
    // "1.CAM" and up, in order.
    std::vector<krCamMode> cameras;
    // "Vehicles\<name>.KRC"; none when empty.
    std::string modelFile;
};

// Every file of the car by its engine name ("Vehicles\Demo\PC.XML"); camera
// files with their "Wii" copies.
std::map<std::u16string, std::string> WriteCar(const Car& car);

// A camera file of version 3 (vectors without w), field by field.
std::string OldCameraFile(const krCamMode& record);

// The model numbers of the demo's car.
void FillDemoModel(krCarDescription& model);
// The model file as the game's writer writes it (version 14).
std::string ModelFileBytes(const krCarDescription& model);
// A model file of any version, field by field, with the counts of gear ratios
// and torque values written as given (the lists' sizes when not given).
std::string OldModelFileBytes(const krCarDescription& model, int32_t version,
                              std::optional<int32_t> ratioCount = std::nullopt,
                              std::optional<int32_t> torqueCount = std::nullopt);

// The demo's car "SkarDemo": what a race needs, its cameras from the shared
// camera files, its model file and definition files for the catalogue.
Car DemoCar();
// A car whose files hold every element of the settings files, includes among them.
Car EveryElementCar();

// A settings text made of these elements and then the bytes of tail, which
// need not be XML (a cut or a fault after good elements).
std::string TextThen(const SettingsFile& file, const std::string& tail);
// A document that declares an entity expanding to a billion letters.
std::string EntityBomb();
} // namespace carfile
