#pragma once
// Files by engine name ("Menu\Loading.krMenu"), through the mounted file systems
// (krFileSystem.h), first mount first. Opening never gives null: a file that no
// mount has reads as an empty stream of size -1, and a file that no mount can
// create writes into an empty stream that reports HasFailed.
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "platform/os/File.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The lookups for reading below take only names inside the mounts
// (IsNameInsideMounts): any other is refused with a console line that names
// it, found nowhere and read as a missing file, so that no reader of a name
// from an archive, a data file, a script or a peer can open a file outside the
// data and write folders, whichever way it builds the name. Writes have the
// write folder's own rule (krFileWritePath.h).
bool FileExists(const krString& name);
bool FileCanRead(const krString& name);
bool FileCanWrite(const krString& name);
std::unique_ptr<krReadStream> OpenFileRead(const krString& name);
// No file system interprets the mode; callers pass -1 or 16384.
std::unique_ptr<krWriteStream> OpenFileWrite(const krString& name, int32_t mode = -1);
// False for a name that has a ".." component, or is absolute and does not lie
// below a folder the engine approved for reading: names that come from data
// files, archives, scripts and peers are opened only inside the mounts.
bool IsNameInsideMounts(const krString& name);
// IsNameInsideMounts, with the console line "<name> names a file outside the
// data folders" when it is not.
bool CheckNameInsideMounts(const krString& name);
// Approves reads below a folder the system gave (the user's music folder): an
// absolute name in it counts as inside the mounts. For the program's life.
void ApproveReadsBelow(const krString& folder);
// The first mount that has written "from" puts it in the place of "to"; false
// when none could, with the system's reason in whyNot when given.
bool RenameFile(const krString& from, const krString& to, krString* whyNot = nullptr);
// The same, but only to a name that no file has yet; false when none could.
bool RenameFileToNewName(const krString& from, const krString& to);
// Why no mount can read the file: the system's words for the first mount that
// has it and cannot read it ("Permission denied"); empty when a mount reads it
// or none has it.
krString FileReadFailure(const krString& name);
// For a file that did not load whole: the next WriteWholeFile of that name first
// moves it to the first free name of "<name>.bad", "<name>.bad1"... (never over
// an older one), with a console line, so that a save does not wipe out what the
// user wrote there.
void KeepFileBeforeReplacing(const krString& name);
// For a file that exists but could not be read: no WriteWholeFile of this run
// replaces it (its settings were never loaded); each says why with the reason.
void KeepFileUnreplaced(const krString& name, const krString& readFailure);
// The first mount that can deletes the file it wrote; false when none could.
bool RemoveWrittenFile(const krString& name);
// All or nothing: writes a new file "<name>.<tag>.tmp" of this writer's own,
// waits until it is on the disk and renames it to name, so that a write that
// fails half-way leaves the old file as it was and two writers never mix their
// bytes (krFileReplacement.h); false when anything failed (the temporary file is
// then removed), with the reason in whyNot when given, the system's words in it.
bool WriteWholeFile(const krString& name, const void* bytes, int32_t size, krString* whyNot = nullptr);
// Every mount adds what matches pattern (wildcards '*' and '?' in its last
// component) to list; with withFolder the pattern's folder part goes in front of
// each name; with sorted the whole list is put in case-insensitive order after
// each mount. True when the list is not empty afterwards.
bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted);
// Where the first mount that has the folder on disk keeps it; nothing when
// none has (a folder in an archive has no place on disk).
std::optional<os::FileIdentity> GetFolderIdentity(const krString& name);
// Where the file that reading the name opens lies on disk, however the name
// spells it: the first mount that can read it answers. Nothing when no mount
// can, when that mount is no disk folder, or for a name outside the mounts
// (without a line).
std::optional<os::FileIdentity> GetFileIdentity(const krString& name);
// The bare names that match pattern, in case-insensitive order.
krStringArray ListFilesSorted(const krString& pattern);
// The bare names that match pattern, mount by mount in mount order, each
// mount's names in case-insensitive order; a name two mounts hold comes twice.
krStringArray ListFilePaths(const krString& pattern);

// Debug mode reports names written with '/' ("^1%ls is an invalid filename").
void SetFileDebugMode(bool on);
bool IsFileDebugMode();
// With output files on, every disk file read is also copied below "Output\".
void SetOutputFiles(bool on);
bool IsOutputFilesOn();
