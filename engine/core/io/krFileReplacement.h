#pragma once
// Replacing files whole, the way every file the program writes whole is
// written: the new bytes go to a temporary of this writer's own on the disk
// first and then take the old file's place in one step, so that a reader sees
// the old file or the new one and nothing between. WriteWholeFile (krFile.h)
// does it for one file; writers of files that belong together use these classes.
#include "engine/core/base/krString.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"

#include <cstdint>
#include <memory>

// A file's new bytes, on the disk under a temporary of this writer's own,
// waiting to take the file's place.
class krNewFile
{
public:
    // Writes the bytes under the temporary and waits until they are on the disk.
    krNewFile(const krString& name, const void* bytes, int32_t size);
    // Removes the temporary unless it took the file's place.
    ~krNewFile();
    krNewFile(const krNewFile&) = delete;
    krNewFile& operator=(const krNewFile&) = delete;

    // False, with GetFailure, when the bytes are not on the disk.
    bool IsWritten() const { return file_ != nullptr; }
    // Puts the new file in the old one's place in one step; false, with
    // GetFailure, when it could not (the temporary is then removed).
    bool TakePlace();
    // Why it failed, with the system's reason when it gave one.
    const krString& GetFailure() const { return failure_; }

private:
    krString name_;
    krString temporary_;
    krString failure_;
    std::unique_ptr<krWriteStream> file_;
};

// The file a name holds before it is replaced, kept under a second name of
// this writer's own while the object lives, so that it can be put back.
class krPreviousFile
{
public:
    explicit krPreviousFile(const krString& name);
    // Removes the second name unless the file was put back.
    ~krPreviousFile();
    krPreviousFile(const krPreviousFile&) = delete;
    krPreviousFile& operator=(const krPreviousFile&) = delete;

    // The name as it was: the kept file renamed back, or what took the place
    // of no file removed; false when that failed or the file could not be kept.
    bool PutBack();

private:
    krString name_;
    krString kept_;
    bool cannotKeep_ = false;
    std::unique_ptr<krReadStream> file_;
};
