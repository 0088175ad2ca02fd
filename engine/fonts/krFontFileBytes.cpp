#include "engine/fonts/krFontFileBytes.h"

#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"

std::optional<std::vector<uint8_t>> ReadFileBytes(const krString& path, int32_t limit)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // The reported size is only a hint: it may be -1 or wrong.
    const std::optional<std::vector<char>> bytes = ReadBoundedStream(*stream, limit);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}
