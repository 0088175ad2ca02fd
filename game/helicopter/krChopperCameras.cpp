// The camera records of a helicopter type: each "Camera" element of its
// "Properties.XML" appends one, placed by the numbered camera file and tuned
// by the element's attributes; the camera editor's save writes the placements
// back. Unlike the cars' cameras, "WorldLerp" leaves "WorldYLerp" alone, and
// the values after "RotateLerp" are not read.
#include "engine/core/console/krConsoleHub.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/cardata/krCarAttributes.h"
#include "game/helicopter/krChopperDefinition.h"

#include <algorithm>

namespace
{
using ChopperCameraEnd = krCamModeValues;

// One value of both blend ends: the key of Data[0], then that of Data[1].
struct ChopperCameraValue
{
    const char* keys[2];
    // The member of each end that the converted value is written into.
    float ChopperCameraEnd::*field;
    // Turns the attribute's text into the stored float: the FOV values go through ToDegrees, all
    // others through ToFloat.
    float (*convert)(const char* value);
};

// In the order the keys are tried.
constexpr ChopperCameraValue kChopperCameraValues[] = {
    {{"FOV0", "FOV1"}, &ChopperCameraEnd::FOV, &krCarXml::ToDegrees},
    {{"LocalLerp0", "LocalLerp1"}, &ChopperCameraEnd::LocalLerp, &krCarXml::ToFloat},
    {{"WorldLerp0", "WorldLerp1"}, &ChopperCameraEnd::WorldLerp, &krCarXml::ToFloat},
    {{"WorldYLerp0", "WorldYLerp1"}, &ChopperCameraEnd::WorldYLerp, &krCarXml::ToFloat},
    {{"TargetLerp0", "TargetLerp1"}, &ChopperCameraEnd::TargetLerp, &krCarXml::ToFloat},
    {{"RotLerp0", "RotLerp1"}, &ChopperCameraEnd::RotLerp, &krCarXml::ToFloat},
    {{"PosRumbleMult0", "PosRumbleMult1"}, &ChopperCameraEnd::PosRumbleMult, &krCarXml::ToFloat},
    {{"RotRumbleMult0", "RotRumbleMult1"}, &ChopperCameraEnd::RotRumbleMult, &krCarXml::ToFloat},
    {{"RumbleLerp0", "RumbleLerp1"}, &ChopperCameraEnd::RumbleLerp, &krCarXml::ToFloat},
    {{"PosShock0", "PosShock1"}, &ChopperCameraEnd::PosShock, &krCarXml::ToFloat},
    {{"RotShock0", "RotShock1"}, &ChopperCameraEnd::RotShock, &krCarXml::ToFloat},
    {{"ShockLerp0", "ShockLerp1"}, &ChopperCameraEnd::ShockLerp, &krCarXml::ToFloat},
    {{"RotateAngle0", "RotateAngle1"}, &ChopperCameraEnd::RotateAngle, &krCarXml::ToFloat},
    {{"RotateLerp0", "RotateLerp1"}, &ChopperCameraEnd::RotateLerp, &krCarXml::ToFloat},
};

// Fields of the whole record, not of one end. ReadChopperPropertiesElement looks an attribute up
// here first and hands only names not listed here to ApplyChopperCameraValue.
constexpr krCarXml::Attribute<krCamMode> kChopperCameraFlags[] = {
    {"EntityVisible", &krCarXml::Set<&krCamMode::EntityVisible, &krCarXml::ToBool>},
    {"Attached", &krCarXml::Set<&krCamMode::Attached, &krCarXml::ToBool>},
    {"Vel0", &krCarXml::Set<&krCamMode::Vel0, &krCarXml::ToCameraSpeed>},
    {"Vel1", &krCarXml::Set<&krCamMode::Vel1, &krCarXml::ToCameraSpeed>},
};

// Keys match without regard to case, and the first match is the only one written. For example,
// "fov1" is converted by ToDegrees into Data[1].FOV. A key that matches nothing changes nothing.
void ApplyChopperCameraValue(krCamMode& camera, const char* key, const char* value)
{
    for (const ChopperCameraValue& entry : kChopperCameraValues)
        for (int end = 0; end < 2; ++end)
            if (StrEqualNoCase(key, entry.keys[end]))
            {
                const float stored = entry.convert(value);
                camera.Data[end].*entry.field = stored;
                // Only WorldYLerp is echoed to the console, with the end and the stored value.
                if (entry.field == &ChopperCameraEnd::WorldYLerp)
                    krConsoleHub::Printf("Camera.Data[%d].WorldYLerp = %f", end, double(stored));
                return;
            }
}

krString ChopperCameraPath(const krChopperDefinition& definition, size_t number)
{
    // The folder, a backslash, the number and ".CAM". Numbers start at 1, so the first record's
    // file is "1.CAM" in the type's folder.
    return krString::Format(u"%ls\\%d.CAM", definition.folder, int32_t(number));
}
} // namespace

void ReadChopperPropertiesElement(krChopperDefinition& definition, const char* element,
                                  const char** attributes)
{
    // Any other element of the properties file leaves the type untouched.
    if (!StrEqualNoCase(element, "Camera")) return;
    krCamMode& camera = definition.cameras.emplace_back();
    // The record is appended before its file is read, so cameras.size() is already its number
    // counted from 1: the third "Camera" element reads "3.CAM". The attributes are applied after
    // the file, so an attribute overrides the file's value.
    ReadCameraSettingsFile(camera, ChopperCameraPath(definition, definition.cameras.size()), true);
    // attributes holds name and value pairs, ended by a null name, so each step moves two entries.
    for (; attributes[0]; attributes += 2)
        if (const krCarXml::Attribute<krCamMode>* flag =
                krCarXml::FindAttribute(kChopperCameraFlags, attributes[0]))
            flag->apply(camera, attributes[1]);
        else
            ApplyChopperCameraValue(camera, attributes[0], attributes[1]);
}

void SaveChopperCameras(const krChopperDefinition& definition)
{
    // Only the first four records are written back. Any further records stay in memory only.
    const size_t count = std::min<size_t>(definition.cameras.size(), 4);
    // i + 1 follows the reader's numbering, so the record read from N.CAM is written back to
    // N.CAM.
    for (size_t i = 0; i < count; ++i)
        WriteCameraSettingsFile(ChopperCameraPath(definition, i + 1), definition.cameras[i]);
}
