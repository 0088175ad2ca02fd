/*
 * Keeps the process-wide mount list and the approved folders behind one shared_mutex. The main
 * thread changes the list under an exclusive lock. Readers on any thread take a
 * krMountListReading, which locks in shared mode only at the outermost level on each thread.
 * Non-disk file systems get defaults for temporaries: an OpenWrite under a unique name, and no
 * kept copy.
 */
#include "engine/core/io/krFileSystem.h"

#include "engine/core/base/krAssert.h"
#include "platform/os/File.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace
{
// Lookups read the list under a shared hold; changes take it whole.
std::shared_mutex& MountLock()
{
    // Never deleted, like the list, so the lock still works while static objects are being
    // destroyed.
    static auto* lock = new std::shared_mutex();
    return *lock;
}

// Holds of this thread, so that a lookup inside a lookup does not lock twice.
thread_local int readingDepth = 0;

// Never destroyed: file systems that outlive static destruction still unmount.
std::vector<krFileSystem*>& Mounts()
{
    static auto* mounts = new std::vector<krFileSystem*>();
    return *mounts;
}

std::vector<std::u16string>& ApprovedFolders()
{
    static auto* folders = new std::vector<std::u16string>();
    return *folders;
}
} // namespace

krFileSystem::~krFileSystem()
{
    KR_ASSERT_MAIN_THREAD();
    std::unique_lock guard(MountLock());
    auto& mounts = Mounts();
    const auto it = std::find(mounts.begin(), mounts.end(), this);
    if (it != mounts.end()) mounts.erase(it);
}

std::unique_ptr<krWriteStream> krFileSystem::CreateTemporary(const krString& name, krString& temporary,
                                                             krString& /*whyNot*/)
{
    // For "a.cfg" the temporary is "a.cfg.<tag>.tmp". If that name exists, the result is null with
    // whyNot untouched, so the caller moves on to the next mount.
    temporary = TemporaryName(name, os::UniqueNameTag());
    return Exists(temporary) ? nullptr : OpenWrite(temporary, -1);
}

std::unique_ptr<krReadStream> krFileSystem::KeepUnderTemporaryName(const krString& name, krString& /*kept*/,
                                                                   krString& whyNot)
{
    // Never "nothing to keep" for a file that is there: putting back would remove the new one.
    if (Exists(name)) whyNot = krString(u"no second name can be made here");
    return nullptr;
}

krString krFileSystem::TemporaryName(const krString& name, std::string_view tag)
{
    // Each byte of tag becomes one code unit, so an ASCII tag carries over unchanged.
    std::u16string text(name.View());
    text += u'.';
    text.append(tag.begin(), tag.end());
    text += u".tmp";
    return krString(std::u16string_view(text));
}

void krFileSystem::MountFirst(krFileSystem* fileSystem)
{
    KR_ASSERT_MAIN_THREAD();
    std::unique_lock guard(MountLock());
    Mounts().insert(Mounts().begin(), fileSystem);
}

void krFileSystem::MountLast(krFileSystem* fileSystem)
{
    KR_ASSERT_MAIN_THREAD();
    std::unique_lock guard(MountLock());
    Mounts().push_back(fileSystem);
}

const std::vector<krFileSystem*>& krFileSystem::GetMounts()
{
    return Mounts();
}

krMountListReading::krMountListReading()
{
    // Going from depth 0 to 1 locks, and going from 1 to 0 unlocks. Nested holds only change the
    // count.
    if (readingDepth++ == 0) MountLock().lock_shared();
}

krMountListReading::~krMountListReading()
{
    if (--readingDepth == 0) MountLock().unlock_shared();
}

void krFileSystem::ApproveFolder(const std::u16string& folder)
{
    // The lock is taken exclusively because the folders share the mount lock. A folder that is
    // already listed is not added twice.
    std::unique_lock guard(MountLock());
    std::vector<std::u16string>& folders = ApprovedFolders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

bool krFileSystem::IsInApprovedFolder(std::u16string_view name)
{
    const krMountListReading reading;
    const std::vector<std::u16string>& folders = ApprovedFolders();
    // A case-sensitive prefix test. The ending backslash keeps "C:\Data\" from matching
    // "C:\Database".
    return std::any_of(folders.begin(), folders.end(),
                       [name](const std::u16string& folder) { return name.starts_with(folder); });
}
