/*
 * Keeps a process-wide list, guarded by one mutex, of write-folder files that a whole-file write
 * must not simply overwrite, each entry keyed by krWriteName of the file. KeepFileBeforeReplacing
 * marks a file that did not load whole, and KeepFileUnreplaced marks one that could not be read,
 * with the reason. MakeWayForReplacing checks the list before a replace. An unreadable file
 * refuses the replace. A file that did not load whole is renamed to a free ".bad" name, or found
 * gone, and its entry is then dropped.
 */
#include "engine/core/io/krKeptFiles.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileWritePath.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{

// One marked file; an empty readFailure means it loaded partly, a non-empty one means it could not
// be read at all.
struct KeptFile
{
    krString writeName;
    // Empty for a file that did not load whole; the system's words for one that
    // could not be read.
    krString readFailure;
};

// Every access to keptFileList below holds this lock, and FindKept relies on its caller holding
// it.
std::mutex keptFileListLock;
std::vector<KeptFile> keptFileList;

std::vector<KeptFile>::iterator FindKept(const krString& writeName)
{
    return std::find_if(keptFileList.begin(), keptFileList.end(),
                        [&writeName](const KeptFile& kept) { return kept.writeName.Equals(writeName); });
}

// Marking a file twice keeps one entry. A non-empty failure overwrites the old one, but an empty
// failure never clears a recorded one, so KeepFileUnreplaced followed by KeepFileBeforeReplacing
// still refuses the replace.
void MarkFile(const krString& name, const krString& readFailure)
{
    const krString writeName = krWriteName(name);
    const std::lock_guard<std::mutex> guard(keptFileListLock);
    const auto kept = FindKept(writeName);
    if (kept == keptFileList.end())
        keptFileList.push_back({writeName, readFailure});
    else if (!readFailure.IsEmpty())
        kept->readFailure = readFailure;
}

// Enough for every broken copy a user will ever make, few enough to try in a moment.
constexpr int kKeptNames = 1000;

// Tries "name.bad", then "name.bad1" up to "name.bad999", moving on whenever a rename fails; false
// only after all 1000 names fail.
bool MoveToFreeBadName(const krString& name)
{
    for (int i = 0; i < kKeptNames; ++i)
    {
        const krString bad =
            i == 0 ? krString::Format(u"%ls.bad", name) : krString::Format(u"%ls.bad%d", name, i);
        if (!RenameFileToNewName(name, bad)) continue;
        krConsoleHub::Printf("^1%ls did not load whole; it is kept as %ls", name, bad);
        return true;
    }
    return false;
}

} // namespace

void KeepFileBeforeReplacing(const krString& name)
{
    MarkFile(name, krString());
}

void KeepFileUnreplaced(const krString& name, const krString& readFailure)
{
    // An empty reason would read as "did not load whole", so a placeholder keeps the entry marked
    // as unreadable.
    MarkFile(name, readFailure.IsEmpty() ? krString(u"no reason given") : readFailure);
}

bool MakeWayForReplacing(const krString& name, krString& whyNot)
{
    // Copied under the lock so that the rename and the existence test below run without holding
    // it.
    KeptFile kept;
    {
        const std::lock_guard<std::mutex> guard(keptFileListLock);
        const auto found = FindKept(krWriteName(name));
        if (found == keptFileList.end()) return true;
        kept = *found;
    }
    if (!kept.readFailure.IsEmpty())
    {
        whyNot = krString::Format(u"it could not be read (%ls) and is kept as it is", kept.readFailure);
        return false;
    }
    // Gone since it was loaded: nothing is left to keep.
    if (MoveToFreeBadName(name) || !FileExists(name))
    {
        // Looked up again, because the list may have changed while unlocked; dropping the entry
        // lets later replaces of this file go ahead unchecked.
        const std::lock_guard<std::mutex> guard(keptFileListLock);
        const auto found = FindKept(kept.writeName);
        if (found != keptFileList.end()) keptFileList.erase(found);
        return true;
    }
    // The entry stays in the list, so the next replace tries the rename again.
    whyNot = krString(u"it did not load whole and could not be kept under another name");
    return false;
}
