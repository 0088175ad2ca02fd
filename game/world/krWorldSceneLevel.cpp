/*
 * Two lookups for the level build. FindMarker scans the stored markers for a name prefix and
 * reports one match per call. It returns the index after that match, so a caller can loop until it
 * gets -1. CreateWorldObject looks up a level class id in a fixed table. Each entry's creator
 * picks at compile time which constructor of its object type to call.
 */
#include "game/world/krWorldScene.h"
#include "game/world/objects/krActionObject.h"
#include "game/world/objects/krCollisionObject.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krOcean.h"
#include "game/world/objects/krPhysicsPlatform.h"
#include "game/world/objects/krSeaMine.h"
#include "game/world/objects/krSkarvolTrigger.h"
#include "game/world/objects/krWreckingBall.h"

#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

int32_t krWorldScene::FindMarker(const krString& prefix, krString& name, krVertex& position, krVertex& target,
                                 krVertex& direction, int32_t start) const
{
    // A negative start scans from 0; each later call resumes right after the previous match.
    for (size_t j = size_t(std::max(start, 0)); j < markers.size(); ++j)
    {
        const krWorldMarker& marker = markers[j];
        if (!marker.name.StartsWith(prefix)) continue;
        // With the prefix "Start", the marker "Start3" yields the name "3".
        name = marker.name.SubstringFrom(prefix.Length());
        position = marker.position;
        target = marker.target;
        // Away from the target, although the markers keep the other way.
        const krVertex away = marker.position - marker.target;
        // Position (0, 0, 10) with target (0, 0, 0) gives away (0, 0, 10) and direction (0, 0, 1);
        // coinciding points fall back to (0, 0, -1).
        direction = away.Length() > 0.0f ? away.Normalized() : krVertex{0.0f, 0.0f, -1.0f, 0.0f};
        // w is cleared whatever the subtraction left there, so the direction is always a pure
        // vector.
        direction.w = 0.0f;
        // A match at index 2 returns 3, the start for the next call.
        return int32_t(j) + 1;
    }
    // Defaults are written only for a search from 0; a continuing or negative-start search that
    // finds nothing leaves the outputs as they were.
    if (start == 0)
    {
        name = prefix;
        position = krVertex::Zero;
        target = krVertex::Zero;
        direction = krVertex::UnitZ;
    }
    return -1;
}

namespace
{
// Constructors are tried in order: (game, params), (game), (params), default. With nothrow new, a
// failed allocation gives an empty pointer.
template <class T> std::unique_ptr<krWorldObjectBase> Create(krRunningGame& game, krShaderParams* worldParams)
{
    // Objects whose models draw under the world's constants take them, and
    // objects that ask the game take it.
    if constexpr (std::is_constructible_v<T, krRunningGame&, krShaderParams*>)
        return std::unique_ptr<krWorldObjectBase>(new (std::nothrow) T(game, worldParams));
    else if constexpr (std::is_constructible_v<T, krRunningGame&>)
        return std::unique_ptr<krWorldObjectBase>(new (std::nothrow) T(game));
    else if constexpr (std::is_constructible_v<T, krShaderParams*>)
        return std::unique_ptr<krWorldObjectBase>(new (std::nothrow) T(worldParams));
    else
        return std::unique_ptr<krWorldObjectBase>(new (std::nothrow) T());
}

struct krWorldObjectCreator
{
    int32_t classId;
    std::unique_ptr<krWorldObjectBase> (*create)(krRunningGame& game, krShaderParams* worldParams);
};

// Searched linearly, so if a class id appeared twice the first entry would win.
constexpr krWorldObjectCreator kCreators[] = {
    {krWorldObject::ClassId, &Create<krWorldObject>},
    {krCollisionObject::ClassId, &Create<krCollisionObject>},
    {krDestroyableObject::ClassId, &Create<krDestroyableObject>},
    {krActionObject::ClassId, &Create<krActionObject>},
    {krSkarvolTrigger::ClassId, &Create<krSkarvolTrigger>},
    {krWreckingBall::ClassId, &Create<krWreckingBall>},
    {krSeaMine::ClassId, &Create<krSeaMine>},
    {krOcean::ClassId, &Create<krOcean>},
    {krPhysicsPlatform::ClassId, &Create<krPhysicsPlatform>},
};
} // namespace

std::unique_ptr<krWorldObjectBase> krWorldScene::CreateWorldObject(krRunningGame& game, int32_t classId,
                                                                   krShaderParams* worldParams)
{
    for (const krWorldObjectCreator& creator : kCreators)
        if (creator.classId == classId) return creator.create(game, worldParams);
    // An id with no entry gives null and creates nothing.
    return nullptr;
}
