#pragma once
// What the effect pixel checks put into the pools: a row of ten rising
// puffs, a row of five rolling glow quads and a fan of three sparks, placed
// where each check's camera sees them, and the half second of world steps
// that ages them. Header-only.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/fx/particles/krFastParticleRenderer.h"
#include "game/fx/particles/krFastQuadRenderer.h"
#include "game/fx/particles/krFastSparks.h"

#include <cstring>

namespace effectrows
{

// The view's group the demo's screen-particle shader draws in: after the
// deferred frame's copy (group 1) and the reflection faces' groups 1 to 20.
constexpr int32_t kScreenParticleGroup = 21;

inline krRenderContext ScreenParticleGroup()
{
    krRenderContext group;
    group.pass = kScreenParticleGroup;
    group.passBit = 1u << uint32_t(kScreenParticleGroup);
    return group;
}

inline void Colour(float* out, float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    std::memcpy(out, colour, sizeof colour);
}

// Ten puffs along x from (x0, y, z), step apart, rising one unit a second,
// growing and rolling, red to faded blue over their two seconds.
inline void AddPuffRow(krFastParticleRenderer& pool, float x0, float step, float y, float z, float size)
{
    for (int i = 0; i < 10; ++i)
    {
        krParticleRecord p;
        p.worldPosition[0] = x0 + step * float(i);
        p.worldPosition[1] = y;
        p.worldPosition[2] = z;
        p.velocity[1] = 1.0f;
        Colour(p.colour0, 1.0f, 0.1f * float(i), 0.2f, 1.0f);
        Colour(p.colour1, 0.2f, 0.2f, 1.0f, 0.0f);
        p.size[0] = p.size[1] = size;
        p.growSpeed = 0.5f;
        p.rollSpeed = 1.0f;
        p.lifetime = 960;
        pool.AddParticle(p);
    }
}

// Five quads from x = -4, two apart, at (y, z), each turned a little more
// about -z and starting its fade a tenth of a second later.
inline void AddQuadRow(krFastQuadRenderer& pool, float y, float z, float size)
{
    for (int i = 0; i < 5; ++i)
    {
        krQuadRecord q;
        q.position[0] = -4.0f + 2.0f * float(i);
        q.position[1] = y;
        q.position[2] = z;
        Colour(q.colour0, 1.0f, 0.8f, 0.3f, 1.0f);
        Colour(q.colour1, 0.3f, 0.8f, 1.0f, 1.0f);
        q.fadeStart = 0.1f * float(i);
        q.fadeSpeed = 0.5f;
        q.size[0] = q.size[1] = size;
        q.roll = 0.3f * float(i);
        q.rollAxis[2] = -1.0f;
        q.lifetime = 60;
        pool.AddQuad(q);
    }
}

// Three sparks from one point, flying left, up and right (spread along x),
// rising at rise and falling under gravity.
inline void AddSparkFan(krFastSparks& pool, const float from[3], float spread, float rise, float width)
{
    for (int i = 0; i < 3; ++i)
    {
        krSparkRecord s;
        std::memcpy(s.position, from, 3 * sizeof(float));
        s.velocity[0] = spread * float(i - 1);
        s.velocity[1] = rise;
        s.gravity[1] = -9.8f;
        s.timeOffset = 0.15f;
        s.lifetime = 1.0f;
        s.width = width;
        s.fadeStart = 0.3f;
        Colour(s.colour0, 1.0f, 0.9f, 0.5f, 1.0f);
        Colour(s.colour1, 1.0f, 0.3f, 0.1f, 1.0f);
        pool.AddSpark(s);
    }
}

// Half a second of world steps, each pool by its own clock.
template <class OtherSteps>
void AgeHalfASecond(krFastParticleRenderer& puffs, krFastQuadRenderer& quads, krFastSparks& sparks,
                    OtherSteps&& others)
{
    krUpdateData step{};
    step.stepTime = 1.0f / 60.0f;
    step.speedMultiplier = 1;
    for (int i = 0; i < 30; ++i)
    {
        puffs.Update(step);
        quads.Update();
        sparks.Update(step);
        others(step);
    }
}

} // namespace effectrows
