/*
 * Reads an effect light's settings from its XML elements, then drives the light through messages.
 * Being added to a scene switches it on; each update blends diffuse0 toward diffuse1 and switches
 * it off once age reaches ttl. Orientation messages place it by the owner's transform, and a
 * matching effect variable sets its intensity. Every handler ends with ApplySettings so the
 * krFastLight side sees each change. Element readers only write fields whose attributes appear, so
 * absent attributes keep earlier values.
 */
#include "game/fx/lighting/krEffectLight.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMath.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEffectLightDegrees = 3.14159265f / 180.0f;

// Each attribute of the list, in document order.
template <class Apply> void ForEachEffectLightAttribute(const char** attributes, Apply&& apply)
{
    // Attributes arrive as a null-terminated list of name/value pairs, so the walk steps two at a
    // time until a null name.
    for (; attributes[0]; attributes += 2)
        apply(attributes[0], attributes[1]);
}

// The r, g, b and a attributes of a colour element.
void ReadEffectLightColour(const char** attributes, krColor& colour)
{
    ForEachEffectLightAttribute(attributes,
                                [&](const char* key, const char* value)
                                {
                                    // Keys match without regard to case. Unknown keys are ignored,
                                    // and a repeated key overwrites the earlier value in document
                                    // order.
                                    if (StrEqualNoCase(key, "r"))
                                        ReadEffectFloat(value, colour.r);
                                    else if (StrEqualNoCase(key, "g"))
                                        ReadEffectFloat(value, colour.g);
                                    else if (StrEqualNoCase(key, "b"))
                                        ReadEffectFloat(value, colour.b);
                                    else if (StrEqualNoCase(key, "a"))
                                        ReadEffectFloat(value, colour.a);
                                });
}

// The x, y and z attributes of a vector element onto what it had.
krVertex ReadEffectLightVector(const char** attributes, krVertex vector)
{
    ForEachEffectLightAttribute(attributes,
                                [&](const char* key, const char* value)
                                {
                                    if (StrEqualNoCase(key, "x"))
                                        ReadEffectFloat(value, vector.x);
                                    else if (StrEqualNoCase(key, "y"))
                                        ReadEffectFloat(value, vector.y);
                                    else if (StrEqualNoCase(key, "z"))
                                        ReadEffectFloat(value, vector.z);
                                });
    return vector;
}

// Degrees into radians; text that gives no finite angle keeps the old one.
void ReadEffectLightAngle(const char* value, float& radians)
{
    // For example, 90 becomes 90 × π/180 ≈ 1.5708 radians. An infinite or NaN product leaves
    // radians untouched.
    const float read = krXml::Float(value) * kEffectLightDegrees;
    if (std::isfinite(read)) radians = read;
}
} // namespace

krEffectLight::krEffectLight()
{
    // Set so that a game reset leaves the light in place.
    keepOnReset = true;
}

std::unique_ptr<krMessageReceiver> krEffectLight::Clone()
{
    return std::make_unique<krEffectLight>(*this);
}

void krEffectLight::ReadTTL(const krPropertyTable& properties)
{
    // A missing TTL gives 0, so the first update disables the light: age reaches 0 right after its
    // first step, and the fade factor is 0/0, taken as 1.
    ttl = properties.Get(u"TTL").GetFloat(0.0f);
}

int32_t krEffectLight::ShadowModeOf(int32_t value)
{
    // Values from ShadowNone through ShadowOff pass through as they are; any other value, negative
    // included, falls back to ShadowNone.
    return value >= ShadowNone && value <= ShadowOff ? value : ShadowNone;
}

krQuaternion krEffectLight::RotationTowards(const krVertex& direction)
{
    const float length = std::sqrt(Dot(direction, direction));
    // A zero, infinite or NaN length cannot be normalised, so such a direction becomes UnitY.
    // Otherwise d has length 1; for example, (0, 3, 4) becomes (0, 0.6, 0.8).
    const krVertex d = length > 0.0f && std::isfinite(length) ? direction * (1.0f / length) : krVertex::UnitY;
    krVertex first = Cross(krVertex::UnitY, d);
    // When d is parallel to UnitY the cross product is zero, so the fixed axis (0, 0, -1), which
    // is perpendicular to ±UnitY, stands in. Otherwise the product is normalised, because d need
    // not be perpendicular to UnitY.
    first = Dot(first, first) == 0.0f ? krVertex{0.0f, 0.0f, -1.0f, 0.0f} : first.Normalized();
    krMatrix33 axes;
    axes.SetColumn(0, first);
    // d and first are perpendicular unit vectors, so d × first is a unit vector too. The columns
    // then form a right-handed rotation whose third axis is d.
    axes.SetColumn(1, Cross(d, first));
    axes.SetColumn(2, d);
    krQuaternion turn;
    turn.FromMatrix(axes);
    // The light's convention is the inverse of the object's.
    return turn.Conjugate();
}

int32_t krEffectLight::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    // Every element, known or not, is pushed and answered with 1; unrecognised names change
    // nothing.
    context.Push(this);
    // Pos keeps the current localPos components that its attributes omit. Dir starts from UnitY
    // instead: a Dir with only x = 1 reads as (1, 1, 0) and is stored as a rotation, not as a
    // vector.
    if (StrEqualNoCase(name, "Light"))
        ReadLightElement(attributes);
    else if (StrEqualNoCase(name, "Fade"))
        ForEachEffectLightAttribute(attributes,
                                    [this](const char* key, const char* value)
                                    {
                                        // Start and Speed set when the update's blend begins and
                                        // how its span is stretched; see OnUpdate.
                                        if (StrEqualNoCase(key, "Start"))
                                            ReadEffectFloat(value, fadeStart);
                                        else if (StrEqualNoCase(key, "Speed"))
                                            ReadEffectFloat(value, fadeSpeed);
                                    });
    else if (StrEqualNoCase(name, "Pos"))
        localPos = ReadEffectLightVector(attributes, localPos);
    else if (StrEqualNoCase(name, "Dir"))
        localDir = RotationTowards(ReadEffectLightVector(attributes, krVertex::UnitY));
    else if (StrEqualNoCase(name, "Diffuse0"))
        ReadEffectLightColour(attributes, diffuse0);
    else if (StrEqualNoCase(name, "Diffuse1"))
        ReadEffectLightColour(attributes, diffuse1);
    else if (StrEqualNoCase(name, "Specular"))
        ReadEffectLightColour(attributes, specular);
    else if (StrEqualNoCase(name, "Attenuation"))
        ReadAttenuation(attributes);
    else if (StrEqualNoCase(name, "Fogging"))
        ForEachEffectLightAttribute(attributes,
                                    [this](const char* key, const char* value)
                                    {
                                        if (StrEqualNoCase(key, "Intensity"))
                                            ReadEffectFloat(value, fogIntensity);
                                        else if (StrEqualNoCase(key, "Falloff"))
                                            ReadEffectFloat(value, fogFalloff);
                                    });
    else if (StrEqualNoCase(name, "Shadow"))
        ReadShadow(attributes);
    return 1;
}

void krEffectLight::ReadLightElement(const char** attributes)
{
    ForEachEffectLightAttribute(attributes,
                                [this](const char* key, const char* value)
                                {
                                    if (StrEqualNoCase(key, "TTL"))
                                        ReadEffectFloat(value, ttl);
                                    else if (StrEqualNoCase(key, "Type"))
                                    {
                                        // Type values other than these three names are ignored,
                                        // leaving the type as it was.
                                        if (StrEqualNoCase(value, "Directional"))
                                            SetType(Directional);
                                        else if (StrEqualNoCase(value, "Omni"))
                                            SetType(Omni);
                                        else if (StrEqualNoCase(value, "Spot"))
                                            SetType(Spot);
                                    }
                                    else if (StrEqualNoCase(key, "IntensityVar"))
                                    {
                                        // Naming a variable stores its hash and zeroes intensity,
                                        // so the faded diffuse alpha is 0 until OnUpdateEffectVar
                                        // first receives that variable.
                                        intensityVarId = krXml::NameHash(value);
                                        intensity = 0.0f;
                                    }
                                });
}

void krEffectLight::ReadAttenuation(const char** attributes)
{
    ForEachEffectLightAttribute(attributes,
                                [this](const char* key, const char* value)
                                {
                                    // ZNear and ZFar are stored as read, while the two angles go
                                    // through ReadEffectLightAngle and are kept in radians.
                                    if (StrEqualNoCase(key, "ZNear"))
                                        ReadEffectFloat(value, zNear);
                                    else if (StrEqualNoCase(key, "ZFar"))
                                        ReadEffectFloat(value, zFar);
                                    else if (StrEqualNoCase(key, "InnerAngle"))
                                        ReadEffectLightAngle(value, innerAngle);
                                    else if (StrEqualNoCase(key, "OuterAngle"))
                                        ReadEffectLightAngle(value, outerAngle);
                                });
}

void krEffectLight::ReadShadow(const char** attributes)
{
    ForEachEffectLightAttribute(attributes,
                                [this](const char* key, const char* value)
                                {
                                    // Static goes through ShadowModeOf, so an out-of-range mode
                                    // becomes ShadowNone. The sizes and Dynamic are stored as the
                                    // integers read.
                                    if (StrEqualNoCase(key, "Static"))
                                        shadowMode = ShadowModeOf(krXml::Int(value));
                                    else if (StrEqualNoCase(key, "SizeX"))
                                        shadowWidth = krXml::Int(value);
                                    else if (StrEqualNoCase(key, "SizeY"))
                                        shadowHeight = krXml::Int(value);
                                    else if (StrEqualNoCase(key, "Dynamic"))
                                        dynamicShadow = krXml::Int(value);
                                    else if (StrEqualNoCase(key, "ZScale"))
                                        ReadEffectFloat(value, zScale);
                                    else if (StrEqualNoCase(key, "ZBias"))
                                        ReadEffectFloat(value, zBias);
                                });
}

void krEffectLight::OnSceneAdd()
{
    // A light added to a scene is switched on even if an earlier update switched it off by
    // reaching ttl.
    ApplySettings();
    Enable();
}

void krEffectLight::OnUpdate(const krUpdateData& update)
{
    // A fade of no length that starts now (0 / 0) counts as done.
    float f = (age - fadeStart) / ((ttl - fadeStart) * fadeSpeed);
    // For example, with ttl 10, fadeStart 2 and fadeSpeed 2 the span is 16 s, so at age 6 f = (6 −
    // 2) / 16 = 0.25. Before fadeStart f is negative and clamps to 0. In this case f reaches only
    // 0.5 by ttl.
    f = std::isnan(f) ? 1.0f : std::clamp(f, 0.0f, 1.0f);
    diffuse.r = diffuse0.r + f * (diffuse1.r - diffuse0.r);
    diffuse.g = diffuse0.g + f * (diffuse1.g - diffuse0.g);
    diffuse.b = diffuse0.b + f * (diffuse1.b - diffuse0.b);
    // Only alpha is scaled by intensity; red, green and blue follow the plain blend.
    diffuse.a = (diffuse0.a + f * (diffuse1.a - diffuse0.a)) * intensity;
    ApplySettings();
    // Age advances after the colour is computed, so the first update blends at age 0. The light is
    // disabled on the update where age reaches ttl.
    age += update.stepTime;
    if (age >= ttl) Disable();
}

void krEffectLight::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    const krMatrix34& m = data.transform;
    position = m.TransformPoint(localPos);
    // w is cleared to 0 whatever the transform left in it.
    position.w = 0.0f;
    krQuaternion owner;
    owner.FromMatrix(m);
    // In the light's convention the owner's turn comes last, inverted.
    rotation = localDir * owner.Conjugate();
    ApplySettings();
}

void krEffectLight::OnUpdateEffectVar(const krUpdateEffectVarData& data)
{
    // Ignored unless an intensity variable was named and the message's variable id equals its
    // hash. The value text becomes the new intensity, which the next update's alpha uses.
    if (!intensityVarId || *intensityVarId != data.variableId) return;
    intensity = WStrToFloat(data.value);
    ApplySettings();
}
