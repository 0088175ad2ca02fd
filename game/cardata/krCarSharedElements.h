/*
 * Each handler here is a template over the record it fills, and it receives the element's
 * attributes as a null-terminated list of name and value pairs, stepped two at a time. Most
 * handlers append a fresh item to one of the record's lists and fill it from a constexpr table
 * that maps attribute names to setters built from member pointers and converters. Refining
 * elements (PartVariation, PartElement, DecalVariation) use LastToRefine to find the latest item
 * instead. A file must therefore give a Part before its variations, and a variation before its
 * elements. The camera and decal handlers also load files or video resources as they read.
 */
#pragma once
// The element groups that the car settings files and the catalogue's
// definition files share, each one implementation over the record it fills:
// the action groups, skins, parts, decals, engine-sound layers, cameras and
// weapons. A record names its fields as the settings record does, and keeps the
// file being read in reading.file for the console lines.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/cardata/krCarAttributes.h"
#include "game/cardata/krCarCameraAttributes.h"
#include "game/cardata/krCarRecords.h"

#include <type_traits>
#include <vector>

// One row of an element table: the element's name, and the handler that reads that element's
// attributes into the record.
template <class Record> struct krCarElementOf
{
    const char* name;
    void (*read)(Record& record, krCarXml::Attributes attributes);
};

namespace krCarShared
{
using namespace krCarXml;

// Texture addressing that clamps at the edges.
inline constexpr int32_t kClampAddressing = 3;

// A refining element's record: the last of its list; null, with one console
// line, when the list is still empty.
template <class Owner, class Item>
Item* LastToRefine(const Owner& owner, std::vector<Item>& list, const char* element, const char* parent)
{
    // The returned pointer points into the vector, so it stays good only until that list grows
    // again. Callers use it before appending to the same list.
    if (!list.empty()) return &list.back();
    krConsoleHub::Printf("^1%ls: %s before any %s; ignored", owner.reading.file, element, parent);
    return nullptr;
}

using A = krCarActions;

// Each row binds an attribute name to a setter. SetPart writes one member of a compound field, so
// the spin axis bounds are given one coordinate at a time, and both effect names go into the
// single SpinEffects entry.
inline constexpr Attribute<A> kSpin[] = {
    {"AttachedEffect", &SetPart<&A::SpinEffects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::SpinEffects, &krCarActionEffect::Effect, &ToString>},
    {"Speed", &Set<&A::SpinSpeed, &ToFloat>},
    {"AxisMinX", &SetPart<&A::SpinAxisMin, &krVertex::x, &ToFloat>},
    {"AxisMinY", &SetPart<&A::SpinAxisMin, &krVertex::y, &ToFloat>},
    {"AxisMinZ", &SetPart<&A::SpinAxisMin, &krVertex::z, &ToFloat>},
    {"AxisMaxX", &SetPart<&A::SpinAxisMax, &krVertex::x, &ToFloat>},
    {"AxisMaxY", &SetPart<&A::SpinAxisMax, &krVertex::y, &ToFloat>},
    {"AxisMaxZ", &SetPart<&A::SpinAxisMax, &krVertex::z, &ToFloat>},
};

// Delay and Hit pair the same two effect names with one number each: a force, or a time.
inline constexpr Attribute<A> kDelay[] = {
    {"AttachedEffect", &SetPart<&A::DelayEffects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::DelayEffects, &krCarActionEffect::Effect, &ToString>},
    {"Force", &Set<&A::DelayForce, &ToFloat>},
};

inline constexpr Attribute<A> kHit[] = {
    {"AttachedEffect", &SetPart<&A::HitEffects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::HitEffects, &krCarActionEffect::Effect, &ToString>},
    {"Time", &Set<&A::HitTime, &ToFloat>},
};

// Steer blocking and random steering take only their effect names, with no tuning value.
inline constexpr Attribute<A> kSteerBlock[] = {
    {"AttachedEffect", &SetPart<&A::SteerBlockEffects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::SteerBlockEffects, &krCarActionEffect::Effect, &ToString>},
};

inline constexpr Attribute<A> kRandomSteer[] = {
    {"AttachedEffect", &SetPart<&A::RandomSteerEffects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::RandomSteerEffects, &krCarActionEffect::Effect, &ToString>},
};

// The catalogue's ram also has a rotation, its crash group three more values.
inline constexpr Attribute<A> kRamSettings[] = {
    {"RamForce", &Set<&A::RamForce, &ToFloat>},
    {"RamTimer", &Set<&A::RamTimer, &ToFloat>},
    {"RamMinSpeed", &Set<&A::RamMinSpeed, &ToFloat>},
    {"RamDelay", &Set<&A::RamDelay, &ToFloat>},
};

inline constexpr Attribute<A> kCrashing[] = {
    {"CrashSpeed", &Set<&A::CrashSpeed, &ToFloat>},
};

// An action group of either record.
template <class R, const auto& Table> void ReadActions(R& record, Attributes attributes)
{
    // The static_cast reaches the krCarActions part of the record, so one table typed over
    // krCarActions serves any record that is, or derives from, krCarActions.
    Apply(attributes, Table, static_cast<krCarActions&>(record));
}

template <class R, const auto& Table> void ReadFields(R& record, Attributes attributes)
{
    // Applies the table straight to the record itself, for elements whose attributes are plain
    // fields of it.
    Apply(attributes, Table, record);
}

// A colour channel given from 0 to 255.
inline float ToColour(const char* value)
{
    // The division is done in double and then narrowed: "255" gives 1.0, "128" about 0.502 and "0"
    // gives 0. Values outside 0 to 255 are not clamped.
    return float(double(ToFloat(value)) / 255.0);
}

inline float ToDoubled(const char* value)
{
    // Scale values are stored at twice the written size: "0.75" is kept as 1.5.
    return ToFloat(value) * 2.0f;
}

inline int32_t ToShaderStyle(const char* value)
{
    // Looks up a shader style by name and stores its numeric id.
    return GetShaderStyleId(ToString(value));
}

// One table per skin type, so each record's own skin struct is filled under the same attribute
// names.
template <class Skin>
inline constexpr Attribute<Skin> kSkin[] = {
    {"Name", &Set<&Skin::Name, &ToString>},
    {"TextureAdd", &Set<&Skin::TextureAdd, &ToString>},
    {"ShadowTexture", &Set<&Skin::ShadowTexture, &ToString>},
    {"ShadowShader", &Set<&Skin::ShadowShader, &ToString>},
    {"ShadowR", &Set<&Skin::ShadowR, &ToColour>},
    {"ShadowG", &Set<&Skin::ShadowG, &ToColour>},
    {"ShadowB", &Set<&Skin::ShadowB, &ToColour>},
    // The alpha is not divided.
    {"ShadowA", &Set<&Skin::ShadowA, &ToFloat>},
    {"ShadowStyle", &Set<&Skin::ShadowStyle, &ToShaderStyle>},
    {"ScaleX", &Set<&Skin::ScaleX, &ToDoubled>},
    {"ScaleY", &Set<&Skin::ScaleY, &ToDoubled>},
};

// Unlike the shadow's alpha, the menu alpha is divided by 255 like its other channels, so
// MenuA="255" gives 1.0.
inline constexpr Attribute<krCarSkin> kMenuColour[] = {
    {"MenuR", &Set<&krCarSkin::MenuR, &ToColour>},
    {"MenuG", &Set<&krCarSkin::MenuG, &ToColour>},
    {"MenuB", &Set<&krCarSkin::MenuB, &ToColour>},
    {"MenuA", &Set<&krCarSkin::MenuA, &ToColour>},
};

// Appends a skin with its record's defaults; only catalogue skins have a menu colour.
template <class R> void Skin(R& record, Attributes attributes)
{
    // The skin is appended before any attribute is read, so a Skin element with no attributes
    // still adds a skin.
    auto& skin = record.Skins.emplace_back();
    for (; attributes[0]; attributes += 2)
    {
        using SkinType = std::remove_reference_t<decltype(skin)>;
        // The shared table is tried first. The menu table is compiled in only for krCarSkin, and a
        // name found in neither table is passed over.
        if (const Attribute<SkinType>* attribute = FindAttribute(kSkin<SkinType>, attributes[0]))
            attribute->apply(skin, attributes[1]);
        else if constexpr (std::is_same_v<SkinType, krCarSkin>)
            if (const Attribute<krCarSkin>* menu = FindAttribute(kMenuColour, attributes[0]))
                menu->apply(skin, attributes[1]);
    }
}

template <class R> void Part(R& record, Attributes attributes)
{
    // A part is appended even without a Name, so the variations that follow attach to it.
    krCarPart& part = record.Parts.emplace_back();
    krXml::ForEach(attributes, "Name", [&](const char* value) { part.Name = ToString(value); });
}

// The variation's first node: appended to an empty list, else the last one set.
template <class R> void PartVariation(R& record, Attributes attributes)
{
    // Without an earlier Part, the whole element is dropped after one console line, Name included.
    krCarPart* part = LastToRefine(record, record.Parts, "PartVariation", "Part");
    if (!part) return;
    krCarPartVariation& variation = part->Variations.emplace_back();
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "Name"))
            variation.Name = ToString(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Ref"))
            (variation.Nodes.empty() ? variation.Nodes.emplace_back() : variation.Nodes.back()) =
                ToString(attributes[1]);
}

template <class R> void PartElement(R& record, Attributes attributes)
{
    krCarPart* part = LastToRefine(record, record.Parts, "PartElement", "Part");
    // The variations are searched only when a part exists, so a file with no Part at all gets one
    // console line here, not two.
    krCarPartVariation* variation =
        part ? LastToRefine(record, part->Variations, "PartElement", "PartVariation") : nullptr;
    if (!variation) return;
    // The node is appended before Ref is looked for, so an element without Ref still adds a
    // default-constructed node.
    krString& node = variation->Nodes.emplace_back();
    krXml::ForEach(attributes, "Ref", [&](const char* value) { node = ToString(value); });
}

// The Name attribute is read as a number into Number, not kept as text.
inline constexpr Attribute<krCarDecal> kDecal[] = {
    {"Name", &Set<&krCarDecal::Number, &ToInt>},
    {"Reference", &Set<&krCarDecal::Reference, &ToString>},
    {"Aspect", &Set<&krCarDecal::Aspect, &ToFloat>},
};

template <class R> void Decal(R& record, Attributes attributes)
{
    Apply(attributes, kDecal, record.Decals.emplace_back());
}

// Textures and shaders come from the video device; without one they stay null.
template <class R> void DecalVariation(R& record, Attributes attributes)
{
    krCarDecal* decal = LastToRefine(record, record.Decals, "DecalVariation", "Decal");
    if (!decal) return;
    krCarDecalVariation& variation = decal->Variations.emplace_back();
    // The video device comes from the record, so each record type decides where it is found. Name
    // is read with or without one.
    krVideo* video = record.ImageDevice();
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "Name"))
        {
            variation.Number = ToInt(attributes[1]);
        }
        else if (StrEqualNoCase(attributes[0], "Texture") && video)
        {
            // When loading fails the texture pointer is empty, and the addressing calls below are
            // skipped.
            variation.Texture.reset(video->LoadTexture(ToString(attributes[1])));
            if (variation.Texture)
            {
                // Both axes clamp, so texture coordinates past the edge reuse the border texels
                // instead of wrapping.
                variation.Texture->SetAddressU(kClampAddressing);
                variation.Texture->SetAddressV(kClampAddressing);
            }
        }
        else if (StrEqualNoCase(attributes[0], "Shader") && video)
        {
            // The shader is loaded with an empty property table, so this element passes it no
            // properties.
            variation.Shader.reset(video->LoadShader(ToString(attributes[1]), krPropertyTable()));
        }
}

// Each float has a second, older name.
inline constexpr Attribute<krEngineSoundLayer> kEngineSound[] = {
    {"FileName", &Set<&krEngineSoundLayer::FileName, &ToString>},
    {"type", &Set<&krEngineSoundLayer::Type, &ToInt>},
    {"RPMStart0", &Set<&krEngineSoundLayer::RpmStart0, &ToFloat>},
    {"Start0", &Set<&krEngineSoundLayer::RpmStart0, &ToFloat>},
    {"RPMStart1", &Set<&krEngineSoundLayer::RpmStart1, &ToFloat>},
    {"Start1", &Set<&krEngineSoundLayer::RpmStart1, &ToFloat>},
    {"RPMEnd0", &Set<&krEngineSoundLayer::RpmEnd0, &ToFloat>},
    {"End0", &Set<&krEngineSoundLayer::RpmEnd0, &ToFloat>},
    {"RPMEnd1", &Set<&krEngineSoundLayer::RpmEnd1, &ToFloat>},
    {"End1", &Set<&krEngineSoundLayer::RpmEnd1, &ToFloat>},
    {"RPMVolume", &Set<&krEngineSoundLayer::RpmVolume, &ToFloat>},
    {"Volume", &Set<&krEngineSoundLayer::RpmVolume, &ToFloat>},
    {"PitchStart", &Set<&krEngineSoundLayer::PitchStart, &ToFloat>},
    {"PitchEnd", &Set<&krEngineSoundLayer::PitchEnd, &ToFloat>},
    {"VolumeWeight", &Set<&krEngineSoundLayer::VolumeWeight, &ToFloat>},
    {"VolumeScale", &Set<&krEngineSoundLayer::VolumeScale, &ToFloat>},
    {"AccelScale", &Set<&krEngineSoundLayer::AccelScale, &ToFloat>},
};

template <class R> void EngineSound(R& record, Attributes attributes)
{
    // Each EngineSound element becomes its own layer, appended in file order. A long name and its
    // short form, such as RPMStart0 and Start0, write the same field.
    Apply(attributes, kEngineSound, record.EngineSoundLayers.emplace_back());
}

// Appends a camera placed by the car's numbered camera file, then applies the
// element's attributes.
template <class R, bool SettingsFile> void Camera(R& record, Attributes attributes)
{
    // The camera is numbered by the list's size after appending, so the first Camera element reads
    // 1.CAM and the third reads 3.CAM in the car's Name folder. The element's attributes are
    // applied after the file's values.
    krCamMode& camera = record.Cameras.emplace_back();
    const krString path =
        krString::Format(u"Vehicles\\%ls\\%d.CAM", record.Name, int32_t(record.Cameras.size()));
    ReadCameraSettingsFile(camera, path, true);
    ApplyCameraAttributes(camera, attributes, SettingsFile);
}

// The effects and the object name are kept as text; the activation, visibility time and three
// chances are floats.
inline constexpr Attribute<krCarWeapon> kWeapon[] = {
    {"AttachedEffect", &Set<&krCarWeapon::AttachedEffect, &ToString>},
    {"Effect", &Set<&krCarWeapon::Effect, &ToString>},
    {"ShowObject", &Set<&krCarWeapon::ShowObject, &ToString>},
    {"AutoActivate", &Set<&krCarWeapon::AutoActivate, &ToFloat>},
    {"VisibleTime", &Set<&krCarWeapon::VisibleTime, &ToFloat>},
    {"ChanceFirst", &Set<&krCarWeapon::ChanceFirst, &ToFloat>},
    {"ChanceMiddle", &Set<&krCarWeapon::ChanceMiddle, &ToFloat>},
    {"ChanceLast", &Set<&krCarWeapon::ChanceLast, &ToFloat>},
};

// Only the driving car's weapons say whether they show their object at once.
template <class R> void Weapon(R& record, Attributes attributes)
{
    // The weapon's type comes from the record's list. The shared table is tried first for each
    // attribute, and ImmedatelyShowObject is read through ToBool only when that type is
    // krCarWeaponSettings.
    auto& weapon = record.Weapons.emplace_back();
    for (; attributes[0]; attributes += 2)
        if (const Attribute<krCarWeapon>* attribute = FindAttribute(kWeapon, attributes[0]))
            attribute->apply(weapon, attributes[1]);
        else if constexpr (std::is_same_v<std::remove_reference_t<decltype(weapon)>, krCarWeaponSettings>)
            if (StrEqualNoCase(attributes[0], "ImmedatelyShowObject"))
                weapon.ImmedatelyShowObject = ToBool(attributes[1]);
}
} // namespace krCarShared
