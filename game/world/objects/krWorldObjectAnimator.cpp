/*
 * Parses the text steps of a level object's animator and plays them on each world step. Lines are
 * split on spaces into words and matched by command word and word count; their numbers are read
 * with non-finite values as 0. Update moves a time accumulator through the circular list. Spawn
 * steps fire at once, a turn rotates the target's transform by its share of the elapsed time, and
 * a step ends when the accumulated time passes its duration, carrying the remainder into the next.
 */
#include "game/world/objects/krWorldObjectAnimator.h"

#include "engine/core/math/krBoxTransform.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krScene.h"
#include "game/world/objects/krWorldMesh.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/objects/krWorldObjectBase.h"

#include <cmath>
#include <string>
#include <string_view>

namespace
{

// Only the space separates words; a tab is part of one.
std::vector<std::u16string> AnimatorWords(std::u16string_view line)
{
    std::vector<std::u16string> words;
    size_t start = 0;
    while (start < line.size())
    {
        // Runs of spaces are skipped one at a time; each word runs to the next space or the line's
        // end, so "Wait  2" gives "Wait" and "2".
        if (line[start] == u' ')
        {
            ++start;
            continue;
        }
        size_t end = line.find(u' ', start);
        if (end == std::u16string_view::npos) end = line.size();
        words.emplace_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

float AnimatorNumber(const std::u16string& word)
{
    const float value = WStrToFloat(word.c_str());
    // Infinite and NaN values become 0, so they never reach durations, angles or offsets.
    return std::isfinite(value) ? value : 0.0f;
}

bool IsWord(const std::u16string& word, const char16_t* command)
{
    return krString(word).EqualsW(command);
}

} // namespace

bool ParseAnimatorStep(const krString& line, krAnimatorStep& step)
{
    // The factor as single-precision floats: pi / 180.
    const float degrees = 3.14159265f / 180.0f;
    const std::vector<std::u16string> words = AnimatorWords(line.View());
    krAnimatorStep parsed;
    // The word count picks the command form: 2 for Wait, 3 for turns, 5 for spawns. A known
    // command with the wrong count fails.
    switch (words.size())
    {
    case 2:
        if (!IsWord(words[0], u"Wait")) return false;
        parsed.stepType = krAnimatorStep::kWait;
        parsed.number1 = AnimatorNumber(words[1]);
        break;
    case 3:
        if (IsWord(words[0], u"RotateX"))
            parsed.stepType = krAnimatorStep::kRotateX;
        else if (IsWord(words[0], u"RotateY"))
            parsed.stepType = krAnimatorStep::kRotateY;
        else if (IsWord(words[0], u"RotateZ"))
            parsed.stepType = krAnimatorStep::kRotateZ;
        else
            return false;
        parsed.number1 = AnimatorNumber(words[1]);
        // Degrees become radians: 90 gives about 1.5708.
        parsed.number2 = AnimatorNumber(words[2]) * degrees;
        break;
    case 5:
        if (!IsWord(words[0], u"SpawnEffect")) return false;
        parsed.stepType = krAnimatorStep::kSpawnEffect;
        parsed.effectName = krString(words[1]);
        parsed.number1 = AnimatorNumber(words[2]);
        parsed.number2 = AnimatorNumber(words[3]) * degrees;
        parsed.number3 = AnimatorNumber(words[4]) * degrees;
        break;
    default:
        return false;
    }
    // The caller's step is written only on success.
    step = parsed;
    return true;
}

bool krWorldObjectAnimator::AddStep(const krString& line)
{
    krAnimatorStep step;
    if (!ParseAnimatorStep(line, step)) return false;
    // A spawn naming a file outside the mounts is refused, and krMountedName prints the console
    // line.
    if (step.stepType == krAnimatorStep::kSpawnEffect &&
        krMountedName(step.effectName, "Effect name").IsEmpty())
        return false;
    steps.push_back(step);
    return true;
}

void krWorldObjectAnimator::Update(const krUpdateData& update)
{
    // Returning on an empty list also keeps the modulo in NextStep off a zero size.
    if (steps.empty()) return;
    const float dt = update.stepTime;
    stepTime += dt;
    // A list of spawns only would never leave them: one pass at most.
    for (size_t spawned = 0;
         spawned < steps.size() && steps[size_t(currentStep)].stepType == krAnimatorStep::kSpawnEffect;
         ++spawned)
    {
        // Each spawn fires on arrival and takes no time; the loop moves on until it reaches a step
        // of another type.
        SpawnEffect(steps[size_t(currentStep)]);
        NextStep();
    }
    const krAnimatorStep& step = steps[size_t(currentStep)];
    // Only the three turn types rotate; a wait just lets time pass.
    if (step.stepType >= krAnimatorStep::kRotateX && step.stepType <= krAnimatorStep::kRotateZ)
        Turn(step, dt);
    // The surplus carries over: with a 1 s wait and stepTime 1.25, 0.25 remains for the next step.
    // At most one step ends per update, however large dt is.
    if (stepTime > step.number1)
    {
        stepTime -= step.number1;
        NextStep();
    }
}

void krWorldObjectAnimator::NextStep()
{
    // Wraps to step 0 after the last, so with 3 steps, step 2 is followed by step 0.
    currentStep = int32_t((size_t(currentStep) + 1) % steps.size());
}

void krWorldObjectAnimator::SpawnEffect(const krAnimatorStep& step)
{
    // The identity rotation makes this a pure translation by the spawn's offset.
    const krMatrix34 offset =
        krMatrix34::FromRotation(krMatrix33::Identity, {step.number1, step.number2, step.number3});
    // With a transform, the offset is applied in the target's own frame; without one it is a world
    // placement. Without a target, the effect is made for no running game.
    krPlayWorldEffect(target ? target->Game() : NoRunningGame(), GetOwnerScene(), step.effectName, true,
                      target && target->transform ? *target->transform * offset : offset);
}

void krWorldObjectAnimator::Turn(const krAnimatorStep& step, float dt)
{
    if (!target || !target->transform) return;
    // A step of no duration turns its whole angle in the one update it lasts.
    const float h = step.number1 == 0.0f ? (stepTime > 0.0f ? 0.5f * step.number2 : 0.0f)
                                         : 0.5f * dt * (step.number2 / step.number1);
    if (!std::isfinite(h) || h == 0.0f) return;
    const float s = std::sin(h);
    // A unit quaternion about one axis: w is cos h, and the chosen component is sin h.
    krQuaternion q{0.0f, 0.0f, 0.0f, std::cos(h)};
    if (step.stepType == krAnimatorStep::kRotateX)
        q.x = s;
    else if (step.stepType == krAnimatorStep::kRotateY)
        q.y = s;
    else
        q.z = s;
    krMatrix34& transform = *target->transform;
    // The turn multiplies on the right of the current rotation, so it is about the object's own
    // axis; the translation is kept.
    transform = krMatrix34::FromRotation(transform.GetRotation() * q.ToMatrix(), transform.GetTranslation());
    // The collision geometry follows only once it exists.
    if (target->collisionGeometry.GetGeometryHandle()) target->collisionGeometry.SetTransform(transform);
    if (!target->mesh) return;
    // World bounds are rebuilt from the mesh's local box through the new transform, with w cleared
    // on both.
    const krBox bounds = TransformBox({target->mesh->boundsCentre, target->mesh->boundsHalfSize}, transform);
    target->boundsCentre = bounds.center;
    target->boundsHalfSize = bounds.halfExtents;
    target->boundsCentre.w = 0.0f;
    target->boundsHalfSize.w = 0.0f;
}
