#pragma once
// A disk folder mounted as a file system. Its path goes in front of every name it
// tests, reads or lists, as it stands (a folder path ends with its separator; the
// empty path is the working folder). Writes do not use it: every file written
// goes below "WritePath" (krFileWritePath.h), whichever folder mount comes first.
#include "engine/core/io/krFileSystem.h"

class krFolderFS : public krFileSystem
{
public:
    explicit krFolderFS(const krString& path);
    ~krFolderFS() override;

    const krString& GetPath() const { return path_; }

    bool Exists(const krString& name) override { return CanRead(name); }
    // A regular file that opens for reading.
    bool CanRead(const krString& name) override;
    krString GetReadFailure(const krString& name) override;
    // Tests the file a write of name would create, without touching it.
    bool CanWrite(const krString& name) override;
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override;
    // Always a stream, also when the file could not be made (it then reports HasFailed).
    std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t mode) override;
    // Below "WritePath", as writes go.
    std::unique_ptr<krWriteStream> CreateTemporary(const krString& name, krString& temporary,
                                                   krString& whyNot) override;
    std::unique_ptr<krReadStream> KeepUnderTemporaryName(const krString& name, krString& kept,
                                                         krString& whyNot) override;
    bool Remove(const krString& name) override;
    // Both names below "WritePath", as writes go.
    bool Rename(const krString& from, const krString& to, krString& whyNot) override;
    bool RenameToNewName(const krString& from, const krString& to, krString& whyNot) override;
    // Files and folders alike, in the system's order; with sorted the whole list
    // (earlier entries too) is put in case-insensitive order, equal names keeping
    // their order.
    bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted) override;
    std::optional<os::FileIdentity> GetFolderIdentity(const krString& name) override;
    std::optional<os::FileIdentity> GetFileIdentity(const krString& name) override;

private:
    std::optional<os::FileIdentity> IdentityOf(const krString& name, os::FileKind kind) const;
    bool MoveWritten(const krString& from, const krString& to, krString& whyNot,
                     bool (*move)(const std::string&, const std::string&, std::string*));

    krString path_;
};
