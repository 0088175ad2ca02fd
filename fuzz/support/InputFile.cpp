/*
 * Creates a folder for this process in the temporary directory, writes each input to one named
 * file there, and removes the whole folder on destruction.
 */
#include "fuzz/support/InputFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz
{

InputFile::InputFile(std::string_view name)
    : folder_(std::filesystem::temp_directory_path() / ("ruvex-fuzz-" + std::to_string(getpid())))
{
    std::error_code error;
    // A folder that already exists is no error; any other failure aborts, since no input could be
    // written.
    std::filesystem::create_directories(folder_, error);
    if (error)
    {
        std::fprintf(stderr, "cannot create %s: %s\n", folder_.c_str(), error.message().c_str());
        std::abort();
    }
    path_ = folder_ / name;
}

InputFile::~InputFile()
{
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

void InputFile::Write(std::span<const uint8_t> bytes) const
{
    // Truncates the file, so a shorter input leaves no bytes of the previous one behind.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush())
    {
        std::fprintf(stderr, "cannot write %s\n", path_.c_str());
        std::abort();
    }
}

} // namespace fuzz
