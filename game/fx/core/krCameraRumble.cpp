/*
 * Camera shake: reads its life and ranges, and each update while alive adds shake to every player
 * camera within range. The rumble's position comes from the translation of the last orientation
 * transform it received, so shake before the first one is measured from the default position. Each
 * range works on its own: a zero range turns that kind of shake off.
 */
#include "game/fx/core/krCameraRumble.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/core/krDebugSphere.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>

// Only Rumble and CameraRumble attributes are read: TTL only on CameraRumble, the intensities and
// ranges only on Rumble. Other elements and keys are ignored.
int32_t krCameraRumble::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    const bool rumble = StrEqualNoCase(name, "Rumble");
    const bool own = StrEqualNoCase(name, "CameraRumble");
    for (; (rumble || own) && attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (own && StrEqualNoCase(key, "TTL"))
            ReadEffectFloat(value, timeToLive);
        else if (rumble && StrEqualNoCase(key, "PosIntensity"))
            ReadEffectFloat(value, posIntensity);
        else if (rumble && StrEqualNoCase(key, "PosRange"))
            ReadEffectFloat(value, posRange);
        else if (rumble && StrEqualNoCase(key, "RotIntensity"))
            ReadEffectFloat(value, rotIntensity);
        else if (rumble && StrEqualNoCase(key, "RotRange"))
            ReadEffectFloat(value, rotRange);
    }
    return 1;
}

float krCameraRumble::Distance(float squared)
{
    // Squared distances up to 1e-5 count as 0. Example: 16 gives about 4, within the fast
    // approximation.
    return squared <= 1e-5f ? 0.0f : 1.0f / krFastInverseSqrt(squared);
}

void krCameraRumble::OnManualUpdate(const krManualUpdateData& update)
{
    const float dt = update.stepTime;
    timeToLive -= dt;
    // NaN also ends the rumble.
    if (!(timeToLive > 0.0f)) return;
    // Without a game there are no slots, and nothing shakes.
    const krGamePlayers& game = game_;
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
    {
        krEntityCamera* camera = game.GetPlayerCamera(slot);
        if (!camera) continue;
        const float dx = camera->position.x - position.x;
        const float dy = camera->position.y - position.y;
        const float dz = camera->position.z - position.z;
        const float d = Distance(dx * dx + dy * dy + dz * dz);
        // Example: posRange 10, a camera 5 away, posIntensity 2 and dt 0.1 give 2 × 0.1 × 0.5 =
        // 0.1.
        if (d <= posRange && posRange > 0.0f) camera->AddPositionRumble(posIntensity * dt * d / posRange);
        if (d <= rotRange && rotRange > 0.0f) camera->AddRotationRumble(rotIntensity * dt * d / rotRange);
    }
}

void krCameraRumble::OnRender(const krRenderContext& render)
{
    if (render.pass != kDebugPass || render.style != 0) return;
    if (game_.GetSettings().Get(u"ShowRumble").GetInt(0) == 0) return;
    // Drawn at the larger of the two ranges.
    DrawDebugSphere(game_.GetVideo(), position, std::max(posRange, rotRange), krColor::Green);
}

void krCameraRumble::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    // The translation is the fourth column of the transform's first three rows.
    position = {data.transform.m[0][3], data.transform.m[1][3], data.transform.m[2][3], 0.0f};
}
