/*
 * Reads a car's settings record from XML files under Vehicles\<name>\, falling back to PC.XML when
 * the named file cannot be opened. ReadFile resets the include limits, parses through
 * ReadElementsOf, which hands each start element to ReadCarSettingsElement, then Complete fills in
 * defaults and normalises the weapon chances. ReadIncludedFile is the bounded way into nested
 * files: it caps both the nesting depth and the total number of included files for one top-level
 * read. reading.file names the file being parsed for console messages and is restored after every
 * nested parse.
 */
#include "game/car/data/krCarSettings.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/shaders/krXmlElements.h"
#include "game/car/data/krCarSettingsElements.h"

#include <utility>

namespace
{
constexpr krFakeGear kDefaultFakeGear{500.0f, 1000.0f, 5000.0f};

// Each chance column of the weapons sums to 1, unless its sum is not positive.
void NormaliseChances(std::vector<krCarWeaponSettings>& weapons)
{
    // Walks the three chance columns through member pointers; chances of 1 and 3 become 0.25 and
    // 0.75, while a column summing to zero or NaN fails the test below and is left as it was.
    for (float krCarWeaponSettings::*column :
         {&krCarWeaponSettings::ChanceFirst, &krCarWeaponSettings::ChanceMiddle,
          &krCarWeaponSettings::ChanceLast})
    {
        float sum = 0.0f;
        for (const krCarWeaponSettings& weapon : weapons)
            sum += weapon.*column;
        if (!(sum > 0.0f)) continue;
        for (krCarWeaponSettings& weapon : weapons)
            weapon.*column /= sum;
    }
}
} // namespace

krCarSettings::krCarSettings(const krString& name) : Name(name) {}

void krCarSettings::Load(const krString& fileName)
{
    Cameras.clear();
    // No car's hinges depend on the car read before it.
    reading.currentHinge = 0;
    // ReadFile fails only when the stream reports a negative size, so a file that opens but fails
    // to parse still counts as read and gets no fallback.
    if (!ReadFile(krString::Format(u"Vehicles\\%ls\\%ls", Name, fileName)))
        ReadFile(krString::Format(u"Vehicles\\%ls\\PC.XML", Name));
}

bool krCarSettings::ReadFile(const krString& path)
{
    // The limits count per top-level read; the told flags let each limit print at most one console
    // line per read.
    reading.includeDepth = 0;
    reading.includes = 0;
    reading.toldDepth = reading.toldIncludes = false;
    if (!ReadElementsOf(path)) return false;
    Complete();
    return true;
}

bool krCarSettings::ReadIncludedFile(const krString& path)
{
    if (reading.includeDepth >= kMaxCarSettingsIncludeDepth || reading.includes >= kMaxCarSettingsIncludes)
    {
        const bool tooDeep = reading.includeDepth >= kMaxCarSettingsIncludeDepth;
        bool& told = tooDeep ? reading.toldDepth : reading.toldIncludes;
        if (!told)
            krConsoleHub::Printf(tooDeep ? "^1%ls: includes nest deeper than %d; %ls not read"
                                         : "^1%ls: more than %d included files; %ls not read",
                                 reading.file,
                                 tooDeep ? kMaxCarSettingsIncludeDepth : kMaxCarSettingsIncludes, path);
        told = true;
        return false;
    }
    // Depth is restored after the nested parse but includes is not, so includes counts every file
    // read so far in this top-level read.
    ++reading.includeDepth;
    ++reading.includes;
    const bool opened = ReadElementsOf(path);
    --reading.includeDepth;
    return opened;
}

bool krCarSettings::ReadElementsOf(const krString& path)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    if (stream->GetSize() < 0) return false;
    // Missing text is reported below as a reading error, yet the method still returns true because
    // the file did open.
    const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kMaxCarSettingsFileSize);
    stream.reset();
    // The outer name is kept so that messages after a nested include name the file that was being
    // parsed.
    const krString outer = std::exchange(reading.file, path);
    krXmlElementParser parser([this](const char* name, const char** attributes)
                              { ReadCarSettingsElement(*this, name, attributes); });
    if (!text || !parser.Parse(*text)) krConsoleHub::Printf("Car reading error in %ls", path);
    reading.file = outer;
    return true;
}

void krCarSettings::Complete()
{
    // Complete guarantees at least one fake gear and one damage range whatever the files held.
    if (FakeGears.empty()) FakeGears.push_back(kDefaultFakeGear);
    if (DamageRanges.empty()) DamageRanges.push_back({1.0f, 0, {}, {}, {}});
    NormaliseChances(Weapons);
}
