/*
 * Keeps the placement's rotation and moves its translation to the offset point transformed by the
 * placement.
 */
#include "game/fx/krEffectSoundStandIn.h"

void krEffectSound::OnUpdateOrientation(krUpdateOrientationData* data)
{
    transform = data->transform;
    const krVertex at = data->transform.TransformPoint({offsetX, offsetY, offsetZ, 0.0f});
    transform.m[0][3] = at.x;
    transform.m[1][3] = at.y;
    transform.m[2][3] = at.z;
}
