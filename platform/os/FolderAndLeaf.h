#pragma once
// A file's folder, held open, and the file's own name in it: the system calls
// made through it take paths as long as the folder's own plus one name, where
// the whole path of a temporary beside a long one would pass the system's limit.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace os
{

class FolderAndLeaf
{
public:
    explicit FolderAndLeaf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
        {
            leaf_ = path;
            return;
        }
        leaf_ = path.substr(slash + 1);
        const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0) error_ = errno;
    }
    ~FolderAndLeaf()
    {
        if (folder_ >= 0) ::close(folder_);
    }
    FolderAndLeaf(const FolderAndLeaf&) = delete;
    FolderAndLeaf& operator=(const FolderAndLeaf&) = delete;

    // 0 when the folder is open (or is the working folder), else why it is not.
    int Error() const { return error_; }
    int Folder() const { return folder_ >= 0 ? folder_ : AT_FDCWD; }
    const char* Leaf() const { return leaf_.c_str(); }
    std::string LeafWith(const std::string& suffix) const { return leaf_ + suffix; }

private:
    int folder_ = -1;
    int error_ = 0;
    std::string leaf_;
};

} // namespace os
