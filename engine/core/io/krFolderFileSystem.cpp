#include "engine/core/io/krFolderFileSystem.h"

#include "engine/core/io/krFileDiskPath.h"
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileStream.h"
#include "engine/core/io/krFileWritePath.h"
#include "platform/os/File.h"
#include "platform/os/TextCodec.h"

#include <algorithm>

namespace
{
// Characters up to and including the last separator.
size_t FolderPartLength(std::u16string_view name)
{
    const size_t last = name.find_last_of(u"\\/");
    return last == name.npos ? 0 : last + 1;
}
} // namespace

krFolderFS::krFolderFS(const krString& path) : path_(path) {}

krFolderFS::~krFolderFS() = default;

bool krFolderFS::CanRead(const krString& name)
{
    if (name.IsEmpty()) return false;
    const std::optional<std::string> disk = krResolveDiskPath(krJoinPath(path_, name));
    return disk && os::CanReadFile(*disk);
}

krString krFolderFS::GetReadFailure(const krString& name)
{
    if (name.IsEmpty()) return krString();
    const std::optional<std::string> disk = krResolveDiskPath(krJoinPath(path_, name));
    return disk ? krString::FromUtf8(os::GetReadFailure(*disk).c_str()) : krString();
}

bool krFolderFS::CanWrite(const krString& name)
{
    const krString writeName = krWriteName(name);
    if (!krIsWriteNameAllowed(writeName, false)) return false;
    return os::CanWriteFile(krResolveDiskWritePath(krJoinPath(krGetWritePath(), writeName)));
}

bool krFolderFS::Rename(const krString& from, const krString& to)
{
    return MoveWritten(from, to, &os::RenameFile);
}

bool krFolderFS::RenameToNewName(const krString& from, const krString& to)
{
    return MoveWritten(from, to, &os::RenameFileToNewPath);
}

bool krFolderFS::MoveWritten(const krString& from, const krString& to,
                             bool (*move)(const std::string&, const std::string&))
{
    const krString fromName = krWriteName(from);
    const krString toName = krWriteName(to);
    if (!krIsWriteNameAllowed(fromName, false) || !krIsWriteNameAllowed(toName, true)) return false;
    const krString folder = krGetWritePath();
    return move(krResolveDiskWritePath(krJoinPath(folder, fromName)),
                krResolveDiskWritePath(krJoinPath(folder, toName)));
}

std::optional<os::FileIdentity> krFolderFS::GetFolderIdentity(const krString& name)
{
    return IdentityOf(name, os::FileKind::Folder);
}

std::optional<os::FileIdentity> krFolderFS::GetFileIdentity(const krString& name)
{
    return IdentityOf(name, os::FileKind::Regular);
}

std::optional<os::FileIdentity> krFolderFS::IdentityOf(const krString& name, os::FileKind kind) const
{
    const std::optional<std::string> disk = krResolveDiskPath(krJoinPath(path_, name));
    if (!disk || os::GetFileKind(*disk) != kind) return std::nullopt;
    return os::GetFileIdentity(*disk);
}

std::unique_ptr<krReadStream> krFolderFS::OpenRead(const krString& name)
{
    auto stream = std::make_unique<krFileReadStream>(krJoinPath(path_, name));
    if (!stream->IsOpen()) return nullptr;
    return stream;
}

std::unique_ptr<krWriteStream> krFolderFS::OpenWrite(const krString& name, int32_t)
{
    return std::make_unique<krFileWriteStream>(name);
}

std::unique_ptr<krWriteStream> krFolderFS::CreateNew(const krString& name)
{
    auto stream = std::make_unique<krFileWriteStream>(name, true);
    if (!stream->IsOpen()) return nullptr;
    return stream;
}

bool krFolderFS::Remove(const krString& name)
{
    const krString writeName = krWriteName(name);
    if (!krIsWriteNameAllowed(writeName, false)) return false;
    return os::RemoveFile(krResolveDiskWritePath(krJoinPath(krGetWritePath(), writeName)));
}

bool krFolderFS::ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted)
{
    const krString full = krJoinPath(path_, pattern);
    const size_t folderLength = FolderPartLength(full.View());
    std::string folder;
    if (folderLength > 0)
    {
        const std::optional<std::string> disk =
            krResolveDiskPath(krString(full.View().substr(0, folderLength)));
        if (!disk) return false;
        folder = *disk;
    }
    const std::optional<std::vector<std::string>> entries = os::ListFolder(folder);
    if (!entries) return false;

    const std::u16string_view leaf = full.View().substr(folderLength);
    const std::u16string_view prefix =
        withFolder ? pattern.View().substr(0, FolderPartLength(pattern.View())) : std::u16string_view();
    const size_t before = list.size();
    for (const std::string& entry : *entries)
    {
        std::u16string name = os::Utf8ToUtf16(entry);
        if (!krMatchFilePattern(leaf, name)) continue;
        name.insert(0, prefix);
        list.emplace_back(std::u16string_view(name));
    }
    if (list.size() == before) return false;
    if (sorted) std::stable_sort(list.begin(), list.end(), krStringLess());
    return true;
}
