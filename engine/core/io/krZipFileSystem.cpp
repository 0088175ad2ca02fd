/*
 * Mounts zip archives read-only by listing each central directory once into a case-insensitive map
 * from entry name to position, archive index and readability. Later tests and lookups only consult
 * that map. OpenRead passes a stored position to krDecodeZipEntry, which reopens the archive by
 * its absolute disk path and decodes the entry into a memory stream.
 */
#include "engine/core/io/krZipFileSystem.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileDiskPath.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/io/krZipFileSystemPassword.h"
#include "platform/os/File.h"
#include "platform/os/WorkingFolder.h"

#include <minizip/unzip.h>

#include <limits>

namespace
{
constexpr uLong kFolderAttribute = 0x10;
// Longer names are not names this program packs.
constexpr size_t kNameCapacity = 1024;

std::string Absolute(const std::string& path)
{
    if (path.starts_with('/')) return path;
    const std::string folder = os::GetWorkingFolder();
    // Paths starting with '/' are kept. A relative path is joined to the working folder, or kept
    // as is when that folder is empty.
    return folder.empty() ? path : folder + "/" + path;
}

// The stored name with '\' separators and without the '/' that marks a folder.
krString EntryName(const char* stored, size_t length)
{
    krString name = krString::FromUtf8Bytes(stored, length);
    std::u16string& text = name.Detach();
    for (char16_t& c : text)
        if (c == u'/') c = u'\\';
    // A stored Textures/Cars/ becomes Textures\Cars.
    if (!text.empty() && text.back() == u'\\') text.pop_back();
    return name;
}

// Lists every entry of an open archive; false when the directory does not read
// through to its end or holds what this program cannot read.
bool ListDirectory(unzFile zip, int32_t archive, std::map<krString, krZipEntry, krStringLess>& found)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;
    int result = unzGoToFirstFile(zip);
    for (; result == UNZ_OK; result = unzGoToNextFile(zip))
    {
        unz_file_info64 info{};
        char stored[kNameCapacity];
        // A name length of the buffer size or more means the name was cut short, and sizes past
        // the int32 maximum are refused; either case refuses the whole archive.
        if (unzGetCurrentFileInfo64(zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof stored ||
            info.uncompressed_size > uint64_t(std::numeric_limits<int32_t>::max()))
            return false;
        const krString name = EntryName(stored, info.size_filename);
        // A name stored twice in one archive keeps its first entry.
        if (found.contains(name)) continue;
        unz64_file_pos position{};
        if (unzGetFilePos64(zip, &position) != UNZ_OK) return false;
        const bool readable = info.uncompressed_size != 0 || (info.external_fa & kFolderAttribute) != 0;
        found.emplace(name,
                      krZipEntry{{position.pos_in_zip_directory, position.num_of_file}, archive, readable});
    }
    // Any stop other than the end of the list, such as a read error midway, fails the archive.
    return result == UNZ_END_OF_LIST_OF_FILE;
}
} // namespace

krZipFS::krZipFS(const std::vector<krString>& archives)
{
    // Archives are added last to first, and map insert keeps existing keys, so the earliest added
    // wins. With Base.zip then Patch.zip, Patch.zip becomes index 0 and its entries shadow those
    // of Base.zip.
    for (auto it = archives.rbegin(); it != archives.rend(); ++it)
        AddArchive(*it);
}

krZipFS::krZipFS(const std::vector<krString>& archives, std::string password) : krZipFS(archives)
{
    password_ = std::move(password);
}

krZipFS::~krZipFS() = default;

void krZipFS::AddArchive(const krString& name)
{
    const std::optional<std::string> disk = krResolveDiskPath(name);
    if (!disk || os::GetFileKind(*disk) != os::FileKind::Regular) return;
    const std::string path = Absolute(*disk);

    std::map<krString, krZipEntry, krStringLess> found;
    unzFile zip = unzOpen64(path.c_str());
    // The index is the size before push_back, which is where the archive lands if it lists.
    const bool listed = zip && ListDirectory(zip, int32_t(archives_.size()), found);
    if (zip) unzClose(zip);
    if (!listed)
    {
        krConsoleHub::Printf("^1%ls is not a readable zip archive; nothing is read from it", name);
        return;
    }
    archives_.push_back({name, path});
    entries_.insert(found.begin(), found.end());
}

std::string krZipFS::Password() const
{
    // Read at each open, so a changed variable applies to later opens.
    return password_ ? *password_ : krGetDataPassword();
}

bool krZipFS::CanRead(const krString& name)
{
    const auto it = entries_.find(name);
    return it != entries_.end() && it->second.readable;
}

std::unique_ptr<krReadStream> krZipFS::OpenRead(const krString& name)
{
    const auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.readable) return nullptr;
    const Archive& archive = archives_[size_t(it->second.archive)];
    const krString label = krString::Format(u"%ls in %ls", name, archive.name);
    std::optional<std::vector<uint8_t>> bytes =
        krDecodeZipEntry(archive.diskPath, it->second.position, Password(), label);
    if (!bytes) return nullptr;
    return std::make_unique<krMemoryReadStream>(std::move(*bytes), name);
}
