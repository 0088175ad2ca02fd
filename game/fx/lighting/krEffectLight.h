#pragma once
// The light of an effect (its file's "Light" element) and of a car model's
// light records: a krFastLight that fades from one colour to another over its
// lifetime, switches itself off when that ends, follows the transform its owner
// sends and may take its intensity from a named effect variable. Its owner
// removes it; a game reset leaves it.
//
// Orientations are kept in the light's own convention (the beam is the third
// row of the rotation's matrix): a "Dir" element stores the inverse of the
// rotation that turns the third axis onto the direction, so the renderer's
// beam runs along "Dir".
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/lighting/krFastLight.h"

#include <cstdint>
#include <optional>

class krPropertyTable;

class krEffectLight : public krFastLight, public krXmlElementHandler
{
    KR_CLASS(krEffectLight, krFastLight)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectLight>& messages)
    {
        messages.Handle<krSceneAdd, &krEffectLight::OnSceneAdd>();
        messages.Handle<krSceneDel, &krEffectLight::OnSceneDel>();
        messages.Handle<krUpdate, &krEffectLight::OnUpdate>();
        messages.Handle<krUpdateOrientation, &krEffectLight::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krEffectLight::OnUpdateEffectVar>();
    }

    // The light's defaults, off, kept on a game reset.
    krEffectLight();

    // "Light" and every element inside it; always 1.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Every setting and field, age included; in no scene.
    std::unique_ptr<krMessageReceiver> Clone() override;
    // ttl from the table's "TTL", 0 without one.
    void ReadTTL(const krPropertyTable& properties);

    // A shadow mode as effect files and light records give it: outside 0..3 none.
    static int32_t ShadowModeOf(int32_t value);
    // The rotation, in the light's convention, whose beam runs along direction;
    // a zero direction is taken as straight up.
    static krQuaternion RotationTowards(const krVertex& direction);

    float age = 0.0f;
    float ttl = 1e12f;
    float fadeStart = 0.0f;
    // The fade lasts (ttl - fadeStart) x fadeSpeed seconds.
    float fadeSpeed = 1.0f;
    krVertex localPos;
    krQuaternion localDir = krQuaternion::Identity;
    krColor diffuse0 = krColor::White;
    krColor diffuse1 = krColor::White;
    // Scales the faded intensity; 0 once an intensity variable is named.
    float intensity = 1.0f;
    // The effect variable (its name's hash) that sets intensity; none without.
    std::optional<int32_t> intensityVarId;

private:
    void OnSceneAdd();
    void OnSceneDel(uint8_t) {}
    void OnUpdate(const krUpdateData& update);
    void OnUpdateOrientation(const krUpdateOrientationData& data);
    void OnUpdateEffectVar(const krUpdateEffectVarData& data);

    void ReadLightElement(const char** attributes);
    void ReadAttenuation(const char** attributes);
    void ReadShadow(const char** attributes);
};
