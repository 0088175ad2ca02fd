/*
 * Moves the drawn position of menu items, each through a named entry in the program-wide sliding
 * table, toward key points read from the link's properties. OnPos runs first for a name: it makes
 * the entry at the item's own position, or hands back the position the entry already holds. Update
 * then steps that entry each frame with the chosen interpolator and does nothing until OnPos has
 * made it. Commands and callers by name change the entry's index or remove it, and the next OnPos
 * or Update works from that.
 */
#include "engine/menu/krSlidingFunc.h"

#include "engine/core/config/krVariables.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFinite.h"
#include "engine/menu/krMenuInterpolation.h"
#include "engine/menu/krSlidingReferences.h"

namespace
{

bool Widescreen()
{
    // Unset or non-numeric reads as 0, which means a normal screen.
    return krVariables.Get(u"Widescreen").GetInt(0) != 0;
}

float Attribute(const krPropertyTable& properties, const krString& name)
{
    return properties.GetByName(name).GetFloat(0.0f);
}

// The x of key n ("x%d"), or its "wx%d" on a wide screen.
float KeyX(const krPropertyTable& properties, int32_t n, bool widescreen)
{
    const krString wide = krString::Format(u"wx%d", n);
    // The wide key wins only when both the flag and the key are there; otherwise the plain key is
    // used even on a wide screen, e.g. n = 1 with no "wx1" reads "x1".
    if (widescreen && properties.Has(wide)) return Attribute(properties, wide);
    return Attribute(properties, krString::Format(u"x%d", n));
}

float KeyY(const krPropertyTable& properties, int32_t n)
{
    return Attribute(properties, krString::Format(u"y%d", n));
}

struct krSlidingRun
{
    float start[2];
    float end[2];
};

krSlidingRun ReadRun(const krPropertyTable& properties, bool widescreen)
{
    // Key 0 is where the run starts and key 1 is where it ends.
    return {{KeyX(properties, 0, widescreen), KeyY(properties, 0)},
            {KeyX(properties, 1, widescreen), KeyY(properties, 1)}};
}

void LinearSlide(krSlidingReference& reference, const krPropertyTable& properties,
                 const krGameMenuUpdateData& record, bool widescreen)
{
    krSlidingRun run = ReadRun(properties, widescreen);
    // AutoSizeY pulls the end up by the item's panel-aligned height: y1 = 400 with a rect 30 high
    // ends the run at y 370.
    if (properties.Get(u"AutoSizeY").GetInt(0) != 0 && record.item != nullptr)
    {
        const krMenuRect rect = record.item->GetRect(1);
        run.end[1] = run.end[1] - (rect.bottom - rect.top);
    }
    // A missing speed reads 0.
    const float perFrame[2] = {properties.Get(u"XPPFrame").GetFloat(0.0f),
                               properties.Get(u"YPPFrame").GetFloat(0.0f)};
    // LinearStep works on two-element arrays, so the position is copied out and written back
    // afterwards.
    float position[2] = {reference.x, reference.y};
    LinearStep(position, run.start, run.end, perFrame, LinearTime(properties), record.dt);
    reference.x = position[0];
    reference.y = position[1];
}

void LerpSlide(krSlidingReference& reference, const krPropertyTable& properties,
               const krGameMenuUpdateData& record, bool widescreen)
{
    // The key the reference heads for comes from LerpKeyIndex, which is given the reference's
    // stored index.
    const int32_t n = LerpKeyIndex(properties, record, reference.index);
    const krLerpLimits limits = ReadLerpLimits(properties, record.dt, 10.0f);
    StoreFinite(reference.x, LerpStep(reference.x, KeyX(properties, n, widescreen), limits));
    StoreFinite(reference.y, LerpStep(reference.y, KeyY(properties, n), limits));
}

void SmoothSlide(krSlidingReference& reference, const krPropertyTable& properties,
                 const krGameMenuUpdateData& record, bool widescreen)
{
    const krSlidingRun run = ReadRun(properties, widescreen);
    float position[2] = {reference.x, reference.y};
    // The run's progress is kept on the reference between frames, and a missing "Time" reads as 1.
    SmoothStep(position, reference.smoothTime, run.start, run.end, properties.Get(u"Time").GetFloat(1.0f),
               record.dt);
    reference.x = position[0];
    reference.y = position[1];
}

} // namespace

void krSlidingFunc::OnPos(krMenuPosData& record)
{
    // There are three cases. A new name gets an entry at the item's position that already counts
    // as valid. A valid entry overrides the position. An entry made by a command (at 0, 0, not
    // valid) takes the item's position first.
    const krString& name = AnimationName(record.properties);
    krSlidingReference* reference = SlidingReferences().Find(name);
    if (reference == nullptr)
        SlidingReferences().Records().try_emplace(name.Hash(),
                                                  krSlidingReference{record.x, record.y, -1, true, 0.0f});
    else if (reference->valid)
    {
        record.x = reference->x;
        record.y = reference->y;
    }
    else
    {
        reference->x = record.x;
        reference->y = record.y;
        reference->valid = true;
    }
}

void krSlidingFunc::Update(krGameMenuUpdateData& record)
{
    // An update without properties has no name to look up.
    if (record.properties == nullptr) return;
    const krPropertyTable& properties = *record.properties;
    krSlidingReference* reference = SlidingReferences().Find(AnimationName(properties));
    // No entry exists yet: OnPos has not run for this name.
    if (reference == nullptr) return;
    const bool widescreen = Widescreen();
    switch (ReadInterpolator(properties))
    {
    case krInterpolator::Linear:
        LinearSlide(*reference, properties, record, widescreen);
        break;
    case krInterpolator::Lerp:
        LerpSlide(*reference, properties, record, widescreen);
        break;
    case krInterpolator::Smooth:
        SmoothSlide(*reference, properties, record, widescreen);
        break;
    // With no interpolator the entry stays where it is.
    case krInterpolator::None:
        break;
    }
}

void krSlidingFunc::RunCommand(const krPropertyTable& properties)
{
    RunIndexCommand(SlidingReferences(), properties);
}

void krSlidingFunc::SetIndexByName(const krString& name, int32_t index)
{
    SlidingReferences().SetIndex(name, index);
}

void krSlidingFunc::ClearReferenceByName(const krString& name)
{
    SlidingReferences().Clear(name);
}
