/*
 * Casts one downward ray per cell corner through the game's physics world and turns the highest
 * accepted contact into that cell's height level, masked by what the hit surface allows. Reset
 * must come before each cast, OnContact gathers the contacts during it, and FoliageHeightCell
 * turns the result into the cell word.
 */
#include "game/fx/environment/krHeightRay.h"

#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krGameAccess.h"
#include "game/fx/environment/krFoliage.h"
#include "game/world/objects/krWorldObject.h"

#include <algorithm>

namespace
{
constexpr uint32_t kHeightRayCategory = 0x10;
constexpr uint32_t kHeightRayCollide = 1;
} // namespace

krHeightRay::krHeightRay(float length) : krRayGeometry(1.0f)
{
    SetParams(false, false);
    SetLength(1000.0f);
    SetCategoryBits(0);
    SetCollideBits(0);
    // Contacts are delivered to this object, so OnContact sees them.
    receiver = this;
    SetCategoryBits(kHeightRayCategory);
    SetCollideBits(kHeightRayCollide);
    SetLength(length);
    flags |= Query;
}

void krHeightRay::Reset()
{
    bestHeight = kNoHeight;
    foliageMask = 0xFFFFFFFFu;
    hit = false;
}

void krHeightRay::OnContact(const krContact& contact)
{
    // Set before the filter below: a cast that meets only objects without foliageCollision counts
    // as a hit with bestHeight still kNoHeight, which FoliageHeightCell clamps to level 0.
    hit = true;
    const float y = contact.position.y;
    krMessageReceiver* other = contact.otherReceiver;
    if (other && other->IsKindOf(krWorldObject::ClassId))
    {
        const auto* object = static_cast<const krWorldObject*>(other);
        if (!object->foliageCollision) return;
        // The mask comes only from a contact higher than every one before it; at an equal height
        // the earlier contact's mask stays.
        if (y > bestHeight) foliageMask = object->foliageMask;
    }
    // Ground that is no world object lets foliage grow.
    else if (y > bestHeight)
        foliageMask = 0xFFFFFFFFu;
    bestHeight = std::max(bestHeight, y);
}

uint32_t FoliageHeightCell(uint32_t cell, const krHeightRay& ray, float bottom, float step, int32_t levels)
{
    // Without a hit the whole word is 0, layer bits included.
    if (!ray.hit) return 0;
    // Example: bottom 0, step 0.25 and bestHeight 3.2 give level 12.8, stored as 12.
    float level = step > 0.0f ? (ray.bestHeight - bottom) / step : 0.0f;
    // A contact at the very top would carry into the layer bits.
    level = std::clamp(level, 0.0f, float(std::max(levels - 1, 0)));
    // std::clamp passes NaN through, so it is caught here.
    if (!(level == level)) level = 0.0f;
    return (cell + uint32_t(level)) & ray.foliageMask;
}

void krFoliage::BuildHeights()
{
    krPhysicsWorld* world = GetGamePhysicsWorld();
    const float cellWidth = size.x / float(width);
    const float cellDepth = size.z / float(height);
    // A box 64 high with 256 levels gives 0.25 world units per level.
    const float step = size.y / float(heightLevels);
    krHeightRay ray(size.y + 1.0f);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
        {
            // Starts at the box's top; the ray's length, one unit more than the box's height,
            // reaches just below its bottom.
            ray.Set(
                {offset.x + float(column) * cellWidth, offset.y + size.y, offset.z + float(row) * cellDepth},
                {0.0f, -1.0f, 0.0f});
            // Without a world no contact arrives, so hit stays false and the cell becomes 0.
            ray.Reset();
            if (world) world->CollideGeometry(&ray);
            uint32_t& cell = map[size_t(row) * size_t(width) + size_t(column)];
            cell = FoliageHeightCell(cell, ray, offset.y, step, heightLevels);
        }
}
