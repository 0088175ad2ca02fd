/*
 * Read and write streams over os::File. Reading resolves the trimmed name case-insensitively and
 * records size -1 when nothing opens. Writing accepts only names inside the write folder, prefixes
 * them with it and creates missing parent folders. Both report 32-bit positions through Clamped,
 * and a stream without a file reads and writes nothing and tells 0.
 */
#include "engine/core/io/krFileStream.h"

#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileDiskPath.h"
#include "engine/core/io/krFileWritePath.h"
#include "platform/os/File.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Files and positions beyond 2 GiB do not fit the engine's 32-bit sizes.
int32_t Clamped(int64_t value)
{
    // The value is clamped to -1..INT32_MAX: a 3 GiB size becomes 2147483647, and any negative
    // value becomes -1.
    return int32_t(std::clamp<int64_t>(value, -1, std::numeric_limits<int32_t>::max()));
}
} // namespace

// ---- reading ----------------------------------------------------------------

krFileReadStream::krFileReadStream(const krString& path)
{
    SetName(path.Trim());
    if (const std::optional<std::string> disk = krResolveDiskPath(GetName()))
        file_ = os::File::OpenRead(*disk);
    SetSize(file_ ? Clamped(file_->Size()) : -1);
    if (file_ && IsOutputFilesOn()) CopyToOutput();
}

krFileReadStream::krFileReadStream(const krString& path, std::unique_ptr<os::File> file)
    : file_(std::move(file))
{
    SetName(path);
    SetSize(Clamped(file_->Size()));
}

krFileReadStream::~krFileReadStream() = default;

void krFileReadStream::CopyToOutput()
{
    // The file is read in full and rewound, so the caller still starts at byte 0. The copy goes
    // through a write stream, so it lands below the write folder's "Output\" under the same
    // refusal rules.
    std::vector<uint8_t> bytes(static_cast<size_t>(GetSize()));
    Read(bytes.data(), GetSize());
    SeekTo(0);
    krFileWriteStream copy(krJoinPath(krString(u"Output\\"), GetName()));
    copy.Write(bytes.data(), int32_t(bytes.size()));
}

int32_t krFileReadStream::Tell() const
{
    return file_ ? Clamped(file_->Tell()) : 0;
}

int32_t krFileReadStream::ReadBytes(void* buffer, int32_t count)
{
    return file_ ? int32_t(file_->Read(buffer, size_t(count))) : 0;
}

bool krFileReadStream::SeekTo(int32_t position)
{
    return file_ && file_->Seek(position, os::File::FromStart);
}

// ---- writing ----------------------------------------------------------------

krFileWriteStream::krFileWriteStream(const krString& path)
{
    const krString name = krWriteName(path);
    // A refused name still names the stream, which stays closed.
    if (!krIsWriteNameAllowed(name, true))
    {
        SetName(name);
        return;
    }
    const krString full = krJoinPath(krGetWritePath(), name);
    SetName(full);

    const std::string disk = krResolveDiskWritePath(full);
    file_ = os::File::OpenWrite(disk);
    // Parent folders are made only when the first open fails, followed by one retry.
    if (!file_ && os::CreateParentFolders(disk)) file_ = os::File::OpenWrite(disk);
}

krFileWriteStream::krFileWriteStream(const krString& path, std::unique_ptr<os::File> file)
    : file_(std::move(file))
{
    SetName(path);
}

krFileWriteStream::~krFileWriteStream() = default;

int32_t krFileWriteStream::Tell() const
{
    return file_ ? Clamped(file_->Tell()) : 0;
}

int32_t krFileWriteStream::End() const
{
    return file_ ? Clamped(file_->Size()) : 0;
}

int32_t krFileWriteStream::Flush()
{
    if (!file_) return 0;
    // A failed flush marks the stream failed and gives -1. A closed stream has nothing to flush
    // and gives 0.
    if (file_->Flush()) return 0;
    MarkFailed();
    return -1;
}

int32_t krFileWriteStream::Sync()
{
    if (!file_) return 0;
    if (file_->Sync()) return 0;
    MarkFailed();
    return -1;
}

krString krFileWriteStream::GetFailureReason() const
{
    // The os::File's error text, or empty for a stream that never opened.
    return file_ ? krString::FromUtf8(file_->GetErrorText().c_str()) : krString();
}

int32_t krFileWriteStream::WriteBytes(const void* buffer, int32_t count)
{
    return file_ ? int32_t(file_->Write(buffer, size_t(count))) : 0;
}

bool krFileWriteStream::SeekTo(int32_t position)
{
    return file_ && file_->Seek(position, os::File::FromStart);
}
