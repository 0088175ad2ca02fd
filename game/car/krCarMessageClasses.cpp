/*
 * Keeps the six car message classes' ids and names in a constant table in registration order,
 * handed out as a read-only span over that static table.
 */
#include "game/car/krCarMessageClasses.h"

#include <array>

namespace
{
constexpr std::array<krMessageClassInfo, 6> kCarMessageClasses = {{
    {krCarInput::ClassId, &krCarInput::ClassName},
    {krServerCarInput::ClassId, &krServerCarInput::ClassName},
    {krCarData::ClassId, &krCarData::ClassName},
    {krCarSetWeapon::ClassId, &krCarSetWeapon::ClassName},
    {krCarSetSpecial::ClassId, &krCarSetSpecial::ClassName},
    {krCarInit::ClassId, &krCarInit::ClassName},
}};
} // namespace

std::span<const krMessageClassInfo> CarMessageClasses()
{
    return kCarMessageClasses;
}
