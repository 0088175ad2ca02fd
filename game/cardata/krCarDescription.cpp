/*
 * Loads one catalogue entry: it names the entry after its model file, reads that file when it has
 * the minimum size and the "KR2" magic, then reads the two definition files and fills in what they
 * left out.
 */
#include "game/cardata/krCarDescription.h"

#include "engine/app/program/krEngineServices.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"

#include "game/cardata/krCarDefinitionElements.h"
#include "game/cardata/krCarXmlFile.h"
#include <algorithm>

namespace
{
// Files shorter than this are not read as models.
constexpr int32_t kSmallestModelFile = 10;
constexpr int32_t kModelFileExtensionLength = 4;

bool HasModelMagic(krReadStream& stream)
{
    for (const char expected : {'K', 'R', '2'})
        if (stream.ReadInt8() != expected) return false;
    return true;
}
} // namespace

krVideo* krCarDescription::ImageDevice() const
{
    return reading.services ? reading.services->Engine().GetVideo() : nullptr;
}

void krCarDescription::Load(const krString& modelFileName, krEngineServices* services)
{
    reading.services = services;
    // Drops the four-character extension, so "Buggy.KRC" becomes "Buggy". A name shorter than four
    // characters becomes empty rather than taking a negative length.
    Name = modelFileName.Substring({0, std::max(modelFileName.Length() - kModelFileExtensionLength, 0)});
    NameHash = Name.HashBytes();
    const krString path = krString::Format(u"Vehicles\\%ls", modelFileName);
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // A file that is too short or lacks the magic leaves the entry with its name and defaults, and
    // no definition files are read.
    if (stream->GetSize() < kSmallestModelFile || !HasModelMagic(*stream)) return;
    ReadModelFile(*stream, path);
    // The model file is closed before the definition files are opened.
    stream.reset();
    LoadDefinitionFiles();
}

void krCarDescription::LoadDefinitionFiles()
{
    EngineSoundLayers.clear();
    Skins.clear();
    Cameras.clear();
    for (const char16_t* file : {u"Skins.XML", u"DamageObjects.XML"})
        ReadCarXmlFile(krString::Format(u"Vehicles\\%ls\\%ls", Name, krString(file)), reading.file,
                       [this](const char* name, const char** attributes)
                       { ReadCarPropertiesElement(*this, name, attributes); });
    // The two default models each get MinHP 0 and MaxHP 1.
    if (ChassisModels.empty())
        for (const char16_t* model : {u"Chassis1.KRM", u"Chassis2.KRM"})
            ChassisModels.push_back(
                {krString::Format(u"Vehicles\\%ls\\%ls", Name, krString(model)), 0.0f, 1.0f});
    if (Skins.empty()) Skins.emplace_back();
    if (Cameras.empty()) Cameras.emplace_back();
    NormaliseWeaponChances(Weapons);
}
