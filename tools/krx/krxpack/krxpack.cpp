// krxpack <folder> <archive>: packs every file below the folder into a packed
// archive, each named by its path from the folder with '\' separators.
#include "tools/krx/KrxFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: krxpack <folder> <archive.KRX>\n");
        return 2;
    }
    std::string error;
    if (!krx::PackFolder(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "krxpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
