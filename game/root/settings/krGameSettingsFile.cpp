/*
 * Reads a settings file whole into memory and hands it to a single expat parse. Its start-element
 * handler looks each tag up in the kElements table and calls the matching function with the
 * caller's scope. The scope and the parser reach the handlers together in a Reading on the stack,
 * so they are valid only for the one Parse call. Rows flagged needsSettings are skipped when the
 * scope has no settings, which lets their functions write through scope.settings unchecked. An
 * entity declaration stops the parse, and the stop is reported like any other parse error.
 */
#include "game/root/settings/krGameSettingsFile.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/scene/krScene.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/base/krRunningGame.h"
#include "game/fx/environment/krLensDrops.h"
#include "game/fx/environment/krRain.h"
#include "game/root/layer/krWorldTexture.h"
#include "game/root/settings/krGameSettings.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/objects/krWorldSurfaceDefaults.h"

#include <expat.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace krSettingsFile
{
using krXml::Attributes;
using krXml::Find;
using krXml::Float;
using krXml::ForEach;
using krXml::Int;
using krXml::NameHash;
using krXml::Text;

template <class Entity> void AddEntity(krScene* scene, krRunningGame& game)
{
    // With no scene the entity is not made at all.
    if (scene) scene->AddEntity(std::make_unique<Entity>(game));
}

void Lua(const krGameSettingsScope& scope, Attributes attributes)
{
    // Each Function attribute is run as its own chunk, in attribute order.
    if (scope.host) ForEach(attributes, "Function", [&](const char* text) { scope.host->RunUtf8(0, text); });
}

void Texture(const krGameSettingsScope& scope, Attributes attributes)
{
    const char* fileName = Find(attributes, "FileName");
    const char* parameter = Find(attributes, "Value");
    // All four are needed; a missing one skips the element silently.
    if (!fileName || !parameter || !scope.video || !scope.worldParams) return;
    const krString name = Text(fileName);
    // Only what the mounts hold, never a path of the disk.
    if (!krIsWriteNameAllowed(krWriteName(name), false))
    {
        krConsoleHub::Printf("^1Texture %ls is not a data file name; not loaded", name);
        return;
    }
    // A texture that fails to load leaves the world parameter as it was.
    if (krTexture* texture = scope.video->LoadTexture(name))
        SetWorldTexture(*scope.worldParams, Text(parameter), texture);
}

void ShaderDefine(const krGameSettingsScope&, Attributes attributes)
{
    const char* name = Find(attributes, "Name");
    const char* value = Find(attributes, "Value");
    // A define without Value is added with an empty value.
    if (name) AddShaderDefine(Text(name), value ? Text(value) : krString());
}

void ShaderUndefine(const krGameSettingsScope&, Attributes attributes)
{
    // Every Name attribute removes one define, so one element can undefine several.
    ForEach(attributes, "Name", [](const char* name) { RemoveShaderDefine(Text(name)); });
}

void PluginCondition(const krGameSettingsScope& scope, Attributes attributes)
{
    if (!scope.render) return;
    // Walks expat's name/value pairs up to the null name: each Name adds its hash to the enabled
    // set, while a later Chance overwrites an earlier one.
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "Name"))
            scope.render->enabledPluginConditions.insert(uint32_t(NameHash(attributes[1])));
        else if (StrEqualNoCase(attributes[0], "Chance"))
            scope.render->pluginChance = Float(attributes[1]);
}

void ShaderReplace(const krGameSettingsScope& scope, Attributes attributes)
{
    const char* name = Find(attributes, "Name");
    const char* replacement = Find(attributes, "Replace");
    // The first replacement of a name stays.
    if (scope.world && name && replacement)
        scope.world->shaderReplacements.emplace(NameHash(name), Text(replacement));
}

void TireSmoke(const krGameSettingsScope& scope, Attributes attributes)
{
    if (!scope.surfaces) return;
    // With several DefaultIndex attributes the last one wins.
    ForEach(attributes, "DefaultIndex",
            [&](const char* value) { scope.surfaces->tireSmokeIndex = Int(value); });
}

void SurfFriction(const krGameSettingsScope& scope, Attributes attributes)
{
    if (!scope.surfaces) return;
    // A friction that is not a finite number keeps the one before.
    const auto set = [](float& friction, const char* value)
    {
        const float read = Float(value);
        if (std::isfinite(read)) friction = read;
    };
    ForEach(attributes, "Default0", [&](const char* value) { set(scope.surfaces->friction0, value); });
    ForEach(attributes, "Default1", [&](const char* value) { set(scope.surfaces->friction1, value); });
}

void CarLights(const krGameSettingsScope& scope, Attributes attributes)
{
    // Any nonzero number turns the lights on; scope.settings is not checked here because the
    // element table only calls this when settings are present.
    ForEach(attributes, "Default",
            [&](const char* value) { scope.settings->defaultCarLights = Int(value) != 0; });
}

void Rain(const krGameSettingsScope& scope, Attributes)
{
    // With no running game, the entity is made for NoRunningGame().
    AddEntity<krRain>(scope.scene, scope.game ? *scope.game : NoRunningGame());
}

void LensDrops(const krGameSettingsScope& scope, Attributes)
{
    AddEntity<krLensDrops>(scope.scene, scope.game ? *scope.game : NoRunningGame());
}

void PlayerVar(const krGameSettingsScope& scope, Attributes attributes)
{
    const char* name = Find(attributes, "Name");
    const char* value = Find(attributes, "Value");
    // Entries are appended, so a repeated name is kept twice, in file order.
    if (name) scope.settings->playerVars.push_back({NameHash(name), value ? Text(value) : krString()});
}

void PathRandomizer(const krGameSettingsScope& scope, Attributes attributes)
{
    ForEach(attributes, "Value", [&](const char* value) { scope.settings->pathRandomizer = Int(value); });
}

struct Element
{
    const char* name;
    void (*apply)(const krGameSettingsScope& scope, Attributes attributes);
    // Acts on the program-wide values, which a scope may leave out.
    bool needsSettings;
};

// Lookup stops at the first row whose name equals the tag ignoring case, so each tag runs at most
// one function.
constexpr std::array<Element, 13> kElements{{
    {"Lua", &Lua, false},
    {"Texture", &Texture, false},
    {"ShaderDefine", &ShaderDefine, false},
    {"ShaderUndefine", &ShaderUndefine, false},
    {"WorldObjectPluginCondition", &PluginCondition, false},
    {"ShaderReplace", &ShaderReplace, false},
    {"TireSmoke", &TireSmoke, true},
    {"SurfFriction", &SurfFriction, true},
    {"CarLights", &CarLights, true},
    {"Rain", &Rain, false},
    {"LensDrops", &LensDrops, false},
    {"PlayerVar", &PlayerVar, true},
    {"PathRandomizer", &PathRandomizer, true},
}};

// The handlers' user data.
struct Reading
{
    // A reference to the caller's scope, valid for the whole Parse call.
    const krGameSettingsScope& scope;
    XML_Parser parser;
};

void XMLCALL OnStartElement(void* user, const XML_Char* name, Attributes attributes)
{
    const krGameSettingsScope& scope = static_cast<Reading*>(user)->scope;
    for (const Element& element : kElements)
        if (StrEqualNoCase(name, element.name))
        {
            // A known tag whose row needs settings the scope lacks is dropped; unknown tags fall
            // through the loop and are ignored.
            if (!element.needsSettings || scope.settings) element.apply(scope, attributes);
            return;
        }
}

// Settings files declare no entities: a declaration ends the read, so no
// entity can expand.
void XMLCALL OnEntityDeclaration(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*)
{
    // Stopping without resume makes XML_Parse fail with XML_ERROR_ABORTED.
    XML_StopParser(static_cast<Reading*>(user)->parser, XML_FALSE);
}

struct ParserFree
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Says so when expat rejects the text, with the reason.
void Parse(const krString& fileName, const std::vector<char>& text, const krGameSettingsScope& scope)
{
    // The parser is freed through ParserFree on every return path.
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    // If expat cannot create a parser, the file is skipped with no message.
    if (!parser) return;
    Reading reading{scope, parser.get()};
    XML_SetUserData(parser.get(), &reading);
    XML_SetStartElementHandler(parser.get(), &OnStartElement);
    XML_SetEntityDeclHandler(parser.get(), &OnEntityDeclaration);
    // The whole text goes in as the final buffer, so one call does the whole parse.
    if (XML_Parse(parser.get(), text.data(), int(text.size()), 1) != XML_STATUS_ERROR) return;
    krConsoleHub::Printf("Reading error in %ls", fileName);
    const XML_Error error = XML_GetErrorCode(parser.get());
    // The aborted code only comes from the entity handler, so it is printed as that cause instead
    // of expat's own text.
    krConsoleHub::Printf("^1%S at line %d",
                         error == XML_ERROR_ABORTED ? "an entity declaration" : XML_ErrorString(error),
                         int32_t(XML_GetCurrentLineNumber(parser.get())));
}
} // namespace krSettingsFile

bool ReadGameSettingsFile(const krString& fileName, const krGameSettingsScope& scope)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    const int32_t size = stream->GetSize();
    // A negative size returns false before anything is printed.
    if (size < 0) return false;
    krConsoleHub::Printf("Loading %ls", fileName);
    if (size > kMaxGameSettingsFileSize)
    {
        krConsoleHub::Printf("Reading error in %ls", fileName);
        krConsoleHub::Printf("^1%d bytes; a settings file holds at most %d", size, kMaxGameSettingsFileSize);
        // Still true: the file was found, only refused, and no element was applied.
        return true;
    }
    std::vector<char> text(static_cast<size_t>(size));
    // A short read shrinks the buffer to the bytes actually read, so only those are parsed.
    text.resize(size_t(stream->Read(text.data(), size)));
    // The stream is closed before parsing, so handlers that load textures or run Lua do so with
    // this file released.
    stream.reset();
    krSettingsFile::Parse(fileName, text, scope);
    return true;
}
