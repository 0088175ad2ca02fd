/*
 * Names one file in the temporary directory after the stem and the process id, rewrites it for
 * each input, and deletes it on destruction, ignoring any failure to do so.
 */
#include "fuzz/support/ScratchFile.h"

#include "fuzz/support/FuzzCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fuzz
{

ScratchFile::ScratchFile(std::string_view stem)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(getpid()));
    path_ = path.string();
}

ScratchFile::~ScratchFile()
{
    std::remove(path_.c_str());
}

void ScratchFile::Write(std::span<const uint8_t> bytes) const
{
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked as well, because buffered bytes may only fail to reach the file when it is
    // closed.
    FUZZ_CHECK(std::fclose(file) == 0 && written);
}

} // namespace fuzz
