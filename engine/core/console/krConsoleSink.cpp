/*
 * Base sink behaviour: a destroyed sink unlinks each of its entries from the hub that lists it,
 * and a level change makes that hub recompute its own level.
 */
#include "engine/core/console/krConsoleSink.h"

#include "engine/core/console/krConsoleHub.h"

krConsoleSink::krConsoleSink() : name_(u"krEngine default console") {}

krConsoleSink::~krConsoleSink()
{
    if (krConsoleHub* hub = GetOwnerHub()) hub->RemoveAllEntries(this);
}

void krConsoleSink::SetLevel(int32_t level)
{
    level_.store(level, std::memory_order_relaxed);
    if (krConsoleHub* hub = GetOwnerHub()) hub->RecomputeLevel();
}

int32_t krConsoleSink::GetLevel() const
{
    return level_.load(std::memory_order_relaxed);
}
