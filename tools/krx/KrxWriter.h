#pragma once
// Writes packed archives (".KRX"): an int32 count, then per entry { int32 name
// length, the name's bytes, int32 offset, int32 size }, then the entries' bytes.
// Little-endian, through the engine's own write stream.
#include "engine/core/io/krWriteStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krx
{

// A file to pack, named as the engine asks for it ("Menu\Main.krMenu").
struct Entry
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// One record of the table, as it will stand in the file.
struct Record
{
    std::string name;
    int32_t offset = 0;
    int32_t size = 0;
};

// The readers take the table from this many bytes at the start of the file.
constexpr int64_t kTableWindow = 0x100000;

// Writes count and then the records. count need not be the number of records,
// so that damaged tables can be written on purpose.
void WriteTable(krWriteStream& out, int32_t count, const std::vector<Record>& records);

// The table for the entries followed by their bytes, in order. Nothing, with
// error set, when a name is empty, repeated (ignoring case) or holds other than
// printable ASCII, when the table exceeds kTableWindow, or when the archive
// would not fit 32-bit offsets.
std::optional<std::vector<uint8_t>> Pack(const std::vector<Entry>& entries, std::string& error);

} // namespace krx
