#include "engine/fonts/krFontFileBytes.h"

#include "engine/core/io/krFile.h"

#include <algorithm>

std::optional<std::vector<uint8_t>> ReadFileBytes(const krString& path, int32_t limit)
{
    constexpr int32_t kChunk = 65536;
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    std::vector<uint8_t> bytes;
    // The reported size is only a hint: it may be -1 or wrong.
    bytes.reserve(size_t(std::clamp(stream->GetSize(), 0, limit)));
    for (;;)
    {
        const size_t held = bytes.size();
        if (held > size_t(limit)) return std::nullopt;
        bytes.resize(held + kChunk);
        const int32_t got = std::max(stream->Read(bytes.data() + held, kChunk), 0);
        bytes.resize(held + size_t(got));
        if (got < kChunk) return bytes;
    }
}
