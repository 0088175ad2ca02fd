/*
 * Walks a folder tree depth-first and reads each regular file whole into an Entry named by its
 * relative path with '\' separators. The list then goes to Pack, and the archive is written to
 * disk. Names are sorted within each folder, so a subfolder's files come where its name falls
 * among its siblings. The first failure stops everything and leaves its text in error.
 */
#include "tools/krx/KrxFolder.h"

#include "platform/os/File.h"

#include <algorithm>
#include <limits>

namespace krx
{

namespace
{
// Collect starts at depth 0, so folders at depths 0 to 64 are listed and one at depth 65 fails.
constexpr int kDeepestFolder = 64;

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    const std::unique_ptr<os::File> file = os::File::OpenRead(path);
    if (!file) return false;
    const int64_t size = file->Size();
    // A file larger than int32 can never be packed, because archive offsets and sizes are 32-bit.
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) return false;
    bytes.resize(size_t(size));
    return file->Read(bytes.data(), bytes.size()) == bytes.size();
}

bool Collect(const std::string& folder, const std::string& prefix, int depth, std::vector<Entry>& entries,
             std::string& error)
{
    if (depth > kDeepestFolder)
    {
        error = "folders nest too deep at " + folder;
        return false;
    }
    std::optional<std::vector<std::string>> names = os::ListFolder(folder);
    if (!names)
    {
        error = "cannot list " + folder;
        return false;
    }
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names)
    {
        const std::string path = folder + "/" + name;
        switch (os::GetFileKind(path))
        {
        case os::FileKind::Folder:
            // The prefix grows by the folder name and '\', so "a/b/c.txt" becomes "a\b\c.txt".
            if (!Collect(path, prefix + name + "\\", depth + 1, entries, error)) return false;
            break;
        case os::FileKind::Regular:
            // The entry is pushed first so that the read fills it in place; a failed read leaves
            // it behind, but the caller drops the whole list on false.
            entries.push_back({prefix + name, {}});
            if (!ReadWhole(path, entries.back().bytes))
            {
                error = "cannot read " + path;
                return false;
            }
            break;
        // Any other kind of file is skipped without an error.
        default:
            break;
        }
    }
    return true;
}
} // namespace

std::optional<std::vector<Entry>> CollectFolder(const std::string& folder, std::string& error)
{
    std::vector<Entry> entries;
    if (!Collect(folder, std::string(), 0, entries, error)) return std::nullopt;
    return entries;
}

bool PackFolder(const std::string& folder, const std::string& archivePath, std::string& error)
{
    const std::optional<std::vector<Entry>> entries = CollectFolder(folder, error);
    if (!entries) return false;
    const std::optional<std::vector<uint8_t>> archive = Pack(*entries, error);
    if (!archive) return false;
    // The result here is not checked; a folder that cannot be made shows up as the open below
    // failing.
    os::CreateParentFolders(archivePath);
    const std::unique_ptr<os::File> file = os::File::OpenWrite(archivePath);
    // The flush is checked too, so a write error that only appears late still counts as failure.
    if (!file || file->Write(archive->data(), archive->size()) != archive->size() || !file->Flush())
    {
        error = "cannot write " + archivePath;
        return false;
    }
    return true;
}

} // namespace krx
