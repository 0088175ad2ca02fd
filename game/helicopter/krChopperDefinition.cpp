/*
 * Builds the process-wide list of helicopter types from the entries matched by "Choppers\*.". Each
 * entry gets its folder, name, name hash, engine sound path and the shared tuning, and then
 * ReadChopperProperties fills its cameras from that folder's Properties.XML. FindChopperDefinition
 * builds the list on demand and compares hashes only, so two names with the same hash resolve to
 * the earlier entry.
 */
#include "game/helicopter/krChopperDefinition.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "game/cardata/krCarXmlFile.h"

namespace
{
std::vector<krChopperDefinition>& Definitions()
{
    static std::vector<krChopperDefinition> list;
    return list;
}

krString NameAfterLastBackslash(const krString& folder)
{
    const std::u16string_view text = folder.View();
    const size_t slash = text.rfind(u'\\');
    // Without a backslash the whole folder string is the name; with one, "Choppers\Alpha" gives
    // "Alpha".
    return slash == text.npos ? folder : krString(text.substr(slash + 1));
}
} // namespace

uint32_t ChopperNameId(const krString& name)
{
    return name.HashBytes();
}

void BuildChopperList()
{
    std::vector<krChopperDefinition>& list = Definitions();
    if (!list.empty()) return;
    krStringArray names;
    ListFiles(names, krString(u"Choppers\\*."), true, true);
    // Sized once up front so each definition is filled in place at the index of its listed name.
    list.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        krChopperDefinition& definition = list[i];
        definition.folder = names[i];
        definition.name = NameAfterLastBackslash(names[i]);
        definition.engineSound = krString::Format(u"%ls\\EngineBase.WAV", names[i]);
        definition.nameId = ChopperNameId(definition.name);
        definition.flightTuning = krChopperDefinition::kFlightTuning;
        // Runs last because the properties path is built from the folder set above.
        ReadChopperProperties(definition);
    }
}

const std::vector<krChopperDefinition>& ChopperList()
{
    return Definitions();
}

krChopperDefinition* FindChopperDefinition(const krString& name)
{
    BuildChopperList();
    std::vector<krChopperDefinition>& list = Definitions();
    const uint32_t id = ChopperNameId(name);
    for (krChopperDefinition& definition : list)
        if (definition.nameId == id) return &definition;
    return list.empty() ? nullptr : &list.front();
}

void ClearChopperList()
{
    Definitions().clear();
}

void ReadChopperProperties(krChopperDefinition& definition)
{
    // Cleared first so a second read replaces the records rather than appending to them.
    definition.cameras.clear();
    const krString path = krString::Format(u"%ls\\Properties.XML", definition.folder);
    krString readingFile;
    const bool found = ReadCarXmlFile(path, readingFile,
                                      [&](const char* element, const char** attributes)
                                      { ReadChopperPropertiesElement(definition, element, attributes); });
    if (!found) krConsoleHub::Printf("Cannot find %ls", path);
    // Even after a missing or broken file one default record exists, so code reading cameras[0]
    // always has an element.
    if (definition.cameras.empty()) definition.cameras.emplace_back();
}
