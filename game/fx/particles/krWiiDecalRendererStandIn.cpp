/*
 * Keeps a decal renderer's state without drawing. The parameter block is parented to the world's.
 * SetCapacity sizes the record array within 0 to kMaxCount. AddDecal only counts the call, keeps
 * its arguments and returns -1.
 */
#include "game/fx/particles/krWiiDecalRendererStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/base/krGameWorldAccess.h"

krWiiDecalRenderer::krWiiDecalRenderer()
{
    params.SetParent(GameWorld().GetWorldParams());
}

bool krWiiDecalRenderer::SetCapacity(int32_t count)
{
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Decal array of %d refused: 0 to %d decals", count, kMaxCount);
        // A refused count empties the array rather than keeping the old size.
        records_.clear();
        return false;
    }
    records_.resize(size_t(count));
    return true;
}

int32_t krWiiDecalRenderer::AddDecal(const krVertex& position, const krVertex& normal, const krVertex& size,
                                     float roll, const krVertex& colour0, const krVertex& colour1,
                                     float lifetime)
{
    ++addCalls;
    // Overwritten on every call, so only the latest arguments remain.
    lastAdded = {position, normal, size, roll, colour0, colour1, lifetime};
    return -1;
}
