/*
 * Checks a compiled script and reads its header, record table and the root's exported pins, in
 * file order, stopping at the first fault with a reason text. Node payloads are not read; only
 * their total is checked against the bytes left. Every count is bounded by the bytes left divided
 * by the least size an entry can take, so a damaged count cannot grow a vector beyond what the
 * file could fill.
 */
#include "engine/vscript/framework/krScriptFileLayout.h"

#include "engine/vscript/framework/krScriptFileFormat.h"

namespace
{

int32_t BytesLeft(const krReadStream& stream)
{
    return stream.GetSize() - stream.Tell();
}

// With 20 bytes left and 8 bytes per entry, a count above 2 fails; count keeps the value read
// either way.
bool ReadCount(krReadStream& stream, int32_t bytesEach, int32_t& count)
{
    count = stream.ReadInt32();
    return count >= 0 && count <= BytesLeft(stream) / bytesEach;
}

bool ReadName(krReadStream& stream, krString& name)
{
    const int32_t count = stream.ReadInt32();
    if (count < 0 || count > BytesLeft(stream)) return false;
    // The length was read only to check it; stepping back lets ReadString read it again.
    stream.Seek(-4, krStream::FromCurrent);
    name = stream.ReadString();
    return true;
}

krScriptPinRef ReadPinRef(krReadStream& stream)
{
    krScriptPinRef ref;
    ref.record = stream.ReadInt32();
    // -1 is read alone; otherwise a record and a pin follow, as the writer puts them.
    if (ref.record != krScriptFile::kNoReference) ref.pin = stream.ReadInt32();
    return ref;
}

// A name and a reference each: at least eight bytes an entry.
bool ReadTargetedPins(krReadStream& stream, std::vector<krScriptExportedPin>& pins)
{
    int32_t count = 0;
    if (!ReadCount(stream, 8, count)) return false;
    pins.resize(size_t(count));
    for (krScriptExportedPin& pin : pins)
    {
        if (!ReadName(stream, pin.name)) return false;
        pin.target = ReadPinRef(stream);
    }
    return true;
}

bool ReadNames(krReadStream& stream, std::vector<krString>& names)
{
    int32_t count = 0;
    if (!ReadCount(stream, 4, count)) return false;
    names.resize(size_t(count));
    for (krString& name : names)
        if (!ReadName(stream, name)) return false;
    return true;
}

bool ReadRecordTable(krReadStream& stream, krScriptFileLayout& layout)
{
    const int32_t recordCount = stream.ReadInt32();
    // The n-1 table entries of 8 bytes must fit beyond the smallest file: a 43-byte file allows
    // (43-27)/8 = 2 entries, so at most 3 records.
    if (recordCount - 1 >
        (stream.GetSize() - krScriptFile::kSmallestFileBytes) / krScriptFile::kRecordEntryBytes)
        return false;
    layout.records.resize(size_t(recordCount - 1));
    for (krScriptFileLayout::Record& record : layout.records)
    {
        record.classId = uint32_t(stream.ReadInt32());
        record.payloadBytes = stream.ReadInt32();
        if (record.payloadBytes < 0) return false;
    }
    return true;
}

bool PayloadsFit(const krReadStream& stream, const krScriptFileLayout& layout)
{
    // Summed in 64 bits so that many large payloads cannot wrap.
    int64_t total = 0;
    for (const krScriptFileLayout::Record& record : layout.records)
        total += record.payloadBytes;
    return total <= BytesLeft(stream);
}

} // namespace

bool ReadScriptFileLayout(krReadStream& stream, krScriptFileLayout& layout, const char*& reason)
{
    if (stream.GetSize() < 0)
    {
        reason = "it is missing";
        return false;
    }
    if (stream.GetSize() < krScriptFile::kSmallestFileBytes)
    {
        reason = "it is too short";
        return false;
    }
    char magic[3] = {};
    stream.Read(magic, 3);
    if (magic[0] != krScriptFile::kMagic[0] || magic[1] != krScriptFile::kMagic[1] ||
        magic[2] != krScriptFile::kMagic[2])
    {
        reason = "it is not a compiled script";
        return false;
    }
    layout.blockSize = stream.ReadInt32();
    // The record count is peeked at and the stream put back, so ReadRecordTable reads it again.
    const int32_t tableStart = stream.Tell();
    if (stream.ReadInt32() < 1)
    {
        reason = "it has no records";
        return false;
    }
    stream.Seek(tableStart, krStream::FromStart);
    if (!ReadRecordTable(stream, layout))
    {
        reason = "its record table is damaged";
        return false;
    }
    if (!ReadTargetedPins(stream, layout.callIns) || !ReadNames(stream, layout.callOuts) ||
        !ReadNames(stream, layout.dataIns) || !ReadTargetedPins(stream, layout.dataOuts))
    {
        reason = "its exported pins are damaged";
        return false;
    }
    if (!PayloadsFit(stream, layout))
    {
        reason = "its records are longer than the file";
        return false;
    }
    return true;
}
