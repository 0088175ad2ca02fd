#pragma once
// Files on disk. Paths are UTF-8 operating-system paths, already resolved (see
// PathResolver.h). Readers open regular files only: a folder, a device or a pipe
// never opens as a file, and opening one never blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os
{

enum class FileKind : uint8_t
{
    Missing,
    Regular,
    Folder,
    Other,
};

// What the path names, following symbolic links.
FileKind GetFileKind(const std::string& path);

// Where a file or folder lives on its device: two paths name the same one
// (through links or not) when their identities are equal.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t node = 0;
    bool operator==(const FileIdentity&) const = default;
};
// Following symbolic links; nothing when the path names nothing.
std::optional<FileIdentity> GetFileIdentity(const std::string& path);

class File
{
public:
    enum Origin : int
    {
        FromStart = SEEK_SET,
        FromCurrent = SEEK_CUR,
        FromEnd = SEEK_END,
    };

    // Null when the path is not a regular file that can be read.
    static std::unique_ptr<File> OpenRead(const std::string& path);
    // Creates the file or empties an existing one. Null when it cannot be made or
    // the path names something other than a regular file.
    static std::unique_ptr<File> OpenWrite(const std::string& path);
    // A new file "<path>.<tag>.tmp" for a writer's bytes before they take path's
    // place: made by this call alone, never through a link (missing folders are
    // made), and held while the File lives. Temporaries beside path that no File
    // holds, left by a writer that died, are removed first. Null, with the
    // system's reason in whyNot, when it cannot be made.
    static std::unique_ptr<File> CreateTemporary(const std::string& path, std::string& tag,
                                                 std::string& whyNot);
    // The regular file that path names now, open for reading under a second
    // name "<path>.<tag>.tmp" that is held as a temporary is: renaming it back
    // puts the file back after path was replaced. Null with whyNot empty when
    // path names nothing, with the system's reason when no second name can be made.
    static std::unique_ptr<File> KeepUnderTemporaryName(const std::string& path, std::string& tag,
                                                        std::string& whyNot);

    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Bytes the file holds now, counting what is still buffered.
    int64_t Size();
    size_t Read(void* buffer, size_t count);
    // Up to count bytes from offset, leaving the position that Read and Seek use
    // where it is. Fewer only at the end of the file or on an error.
    size_t ReadAt(void* buffer, size_t count, int64_t offset);
    size_t Write(const void* buffer, size_t count);
    bool Seek(int64_t offset, Origin origin);
    int64_t Tell();
    bool Flush();
    // Flushes, then waits until the system has the bytes on the disk.
    bool Sync();
    // Why the last write, flush or sync that failed did (the system's words, such
    // as "File too large"); empty while none failed.
    std::string GetErrorText() const;

private:
    explicit File(std::FILE* file) : file_(file) {}
    bool Failed();

    std::FILE* file_;
    int error_ = 0;
};

// True when the regular file could be opened for reading now.
bool CanReadFile(const std::string& path);
// Why what the path names cannot be read as a file, in the system's words
// ("Permission denied", "Is a directory"); empty when it names nothing or a
// regular file that opens for reading.
std::string GetReadFailure(const std::string& path);
// True when writing the path would succeed as far as can be told without writing:
// an existing regular file that is writable, or a new file whose nearest existing
// folder is writable (missing folders are made on write). Changes nothing.
bool CanWriteFile(const std::string& path);

// The names in a folder in the order the system gives them, without "." and "..";
// nothing when the folder cannot be read.
std::optional<std::vector<std::string>> ListFolder(const std::string& path);

// Moves the file to the new path in one step, replacing a file there; false,
// with the system's reason in whyNot when given, when it cannot (the file then
// stays where it was).
bool RenameFile(const std::string& from, const std::string& to, std::string* whyNot = nullptr);
// The same, but only to a path that names nothing yet: false when it is taken.
bool RenameFileToNewPath(const std::string& from, const std::string& to, std::string* whyNot = nullptr);

// Deletes the file; false when there was none or it could not go.
bool RemoveFile(const std::string& path);

// A text that no other process running now gives, and this one gives once: for
// the names of files only their writer may use.
std::string UniqueNameTag();

// Makes the folder; an existing folder is no error.
bool CreateFolder(const std::string& path);
// Makes every missing folder above the file that path names.
bool CreateParentFolders(const std::string& path);

// An exclusive lock on a file, held by this process until the object is
// destroyed or the process ends; the file is created when missing.
class FileLock
{
public:
    // Null when the file cannot be made or another process holds the lock.
    static std::unique_ptr<FileLock> Acquire(const std::string& path);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace os
