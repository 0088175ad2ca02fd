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
    // A file that was not there, made by this call alone (of writers racing for
    // the name, one wins); null when the name is taken or no writes are taken.
    virtual std::unique_ptr<krWriteStream> CreateNew(const krString& name)
    {
        return Exists(name) ? nullptr : OpenWrite(name, -1);
    }
    // Deletes a file that this file system wrote; false when it could not.
    virtual bool Remove(const krString& /*name*/) { return false; }
    // Replaces the file "to" with the file "from" that this file system wrote;
    // false when it has no such file or takes no writes.
    virtual bool Rename(const krString& /*from*/, const krString& /*to*/) { return false; }
    // The same, but only to a name that is free: false when "to" is taken.
    virtual bool RenameToNewName(const krString& from, const krString& to)
    {
        return !Exists(to) && Rename(from, to);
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
