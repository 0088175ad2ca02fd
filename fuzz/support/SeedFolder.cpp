/*
 * Checks that the command line names exactly one folder, creates it, and writes each seed there as
 * a whole file, exiting the process on any failure: 2 for usage, 1 for input or output.
 */
#include "fuzz/support/SeedFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzz
{

SeedFolder::SeedFolder(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argc > 0 ? argv[0] : "seeds");
        std::exit(2);
    }
    folder_ = argv[1];
    std::error_code error;
    // An existing folder is no error, and a seed already there under the same name is overwritten.
    std::filesystem::create_directories(folder_, error);
    if (error)
    {
        std::fprintf(stderr, "cannot create %s: %s\n", folder_.c_str(), error.message().c_str());
        std::exit(1);
    }
}

void SeedFolder::Add(std::string_view name, std::span<const uint8_t> bytes) const
{
    const std::filesystem::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush())
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void SeedFolder::Add(std::string_view name, std::string_view text) const
{
    // Text seeds are written byte for byte, without a terminating zero.
    Add(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace fuzz
