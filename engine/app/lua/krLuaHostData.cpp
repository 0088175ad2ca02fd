/*
 * Writes and reads the single saved script string as an int32 byte count followed by that many
 * bytes.
 */
#include "engine/app/lua/krLuaHostData.h"

#include "engine/core/io/krFile.h"

#include <climits>
#include <cstdint>
#include <memory>

namespace
{

const krString kDataFileName(u"Luadata.lua");
constexpr int32_t kDataFileMode = 0x4000;

} // namespace

void SaveLuaData(std::string_view bytes)
{
    // The count is clamped so that it and its prefix fit an int32; longer strings are saved cut to
    // that length.
    const int32_t count = int32_t(std::min<size_t>(bytes.size(), INT32_MAX - sizeof(int32_t)));
    const std::unique_ptr<krWriteStream> stream = OpenFileWrite(kDataFileName, kDataFileMode);
    stream->WriteInt32(count);
    stream->Write(bytes.data(), count);
    stream->Flush();
}

void LoadLuaData(std::string& bytes)
{
    bytes.clear();
    const std::unique_ptr<krReadStream> stream = OpenFileRead(kDataFileName);
    if (stream->GetSize() < int32_t(sizeof(int32_t))) return;
    const int32_t count = stream->ReadInt32();
    // A negative count, or one larger than the bytes left after the prefix, loads as empty.
    if (count < 0 || count > stream->GetSize() - stream->Tell()) return;
    bytes.resize(size_t(count));
    bytes.resize(size_t(stream->Read(bytes.data(), count)));
}
