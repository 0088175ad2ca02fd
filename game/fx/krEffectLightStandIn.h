#pragma once
// Stand-in for the effect light until it is built: a light (krFastLight) that
// keeps what its maker sets (kind, placement, colours, shadow settings,
// lifetime and the effect variable that dims it), follows its placement, fades
// between its two colours over its lifetime and switches itself off when that
// ends. Its owner deletes it, so a game reset leaves it. As an effect file's
// Light element it reads nothing of its own yet and copies itself.
// Delete with krEffectLightStandIn.cpp when krEffectLight lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/lighting/krFastLight.h"

#include <cstdint>
#include <optional>

class krEffectLight : public krFastLight, public krXmlElementHandler
{
    KR_CLASS(krEffectLight, krFastLight)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectLight>& messages)
    {
        messages.Handle<krUpdate, &krEffectLight::OnUpdate>();
        messages.Handle<krUpdateOrientation, &krEffectLight::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krEffectLight::OnUpdateEffectVar>();
    }

    // White, omni, on, living practically for ever.
    krEffectLight();

    int32_t OnStartElement(krXmlParseContext& context, const char*, const char**) override
    {
        context.Push(this);
        return 1;
    }
    krMessageReceiver* Clone() override { return new krEffectLight(*this); }

    // Placed where the light hangs; the placement's orientation is in the
    // light's convention (the beam along the third row of its matrix).
    krVertex localPosition;
    krQuaternion localOrientation;
    krColor diffuse0 = krColor::White;
    krColor diffuse1 = krColor::White;
    bool shadowStatic = false;
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    float ttl = 1e12f;
    float start = 0.0f;
    float speed = 1.0f;
    float age = 0.0f;
    float intensity = 1.0f;
    // The effect variable whose value becomes the intensity; none dims it without.
    std::optional<int32_t> intensityVar;

private:
    void OnUpdate(krUpdateData* update);
    void OnUpdateOrientation(krUpdateOrientationData* data);
    void OnUpdateEffectVar(krUpdateEffectVarData* data);
};
