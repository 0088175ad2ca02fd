// The sound and look elements of the car settings files: the car's sounds and
// their ranges, crash-sound sets, engine-sound layers, skins, parts and decals.
#include "game/cardata/krCarSettingsElements.h"

namespace krCarSoundSkinElements
{
using namespace krCarXml;
using S = krCarSettings;
using Sound = krCarSoundSettings;

// A crash-sound pattern keeps at most this many files.
constexpr size_t kMaxCrashSoundFiles = 64;

// Min and Max go into each sound's own settings. Only Skid and Horn also take a file name here,
// and HornJammed is read through ToFloatBool.
constexpr Attribute<S> kCarSounds[] = {
    {"BurnoutMin", &SetPart<&S::Burnout, &Sound::Min, &ToFloat>},
    {"BurnoutMax", &SetPart<&S::Burnout, &Sound::Max, &ToFloat>},
    {"Skid", &SetPart<&S::Skid, &Sound::File, &ToString>},
    {"SkidMin", &SetPart<&S::Skid, &Sound::Min, &ToFloat>},
    {"SkidMax", &SetPart<&S::Skid, &Sound::Max, &ToFloat>},
    {"GearSwitchMin", &SetPart<&S::GearSwitch, &Sound::Min, &ToFloat>},
    {"GearSwitchMax", &SetPart<&S::GearSwitch, &Sound::Max, &ToFloat>},
    {"EngineMin", &SetPart<&S::Engine, &Sound::Min, &ToFloat>},
    {"EngineMax", &SetPart<&S::Engine, &Sound::Max, &ToFloat>},
    {"CrashMin", &SetPart<&S::Crash, &Sound::Min, &ToFloat>},
    {"CrashMax", &SetPart<&S::Crash, &Sound::Max, &ToFloat>},
    {"Horn", &SetPart<&S::Horn, &Sound::File, &ToString>},
    {"HornMin", &SetPart<&S::Horn, &Sound::Min, &ToFloat>},
    {"HornMax", &SetPart<&S::Horn, &Sound::Max, &ToFloat>},
    {"HornJammed", &Set<&S::HornJammed, &ToFloatBool>},
    {"EngineSound", &Set<&S::EngineSound, &ToString>},
    {"EngineSoundVolume", &Set<&S::EngineSoundVolume, &ToFloat>},
};

// Every file the pattern matches, with the pattern's folder in front.
void AddCrashSoundFiles(S& settings, krCrashSoundSettings& set, const char* value)
{
    const krString pattern = ToString(value);
    krStringArray files;
    ListFiles(files, pattern, true, false);
    // Worked example: a set already holding 60 files whose pattern matches 10 more prints one line
    // and keeps the first 4, leaving 64. A pattern that matches nothing adds no files.
    if (set.Files.size() + files.size() > kMaxCrashSoundFiles)
        krConsoleHub::Printf("^1%ls: CrashSound %ls matches more than %d files; the first are kept",
                             settings.reading.file, pattern, int32_t(kMaxCrashSoundFiles));
    for (krString& file : files)
        if (set.Files.size() < kMaxCrashSoundFiles) set.Files.push_back(std::move(file));
}

// VelTreshold is stored through ToSquared into VelThresholdSq; MinRange and MaxRange are copied as
// given.
constexpr Attribute<krCrashSoundSettings> kCrashSound[] = {
    {"MinRange", &Set<&krCrashSoundSettings::MinRange, &ToFloat>},
    {"MaxRange", &Set<&krCrashSoundSettings::MaxRange, &ToFloat>},
    {"VelTreshold", &Set<&krCrashSoundSettings::VelThresholdSq, &ToSquared>},
};

// The set joins the car's only when its pattern matched a file.
void CrashSound(S& settings, Attributes attributes)
{
    // The set is built locally. Several FileName attributes in one element add to the same set,
    // all under the one cap.
    krCrashSoundSettings set;
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "FileName"))
            AddCrashSoundFiles(settings, set, attributes[1]);
        else if (const Attribute<krCrashSoundSettings>* attribute = FindAttribute(kCrashSound, attributes[0]))
            attribute->apply(set, attributes[1]);
    // A set with no files is dropped, along with its ranges and threshold.
    if (!set.Files.empty()) settings.CrashSounds.push_back(std::move(set));
}

// CarSounds sets fields of the settings directly; the other rows append to, or refine, the
// settings' lists.
constexpr krCarElement kElements[] = {
    {"CarSounds", &krCarShared::ReadFields<S, kCarSounds>},
    {"CrashSound", &CrashSound},
    {"EngineSound", &krCarShared::EngineSound<S>},
    {"Skin", &krCarShared::Skin<S>},
    {"Part", &krCarShared::Part<S>},
    {"PartVariation", &krCarShared::PartVariation<S>},
    {"PartElement", &krCarShared::PartElement<S>},
    {"Decal", &krCarShared::Decal<S>},
    {"DecalVariation", &krCarShared::DecalVariation<S>},
};
} // namespace krCarSoundSkinElements

// The span views a static table, so it stays valid for the whole run.
std::span<const krCarElement> CarSoundAndSkinElements()
{
    return krCarSoundSkinElements::kElements;
}
