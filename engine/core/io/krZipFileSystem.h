#pragma once
// A zip archive mounted as a read-only file system: "Data.bin", which start-up
// mounts behind the working folder. The archives' directories are listed once;
// after that every test and listing is a lookup, and only opening an entry reads
// the archive again (through a handle of the entry's own). Names ignore case and
// use '\' whatever the archive stores.
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krZipFileSystemEntry.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct krZipEntry
{
    krZipEntryPosition position;
    // Index into the file system's archives.
    int32_t archive = 0;
    // A file with bytes, or a folder; empty files stay invisible.
    bool readable = false;
};

class krZipFS : public krFileSystem
{
public:
    // Lists the archives, the last one first; a name held by several archives is
    // read from the last that holds it. Missing archives are skipped quietly; a
    // file that is not a sound zip archive is skipped with a console line. Entries
    // are opened with the "DataPassword" variable of the moment.
    explicit krZipFS(const std::vector<krString>& archives);
    // The same with a password of the caller's.
    krZipFS(const std::vector<krString>& archives, std::string password);
    ~krZipFS() override;

    bool Exists(const krString& name) override { return CanRead(name); }
    bool CanRead(const krString& name) override;
    // Null when the entry is missing, empty, or does not decode and check out
    // (a console line says why).
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override;
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
    // The entries of the pattern's folder (not its subfolders) whose stem and
    // extension match, in the map's case-insensitive order; sorted is not needed.
    bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted) override;

    // A name split into its folder (up to and including the last '\'), its stem
    // (up to and including the last '.' after that) and its extension.
    struct NameParts
    {
        std::u16string_view folder;
        std::u16string_view stem;
        std::u16string_view extension;
    };
    static NameParts SplitName(std::u16string_view name);
    // '*' matches the rest at once, '?' any one character or the end of the text,
    // anything else itself with ASCII letters in either case. The pattern matches
    // as a prefix: text left over after the pattern does not matter.
    static bool WildcardMatch(std::u16string_view text, std::u16string_view pattern);

private:
    struct Archive
    {
        krString name;
        // Absolute, so that a later change of working folder does not lose it.
        std::string diskPath;
    };

    void AddArchive(const krString& name);
    std::string Password() const;

    std::vector<Archive> archives_;
    std::map<krString, krZipEntry, krStringLess> entries_;
    std::optional<std::string> password_;
};
