/*
 * A table of the seven spawner message classes, each paired with its id and name, handed out as a
 * read-only span.
 */
#include "game/missions/actions/krSpawnerMessages.h"

#include <array>

namespace
{
// The size 7 must match the number of entries. Adding a class without raising it will not compile.
constexpr std::array<krMessageClassInfo, 7> kSpawnerMessageClasses = {{
    {krTrafficCarPool::ClassId, &krTrafficCarPool::ClassName},
    {krAddCarMessage::ClassId, &krAddCarMessage::ClassName},
    {krDelCarMessage::ClassId, &krDelCarMessage::ClassName},
    {krRemoteAddCarMessage::ClassId, &krRemoteAddCarMessage::ClassName},
    {krAddParked::ClassId, &krAddParked::ClassName},
    {krDelParked::ClassId, &krDelParked::ClassName},
    {krNewPed::ClassId, &krNewPed::ClassName},
}};
} // namespace

std::span<const krMessageClassInfo> SpawnerMessageClasses()
{
    // The span views an array with static storage, so it stays valid for the whole run.
    return kSpawnerMessageClasses;
}
