/*
 * Opens an archive by its disk path and hands the file to a shared block cache. It then parses the
 * table of contents into a map ordered by krStringLess. If anything fails, the map and the cache
 * are both cleared, so IsOpen is false and Open returns null. OpenRead gives each entry a window
 * stream that shares the same cache.
 */
#include "engine/core/io/krPackedFileSystem.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileDiskPath.h"
#include "engine/core/io/krPackedFileSystemStream.h"
#include "platform/os/File.h"

#include <algorithm>

namespace
{
// A record with an empty name: its length, offset and size.
constexpr int32_t kSmallestRecord = 12;
} // namespace

krFastTableFS::krFastTableFS(const krString& path)
{
    krConsoleHub::Printf("Opening FastTableFS: %ls", path);
    std::unique_ptr<os::File> file;
    // An unresolved path leaves file null and takes the refusal branch below.
    if (const std::optional<std::string> disk = krResolveDiskPath(path)) file = os::File::OpenRead(*disk);
    if (!file)
    {
        krConsoleHub::Printf("^1%ls cannot be opened", path);
        return;
    }
    cache_ = std::make_shared<krFastTableCache>(std::move(file));
    if (!ReadTableOfContents())
    {
        krConsoleHub::Printf("^1%ls: the table of contents does not fit the file; archive refused", path);
        // Drops the entries parsed before the bad record, so a refused archive lists nothing.
        table_.clear();
        cache_.reset();
    }
}

krFastTableFS::~krFastTableFS()
{
    krConsoleHub::Printf("Closing FastTableFS: ReadCount = %d", GetReadCount());
}

std::unique_ptr<krFastTableFS> krFastTableFS::Open(const krString& path)
{
    auto fileSystem = std::make_unique<krFastTableFS>(path);
    if (!fileSystem->IsOpen()) return nullptr;
    return fileSystem;
}

bool krFastTableFS::ReadTableOfContents()
{
    const int32_t fileSize = cache_->GetFileSize();
    // The table stream covers only this window, so a record that runs past it is refused. A
    // 100-byte file gives a 100-byte window.
    const int32_t window = std::min(fileSize, kTableWindow);
    if (window < 4) return false;
    krFastTableReadStream table(cache_, 0, window);

    const int32_t count = table.ReadInt32();
    // A zero or negative count is accepted as an empty archive.
    if (count <= 0) return true;
    // Each record takes at least 12 bytes, so a full 1 MiB window allows at most (1048576 - 4) /
    // 12 = 87381 records.
    if (count > (window - 4) / kSmallestRecord) return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t recordStart = table.Tell();
        const int32_t nameLength = table.ReadInt32();
        // The name plus its offset and size (8 bytes) must fit in what is left of the window;
        // int64 keeps the sum from overflowing.
        if (nameLength < 0 || int64_t(nameLength) + 8 > int64_t(window) - table.Tell()) return false;
        // Rewinds to the length field so that ReadString reads the length together with the name.
        table.Seek(recordStart, krStream::FromStart);
        const krString name = table.ReadString();
        const int32_t offset = table.ReadInt32();
        const int32_t size = table.ReadInt32();
        if (offset < 0 || size < 0 || int64_t(offset) + size > fileSize) return false;
        // emplace leaves an existing key alone, so the first record with a repeated name wins.
        table_.emplace(name, krFastTableEntry{offset, size});
    }
    return true;
}

std::unique_ptr<krReadStream> krFastTableFS::OpenRead(const krString& name)
{
    const auto it = table_.find(name);
    if (it == table_.end()) return nullptr;
    return std::make_unique<krFastTableReadStream>(cache_, it->second.offset, it->second.size);
}
