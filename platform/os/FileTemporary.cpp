#include "platform/os/File.h"

#include "platform/os/FolderAndLeaf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A temporary is held by an exclusive flock on its file for as long as its
// writer keeps it open; the system drops the lock when the writer dies, which
// is how a clean-up tells what a crashed run left behind from what a live
// writer (this process or another) is still writing.
namespace os
{

namespace
{

// Tags never repeat within a process, so only a collision with what another
// process left or holds makes a try fail; this many are never all taken.
constexpr int kTries = 64;

std::string TemporarySuffix(const std::string& tag)
{
    return "." + tag + ".tmp";
}

bool SameFile(int fd, const FolderAndLeaf& folder, const std::string& name)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(folder.Folder(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the hold on a temporary this process just named; false when a
// clean-up removed the name before the hold was taken.
bool Hold(int fd, const FolderAndLeaf& folder, const std::string& name)
{
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return SameFile(fd, folder, name);
}

// Holds the temporary just named and wraps its descriptor; null with retry set
// when a clean-up took the name first, null with the reason when it cannot be wrapped.
std::FILE* HoldAndWrap(int fd, const FolderAndLeaf& folder, const std::string& name, const char* mode,
                       bool& retry, std::string& whyNot)
{
    retry = !Hold(fd, folder, name);
    if (retry)
    {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode);
    if (file) return file;
    whyNot = std::strerror(errno);
    ::close(fd);
    ::unlinkat(folder.Folder(), name.c_str(), 0);
    return nullptr;
}

// UniqueNameTag's form: digits, '-', digits.
bool IsTag(std::string_view text)
{
    const auto digits = [](std::string_view part)
    { return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos; };
    const size_t dash = text.find('-');
    return dash != std::string_view::npos && digits(text.substr(0, dash)) && digits(text.substr(dash + 1));
}

void RemoveIfNotHeld(const FolderAndLeaf& folder, const std::string& name)
{
    const int fd =
        ::openat(folder.Folder(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        SameFile(fd, folder, name))
        ::unlinkat(folder.Folder(), name.c_str(), 0);
    ::close(fd);
}

void RemoveStaleTemporaries(const std::string& path, const FolderAndLeaf& folder)
{
    const size_t slash = path.rfind('/');
    const std::optional<std::vector<std::string>> names =
        ListFolder(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    if (!names) return;
    const std::string prefix = folder.LeafWith(".");
    constexpr std::string_view kEnd = ".tmp";
    for (const std::string& name : *names)
    {
        if (name.size() <= prefix.size() + kEnd.size() || !name.starts_with(prefix) || !name.ends_with(kEnd))
            continue;
        if (IsTag(std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kEnd.size())))
            RemoveIfNotHeld(folder, name);
    }
}

} // namespace

std::unique_ptr<File> File::CreateTemporary(const std::string& path, std::string& tag, std::string& whyNot)
{
    int error = EEXIST;
    for (bool foldersMade = false;;)
    {
        const FolderAndLeaf folder(path);
        error = folder.Error();
        if (error == ENOENT && !foldersMade)
        {
            foldersMade = true;
            if (CreateParentFolders(path)) continue;
            error = errno;
        }
        if (error != 0) break;
        RemoveStaleTemporaries(path, folder);
        for (int i = 0; i < kTries; ++i)
        {
            tag = UniqueNameTag();
            const std::string name = folder.LeafWith(TemporarySuffix(tag));
            // O_EXCL: a link already at the name counts as taken, never as a way through.
            const int fd = ::openat(folder.Folder(), name.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0)
            {
                error = errno;
                if (error == EEXIST) continue;
                break;
            }
            bool retry = false;
            std::FILE* file = HoldAndWrap(fd, folder, name, "wb", retry, whyNot);
            if (retry) continue;
            return file ? std::unique_ptr<File>(new File(file)) : nullptr;
        }
        break;
    }
    whyNot = std::strerror(error);
    return nullptr;
}

std::unique_ptr<File> File::KeepUnderTemporaryName(const std::string& path, std::string& tag,
                                                   std::string& whyNot)
{
    whyNot.clear();
    const FolderAndLeaf folder(path);
    if (folder.Error() != 0)
    {
        if (folder.Error() != ENOENT) whyNot = std::strerror(folder.Error());
        return nullptr;
    }
    for (int i = 0; i < kTries; ++i)
    {
        tag = UniqueNameTag();
        const std::string name = folder.LeafWith(TemporarySuffix(tag));
        // Without AT_SYMLINK_FOLLOW a symbolic link is linked itself, not what it points to.
        if (::linkat(folder.Folder(), folder.Leaf(), folder.Folder(), name.c_str(), 0) != 0)
        {
            if (errno == EEXIST) continue;
            if (errno != ENOENT) whyNot = std::strerror(errno);
            return nullptr;
        }
        const int fd = ::openat(folder.Folder(), name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0)
        {
            whyNot = std::strerror(errno);
            ::unlinkat(folder.Folder(), name.c_str(), 0);
            return nullptr;
        }
        bool retry = false;
        std::FILE* file = HoldAndWrap(fd, folder, name, "rb", retry, whyNot);
        if (retry) continue;
        return file ? std::unique_ptr<File>(new File(file)) : nullptr;
    }
    whyNot = std::strerror(EEXIST);
    return nullptr;
}

} // namespace os
