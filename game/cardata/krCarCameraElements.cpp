// The camera elements of the car settings files, the attributes every Camera
// element shares, and the writing of a car's cameras back to its files.
#include "game/camera/krCameraSettingsFile.h"
#include "game/cardata/krCarCameraAttributes.h"
#include "game/cardata/krCarSettingsElements.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace krCarCameraElements
{
using namespace krCarXml;
using V = krCamModeValues;

// A blend-end value: the name without its digit.
struct Value
{
    const char* name;
    float V::*field;
    float (*convert)(const char* value);
    // Such values are skipped when the Camera element comes from a car description rather than a
    // car settings file.
    bool settingsFileOnly;
};

// Names here never carry the end digit: "FOV1" finds "FOV" and sets Data[1].FOV after converting
// degrees.
constexpr Value kValues[] = {
    {"FOV", &V::FOV, &ToDegrees, false},
    {"RotLerp", &V::RotLerp, &ToFloat, false},
    {"LocalLerp", &V::LocalLerp, &ToFloat, false},
    // WorldLerp also sets WorldYLerp (below).
    {"WorldLerp", &V::WorldLerp, &ToFloat, false},
    {"WorldYLerp", &V::WorldYLerp, &ToFloat, false},
    {"TargetLerp", &V::TargetLerp, &ToFloat, false},
    {"PosRumbleMult", &V::PosRumbleMult, &ToFloat, false},
    {"RotRumbleMult", &V::RotRumbleMult, &ToFloat, false},
    {"RumbleLerp", &V::RumbleLerp, &ToFloat, false},
    {"PosShock", &V::PosShock, &ToFloat, false},
    {"RotShock", &V::RotShock, &ToFloat, false},
    {"ShockLerp", &V::ShockLerp, &ToFloat, false},
    {"RotateAngle", &V::RotateAngle, &ToFloat, false},
    {"RotateLerp", &V::RotateLerp, &ToFloat, false},
    {"EffectRumbleLerp", &V::EffectRumbleLerp, &ToFloat, false},
    {"MotionBlur", &V::MotionBlur, &ToFloat, false},
    {"MotionBlurLerp", &V::MotionBlurLerp, &ToFloat, false},
    {"HeightOffset", &V::HeightOffset, &ToFloat, false},
    {"HeightOffsetLerp", &V::HeightOffsetLerp, &ToFloat, false},
    {"LocalHeightOffsetScalar", &V::LocalHeightOffsetScalar, &ToFloat, false},
    {"BoostFOVMult", &V::BoostFOVMult, &ToFloat, true},
    {"FlatCam", &V::SkarCam, &ToFloat, true},
};

// These are matched by their full name before any blend-end value, so "Vel0" and "Vel1" are camera
// speeds, not end values, although they end in a digit.
constexpr Attribute<krCamMode> kFlags[] = {
    {"EntityVisible", &Set<&krCamMode::EntityVisible, &ToBool>},
    {"Attached", &Set<&krCamMode::Attached, &ToBool>},
    {"Vel0", &Set<&krCamMode::Vel0, &ToCameraSpeed>},
    {"Vel1", &Set<&krCamMode::Vel1, &ToCameraSpeed>},
};

// The value a name with an end digit stands for; null when none.
const Value* FindValue(const char* name, bool carSettingsFile, int& end)
{
    const size_t length = std::strlen(name);
    // A name needs at least one character before the digit, and any last character other than 0 or
    // 1 is not a blend end.
    if (length < 2 || (name[length - 1] != '0' && name[length - 1] != '1')) return nullptr;
    end = name[length - 1] - '0';
    // A settings-file-only name found in a car description returns null at once instead of going
    // on with the search.
    for (const Value& value : kValues)
        if (std::strlen(value.name) == length - 1 &&
            StrEqualNoCase(value.name, std::string(name, length - 1).c_str()))
            return value.settingsFileOnly && !carSettingsFile ? nullptr : &value;
    return nullptr;
}

void Cameras(krCarSettings& settings, Attributes attributes)
{
    // Only VelDir is read here, and it goes to the car settings, not to any camera.
    krXml::ForEach(attributes, "VelDir", [&](const char* value) { settings.CameraVelDir = ToFloat(value); });
}

constexpr krCarElement kElements[] = {
    {"Cameras", &Cameras},
    {"Camera", &krCarShared::Camera<krCarSettings, true>},
};

// At most this many cameras have files.
constexpr size_t kSavedCameras = 8;
} // namespace krCarCameraElements

std::span<const krCarElement> CarCameraElements()
{
    return krCarCameraElements::kElements;
}

void ApplyCameraAttributes(krCamMode& camera, krCarXml::Attributes attributes, bool carSettingsFile)
{
    using namespace krCarCameraElements;
    // Each attribute is tried first as a flag, then as a blend-end value; one that is neither is
    // ignored, and a later attribute for the same field overwrites an earlier one.
    for (; attributes[0]; attributes += 2)
    {
        if (const Attribute<krCamMode>* flag = FindAttribute(kFlags, attributes[0]))
        {
            flag->apply(camera, attributes[1]);
            continue;
        }
        int end = 0;
        const Value* value = FindValue(attributes[0], carSettingsFile, end);
        if (!value) continue;
        krCamModeValues& values = camera.Data[end];
        values.*value->field = value->convert(attributes[1]);
        // The member pointer comparison picks out WorldLerp. WorldYLerp is overwritten with it, so
        // a WorldYLerp that comes earlier in the element is lost. Example: WorldYLerp0=2 then
        // WorldLerp0=5 leaves both at 5, while WorldYLerp0 given after WorldLerp0 keeps its own
        // value.
        if (value->field == &V::WorldLerp) values.WorldYLerp = values.WorldLerp;
    }
}

void SaveCarCameras(const krCarSettings& settings)
{
    const size_t count = std::min(settings.Cameras.size(), krCarCameraElements::kSavedCameras);
    // Files are numbered from 1: the first camera goes to Vehicles\<name>\1.CAM, the last one
    // written at most to 8.CAM.
    for (size_t n = 1; n <= count; ++n)
        WriteCameraSettingsFile(krString::Format(u"Vehicles\\%ls\\%d.CAM", settings.Name, int32_t(n)),
                                settings.Cameras[n - 1]);
}
