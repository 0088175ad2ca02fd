/*
 * Reads the QuadEmitter element and its Fade and RollX, RollY and RollZ children, then builds one
 * quad record per spawn. The placement gives the record's position, and the look's ranges give its
 * roll, grow and lifetime. It also gets a roll axis of its own and fade values drawn from the Fade
 * ranges. The record goes to the named quad container when the lookup finds one.
 */
#include "game/fx/particles/krQuadEmitter.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krRandom.h"

#include <algorithm>

int32_t krQuadEmitter::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    return ReadElement(
        context, "QuadEmitter", name, attributes,
        [this](const char* key, const char* value)
        {
            if (StrEqualNoCase(key, "Animated")) animated = krString::FromUtf8(value).ToInt() != 0;
        },
        [this](const char* child, const char** a)
        {
            // Start0 and Start1, Speed0 and Speed1 bound the ranges each quad's fade start and
            // fade speed are drawn from.
            if (StrEqualNoCase(child, "Fade"))
                ReadEmitterFloats(a, {{"Start0", &fadeStart[0]},
                                      {"Start1", &fadeStart[1]},
                                      {"Speed0", &fadeSpeed[0]},
                                      {"Speed1", &fadeSpeed[1]}});
            // Min and Max on RollX, RollY or RollZ set the scale range for that one component of
            // the roll axis.
            const char* const axes[3] = {"RollX", "RollY", "RollZ"};
            for (int i = 0; i < 3; ++i)
                if (StrEqualNoCase(child, axes[i]))
                    ReadEmitterFloats(a, {{"Min", &rollScaleMin[i]}, {"Max", &rollScaleMax[i]}});
        });
}

krVertex krQuadEmitter::DrawRollAxis() const
{
    // Each component of the random direction is scaled by its own draw; with the default ranges of
    // 1 the direction is unchanged.
    const krVertex r = RandomVector(1.0f, 1.0f);
    const float wx = RandomFloat(rollScaleMin[0], rollScaleMax[0]);
    const float wy = RandomFloat(rollScaleMin[1], rollScaleMax[1]);
    const float wz = RandomFloat(rollScaleMin[2], rollScaleMax[2]);
    const krVertex a{r.x * wx, r.y * wy, r.z * wz, 0.0f};
    const float squared = a.x * a.x + a.y * a.y + a.z * a.z;
    // A zero or NaN squared length, for example when every scale range is 0, falls back to (0, 0,
    // -1).
    if (!(squared > 0.0f)) return {0.0f, 0.0f, -1.0f, 0.0f};
    // Multiplying by the reciprocal length normalises the axis: for (3, 4, 0) the square is 25,
    // and each part is scaled by 0.2.
    const float y = krFastInverseSqrt(squared);
    return {a.x * y, a.y * y, a.z * y, 0.0f};
}

krQuadRecord krQuadEmitter::MakeRecord(const krMatrix33& rotation) const
{
    krQuadRecord record;
    const krEmitterPlacement::Spawned at = placement.Sample(rotation);
    const float world[3] = {at.world.x, at.world.y, at.world.z};
    std::copy_n(world, 3, record.position);
    CopyEmitterLook(look, at.velocity, record);
    record.roll = RandomFloat(look.rollStart[0], look.rollStart[1]);
    record.rollSpeed = RandomFloat(look.rollSpeed[0], look.rollSpeed[1]);
    const krVertex axis = DrawRollAxis();
    const float rollAxis[3] = {axis.x, axis.y, axis.z};
    std::copy_n(rollAxis, 3, record.rollAxis);
    record.fadeStart = RandomFloat(fadeStart[0], fadeStart[1]);
    record.fadeSpeed = RandomFloat(fadeSpeed[0], fadeSpeed[1]);
    // The drawn lifetime times 60, truncated: 1.5 gives 90.
    record.lifetime = uint32_t(DrawEmitterLifetime(look.lifetime) * 60.0f);
    record.growStart = RandomFloat(look.growStart[0], look.growStart[1]);
    record.growSpeed = RandomFloat(look.growSpeed[0], look.growSpeed[1]);
    return record;
}

void krQuadEmitter::OnManualUpdate(const krManualUpdateData& update)
{
    Emit(update.stepTime,
         [this](krQuadContainer* container, const krMatrix33& rotation, int32_t)
         {
             // Drawn even with no container, so the random sequence advances the same way in every
             // run.
             const krQuadRecord record = MakeRecord(rotation);
             if (container) container->AddQuad(record);
         });
}
