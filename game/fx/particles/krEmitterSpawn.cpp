/*
 * Implements the spawn timing and placement shared by pool emitters. krEmitterSpawn keeps an
 * accumulator that grows by dt times amount while a player camera is within MaxSpawnDistance; each
 * call to Next pays one interval drawn from the SpawnFreq rates and reports whether credit
 * remains. krEmitterPlacement reads Pos and Vel children into shapes, an offset and a basis, and
 * takes the emitter's transform and velocity through Place. Sample then turns one shape draw into
 * a local point, a world point and a start velocity.
 */
#include "game/fx/particles/krEmitterSpawn.h"

#include "engine/core/base/krString.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>
#include <cmath>

bool krEmitterSpawn::ReadAttribute(const char* element, const char* name, const char* value)
{
    // Rates are stored as intervals. Example: a rate of 4 stores an interval of 0.25.
    const bool first = StrEqualNoCase(name, "SpawnFreq0");
    if (first || StrEqualNoCase(name, "SpawnFreq1"))
    {
        const float rate = krXml::Float(value);
        if (!std::isfinite(rate) || rate < 0.0f)
        {
            // Once refused is set, Begin and Accumulate never report true, whatever the other rate
            // holds.
            refused = true;
            krConsoleHub::Printf("^1%s SpawnFreq %s is no rate; it spawns nothing", element, value);
        }
        interval[first ? 0 : 1] = 1.0f / rate;
    }
    else if (StrEqualNoCase(name, "AmountVar"))
    {
        // One representation for every name hash, so names beyond ASCII match too.
        amountVar = krString::FromUtf8(value).Hash();
        // Setting AmountVar zeroes amount, so nothing spawns until OnVariable delivers a value.
        hasAmountVar = true;
        amount = 0.0f;
    }
    else if (StrEqualNoCase(name, "MaxSpawnDistance"))
    {
        float distance = 0.0f;
        ReadEffectFloat(value, distance);
        // Stored squared so it compares directly with squared camera distances. Example: 30 stores
        // 900, and -30 stores 900 as well.
        maxDistanceSquared = distance * distance;
    }
    else if (StrEqualNoCase(name, "ObjectSpaceLerp"))
        ReadEffectFloat(value, objectSpaceLerp);
    else
        return false;
    return true;
}

void krEmitterSpawn::OnVariable(const krUpdateEffectVarData& data)
{
    // Only the variable whose id equals the hashed AmountVar name is taken, and the id is compared
    // as an unsigned 32-bit value.
    if (!hasAmountVar || uint32_t(data.variableId) != amountVar) return;
    // Example: a read of -3 gives 0, and a read above kMaxAmount gives kMaxAmount.
    const float read = WStrToFloat(data.value);
    // NaN fails both tests and reads 0.
    amount = read > 0.0f ? std::min(read, kMaxAmount) : 0.0f;
}

bool krEmitterSpawn::Begin(const krGamePlayers& game, float dt, const krVertex& at)
{
    // Any player camera strictly inside the distance is enough, and the loop stops at the first
    // one; slots without a camera are skipped.
    bool near = false;
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount() && !near; ++slot)
        if (const krEntityCamera* camera = game.GetPlayerCamera(slot))
        {
            const float dx = camera->position.x - at.x;
            const float dy = camera->position.y - at.y;
            const float dz = camera->position.z - at.z;
            near = dx * dx + dy * dy + dz * dz < maxDistanceSquared;
        }
    // When no camera is near, the accumulator does not grow, but credit left from before still
    // reports true, so pending spawns still drain.
    return near ? Accumulate(dt) : !refused && accumulator > 0.0f;
}

bool krEmitterSpawn::Accumulate(float dt)
{
    // Example: dt 0.5 and amount 8 add 4 of credit. With an interval of 0.25, sixteen calls of
    // Next leave 0 and return true; the seventeenth leaves -0.25 and returns false, and that debt
    // carries into the next frame.
    accumulator += dt * amount;
    return !refused && accumulator > 0.0f;
}

bool krEmitterSpawn::Next()
{
    // A fresh interval is drawn on each call between the two SpawnFreq intervals, so differing
    // rates give uneven spacing.
    accumulator -= RandomFloat(interval[0], interval[1]);
    return accumulator >= 0.0f;
}

// The shapes are cloned so that each copy owns its own; the other fields are copied as they stand.
krEmitterPlacement::krEmitterPlacement(const krEmitterPlacement& other)
    : positionShape(other.positionShape ? other.positionShape->Clone() : nullptr),
      velocityShape(other.velocityShape ? other.velocityShape->Clone() : nullptr), offset(other.offset),
      basis(other.basis), worldSpace(other.worldSpace), objectVelocity(other.objectVelocity),
      position(other.position), rotation(other.rotation), velocity(other.velocity)
{
}

// The axis starts at +Y and is normalised, and a zero axis reads as -Z; the basis is built from
// that axis and a reference direction.
void krEmitterPlacement::ReadPos(const char** attributes)
{
    krVertex axis{0.0f, 1.0f, 0.0f, 0.0f};
    const char* const axes[3] = {"AxisX", "AxisY", "AxisZ"};
    const char* const offsets[3] = {"OffsetX", "OffsetY", "OffsetZ"};
    float* const axisFields[3] = {&axis.x, &axis.y, &axis.z};
    float* const offsetFields[3] = {&offset.x, &offset.y, &offset.z};
    for (const char** a = attributes; a[0]; a += 2)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (StrEqualNoCase(a[0], axes[i])) ReadEffectFloat(a[1], *axisFields[i]);
            if (StrEqualNoCase(a[0], offsets[i])) ReadEffectFloat(a[1], *offsetFields[i]);
        }
        if (StrEqualNoCase(a[0], "Emitter"))
            if (std::unique_ptr<krEmitterShape> shape = MakePositionShape(a[1]))
                positionShape = std::move(shape);
    }
    // Example: AxisX 0, AxisY 0 and AxisZ 2 normalise to (0, 0, 1).
    const float squared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    if (squared > 0.0f)
    {
        const float y = krFastInverseSqrt(squared);
        axis = {axis.x * y, axis.y * y, axis.z * y, 0.0f};
    }
    else
        axis = {0.0f, 0.0f, -1.0f, 0.0f};
    // An axis within 0.9999 of ±Z takes +Y as the reference and any other axis takes +Z, so the
    // reference and the axis are never nearly parallel.
    const krVertex reference =
        std::fabs(axis.z) >= 0.9999f ? krVertex{0.0f, 1.0f, 0.0f, 0.0f} : krVertex{0.0f, 0.0f, 1.0f, 0.0f};
    basis = OrientationFromTwoVectors(reference, axis);
    // The shape reads the same attribute list after it is chosen, so its settings on Pos apply
    // wherever they stand relative to Emitter; without a shape they are ignored.
    if (positionShape) positionShape->ReadAttributes(attributes);
}

void krEmitterPlacement::ReadVel(const char** attributes)
{
    for (const char** a = attributes; a[0]; a += 2)
    {
        // WorldSpace is true for any nonzero integer. ObjectVelScalar is also read as an integer
        // and is clamped to [0, 1] only in Sample.
        if (StrEqualNoCase(a[0], "WorldSpace")) worldSpace = krString::FromUtf8(a[1]).ToInt() != 0;
        if (StrEqualNoCase(a[0], "ObjectVelScalar")) objectVelocity = float(krString::FromUtf8(a[1]).ToInt());
        if (StrEqualNoCase(a[0], "Emitter"))
            if (std::unique_ptr<krEmitterShape> shape = MakeVelocityShape(a[1]))
                velocityShape = std::move(shape);
    }
    if (velocityShape) velocityShape->ReadAttributes(attributes);
}

bool krEmitterPlacement::ReadChild(const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Pos"))
        ReadPos(attributes);
    else if (StrEqualNoCase(name, "Vel"))
        ReadVel(attributes);
    else
        return false;
    return true;
}

void krEmitterPlacement::Place(const krUpdateOrientationData& data)
{
    // These values serve every later Sample until the next Place.
    position = data.transform.GetTranslation();
    rotation.FromMatrix(data.transform);
    velocity = data.velocity;
}

krEmitterPlacement::Spawned krEmitterPlacement::Sample(const krMatrix33& turn) const
{
    // The position draw comes first and feeds the velocity shape.
    const krVertex s = positionShape ? positionShape->Sample({}) : krVertex{};
    const krVertex u = velocityShape ? velocityShape->Sample(s) : krVertex{};
    Spawned out;
    const krVertex bs = basis * s;
    // local is the shape point turned by the Pos basis plus Offset; world then applies turn and
    // adds the stored position.
    out.local = {bs.x + offset.x, bs.y + offset.y, bs.z + offset.z, 0.0f};
    const krVertex w = basis * u;
    const krVertex q = turn * out.local;
    out.world = {q.x + position.x, q.y + position.y, q.z + position.z, 0.0f};
    // With WorldSpace the velocity turned by the basis is used as it is; otherwise turn rotates
    // it, as it does the position.
    out.velocity = worldSpace ? w : turn * w;
    // Example: a scalar of 3 clamps to 1 and adds the full object velocity, while 0 or less adds
    // none.
    const float f = std::clamp(objectVelocity, 0.0f, 1.0f);
    out.velocity = {out.velocity.x + velocity.x * f, out.velocity.y + velocity.y * f,
                    out.velocity.z + velocity.z * f, 0.0f};
    return out;
}
