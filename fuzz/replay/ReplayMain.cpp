// Stands in for libFuzzer in the ordinary test build: runs the harness once on
// every file named on the command line or found in the folders named there, so
// that every seed and every input that once failed is checked again, under the
// sanitizers, without clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// The harness's seed generator (fuzz/support/SeedFolder.h); NoSeeds.cpp where it has none.
int WriteFuzzSeeds(int argc, char** argv);

namespace
{

namespace fs = std::filesystem;

bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_regular_file(path, error))
    {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) return false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string_view(argv[1]) == "--write-seeds") return WriteFuzzSeeds(argc - 1, argv + 1);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!CollectInputs(argv[i], inputs))
        {
            std::fprintf(stderr, "no input at %s\n", argv[i]);
            return 1;
        }
    if (inputs.empty())
    {
        std::fprintf(stderr, "usage: %s <input file or folder>...; none found\n", argv[0]);
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs)
    {
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        // Exactly as long as the input, so that reading past its end is caught.
        std::vector<uint8_t> bytes(fs::file_size(input));
        std::ifstream in(input, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
