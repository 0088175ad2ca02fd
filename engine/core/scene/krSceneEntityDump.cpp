/*
 * Prints the scene's entity statistics on the console: the number of live entities, then each
 * class's name and count in the order its first entity is met walking ids upward, then a closing
 * line with both totals. The scene is only read, never changed.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"

#include <vector>

namespace
{
struct ClassCount
{
    int32_t classId;
    krString name;
    int32_t count;
};
} // namespace

void krScene::EntityDump() const
{
    const int32_t active = GetEntityCount();
    krConsoleHub::Printf("^1EntityDump list (%d entities active)", active);

    // Classes in the order they are first met in id order.
    std::vector<ClassCount> classes;
    entities_.ForEach(
        [&](const krSceneEntityTable::Entry& entry)
        {
            const int32_t classId = entry.entity->GetClassId();
            // A linear search over the classes met so far, so each entity costs one step per class
            // already listed.
            auto known = classes.begin();
            while (known != classes.end() && known->classId != classId)
                ++known;
            if (known == classes.end())
                classes.push_back({classId, entry.entity->GetClassName(), 1});
            else
                ++known->count;
        });

    const auto types = int32_t(classes.size());
    krConsoleHub::Printf("^1EntityDump stats (%d types active)", types);
    for (const ClassCount& record : classes)
    {
        krConsoleHub::Printf("EntityType: Name = %ls", record.name);
        krConsoleHub::Printf("EntityType: Count = %d", record.count);
        // A blank line between classes.
        krConsoleHub::Global()->Print(0, krString::Empty);
    }
    krConsoleHub::Printf("^1EntityDump complete (%d entities active) (%d types active)", active, types);
}
