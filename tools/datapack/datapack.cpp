// datapack <archive> <folder>: packs the folder's files, with their paths below
// it, into a new zip archive encrypted with the program's built-in "Data.bin"
// password, through the zip program ("zip -P"). An archive already there is
// replaced. The password is not printed.
#include "engine/core/io/krZipFileSystemPassword.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: datapack <archive> <folder>\n");
        return 2;
    }
    std::error_code error;
    const std::filesystem::path archive = std::filesystem::absolute(argv[1], error);
    if (error || (std::filesystem::remove(archive, error), error))
    {
        std::fprintf(stderr, "datapack: cannot replace %s\n", argv[1]);
        return 1;
    }
    if (chdir(argv[2]) != 0)
    {
        std::fprintf(stderr, "datapack: cannot enter %s\n", argv[2]);
        return 1;
    }
    const std::string password(krGetDefaultDataPassword());
    const std::string archivePath = archive.string();
    // -D: no folder entries; -X: no extra attributes, so equal input packs equally.
    execlp("zip", "zip", "-q", "-r", "-D", "-X", "-P", password.c_str(), archivePath.c_str(), ".",
           static_cast<char*>(nullptr));
    std::fprintf(stderr, "datapack: cannot run zip\n");
    return 1;
}
