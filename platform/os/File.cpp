/*
 * Wraps POSIX calls for files and folders. Readers and writers open through OpenRegular, so only
 * regular files become File objects, and each File owns a stdio stream whose fclose in the
 * destructor also closes the descriptor. Write, flush and sync failures store errno through Failed
 * for GetErrorText. Renames and removal go through FolderAndLeaf, which gives the system an open
 * parent folder plus one name. FileLock keeps a nonblocking exclusive flock until it is destroyed.
 */
#include "platform/os/File.h"

#include "platform/os/FolderAndLeaf.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os
{

namespace
{

FileKind KindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

// Opens without blocking (a pipe with no writer would wait forever), then keeps
// the descriptor only when it is a regular file.
int OpenRegular(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    struct stat info;
    // fstat works on the descriptor just opened, so the kind that is checked belongs to the file
    // actually opened and not to whatever the path names later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* Wrap(int fd, const char* mode)
{
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    // When fdopen fails the descriptor is closed here, so a null result never leaks it.
    if (!file) ::close(fd);
    return file;
}

// The folder that holds path: "" for a bare name, "/" for a name in the root.
std::string ParentOf(const std::string& path)
{
    size_t end = path.size();
    // Trailing slashes are skipped: "a/b/" gives "a", "/x" gives "/", "x" gives "", and "/" alone
    // keeps end at 1, finds the slash at 0 and gives "/".
    while (end > 1 && path[end - 1] == '/')
        --end;
    const size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A write beyond the file-size limit fails with EFBIG like any refused write;
// by default the system would end the process instead.
[[maybe_unused]] const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

} // namespace

FileKind GetFileKind(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return FileKind::Missing;
    return KindOf(info);
}

std::optional<FileIdentity> GetFileIdentity(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

std::unique_ptr<File> File::OpenRead(const std::string& path)
{
    std::FILE* file = Wrap(OpenRegular(path, O_RDONLY), "rb");
    return file ? std::unique_ptr<File>(new File(file)) : nullptr;
}

std::unique_ptr<File> File::OpenWrite(const std::string& path)
{
    // Truncated only once it is known to be a regular file.
    const int fd = OpenRegular(path, O_WRONLY | O_CREAT);
    // A failed truncate closes the descriptor and gives null, so a writer never starts on top of
    // old contents.
    if (fd >= 0 && ::ftruncate(fd, 0) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = Wrap(fd, "wb");
    return file ? std::unique_ptr<File>(new File(file)) : nullptr;
}

File::~File()
{
    std::fclose(file_);
}

int64_t File::Size()
{
    // The position is saved and restored around the seek to the end, so Size leaves reading and
    // writing where they were; fseeko flushes pending output first, so buffered bytes are counted.
    const int64_t position = Tell();
    if (position < 0 || ::fseeko(file_, 0, SEEK_END) != 0) return -1;
    const int64_t size = Tell();
    ::fseeko(file_, position, SEEK_SET);
    return size;
}

size_t File::Read(void* buffer, size_t count)
{
    return std::fread(buffer, 1, count, file_);
}

size_t File::ReadAt(void* buffer, size_t count, int64_t offset)
{
    size_t done = 0;
    while (done < count)
    {
        // pread takes the stream's descriptor and an absolute offset, so the stream's position and
        // buffer stay untouched; bytes still in a stdio write buffer are not seen.
        const ssize_t got = ::pread(::fileno(file_), static_cast<char*>(buffer) + done, count - done,
                                    off_t(offset) + off_t(done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the end of the file; any error other than EINTR ends the loop with the
        // partial count.
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

size_t File::Write(const void* buffer, size_t count)
{
    const size_t written = std::fwrite(buffer, 1, count, file_);
    if (written < count) Failed();
    return written;
}

bool File::Seek(int64_t offset, Origin origin)
{
    return ::fseeko(file_, off_t(offset), origin) == 0;
}

int64_t File::Tell()
{
    return int64_t(::ftello(file_));
}

bool File::Flush()
{
    // Failed returns false on every call, so the || keeps the result false while it records the
    // error.
    return std::fflush(file_) == 0 || Failed();
}

bool File::Sync()
{
    return (Flush() && ::fsync(::fileno(file_)) == 0) || Failed();
}

bool File::Failed()
{
    if (errno != 0) error_ = errno;
    return false;
}

std::string File::GetErrorText() const
{
    return error_ != 0 ? std::string(std::strerror(error_)) : std::string();
}

bool CanReadFile(const std::string& path)
{
    const int fd = OpenRegular(path, O_RDONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string GetReadFailure(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Opened without the regular-file check, so a failure of open itself, or the kind that fstat
    // finds, can be reported; a missing path or a missing folder on the way gives the empty
    // answer.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::string(std::strerror(errno));
    struct stat info;
    const int status = ::fstat(fd, &info);
    const int error = errno;
    ::close(fd);
    if (status != 0) return std::strerror(error);
    if (S_ISREG(info.st_mode)) return std::string();
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

bool CanWriteFile(const std::string& path)
{
    switch (GetFileKind(path))
    {
    case FileKind::Regular:
        return ::access(path.c_str(), W_OK) == 0;
    case FileKind::Missing:
        break;
    default:
        return false;
    }
    std::string folder = ParentOf(path);
    for (;;)
    {
        const std::string probe = folder.empty() ? std::string(".") : folder;
        const FileKind kind = GetFileKind(probe);
        if (kind == FileKind::Folder) return ::access(probe.c_str(), W_OK | X_OK) == 0;
        // Climbs through missing folders: for "a/b/c.txt" with no "a", it probes "a/b", then "a",
        // then "."; a non-folder on the way, or reaching a missing "/", gives false.
        if (kind != FileKind::Missing || folder.empty() || folder == "/") return false;
        folder = ParentOf(folder);
    }
}

std::optional<std::vector<std::string>> ListFolder(const std::string& path)
{
    DIR* folder = ::opendir(path.empty() ? "." : path.c_str());
    if (!folder) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder))
    {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(folder);
    return names;
}

bool RemoveFile(const std::string& path)
{
    const FolderAndLeaf file(path);
    // With flags 0, unlinkat refuses a folder, so only a file or link goes; a parent folder that
    // could not be opened fails before the call.
    return file.Error() == 0 && ::unlinkat(file.Folder(), file.Leaf(), 0) == 0;
}

std::string UniqueNameTag()
{
    static std::atomic<uint32_t> count{0};
    // Process id plus a counter for this process, such as "4321-0" and then "4321-1"; relaxed
    // order is enough because only the increment itself must be atomic.
    return std::to_string(::getpid()) + "-" + std::to_string(count.fetch_add(1, std::memory_order_relaxed));
}

bool CreateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // EEXIST alone is not success, because a regular file at the path gives it too, so the kind is
    // checked.
    return errno == EEXIST && GetFileKind(path) == FileKind::Folder;
}

namespace
{

// Moves through the open folders of both paths, so that a path longer than the
// system takes whole still moves; the system's reason in whyNot when given.
template <class Move>
bool MoveInFolders(const std::string& from, const std::string& to, std::string* whyNot, Move move)
{
    const FolderAndLeaf source(from);
    const FolderAndLeaf target(to);
    int error = source.Error() != 0 ? source.Error() : target.Error();
    if (error == 0)
    {
        if (move(source, target)) return true;
        error = errno;
    }
    if (whyNot) *whyNot = std::strerror(error);
    return false;
}

} // namespace

bool RenameFile(const std::string& from, const std::string& to, std::string* whyNot)
{
    return MoveInFolders(
        from, to, whyNot,
        [](const FolderAndLeaf& source, const FolderAndLeaf& target)
        { return ::renameat(source.Folder(), source.Leaf(), target.Folder(), target.Leaf()) == 0; });
}

bool RenameFileToNewPath(const std::string& from, const std::string& to, std::string* whyNot)
{
    return MoveInFolders(
        from, to, whyNot,
        [](const FolderAndLeaf& source, const FolderAndLeaf& target)
        {
            if (::renameat2(source.Folder(), source.Leaf(), target.Folder(), target.Leaf(),
                            RENAME_NOREPLACE) == 0)
                return true;
            // Only EINVAL and ENOSYS lead to the link fallback; any other failure, such as EEXIST
            // for a taken path, is returned.
            if (errno != EINVAL && errno != ENOSYS) return false;
            // A file system without the no-replace move: a second link, which a
            // taken path refuses, then the first goes.
            if (::linkat(source.Folder(), source.Leaf(), target.Folder(), target.Leaf(), 0) != 0)
                return false;
            ::unlinkat(source.Folder(), source.Leaf(), 0);
            // A failed unlink still counts as moved, and the file is then reachable at both paths.
            return true;
        });
}

bool CreateParentFolders(const std::string& path)
{
    const std::string parent = ParentOf(path);
    if (parent.empty() || parent == "/") return true;
    // For "/a/b/c/f" the parent is "/a/b/c": the loop makes "/a" and "/a/b" and skips the empty
    // prefix of a doubled slash, then the last call on the parent decides the result and fails
    // when any level above is still missing.
    for (size_t slash = path.find('/', 1); slash != std::string::npos && slash < parent.size();
         slash = path.find('/', slash + 1))
    {
        if (path[slash - 1] != '/') CreateFolder(path.substr(0, slash));
    }
    return CreateFolder(parent);
}

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock()
{
    ::close(descriptor_);
}

} // namespace os
