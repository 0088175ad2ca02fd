/*
 * Routes file operations to the mounted file systems in mount order; the first mount that answers
 * wins, and later mounts are not asked. Opening falls back to empty streams, so callers never get
 * null. The read-side lookups first pass the name through IsNameInsideMounts, while writes,
 * renames and removals take the name as it stands. Most walks hold a krMountListReading for the
 * whole loop. Two program-wide flags, debug mode and output files, are relaxed atomics that order
 * no other memory.
 */
#include "engine/core/io/krFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krEmptyStream.h"
#include "engine/core/io/krFileReplacement.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/io/krKeptFiles.h"

#include <atomic>
#include <string>
#include <utility>

namespace
{
std::atomic<bool> debugMode{false};
std::atomic<bool> outputFiles{false};

std::u16string BackslashFolder(const krString& name)
{
    std::u16string text(krWriteName(name).View());
    // Ends the folder in a backslash, so "Music" becomes "Music\"; an empty name stays empty, and
    // ApproveReadsBelow then ignores it.
    if (!text.empty() && text.back() != u'\\') text += u'\\';
    return text;
}

// In debug mode a name written with '/' is reported once; true when it was.
bool ReportSlashName(const krString& name)
{
    if (!debugMode.load(std::memory_order_relaxed) || name.FindChar(u'/') == name.Length()) return false;
    krConsoleHub::Printf("^1%ls is an invalid filename", name);
    return true;
}

template <class Ask> bool AnyMount(const krString& name, Ask ask)
{
    // The slash report is only a console line; the lookup still goes on with the name as given.
    ReportSlashName(name);
    const krMountListReading reading;
    const auto& mounts = krFileSystem::GetMounts();
    for (size_t i = 0; i < mounts.size(); ++i)
        if (ask(*mounts[i], name)) return true;
    return false;
}

} // namespace

bool FileExists(const krString& name)
{
    if (!CheckNameInsideMounts(name)) return false;
    return AnyMount(name, [](krFileSystem& fs, const krString& n) { return fs.Exists(n); });
}

bool FileCanRead(const krString& name)
{
    if (!CheckNameInsideMounts(name)) return false;
    return AnyMount(name, [](krFileSystem& fs, const krString& n) { return fs.CanRead(n); });
}

bool FileCanWrite(const krString& name)
{
    // No inside-the-mounts check here: a write name follows the write folder's own rule.
    return AnyMount(name, [](krFileSystem& fs, const krString& n) { return fs.CanWrite(n); });
}

std::unique_ptr<krReadStream> OpenFileRead(const krString& name)
{
    // A refused name gives the same empty stream as a missing file; only the console line tells
    // the two apart.
    if (!CheckNameInsideMounts(name)) return std::make_unique<krEmptyReadStream>(name);
    ReportSlashName(name);
    const krMountListReading reading;
    const auto& mounts = krFileSystem::GetMounts();
    for (size_t i = 0; i < mounts.size(); ++i)
        if (std::unique_ptr<krReadStream> stream = mounts[i]->OpenRead(name)) return stream;
    return std::make_unique<krEmptyReadStream>(name);
}

std::unique_ptr<krWriteStream> OpenFileWrite(const krString& name, int32_t mode)
{
    const krMountListReading reading;
    const auto& mounts = krFileSystem::GetMounts();
    for (size_t i = 0; i < mounts.size(); ++i)
        if (std::unique_ptr<krWriteStream> stream = mounts[i]->OpenWrite(name, mode)) return stream;
    return std::make_unique<krEmptyWriteStream>(name);
}

bool IsNameInsideMounts(const krString& name)
{
    const krString writeName = krWriteName(name);
    if (krIsWriteNameAllowed(writeName, false)) return true;
    // The write folder's own names pass at once. Any other name must have no ".." step and lie
    // below an approved folder, and the step check comes first.
    return !krHasParentStep(writeName) && krFileSystem::IsInApprovedFolder(writeName.View());
}

bool CheckNameInsideMounts(const krString& name)
{
    if (IsNameInsideMounts(name)) return true;
    krConsoleHub::Printf("^1%ls names a file outside the data folders", name);
    return false;
}

void ApproveReadsBelow(const krString& folder)
{
    const std::u16string approved = BackslashFolder(folder);
    // An empty folder, or one with a ".." step, is not approved.
    if (approved.empty() || krHasParentStep(krString(std::u16string_view(approved)))) return;
    krFileSystem::ApproveFolder(approved);
}

bool RenameFile(const krString& from, const krString& to, krString* whyNot)
{
    const krMountListReading reading;
    const auto& mounts = krFileSystem::GetMounts();
    krString reason;
    for (size_t i = 0; i < mounts.size(); ++i)
        if (mounts[i]->Rename(from, to, reason)) return true;
    // whyNot gets what the mounts left in reason, and is not touched on success.
    if (whyNot) *whyNot = reason;
    return false;
}

bool RenameFileToNewName(const krString& from, const krString& to)
{
    const krMountListReading reading;
    krString reason;
    for (krFileSystem* mount : krFileSystem::GetMounts())
        if (mount->RenameToNewName(from, to, reason)) return true;
    return false;
}

krString FileReadFailure(const krString& name)
{
    // A name outside the mounts gives an empty failure without a console line.
    if (!IsNameInsideMounts(name)) return krString();
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
    {
        // A mount that reads the file means no failure. The first non-empty failure wins, and
        // mounts that neither read the file nor explain it are passed over.
        if (mount->CanRead(name)) return krString();
        krString failure = mount->GetReadFailure(name);
        if (!failure.IsEmpty()) return failure;
    }
    return krString();
}

bool RemoveWrittenFile(const krString& name)
{
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
        if (mount->Remove(name)) return true;
    return false;
}

bool WriteWholeFile(const krString& name, const void* bytes, int32_t size, krString* whyNot)
{
    // The new file is written first. Only then is the old file's place cleared (a kept or
    // unreplaceable file can stop the write here), and TakePlace puts the new file under name.
    krNewFile file(name, bytes, size);
    if (file.IsWritten())
    {
        krString refusal;
        if (!MakeWayForReplacing(name, refusal))
        {
            // On refusal, whyNot gets the refusal, not the new file's failure.
            if (whyNot) *whyNot = refusal;
            return false;
        }
        if (file.TakePlace()) return true;
    }
    // Either the write or the final rename failed; the new file reports which.
    if (whyNot) *whyNot = file.GetFailure();
    return false;
}

std::optional<os::FileIdentity> GetFolderIdentity(const krString& name)
{
    // A refused name prints the console line here, unlike in GetFileIdentity.
    if (!CheckNameInsideMounts(name)) return std::nullopt;
    for (krFileSystem* mount : krFileSystem::GetMounts())
        if (std::optional<os::FileIdentity> identity = mount->GetFolderIdentity(name)) return identity;
    return std::nullopt;
}

std::optional<os::FileIdentity> GetFileIdentity(const krString& name)
{
    if (!IsNameInsideMounts(name)) return std::nullopt;
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
        if (mount->CanRead(name)) return mount->GetFileIdentity(name);
    return std::nullopt;
}

bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted)
{
    // In debug mode, a pattern with '/' is refused here, not just reported, since ReportSlashName
    // returns true for it.
    if (!CheckNameInsideMounts(pattern) || ReportSlashName(pattern)) return false;
    const krMountListReading reading;
    const auto& mounts = krFileSystem::GetMounts();
    for (size_t i = 0; i < mounts.size(); ++i)
        mounts[i]->ListFiles(list, pattern, withFolder, sorted);
    return !list.empty();
}

krStringArray ListFilesSorted(const krString& pattern)
{
    krStringArray list;
    ListFiles(list, pattern, false, true);
    return list;
}

krStringArray ListFilePaths(const krString& pattern)
{
    krStringArray list;
    if (!CheckNameInsideMounts(pattern) || ReportSlashName(pattern)) return list;
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
    {
        krStringArray names;
        // Each mount lists into its own array, so the sort stays per mount, and the names are
        // moved onto the end of the result.
        mount->ListFiles(names, pattern, false, true);
        for (krString& name : names)
            list.push_back(std::move(name));
    }
    return list;
}

void SetFileDebugMode(bool on)
{
    debugMode.store(on, std::memory_order_relaxed);
}

bool IsFileDebugMode()
{
    return debugMode.load(std::memory_order_relaxed);
}

void SetOutputFiles(bool on)
{
    outputFiles.store(on, std::memory_order_relaxed);
}

bool IsOutputFilesOn()
{
    return outputFiles.load(std::memory_order_relaxed);
}
