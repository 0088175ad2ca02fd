#pragma once
// A mission node carrying a level's global lighting: ambient light, fog,
// bloom, water, world and car reflections, a light intensity and the names of
// the bloom's three shaders. Fired, it writes them into the first object of
// each lighting model (its own scene first, then the game's), converting the
// colours, reloads their bloom shaders and fires its links. The editor's
// lighting dialog applies a node to the renderer after every change.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/missions/krTrigger.h"

#include <cstdint>

class krLightingSettings : public krTrigger
{
    KR_CLASS(krLightingSettings, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krLightingSettings>& messages);

    // What the models are given of the repeat counts; the record keeps what
    // was written.
    static constexpr int32_t kMaxBloomRepeat = krNewLighting::kMaxBloomRepeat;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTrigger(const int32_t& instigator);

    // Into target, or the game's first renderer when null (none: nothing);
    // regardless of the enabled flag, replicating and firing nothing.
    void ApplyToNewLighting(krNewLighting* target);

    krColor ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    krColor fogColor = krColor::White;
    float fogNear = 1000.0f;
    float fogFar = 10000.0f;
    float bloomStart = 0.1f;
    float bloomEnd = 1.5f;
    int32_t bloomRepeatX = 1;
    int32_t bloomRepeatY = 1;
    krColor bloomColor = krColor::White;
    krString bloomShaderX{u"krGaussianBlur_H.KRS"};
    krString bloomShaderY{u"krGaussianBlur_V.KRS"};
    krString bloomFinalShader{u"krSprite_Add.KRS"};
    // The fourth component is the water's alpha.
    krColor waterColor = krColor::White;
    // Kept and saved only.
    float waterParam1 = 0.0f;
    float waterParam2 = 1.0f;
    // Every component used as it is.
    krColor lerpFogColor{0.0f, 0.0f, 0.0f, 0.0f};
    krColor worldReflectionColor = krColor::White;
    float worldReflectionPower = 1.0f;
    krColor carReflectionColor = krColor::White;
    float carReflectionPower = 1.0f;
    float lightIntensity = 1.0f;

private:
    template <class Fields> void ListFields(Fields& fields);
    // The first of the class in the node's scene, else in the game's.
    krMessageReceiver* FindModel(int32_t classId) const;
    void ServeModels();
    template <class Model> void SendSettings(Model& model, float fogFourth) const;
    // Numbers that are not finite, and colours whose products with their
    // intensity are not, take their defaults before they reach a model, with
    // one console line naming them.
    void KeepFinite();
};
