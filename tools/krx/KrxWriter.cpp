/*
 * Pack first calls Layout, which checks every name and gives each entry its offset behind the
 * table. It then writes the table with WriteTable into a memory stream and appends the entries'
 * bytes in the same order. Because of that order, each record's offset is exactly where its
 * entry's bytes land. Nothing is written when Layout fails.
 */
#include "tools/krx/KrxWriter.h"

#include "engine/core/io/krMemoryStream.h"

#include <algorithm>
#include <limits>
#include <set>

namespace krx
{

namespace
{
bool IsPrintableAscii(const std::string& name)
{
    // The check works on single bytes, so any UTF-8 multibyte sequence fails it.
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string Folded(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return folded;
}

// Checks the names and lays the entries out behind the table.
std::optional<std::vector<Record>> Layout(const std::vector<Entry>& entries, std::string& error)
{
    // The table is 4 bytes for the count plus, per record, three int32s and the name. Entries "A"
    // and "BC" give 4 + 13 + 14 = 31, so the first entry's bytes start at offset 31.
    int64_t tableSize = 4;
    std::set<std::string> seen;
    for (const Entry& entry : entries)
    {
        if (entry.name.empty() || !IsPrintableAscii(entry.name))
            error = "entry names must be printable ASCII: \"" + entry.name + "\"";
        else if (!seen.insert(Folded(entry.name)).second)
            error = "entry name repeated (letter case is ignored): " + entry.name;
        if (!error.empty()) return std::nullopt;
        tableSize += 12 + int64_t(entry.name.size());
    }
    if (tableSize > kTableWindow)
    {
        error = "the table of contents exceeds 1 MiB";
        return std::nullopt;
    }

    std::vector<Record> records;
    int64_t offset = tableSize;
    for (const Entry& entry : entries)
    {
        const int64_t size = int64_t(entry.bytes.size());
        // It is the end of each entry that must fit in int32, not only its start.
        if (offset + size > std::numeric_limits<int32_t>::max())
        {
            error = "the archive would exceed 2 GiB";
            return std::nullopt;
        }
        records.push_back({entry.name, int32_t(offset), int32_t(size)});
        offset += size;
    }
    return records;
}
} // namespace

void WriteTable(krWriteStream& out, int32_t count, const std::vector<Record>& records)
{
    // The count is written as given, even when it differs from the number of records.
    out.WriteInt32(count);
    for (const Record& record : records)
    {
        out.WriteString(krString::FromUtf8Bytes(record.name.data(), record.name.size()));
        out.WriteInt32(record.offset);
        out.WriteInt32(record.size);
    }
}

std::optional<std::vector<uint8_t>> Pack(const std::vector<Entry>& entries, std::string& error)
{
    const std::optional<std::vector<Record>> records = Layout(entries, error);
    if (!records) return std::nullopt;
    krMemoryWriteStream out;
    WriteTable(out, int32_t(records->size()), *records);
    for (const Entry& entry : entries)
        out.Write(entry.bytes.data(), int32_t(entry.bytes.size()));
    return out.GetBytes();
}

} // namespace krx
