#pragma once
// Zip archives for the tests, made by the zip program from files the test writes
// into a folder, and a look at their entries through the zip library.
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krZipFileSystemEntry.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krStreamBytes.h"

#include <minizip/unzip.h>

#include <cstdlib>
#include <string>

// Runs "zip -q <arguments>" inside folder/source; true when zip succeeded.
inline bool RunZip(const FileTestFolder& folder, const std::string& source, const std::string& arguments)
{
    const std::string command =
        "cd '" + folder.Path(source) + "' && zip -q " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct ZipEntryFacts
{
    bool found = false;
    krZipEntryPosition position;
    unsigned long method = 0;
    bool encrypted = false;
};

// What the archive's directory says of the entry stored under storedName.
inline ZipEntryFacts LookUpZipEntry(const std::string& archive, const char* storedName)
{
    ZipEntryFacts facts;
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return facts;
    unz64_file_pos position{};
    unz_file_info64 info{};
    if (unzLocateFile(zip, storedName, 1) == UNZ_OK && unzGetFilePos64(zip, &position) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
        facts = {true,
                 {position.pos_in_zip_directory, position.num_of_file},
                 info.compression_method,
                 (info.flag & 1) != 0};
    unzClose(zip);
    return facts;
}

// Deterministic bytes that deflate well but not trivially.
inline std::string TestBytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = char('a' + (i * 7 + i / 13 + seed) % 26);
    return bytes;
}
