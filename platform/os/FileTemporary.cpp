#include "platform/os/File.h"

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

std::string TemporaryPath(const std::string& path, const std::string& tag)
{
    return path + "." + tag + ".tmp";
}

bool SameFile(int fd, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Takes the hold on a temporary this process just named; false when a
// clean-up removed the name before the hold was taken.
bool Hold(int fd, const std::string& path)
{
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return SameFile(fd, path);
}

// UniqueNameTag's form: digits, '-', digits.
bool IsTag(std::string_view text)
{
    const auto digits = [](std::string_view part)
    { return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos; };
    const size_t dash = text.find('-');
    return dash != std::string_view::npos && digits(text.substr(0, dash)) && digits(text.substr(dash + 1));
}

void RemoveIfNotHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        SameFile(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void RemoveStaleTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string prefix = path.substr(folder.size()) + ".";
    const std::optional<std::vector<std::string>> names = ListFolder(folder);
    if (!names) return;
    constexpr std::string_view kEnd = ".tmp";
    for (const std::string& name : *names)
    {
        if (name.size() <= prefix.size() + kEnd.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !name.ends_with(kEnd))
            continue;
        const std::string_view tag =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kEnd.size());
        if (IsTag(tag)) RemoveIfNotHeld(folder + name);
    }
}

// The descriptor as a File, or null with its reason.
std::FILE* Stream(int fd, const char* mode, std::string& whyNot)
{
    std::FILE* file = ::fdopen(fd, mode);
    if (file) return file;
    whyNot = std::strerror(errno);
    ::close(fd);
    return nullptr;
}

} // namespace

std::unique_ptr<File> File::CreateTemporary(const std::string& path, std::string& tag, std::string& whyNot)
{
    RemoveStaleTemporaries(path);
    bool foldersMade = false;
    int error = EEXIST;
    for (int i = 0; i < kTries; ++i)
    {
        tag = UniqueNameTag();
        const std::string temporary = TemporaryPath(path, tag);
        // O_EXCL: a link already at the name counts as taken, never as a way through.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0)
        {
            error = errno;
            if (error == EEXIST) continue;
            if (error != ENOENT || foldersMade) break;
            foldersMade = true;
            if (CreateParentFolders(temporary)) continue;
            error = errno;
            break;
        }
        if (!Hold(fd, temporary))
        {
            ::close(fd);
            continue;
        }
        std::FILE* file = Stream(fd, "wb", whyNot);
        if (!file)
        {
            ::unlink(temporary.c_str());
            return nullptr;
        }
        return std::unique_ptr<File>(new File(file));
    }
    whyNot = std::strerror(error);
    return nullptr;
}

std::unique_ptr<File> File::KeepUnderTemporaryName(const std::string& path, std::string& tag,
                                                   std::string& whyNot)
{
    whyNot.clear();
    for (int i = 0; i < kTries; ++i)
    {
        tag = UniqueNameTag();
        const std::string temporary = TemporaryPath(path, tag);
        // link() takes a symbolic link itself, not what it points to.
        if (::link(path.c_str(), temporary.c_str()) != 0)
        {
            if (errno == EEXIST) continue;
            if (errno != ENOENT) whyNot = std::strerror(errno);
            return nullptr;
        }
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0)
        {
            whyNot = std::strerror(errno);
            ::unlink(temporary.c_str());
            return nullptr;
        }
        if (!Hold(fd, temporary))
        {
            ::close(fd);
            continue;
        }
        std::FILE* file = Stream(fd, "rb", whyNot);
        if (!file)
        {
            ::unlink(temporary.c_str());
            return nullptr;
        }
        return std::unique_ptr<File>(new File(file));
    }
    whyNot = std::strerror(EEXIST);
    return nullptr;
}

} // namespace os
