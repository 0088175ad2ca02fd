// The packed archive (".KRX") reader on fuzz-made archives. The harness reads
// the table itself, as the format describes it: an archive whose table does not
// fit is refused and leaves no file system; an accepted one opens every entry
// its table names, with the bytes the record points at, and nothing else.
#include "engine/core/io/krPackedFileSystem.h"
#include "fuzz/engine/core/io/StreamCheck.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ScratchFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace
{

using Table = std::map<krString, krFastTableEntry, krStringLess>;

class TableReader
{
public:
    TableReader(const uint8_t* data, int32_t window) : data_(data), window_(window) {}

    bool Fits(int64_t bytes) const { return position_ + bytes <= window_; }
    int32_t Int()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(data_[position_ + i]) << (8 * i);
        position_ += 4;
        return int32_t(value);
    }
    // One byte per character, sign-extended, as the engine reads stored names.
    krString Name(int32_t length)
    {
        std::u16string name(size_t(length), u'\0');
        for (int32_t i = 0; i < length; ++i)
            name[size_t(i)] = char16_t(int16_t(int8_t(data_[position_ + i])));
        position_ += length;
        return krString(std::u16string_view(name));
    }

private:
    const uint8_t* data_;
    int32_t window_;
    int32_t position_ = 0;
};

// The table when every record lies within the window and points into the file.
std::optional<Table> ReadTable(const uint8_t* data, size_t size)
{
    const int32_t fileSize = int32_t(std::min<size_t>(size, INT32_MAX));
    TableReader table(data, std::min(fileSize, krFastTableFS::kTableWindow));
    if (!table.Fits(4)) return std::nullopt;
    const int32_t count = table.Int();
    Table entries;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!table.Fits(4)) return std::nullopt;
        const int32_t length = table.Int();
        if (length < 0 || !table.Fits(int64_t(length) + 8)) return std::nullopt;
        const krString name = table.Name(length);
        const int32_t offset = table.Int();
        const int32_t bytes = table.Int();
        if (offset < 0 || bytes < 0 || int64_t(offset) + bytes > fileSize) return std::nullopt;
        entries.emplace(name, krFastTableEntry{offset, bytes});
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFile file("PackedArchiveFuzz");
    file.Write({data, size});
    const std::optional<Table> table = ReadTable(data, size);
    const std::unique_ptr<krFastTableFS> archive =
        krFastTableFS::Open(krString::FromUtf8(file.Path().c_str()));
    FUZZ_CHECK(bool(archive) == bool(table));
    if (!archive) return 0;

    FUZZ_CHECK(archive->GetEntryCount() == int32_t(table->size()));
    for (const auto& [name, entry] : *table)
    {
        const std::unique_ptr<krReadStream> stream = archive->OpenRead(name);
        FUZZ_CHECK(stream != nullptr);
        fuzz::CheckStream(*stream, {data + entry.offset, size_t(entry.size)},
                          uint64_t(entry.offset) << 32 | uint32_t(entry.size));
        // A name the table does not hold opens nothing.
        const krString longer(std::u16string(name.View()) + u"~");
        if (!table->contains(longer)) FUZZ_CHECK(archive->OpenRead(longer) == nullptr);
    }
    FUZZ_CHECK(archive->OpenWrite(krString(u"New.txt"), -1) == nullptr);
    return 0;
}
