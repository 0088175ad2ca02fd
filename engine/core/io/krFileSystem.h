#pragma once
// A mounted source of files: a disk folder, a zip archive, a packed archive.
// Every file name the engine uses is looked up in the mount list, first mount
// first (krFile.h). Whoever mounts a file system owns it; destroying it takes it
// out of the list, so a destroyed file system is never searched again.
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "platform/os/File.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class krFileSystem
{
public:
    krFileSystem() = default;
    krFileSystem(const krFileSystem&) = delete;
    krFileSystem& operator=(const krFileSystem&) = delete;
    // Leaves the mount list (its first entry; the order of the rest stays).
    virtual ~krFileSystem();

    virtual bool Exists(const krString&) { return false; }
    virtual bool CanRead(const krString&) { return false; }
    // Why a file this file system has cannot be read (the system's words); empty
    // when it reads or is not there.
    virtual krString GetReadFailure(const krString&) { return krString(); }
    virtual bool CanWrite(const krString&) { return false; }
    // Null when this file system does not have the file.
    virtual std::unique_ptr<krReadStream> OpenRead(const krString& name) = 0;
    // Null when this file system does not take writes.
    virtual std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t mode) = 0;
    // A new file TemporaryName(name, tag) of this writer's own, for bytes that
    // are to take name's place: made by this call alone, never through a link,
    // and on a disk held while the stream lives, so that no other writer's
    // clean-up removes it; temporary gets its name. Null with whyNot empty when
    // this file system takes no writes, null with the system's reason when it
    // takes them but could not make the file.
    virtual std::unique_ptr<krWriteStream> CreateTemporary(const krString& name, krString& temporary,
                                                           krString& whyNot);
    // The file that name holds now, kept under a second name of this writer's
    // own (kept gets it) while the stream lives: renaming that back puts the
    // file back after name was replaced. Null with whyNot empty when there is
    // no such file to keep, null with the reason when it cannot be kept.
    virtual std::unique_ptr<krReadStream> KeepUnderTemporaryName(const krString& name, krString& kept,
                                                                 krString& whyNot);
    // "<name>.<tag>.tmp", whatever the name's length.
    static krString TemporaryName(const krString& name, std::string_view tag);
    // Deletes a file that this file system wrote; false when it could not.
    virtual bool Remove(const krString& /*name*/) { return false; }
    // Replaces the file "to" with the file "from" that this file system wrote;
    // false when it has no such file or takes no writes, with the system's
    // reason in whyNot when it gave one.
    virtual bool Rename(const krString& /*from*/, const krString& /*to*/, krString& /*whyNot*/)
    {
        return false;
    }
    // The same, but only to a name that is free: false when "to" is taken.
    virtual bool RenameToNewName(const krString& from, const krString& to, krString& whyNot)
    {
        if (Exists(to))
        {
            whyNot = krString(u"File exists");
            return false;
        }
        return Rename(from, to, whyNot);
    }
    // Adds the names that match pattern to list; false when none did.
    virtual bool ListFiles(krStringArray&, const krString&, bool /*withFolder*/, bool /*sorted*/)
    {
        return false;
    }
    // Where the folder of that name lies on disk; nothing for a file system that
    // does not have it or is not on a disk.
    virtual std::optional<os::FileIdentity> GetFolderIdentity(const krString&) { return std::nullopt; }
    // The same for a regular file.
    virtual std::optional<os::FileIdentity> GetFileIdentity(const krString&) { return std::nullopt; }

    // Mounting does not transfer ownership; the list never deletes anything. The
    // list changes on the main thread only (mounting, destroying a file system),
    // and waits for the lookups that other threads (sound loaders) run through it.
    static void MountFirst(krFileSystem* fileSystem);
    static void MountLast(krFileSystem* fileSystem);
    // In search order. Callers on other threads than the main one hold a
    // krMountListReading while they use it.
    static const std::vector<krFileSystem*>& GetMounts();

    // Folders outside the mounts that the system gave for reading (krFile.h's
    // ApproveReadsBelow), each ending with a backslash; kept with the mount list.
    static void ApproveFolder(const std::u16string& folder);
    static bool IsInApprovedFolder(std::u16string_view name);
};

// Keeps the mount list, and every file system in it, as it is while it lives.
// A thread may hold several at once.
class krMountListReading
{
public:
    krMountListReading();
    ~krMountListReading();
    krMountListReading(const krMountListReading&) = delete;
    krMountListReading& operator=(const krMountListReading&) = delete;
};
