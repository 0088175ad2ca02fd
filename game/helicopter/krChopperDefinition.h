#pragma once
// Helicopter types: one folder under "Choppers\" each (any entry without an
// extension, folder or file), read into a process-wide list on the first
// lookup. A type carries its folder, its name and the name's hash by which
// it is looked up, its engine sound, the flight tuning that every type shares
// and its camera records, read from "Properties.XML" and the numbered camera
// files. Main thread only.
#include "engine/core/base/krString.h"
#include "game/camera/krCameraMessages.h"

#include <array>
#include <cstdint>
#include <vector>

struct krChopperDefinition
{
    static constexpr std::array<float, 7> kFlightTuning = {0.0025f, 0.05f,  0.05f, 1600.0f,
                                                           3200.0f, 500.0f, 400.0f};

    // "Choppers\" and the folder name, as listed.
    krString folder;
    // The text after the folder's last backslash.
    krString name;
    uint32_t nameId = 0;
    krString engineSound;
    std::array<float, 7> flightTuning{};
    // One record per "Camera" element, never empty once read; the camera
    // editor changes them in place.
    std::vector<krCamMode> cameras;
};

// The hash that types are looked up by: the engine's CRC-32 from 0 over the
// name's UTF-16LE bytes, XORed with their count. Case-sensitive.
uint32_t ChopperNameId(const krString& name);

// Builds the list once from "Choppers\*." in case-insensitive order; an empty
// list is built again on the next call.
void BuildChopperList();
// The types in list order; the list keeps its size once built.
const std::vector<krChopperDefinition>& ChopperList();
// The first type whose nameId is the name's; else, silently, the first type
// (missions may rely on it); null when no type exists.
krChopperDefinition* FindChopperDefinition(const krString& name);
// Forgets every type, so that the next lookup reads them again (tests and
// tools that change the mounted files).
void ClearChopperList();

// The cameras from "%ls\Properties.XML" (up to 4 MiB): "Cannot find %ls" when
// no mount has it, "Car reading error in %ls" when it is larger or not
// well-formed (records read before the fault stay), and one default record
// when no "Camera" element made one.
void ReadChopperProperties(krChopperDefinition& definition);
// Start tags of "Properties.XML": each "Camera" (any case, any depth) appends a
// record placed by the camera file of its number and tuned by its attributes.
void ReadChopperPropertiesElement(krChopperDefinition& definition, const char* element,
                                  const char** attributes);
// Writes the placement of the first four records (fewer when there are fewer)
// to 1.CAM to 4.CAM with their "Wii" copies.
void SaveChopperCameras(const krChopperDefinition& definition);
