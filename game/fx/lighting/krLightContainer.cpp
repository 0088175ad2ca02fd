/*
 * Reads a LightContainer element into a name, a shader file and five switches, turns the switches
 * into shader definitions, and compiles one shader per light count from one upward, stopping at
 * the first that fails to load or, after the first, is incomplete.
 */
#include "game/fx/lighting/krLightContainer.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krXmlAttributes.h"

int32_t krLightContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    // The container is pushed for every element, matching or not, and 1 is returned either way.
    context.Push(this);
    if (!StrEqualNoCase(name, "LightContainer")) return 1;
    krString shaderName;
    bool diffuse = false, specular = false, fogging = false, worldShadow = false, localShadow = false;
    const struct
    {
        const char* attribute;
        bool* flag;
    } switches[] = {{"Diffuse", &diffuse},
                    {"Specular", &specular},
                    {"Fogging", &fogging},
                    {"WorldShadow", &worldShadow},
                    {"LocalShadow", &localShadow}};
    // Attributes come as name and value pairs ended by a null name; keys match without case,
    // unknown keys are ignored and a repeated key's last value wins.
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        if (StrEqualNoCase(key, "Name"))
            registration_.SetName(krXml::Text(attributes[1]));
        else if (StrEqualNoCase(key, "Shader"))
            shaderName = krXml::Text(attributes[1]);
        else
            for (const auto& row : switches)
                if (StrEqualNoCase(key, row.attribute)) *row.flag = krXml::Int(attributes[1]) != 0;
    }
    // Shader names from data stay within the mounts.
    if (!shaderName.IsEmpty() && !IsEffectFilePattern(shaderName, kRegistryKind)) return 1;

    krPropertyTable features;
    const krString on(u"1");
    const struct
    {
        const char16_t* definition;
        bool wanted;
    } definitions[] = {{u"HQ_POSNORMAL", true},   {u"DIFFUSE", diffuse},    {u"SPECULAR", specular},
                       {u"FOGGING", fogging},     {u"SHADOW", worldShadow}, {u"SMOOTHSHADOW", worldShadow},
                       {u"LIGHTTEX", localShadow}};
    for (const auto& row : definitions)
        if (row.wanted) features.Set(krString(row.definition), on);
    // A shadowed container asks for one variant, an unshadowed one for up to three.
    Compile(shaderName, features, worldShadow || localShadow ? 1 : kMaxLights);
    return 1;
}

void krLightContainer::Compile(const krString& shaderName, const krPropertyTable& features, int32_t variants)
{
    krVideo* video = Game().GetVideo();
    if (!video) return;
    krPropertyTable definitions = features;
    for (int32_t lights = 1; lights <= variants; ++lights)
    {
        definitions.Set(krString(u"LightCount"), krString::Format(u"%d", lights));
        std::unique_ptr<krShader> shader(video->LoadShader(shaderName, definitions));
        // A failed load ends the loop, so no higher light count is tried.
        if (!shader) break;
        if (lights > 1 && !shader->IsComplete(0)) break;
        shaders_.push_back(std::move(shader));
    }
}
