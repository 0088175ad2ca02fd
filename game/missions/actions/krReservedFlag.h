#pragma once
// The byte the item nodes keep from data version 17 on; nothing reads it.
#include <cstdint>

class krSerializeLoad;

void ReadReservedFlag(krSerializeLoad& reader, uint8_t& flag);
