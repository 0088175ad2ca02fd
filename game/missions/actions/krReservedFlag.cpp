/*
 * Reads the reserved byte from data version 17 on; older records leave the flag unchanged.
 */
#include "game/missions/actions/krReservedFlag.h"

#include "game/missions/krSerializeLoad.h"

namespace
{
constexpr int32_t kReservedFlag = 17;
} // namespace

void ReadReservedFlag(krSerializeLoad& reader, uint8_t& flag)
{
    if (reader.dataVersion >= kReservedFlag) flag = uint8_t(reader.ReadInt8());
}
