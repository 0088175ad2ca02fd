/*
 * Reads the MotionBlur and Blur elements' attributes. On each manual update, it adds blur to every
 * player camera in proportion to step time, intensity and a linear falloff with distance from the
 * effect. Orientation updates keep that position current. Nothing more is added once TTL has run
 * out.
 */
#include "game/fx/post/krEffectMotionBlur.h"

#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/core/krCameraRumble.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>
#include <cmath>

int32_t krEffectMotionBlur::OnStartElement(krXmlParseContext& context, const char* name,
                                           const char** attributes)
{
    context.Push(this);
    const bool own = StrEqualNoCase(name, "MotionBlur");
    // Blur is tested only when the name isn't MotionBlur; for any other element the loop below
    // does not run.
    const bool blur = !own && StrEqualNoCase(name, "Blur");
    for (; (own || blur) && attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (own && StrEqualNoCase(key, "TTL"))
            ReadEffectFloat(value, ttl);
        else if (blur && StrEqualNoCase(key, "Intensity"))
            ReadEffectFloat(value, intensity);
        else if (blur && StrEqualNoCase(key, "MinRange"))
            ReadEffectFloat(value, minRange);
        else if (blur && StrEqualNoCase(key, "MaxRange"))
            ReadEffectFloat(value, maxRange);
    }
    return 1;
}

float krEffectMotionBlur::Strength(float distance) const
{
    // Linear falloff: with MinRange 10 and MaxRange 30, a camera at 20 gives t 0.5 and strength
    // 0.5, while one at 5 clamps t to 0 for full strength.
    const float t = (distance - minRange) / (maxRange - minRange);
    // Equal ranges make the division 0/0, which is NaN and gives full strength, at exactly that
    // distance; elsewhere they give plus or minus infinity, which clamps to 0 or 1.
    return std::isnan(t) ? 1.0f : 1.0f - std::clamp(t, 0.0f, 1.0f);
}

void krEffectMotionBlur::OnManualUpdate(const krManualUpdateData& update)
{
    const float dt = update.stepTime;
    ttl -= dt;
    // TTL is reduced before the check, so the step that takes it to zero or below adds nothing; a
    // NaN TTL also stops the blur.
    if (!(ttl > 0.0f)) return;
    const krGamePlayers& game = game_;
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
    {
        krEntityCamera* camera = game.GetPlayerCamera(slot);
        if (!camera) continue;
        const float dx = camera->position.x - position.x;
        const float dy = camera->position.y - position.y;
        const float dz = camera->position.z - position.z;
        const float d = krCameraRumble::Distance(dx * dx + dy * dy + dz * dz);
        // Scaled by dt so that the blur added per second does not depend on the step length.
        camera->AddMotionBlur(intensity * dt * Strength(d));
    }
}

void krEffectMotionBlur::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    position = data.transform.GetTranslation();
}
