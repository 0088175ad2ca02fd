/*
 * Hashes the name "OwnerID" once, on first call, and returns that id afterwards.
 */
#include "engine/mesh/krMeshEntityMessages.h"

int32_t EffectVarOwnerId()
{
    static const int32_t id = int32_t(HashStringW(u"OwnerID"));
    return id;
}
