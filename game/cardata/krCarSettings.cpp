/*
 * Loads one car's settings. Load picks the top-level file, and ReadFile resets the per-file
 * reading state, streams the XML elements through ReadCarSettingsElement and completes the record.
 * ReadIncludedFile reads nested files under depth and count limits. Included files share the
 * reading state of their top-level file, so the counters reset only in ReadFile.
 */
#include "game/cardata/krCarSettings.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/base/krRunningGame.h"
#include "game/cardata/krCarSettingsElements.h"
#include "game/cardata/krCarXmlFile.h"

namespace
{
// The single gear a car without FakeGear elements gets.
constexpr krFakeGear kDefaultFakeGear{500.0f, 1000.0f, 5000.0f};
} // namespace

krCarSettings::krCarSettings(const krRunningGame& game, const krString& name) : Name(name), game(game) {}

bool krCarSettings::Load(const krString& fileName)
{
    Cameras.clear();
    // No car's hinges depend on the car read before it.
    reading.currentHinge = 0;
    // PC.XML is tried only when the named file does not exist.
    return ReadFile(krString::Format(u"Vehicles\\%ls\\%ls", Name, fileName)) ||
           ReadFile(krString::Format(u"Vehicles\\%ls\\PC.XML", Name));
}

krVideo* krCarSettings::ImageDevice() const
{
    return game.GetVideo();
}

bool krCarSettings::ReadFile(const krString& path)
{
    reading.includeDepth = 0;
    reading.includes = 0;
    reading.toldDepth = reading.toldIncludes = false;
    reading.healthFile = path;
    if (!ReadElementsOf(path)) return false;
    Complete();
    return true;
}

bool krCarSettings::ReadIncludedFile(const krString& path)
{
    // includes is never decremented, so it counts every include of the top-level file, while the
    // depth falls back as each include returns.
    if (reading.includeDepth >= kMaxCarSettingsIncludeDepth || reading.includes >= kMaxCarSettingsIncludes)
    {
        const bool tooDeep = reading.includeDepth >= kMaxCarSettingsIncludeDepth;
        bool& told = tooDeep ? reading.toldDepth : reading.toldIncludes;
        if (!told)
            krConsoleHub::Printf(tooDeep ? "^1%ls: includes nest deeper than %d; %ls not read"
                                         : "^1%ls: more than %d included files; %ls not read",
                                 reading.file,
                                 tooDeep ? kMaxCarSettingsIncludeDepth : kMaxCarSettingsIncludes, path);
        // Setting the flag makes each kind of refusal print at most once per top-level file.
        told = true;
        return false;
    }
    ++reading.includeDepth;
    ++reading.includes;
    const bool opened = ReadElementsOf(path);
    --reading.includeDepth;
    return opened;
}

bool krCarSettings::ReadElementsOf(const krString& path)
{
    return ReadCarXmlFile(path, reading.file,
                          [this](const char* name, const char** attributes)
                          { ReadCarSettingsElement(*this, name, attributes); });
}

void krCarSettings::Complete()
{
    // Defaults are added only when the files gave none, and the chances are normalised after every
    // element has been read.
    if (FakeGears.empty()) FakeGears.push_back(kDefaultFakeGear);
    if (DamageRanges.empty()) DamageRanges.push_back({1.0f, 0, {}, {}, {}});
    NormaliseWeaponChances(Weapons);
}
