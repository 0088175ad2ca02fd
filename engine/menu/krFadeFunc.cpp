/*
 * Animates per-name item colours kept in the shared fade reference table. The update handler makes
 * a reference at the Color0 key when it first meets a name, then advances it one frame with the
 * link's interpolator. The colour handler gives the stored colour to the drawer, or seeds a
 * reference that is not yet valid from the drawer's colour. The activate, deactivate and click
 * handlers pass index commands to the table. Items naming the same animation share one reference
 * and so fade together.
 */
#include "engine/menu/krFadeFunc.h"

#include "engine/menu/krFadeReferences.h"
#include "engine/menu/krMenuFinite.h"
#include "engine/menu/krMenuInterpolation.h"

#include <algorithm>
#include <array>

namespace
{

using krChannels = std::array<float, 4>;

// The attribute's numbers onto white: missing channels stay 1, and an absent
// or empty attribute sets red to 0.
krChannels ColorAttribute(const krPropertyTable& properties, const krString& name)
{
    krColor color = krColor::White;
    color.BlendFromString(properties.GetByName(name).GetValue(), 1.0f);
    return {color.r, color.g, color.b, color.a};
}

krChannels KeyColor(const krPropertyTable& properties, int32_t n)
{
    // For example, n = 1 reads the attribute Color1.
    return ColorAttribute(properties, krString::Format(u"Color%d", n));
}

krChannels ChannelsOf(const krColor& color)
{
    return {color.r, color.g, color.b, color.a};
}

void StoreChannels(krColor& color, const krChannels& channels)
{
    StoreFinite(color.r, channels[0]);
    StoreFinite(color.g, channels[1]);
    StoreFinite(color.b, channels[2]);
    StoreFinite(color.a, channels[3]);
}

void LinearFade(krFadeReference& reference, const krPropertyTable& properties, float dt)
{
    const krChannels start = KeyColor(properties, 0);
    const krChannels end = KeyColor(properties, 1);
    // The per-frame change of each channel, 0 when its attribute is absent.
    const krChannels perFrame = {
        properties.Get(u"RPPFrame").GetFloat(0.0f), properties.Get(u"GPPFrame").GetFloat(0.0f),
        properties.Get(u"BPPFrame").GetFloat(0.0f), properties.Get(u"APPFrame").GetFloat(0.0f)};
    // The step starts from the reference's current colour, so the fade carries on across frames.
    krChannels current = ChannelsOf(reference.color);
    LinearStep(current, start, end, perFrame, LinearTime(properties), dt);
    StoreChannels(reference.color, current);
}

void LerpFade(krFadeReference& reference, const krPropertyTable& properties,
              const krGameMenuUpdateData& record)
{
    // The target is the key colour whose number LerpKeyIndex picks from the properties, the update
    // and the reference's index.
    const krChannels target = KeyColor(properties, LerpKeyIndex(properties, record, reference.index));
    const krLerpLimits limits = ReadLerpLimits(properties, record.dt, 0.0f);
    float* channels[4] = {&reference.color.r, &reference.color.g, &reference.color.b, &reference.color.a};
    for (size_t i = 0; i < target.size(); ++i)
        StoreFinite(*channels[i], LerpStep(*channels[i], target[i], limits));
}

void SmoothFade(krFadeReference& reference, const krPropertyTable& properties, float dt)
{
    const krChannels start = KeyColor(properties, 0);
    const krChannels end = KeyColor(properties, 1);
    krChannels current = ChannelsOf(reference.color);
    // The run's progress lives in the reference's smoothTime, and Time defaults to 1.
    SmoothStep(current, reference.smoothTime, start, end, properties.Get(u"Time").GetFloat(1.0f), dt);
    StoreChannels(reference.color, current);
}

} // namespace

void krFadeFunc::GetColor(krMenuColorData& record)
{
    // Only looked up, never made, so an item drawn before its first update keeps its own colour.
    krFadeReference* reference = FadeReferences().Find(AnimationName(record.properties));
    if (reference == nullptr) return;
    if (reference->valid)
    {
        const krChannels channels = ChannelsOf(reference->color);
        std::copy(channels.begin(), channels.end(), record.colour);
        return;
    }
    // A reference that is not yet valid takes the drawer's colour, which this frame draws
    // unchanged, and later frames move on from it.
    reference->color = {record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
    reference->valid = true;
}

void krFadeFunc::Update(krGameMenuUpdateData& record)
{
    // Without properties there is no animation name.
    if (record.properties == nullptr) return;
    const krPropertyTable& properties = *record.properties;
    const krString& name = AnimationName(properties);
    krFadeReference* reference = FadeReferences().Find(name);
    if (reference == nullptr)
    {
        const krChannels start = KeyColor(properties, 0);
        // It starts valid, at Color0, with no key index and smooth progress 0.
        krFadeReference made{krColor::White, -1, true, 0.0f};
        StoreChannels(made.color, start);
        // Filed under the name's hash; try_emplace leaves any entry already under that hash in
        // place.
        reference = &FadeReferences().Records().try_emplace(name.Hash(), made).first->second;
    }
    switch (ReadInterpolator(properties))
    {
    case krInterpolator::Linear:
        LinearFade(*reference, properties, record.dt);
        break;
    case krInterpolator::Lerp:
        LerpFade(*reference, properties, record);
        break;
    case krInterpolator::Smooth:
        SmoothFade(*reference, properties, record.dt);
        break;
    case krInterpolator::None:
        break;
    }
}

void krFadeFunc::RunCommand(const krPropertyTable& properties)
{
    RunIndexCommand(FadeReferences(), properties);
}
