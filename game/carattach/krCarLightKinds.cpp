#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krMeshRecords.h"
#include "game/carattach/krMeshObjectFactories.h"
#include "game/carattach/krMeshObjectMesh.h"
#include "game/fx/lighting/krEffectLight.h"

#include <bit>
#include <memory>

namespace
{
// The light groups a car switches through effect variables of these names, in
// the order a light's name is tested against them.
constexpr const char16_t* kLightGroups[] = {u"HeadLight",  u"BrakeLight", u"RealBrakeLight", u"RearLight",
                                            u"BoostLight", u"CopLight1",  u"CopLight2"};

// The exporter's lights point along another axis than the light's beam: three
// quarter turns, about z, then x, then y, bring them together.
krQuaternion TurnedToBeam(const krQuaternion& q)
{
    constexpr float s = 0.70710677f;
    const krQuaternion aboutZ{0.0f, 0.0f, s, s};
    const krQuaternion aboutX{s, 0.0f, 0.0f, s};
    const krQuaternion aboutY{0.0f, s, 0.0f, s};
    return q * aboutZ * aboutX * aboutY;
}

// The light's kind for a record's type; -2 leaves the light's own.
int32_t LightKindOfRecord(int32_t type)
{
    switch (type)
    {
    case 0:
        return krEffectLight::Omni;
    case 2:
        return krEffectLight::Directional;
    case 3:
        return krEffectLight::Spot;
    default:
        return -2;
    }
}
} // namespace

std::unique_ptr<krMessageReceiver> krLightKind::Create(krAdvancedMesh*, krSubMesh*,
                                                       const krPropertyTable& properties, bool&)
{
    auto light = std::make_unique<krEffectLight>();
    light->ReadTTL(properties);
    return light;
}

std::unique_ptr<krMessageReceiver> krLightKind::Create(krAdvancedMesh*, const krMeshLight& record)
{
    auto light = std::make_unique<krEffectLight>();
    if (const int32_t kind = LightKindOfRecord(record.type); kind != -2) light->SetType(kind);
    light->position = light->localPos = record.position;
    light->rotation = light->localDir = record.rotation;
    const krColor colour{record.colour1[0], record.colour1[1], record.colour1[2], record.colour1[3]};
    // The same colour at both ends: it does not fade.
    light->diffuse0 = light->diffuse1 = colour;
    light->specular = {0.0f, 0.0f, 0.0f, 0.0f};
    light->zNear = std::bit_cast<float>(record.params[0]);
    light->zFar = std::bit_cast<float>(record.params[1]);
    light->shadowMode = krEffectLight::ShadowModeOf(record.flag);
    light->shadowWidth = int32_t(record.values[0]);
    light->shadowHeight = int32_t(record.values[1]);
    light->Enable();
    light->rotation = TurnedToBeam(light->rotation);
    light->localDir = TurnedToBeam(light->localDir);
    light->ApplySettings();
    for (const char16_t* group : kLightGroups)
        if (record.name.StartsWithW(group))
        {
            light->intensityVarId = int32_t(HashStringW(group));
            break;
        }
    return light;
}

std::unique_ptr<krMessageReceiver> krLightModelKind::Create(krAdvancedMesh* parent,
                                                            const krMeshHelper& helper)
{
    auto model = std::make_unique<krMeshObjectMesh>(parent, krString::Format(u"Models\\%ls.KRM", helper.name),
                                                    krString());
    if (!model->GetMesh()) return nullptr;
    model->localPosition = helper.first;
    model->BindEffectVar(krString(u"ColorFade"), helper.name);
    // Facing its target: the model's z axis points there.
    const krVertex direction = (helper.second - helper.first).Normalized();
    model->localOrientation.FromMatrix(OrientationFromDirection(direction));
    return model;
}
