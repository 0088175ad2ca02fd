/*
 * A file system over one disk folder. Reads look up path_ + name, while writes, renames, removals
 * and temporaries go below the "WritePath" folder, whatever path_ is. Every name becomes a disk
 * path through the case-insensitive resolver, and every write name passes krWriteName and
 * krIsWriteNameAllowed first. ListFiles resolves a pattern's folder part, lists that folder and
 * keeps the entries that match the rest of the pattern.
 */
#include "engine/core/io/krFolderFileSystem.h"

#include "engine/core/io/krFileDiskPath.h"
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileStream.h"
#include "engine/core/io/krFileWritePath.h"
#include "platform/os/File.h"
#include "platform/os/TextCodec.h"

#include <algorithm>
#include <utility>

namespace
{
// Characters up to and including the last separator.
size_t FolderPartLength(std::u16string_view name)
{
    const size_t last = name.find_last_of(u"\\/");
    return last == name.npos ? 0 : last + 1;
}

// What the system's make gives for the write name's temporary, as a stream named
// as the folder names its files.
template <class Stream>
std::unique_ptr<Stream> OnDiskTemporary(const krString& writeName, krString& temporary, krString& whyNot,
                                        std::unique_ptr<os::File> (*make)(const std::string&, std::string&,
                                                                          std::string&))
{
    std::string tag;
    std::string reason;
    // make gets the disk path the file would have, and fills in either its temporary's tag or the
    // system's reason.
    std::unique_ptr<os::File> file =
        make(krResolveDiskWritePath(krJoinPath(krGetWritePath(), writeName)), tag, reason);
    if (!file)
    {
        whyNot = krString::FromUtf8(reason.c_str());
        return nullptr;
    }
    // temporary stays a write name, the form Rename and Remove take, while the stream's own name
    // carries the write folder.
    temporary = krFileSystem::TemporaryName(writeName, tag);
    return std::make_unique<Stream>(krJoinPath(krGetWritePath(), temporary), std::move(file));
}
} // namespace

// path_ is joined by plain concatenation, so a non-empty one needs its trailing separator.
krFolderFS::krFolderFS(const krString& path) : path_(path) {}

krFolderFS::~krFolderFS() = default;

bool krFolderFS::CanRead(const krString& name)
{
    // An empty name would name path_ itself rather than a file in it.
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

bool krFolderFS::Rename(const krString& from, const krString& to, krString& whyNot)
{
    return MoveWritten(from, to, whyNot, &os::RenameFile);
}

bool krFolderFS::RenameToNewName(const krString& from, const krString& to, krString& whyNot)
{
    return MoveWritten(from, to, whyNot, &os::RenameFileToNewPath);
}

bool krFolderFS::MoveWritten(const krString& from, const krString& to, krString& whyNot,
                             bool (*move)(const std::string&, const std::string&, std::string*))
{
    const krString fromName = krWriteName(from);
    const krString toName = krWriteName(to);
    // Both names must lie inside the write folder, but only a refused target is reported on the
    // console.
    if (!krIsWriteNameAllowed(fromName, false) || !krIsWriteNameAllowed(toName, true)) return false;
    const krString folder = krGetWritePath();
    std::string reason;
    // Both sides are resolved for writing, so existing folders keep their spelling on disk.
    if (move(krResolveDiskWritePath(krJoinPath(folder, fromName)), krResolveDiskWritePath(krJoinPath(folder, toName)),
             &reason))
        return true;
    whyNot = krString::FromUtf8(reason.c_str());
    return false;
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
    // Asking for a file as a folder, or for a folder as a file, gives nothing.
    if (!disk || os::GetFileKind(*disk) != kind) return std::nullopt;
    return os::GetFileIdentity(*disk);
}

std::unique_ptr<krReadStream> krFolderFS::OpenRead(const krString& name)
{
    auto stream = std::make_unique<krFileReadStream>(krJoinPath(path_, name));
    // Null tells that this folder has no readable file of that name.
    if (!stream->IsOpen()) return nullptr;
    return stream;
}

std::unique_ptr<krWriteStream> krFolderFS::OpenWrite(const krString& name, int32_t)
{
    // The mode is ignored and a stream always comes back; one made for a refused name is not open.
    return std::make_unique<krFileWriteStream>(name);
}

std::unique_ptr<krWriteStream> krFolderFS::CreateTemporary(const krString& name, krString& temporary,
                                                           krString& whyNot)
{
    const krString writeName = krWriteName(name);
    // A refused name gives null with whyNot untouched, after a console line.
    if (!krIsWriteNameAllowed(writeName, true)) return nullptr;
    return OnDiskTemporary<krFileWriteStream>(writeName, temporary, whyNot, &os::File::CreateTemporary);
}

std::unique_ptr<krReadStream> krFolderFS::KeepUnderTemporaryName(const krString& name, krString& kept,
                                                                 krString& whyNot)
{
    const krString writeName = krWriteName(name);
    // A refused name is turned down silently, and whyNot stays untouched.
    if (!krIsWriteNameAllowed(writeName, false)) return nullptr;
    return OnDiskTemporary<krFileReadStream>(writeName, kept, whyNot, &os::File::KeepUnderTemporaryName);
}

bool krFolderFS::Remove(const krString& name)
{
    const krString writeName = krWriteName(name);
    if (!krIsWriteNameAllowed(writeName, false)) return false;
    return os::RemoveFile(krResolveDiskWritePath(krJoinPath(krGetWritePath(), writeName)));
}

bool krFolderFS::ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted)
{
    // With path_ "base\" and pattern "maps\*.bsp", the folder "base\maps\" is resolved and the
    // leaf "*.bsp" is matched. With withFolder set, the entries are listed as "maps\x.bsp".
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
    // With no folder part, os::ListFolder receives an empty string.
    const std::optional<std::vector<std::string>> entries = os::ListFolder(folder);
    if (!entries) return false;

    const std::u16string_view leaf = full.View().substr(folderLength);
    const std::u16string_view prefix =
        withFolder ? pattern.View().substr(0, FolderPartLength(pattern.View())) : std::u16string_view();
    // The list may already hold names from other mounts, so only the names added here decide the
    // result.
    const size_t before = list.size();
    for (const std::string& entry : *entries)
    {
        std::u16string name = os::Utf8ToUtf16(entry);
        if (!krMatchFilePattern(leaf, name)) continue;
        name.insert(0, prefix);
        list.emplace_back(std::u16string_view(name));
    }
    if (list.size() == before) return false;
    // The whole list is sorted, earlier names included, and names that compare equal keep their
    // order.
    if (sorted) std::stable_sort(list.begin(), list.end(), krStringLess());
    return true;
}
