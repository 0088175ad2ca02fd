// A packed archive (.KRX) from disk: its table, then every entry the seeds name,
// read whole, in pieces and from places sought at random.
#include "engine/core/io/krPackedFileSystem.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/InputFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

// What the seeds pack; the fuzzer finds other names through the table's bytes.
constexpr const char16_t* kNames[] = {u"a.bin", u"Menu\\b.txt", u"c"};

// Reads count bytes at position and checks that exactly what is left arrives.
void ReadAt(krReadStream& stream, int32_t position, int32_t count, std::vector<uint8_t>& buffer)
{
    FUZZ_CHECK(stream.Seek(position, krStream::FromStart) == 0);
    buffer.resize(size_t(count));
    const int32_t expected = std::min(count, stream.GetSize() - position);
    FUZZ_CHECK(stream.Read(buffer.data(), count) == expected);
    FUZZ_CHECK(stream.Tell() == position + expected);
}

void ReadEntry(krReadStream& stream, const uint8_t* data, size_t size)
{
    const int32_t length = stream.GetSize();
    FUZZ_CHECK(length >= 0);
    std::vector<uint8_t> whole(static_cast<size_t>(length));
    std::vector<uint8_t> piece;
    FUZZ_CHECK(stream.Read(whole.data(), length) == length);
    // The same bytes again, one piece after another.
    FUZZ_CHECK(stream.Seek(0, krStream::FromStart) == 0);
    for (int32_t at = 0; at < length; at += 5000)
    {
        ReadAt(stream, at, 5000, piece);
        FUZZ_CHECK(
            std::equal(piece.begin(), piece.begin() + std::min(5000, length - at), whole.begin() + at));
    }
    // Jumps to places the input picks, of sizes around a page.
    for (size_t i = 0; i + 1 < std::min<size_t>(size, 16) && length > 0; i += 2)
    {
        const auto at = int32_t(uint32_t(data[i] * 977 + data[i + 1] * 31) % uint32_t(length));
        ReadAt(stream, at, 4000 + data[i + 1] * 8, piece);
        FUZZ_CHECK(std::equal(piece.begin(),
                              piece.begin() + std::min<int32_t>(int32_t(piece.size()), length - at),
                              whole.begin() + at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::InputFile input("Test.KRX");
    input.Write({data, size});
    krFastTableFS archive(krString::FromUtf8(input.Path().c_str()));
    if (!archive.IsOpen())
    {
        FUZZ_CHECK(archive.GetEntryCount() == 0);
        return 0;
    }
    for (const char16_t* name : kNames)
        if (const std::unique_ptr<krReadStream> stream = archive.OpenRead(krString(name)))
            ReadEntry(*stream, data, size);
    return 0;
}
