#pragma once
// A packed archive (".KRX") mounted as a read-only file system. The archive is a
// table of contents followed by the entries' bytes, stored as they are:
//
//   int32 count N, then N records { int32 name length L, L name bytes,
//   int32 offset, int32 size }, all within the first 1 MiB; entry data anywhere
//   in the file (entries may share bytes). Little-endian; names are relative
//   paths with '\', compared ignoring case; when a name repeats the first counts.
//
// Loaders mount an archive at the front of the mount list while they read its
// content. Its entries can be opened and FileCanRead sees them, so that the
// resource factories find them; they are not listed, and FileExists does not
// see them.
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krPackedFileSystemCache.h"

#include <map>
#include <memory>

struct krFastTableEntry
{
    int32_t offset = 0;
    int32_t size = 0;
};

class krFastTableFS : public krFileSystem
{
public:
    // The count and every record must lie within this many bytes of the start.
    static constexpr int32_t kTableWindow = 0x100000;

    // Opens the archive by its path on disk (found whatever its letter case; not
    // through the mounts) and reads its table. An archive that cannot be opened,
    // or whose table does not fit the file, is refused with a console line and
    // leaves the file system empty.
    explicit krFastTableFS(const krString& path);
    ~krFastTableFS() override;

    // Null when the archive was refused.
    static std::unique_ptr<krFastTableFS> Open(const krString& path);
    bool IsOpen() const { return cache_ != nullptr; }

    bool CanRead(const krString& name) override { return table_.count(name) != 0; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override;
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

    // Reads from the file since it was opened (see krFastTableCache::GetReadCount).
    int32_t GetReadCount() const { return cache_ ? cache_->GetReadCount() : 0; }
    int32_t GetEntryCount() const { return int32_t(table_.size()); }

private:
    // False when the count, a name length, an offset or a size does not fit.
    bool ReadTableOfContents();

    std::shared_ptr<krFastTableCache> cache_;
    std::map<krString, krFastTableEntry, krStringLess> table_;
};
