/*
 * Replaces files whole through the mount list. krNewFile writes and syncs the bytes under a
 * temporary made by the first mount that makes one, and TakePlace then renames it over the name.
 * krPreviousFile keeps the old file under a second name, so that PutBack can restore it. Each
 * object removes what it left behind when it is destroyed, and a non-null file_ marks a temporary
 * that is still to be cleaned up.
 */
#include "engine/core/io/krFileReplacement.h"

#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileSystem.h"

#include <utility>

namespace
{

// With the reason of the mount that takes writes when it could not make the file.
std::unique_ptr<krWriteStream> CreateTemporary(const krString& name, krString& temporary, krString& failure)
{
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
    {
        krString reason;
        if (std::unique_ptr<krWriteStream> file = mount->CreateTemporary(name, temporary, reason))
            return file;
        // A mount that takes writes but failed ends the search. One that takes no writes leaves
        // reason empty, and the next mount is tried.
        if (!reason.IsEmpty())
        {
            failure = krString::Format(u"the write folder did not take a new file (%ls)", reason);
            return nullptr;
        }
    }
    failure = krString(u"no mounted folder takes writes");
    return nullptr;
}

// text, followed by " (reason)" when the system gave one.
krString WithReason(const char16_t* text, const krString& reason)
{
    return reason.IsEmpty() ? krString(text) : krString::Format(u"%ls (%ls)", text, reason);
}

} // namespace

krNewFile::krNewFile(const krString& name, const void* bytes, int32_t size) : name_(name)
{
    std::unique_ptr<krWriteStream> file = CreateTemporary(name, temporary_, failure_);
    if (!file) return;
    file->Write(bytes, size);
    if (file->Sync() == 0 && !file->HasFailed())
    {
        file_ = std::move(file);
        return;
    }
    failure_ = WithReason(u"the write folder did not take its bytes", file->GetFailureReason());
    RemoveWrittenFile(temporary_);
}

krNewFile::~krNewFile()
{
    // TakePlace always resets file_, so a set one means the temporary never took the name.
    if (file_) RemoveWrittenFile(temporary_);
}

bool krNewFile::TakePlace()
{
    if (!file_) return false;
    krString reason;
    const bool renamed = RenameFile(temporary_, name_, &reason);
    if (!renamed)
    {
        failure_ = WithReason(u"the written file could not take the old one's place", reason);
        RemoveWrittenFile(temporary_);
    }
    // Closed only now: while it is open, no clean-up takes the temporary for one a dead writer left.
    file_.reset();
    return renamed;
}

krPreviousFile::krPreviousFile(const krString& name) : name_(name)
{
    const krMountListReading reading;
    for (krFileSystem* mount : krFileSystem::GetMounts())
    {
        krString reason;
        file_ = mount->KeepUnderTemporaryName(name, kept_, reason);
        if (file_) return;
        // cannotKeep_ makes PutBack refuse. If no mount gives either a file or a reason, file_
        // stays null and PutBack removes the name instead.
        if (!reason.IsEmpty())
        {
            cannotKeep_ = true;
            return;
        }
    }
}

krPreviousFile::~krPreviousFile()
{
    if (file_) RemoveWrittenFile(kept_);
}

bool krPreviousFile::PutBack()
{
    if (cannotKeep_) return false;
    if (!file_) return RemoveWrittenFile(name_);
    if (!RenameFile(kept_, name_)) return false;
    // Dropping the stream keeps the destructor from removing kept_, which no longer names a file
    // after the rename.
    file_.reset();
    return true;
}
