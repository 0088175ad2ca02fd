/*
 * Runs a per-name scaling animation that is advanced on each update and applied around each
 * drawing through the sprite renderer's transform. OnPos creates the state, and Update counts
 * timeLeft down by dt and recomputes scale and offset from the share of Time left. BeginRender
 * pushes scale and offset as a 3x4 matrix, and EndRender restores identity. Once timeLeft has gone
 * below zero, the next update erases the state, so the next position query starts a fresh run.
 */
#include "engine/menu/krScalingFunc.h"

#include "engine/menu/krMenuFinite.h"
#include "engine/menu/krMenuInterpolation.h"
#include "engine/runtime/krEngine.h"

#include <cmath>

namespace
{

constexpr float kIdentityTransform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The share of full size: a run without a positive, finite length ends at
// full size at once instead of dividing by it.
float ScaleOf(const krScalingState& state, float time, bool growing)
{
    if (!(time > 0.0f)) return 1.0f;
    // Example: Time 2 with 0.5 seconds left gives 0.75 when growing and 0.25 when shrinking.
    return growing ? 1.0f - state.timeLeft / time : state.timeLeft / time;
}

void ApplyScale(krScalingState& state, float scale, bool withOffset, float sizeX, float sizeY)
{
    StoreFinite(state.scaleX, scale);
    StoreFinite(state.scaleY, scale);
    if (!withOffset) return;
    StoreFinite(state.offsetX, -sizeX * scale);
    StoreFinite(state.offsetY, -sizeY * scale);
}

} // namespace

void krScalingFunc::OnPos(krMenuPosData& record)
{
    states_.try_emplace(AnimationName(record.properties));
}

void krScalingFunc::Update(krGameMenuUpdateData& record)
{
    if (record.properties == nullptr) return;
    const krPropertyTable& properties = *record.properties;
    const auto found = states_.find(AnimationName(properties));
    if (found == states_.end()) return;
    krScalingState& state = found->second;
    // A run whose time went negative on the previous update is dropped here; OnPos then recreates
    // it at kUntouched, which restarts the run.
    if (state.timeLeft < 0.0f)
    {
        states_.erase(found);
        return;
    }
    const krString& type = properties.Get(u"Type").GetValue();
    if (type.EqualsW(u"Grow"))
        state.grow = true;
    else if (type.EqualsW(u"Shrink"))
        state.shrink = true;

    const float rawTime = properties.Get(u"Time").GetFloat(0.0f);
    // A length that is not a number runs out at once, as 0 does.
    const float time = std::isfinite(rawTime) ? rawTime : 0.0f;
    // The first update starts the countdown from Time; for example, Time 1 and dt 0.016 leave
    // 0.984.
    const float left = state.timeLeft == krScalingState::kUntouched ? time : state.timeLeft;
    StoreFinite(state.timeLeft, left - record.dt);

    const krString& offset = properties.Get(u"Offset").GetValue();
    const bool withOffset = offset.EqualsW(u"true");
    // Any Offset other than "true" or "false" leaves scale and offset as they were for this frame,
    // while the time still counts down.
    if (!withOffset && !offset.EqualsW(u"false")) return;
    const float sizeX = withOffset ? properties.Get(u"ImageSizeX").GetFloat(0.0f) : 0.0f;
    const float sizeY = withOffset ? properties.Get(u"ImageSizeY").GetFloat(0.0f) : 0.0f;
    // With both flags the shrink's values are the ones that stay.
    if (state.grow) ApplyScale(state, ScaleOf(state, time, true), withOffset, sizeX, sizeY);
    if (state.shrink) ApplyScale(state, ScaleOf(state, time, false), withOffset, sizeX, sizeY);
}

void krScalingFunc::BeginRender(const krMenuRenderBracketData& record)
{
    const krScalingState* state = FindState(AnimationName(record.properties));
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    if (state == nullptr || sprites == nullptr) return;
    // Translation x scale, with depth flattened to 0.
    const float transform[12] = {
        state->scaleX, 0, 0, state->offsetX, 0, state->scaleY, 0, state->offsetY, 0, 0, 0, 0};
    sprites->SetTransform(transform);
}

void krScalingFunc::EndRender(const krMenuRenderBracketData&)
{
    // Resets whether or not this item's name had a state, since the record is not looked at.
    if (krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer())
        sprites->SetTransform(kIdentityTransform);
}

const krScalingState* krScalingFunc::FindState(const krString& name) const
{
    const auto found = states_.find(name);
    return found == states_.end() ? nullptr : &found->second;
}
