/*
 * One templated field list reads and writes the lighting node across several older layouts, chosen
 * by record version. A firing first resets any value that is not finite to its default. It then
 * writes the settings into the first object of each lighting model class, looked up in the node's
 * scene and then in the game's. SendSettings uses compile-time requires checks, so each model
 * receives only the fields it declares. The new renderer also gets the two reflections scaled by
 * their powers, through ApplyToNewLighting, which can be called without a firing.
 */
#include "game/missions/actions/krLightingSettings.h"

#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/fx/krFastLighting.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/lighting/krSimpleLighting.h"
#include "game/fx/lighting/krWiiLighting.h"
#include "game/missions/krNodeFields.h"

#include "engine/core/console/krConsoleHub.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Records of this version and later hold the reflections' powers and keep
// the fields in the order they are written.
constexpr int32_t kWrittenOrder = 84;
// The one version that held the reflections before the fog's lerp colour.
constexpr int32_t kReflectionsFirst = 83;
// From this version a record carries lightIntensity after its colours.
constexpr int32_t kLightIntensity = 63;
// From this version carReflectionColor follows worldReflectionColor.
constexpr int32_t kCarReflection = 62;
// Records older than this end after the water values and carry none of the fields below.
constexpr int32_t kLerpFogAndWorldReflection = 58;

// The colour scaled by its own fourth component, with the fourth given.
krColor Premultiplied(const krColor& colour, float fourth)
{
    // For example, {1, 0.5, 0, 0.5} with fourth 2 gives {0.5, 0.25, 0, 2}; the colour's own alpha
    // is not kept.
    return {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, fourth};
}

int32_t HeldRepeat(int32_t repeat)
{
    // For example, -3 becomes 0, and anything above kMaxBloomRepeat becomes that maximum.
    return std::clamp(repeat, 0, krLightingSettings::kMaxBloomRepeat);
}

krMessageReceiver* FirstOfClass(krScene* scene, int32_t classId)
{
    return scene ? scene->FindEntityOfClass(classId) : nullptr;
}

krMessageReceiver* FirstOfGame(const krRunningGame& game, int32_t classId)
{
    // Without a game layer the game's scene is not searched at all.
    return game.HasGameLayer() ? FirstOfClass(game.GetScene(), classId) : nullptr;
}

bool Finite(const krColor& c, float fourth)
{
    // Each rgb component is tested after scaling by fourth, so a finite colour with a large fourth
    // can overflow and fail. The alpha and fourth must also be finite.
    return std::isfinite(c.r * fourth) && std::isfinite(c.g * fourth) && std::isfinite(c.b * fourth) &&
           std::isfinite(c.a) && std::isfinite(fourth);
}
} // namespace

void krLightingSettings::DeclareMessages(krMessageDeclarer<krLightingSettings>& messages)
{
    messages.Handle<krTriggerMessage, &krLightingSettings::OnTrigger>();
}

template <class Fields> void krLightingSettings::ListFields(Fields& fields)
{
    fields.RGBA(ambientColor);
    fields.RGBA(fogColor);
    fields.Float(fogNear);
    fields.Float(fogFar);
    fields.RGBA(bloomColor);
    fields.Float(bloomStart);
    fields.Float(bloomEnd);
    fields.Int32(bloomRepeatX);
    fields.Int32(bloomRepeatY);
    fields.String(bloomShaderX);
    fields.String(bloomShaderY);
    fields.String(bloomFinalShader);
    fields.RGBA(waterColor);
    fields.Float(waterParam1);
    fields.Float(waterParam2);
    // The writer always writes the newest layout.
    const int32_t version = fields.Version();
    // A field that a record's version lacks is not touched, so it keeps its current value; on a
    // freshly built node that is the default.
    if (version >= kWrittenOrder)
    {
        fields.RGBA(worldReflectionColor);
        fields.RGBA(carReflectionColor);
        fields.Float(worldReflectionPower);
        fields.Float(carReflectionPower);
        fields.RGBA(lerpFogColor);
        fields.Float(lightIntensity);
    }
    else if (version == kReflectionsFirst)
    {
        fields.RGBA(worldReflectionColor);
        fields.RGBA(carReflectionColor);
        fields.RGBA(lerpFogColor);
        fields.Float(lightIntensity);
    }
    else if (version >= kLerpFogAndWorldReflection)
    {
        // Versions 58 to 82 put the lerp fog before the world reflection. For example, a version
        // 62 record stops after carReflectionColor, and lightIntensity is read only from 63.
        fields.RGBA(lerpFogColor);
        fields.RGBA(worldReflectionColor);
        if (version >= kCarReflection) fields.RGBA(carReflectionColor);
        if (version >= kLightIntensity) fields.Float(lightIntensity);
    }
}

void krLightingSettings::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    // The node's own fields come before the base trigger's data, and Read keeps the same order.
    krTrigger::Write(writer);
}

void krLightingSettings::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krLightingSettings::KeepFinite()
{
    using Self = krLightingSettings;
    struct Number
    {
        const char* name;
        float Self::*field;
    };
    // Each entry pairs a console name with a member pointer, so one loop can test and reset every
    // float setting.
    static constexpr Number kNumbers[] = {{"fog near", &Self::fogNear},
                                          {"fog far", &Self::fogFar},
                                          {"bloom start", &Self::bloomStart},
                                          {"bloom end", &Self::bloomEnd},
                                          {"water value 1", &Self::waterParam1},
                                          {"water value 2", &Self::waterParam2},
                                          {"world reflection power", &Self::worldReflectionPower},
                                          {"car reflection power", &Self::carReflectionPower},
                                          {"light intensity", &Self::lightIntensity}};
    // The models take them as they stand or times their fourth component.
    struct Colour
    {
        const char* name;
        krColor Self::*field;
    };
    static constexpr Colour kColours[] = {{"ambient", &Self::ambientColor},
                                          {"fog", &Self::fogColor},
                                          {"bloom", &Self::bloomColor},
                                          {"water", &Self::waterColor},
                                          {"lerp fog", &Self::lerpFogColor},
                                          {"world reflection", &Self::worldReflectionColor},
                                          {"car reflection", &Self::carReflectionColor}};
    // A default-built node supplies each replacement value.
    const krLightingSettings defaults;
    std::string refused;
    // Joins the names with commas; for example, two refusals give "fog near, bloom".
    const auto refuse = [&](const char* name)
    { refused += (refused.empty() ? "" : ", ") + std::string(name); };
    for (const Number& n : kNumbers)
        if (!std::isfinite(this->*n.field))
        {
            this->*n.field = defaults.*n.field;
            refuse(n.name);
        }
    for (const Colour& c : kColours)
    {
        const krColor& colour = this->*c.field;
        // A colour must stay finite both scaled by its own alpha and as it stands; failing either
        // test resets the whole colour.
        if (Finite(colour, colour.a) && Finite(colour, 1.0f)) continue;
        this->*c.field = defaults.*c.field;
        refuse(c.name);
    }
    // Only one console line is printed, and only when something was reset.
    if (!refused.empty())
        krConsoleHub::Printf("^1Lighting settings: %s not finite; the defaults are used", refused.c_str());
}

void krLightingSettings::OnTrigger(const int32_t& instigator)
{
    if (!enabled) return;
    // Replication comes before the video check, so a peer without video still replicates the
    // firing but applies nothing and does not fire the links.
    ReplicateTriggerFire(GetEntityId(), instigator);
    if (!Game().GetVideo()) return;
    // The reset values stay in the node, so later firings and saves see the defaults.
    KeepFinite();
    ServeModels();
    Fire(false);
}

krMessageReceiver* krLightingSettings::FindModel(int32_t classId) const
{
    krMessageReceiver* model = FirstOfClass(GetOwnerScene(), classId);
    // The game's scene is searched only when the node's own scene has no object of that class.
    return model ? model : FirstOfGame(Game(), classId);
}

// Each model takes the settings it has a field for.
template <class Model> void krLightingSettings::SendSettings(Model& model, float fogFourth) const
{
    // Every model is sent the ambient colour, with its alpha folded into rgb and 1 as the fourth
    // component.
    model.ambientColor = Premultiplied(ambientColor, 1.0f);
    // A model with fogNear must also have fogFar, lerpFogColor, bloomStart, bloomEnd and
    // bloomColor, since the whole block is written together.
    if constexpr (requires { model.fogNear; })
    {
        model.fogNear = fogNear;
        model.fogFar = fogFar;
        model.lerpFogColor = lerpFogColor;
        model.bloomStart = bloomStart;
        model.bloomEnd = bloomEnd;
        model.bloomColor = Premultiplied(bloomColor, 1.0f);
    }
    // The caller picks the fog's fourth component for each model.
    if constexpr (requires { model.fogColor; }) model.fogColor = Premultiplied(fogColor, fogFourth);
    if constexpr (requires { model.bloomRepeatX; })
    {
        model.bloomRepeatX = HeldRepeat(bloomRepeatX);
        model.bloomRepeatY = HeldRepeat(bloomRepeatY);
    }
    if constexpr (requires { model.waterColor; }) model.waterColor = waterColor;
    if constexpr (requires { model.lightIntensity; }) model.lightIntensity = lightIntensity;
    // A SetBloomShaders that takes the game is used first, then the form with three names; a model
    // with neither gets no shaders.
    if constexpr (requires { model.SetBloomShaders(Game(), bloomShaderX, bloomShaderY, bloomFinalShader); })
        model.SetBloomShaders(Game(), bloomShaderX, bloomShaderY, bloomFinalShader);
    else if constexpr (requires { model.SetBloomShaders(bloomShaderX, bloomShaderY, bloomFinalShader); })
        model.SetBloomShaders(bloomShaderX, bloomShaderY, bloomFinalShader);
}

void krLightingSettings::ServeModels()
{
    // The fog's intensity squared in the fourth component, but for the
    // simple model.
    const float fogSquared = fogColor.a * fogColor.a;
    // Each class is looked up on its own, so a missing model is skipped and the rest are still
    // served.
    if (auto* fast = static_cast<krFastLighting*>(FindModel(krFastLighting::ClassId)))
        SendSettings(*fast, fogSquared);
    if (auto* simple = static_cast<krSimpleLighting*>(FindModel(krSimpleLighting::ClassId)))
        SendSettings(*simple, 1.0f);
    if (auto* wii = static_cast<krWiiLighting*>(FindModel(krWiiLighting::ClassId)))
        SendSettings(*wii, fogSquared);
    if (auto* fastWii = static_cast<krFastWiiLighting*>(FindModel(krFastWiiLighting::ClassId)))
        SendSettings(*fastWii, 1.0f);
    // The new renderer goes through ApplyToNewLighting so that it also receives the reflections.
    if (auto* renderer = static_cast<krNewLighting*>(FindModel(krNewLighting::ClassId)))
        ApplyToNewLighting(renderer);
}

void krLightingSettings::ApplyToNewLighting(krNewLighting* target)
{
    // With no target, only the game's scene is searched, not the node's own.
    if (!target) target = static_cast<krNewLighting*>(FirstOfGame(Game(), krNewLighting::ClassId));
    if (!target) return;
    // Values are made finite again here because this entry is also called directly, not only from
    // OnTrigger.
    KeepFinite();
    // For example, {1, 1, 1, 0.5} at power 2 gives {0.5, 0.5, 0.5, 2}.
    target->worldReflection = Premultiplied(worldReflectionColor, worldReflectionPower);
    target->carReflection = Premultiplied(carReflectionColor, carReflectionPower);
    target->lightingSettingsApplied = true;
    // The settings the other models share come last, with 1 as the fog's fourth component.
    SendSettings(*target, 1.0f);
}
