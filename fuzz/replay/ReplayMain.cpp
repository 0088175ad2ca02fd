// Stands in for libFuzzer in the ordinary test build: runs the harness named first
// once on every file named after it on the command line or found in the folders
// named there, so that every seed and every input that once failed is checked
// again, under the sanitizers, without clang. "<harness> --write-seeds <folder>"
// runs the harness's seed generator instead.
#include "fuzz/replay/FuzzHarnesses.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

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

const FuzzHarness* FindHarness(std::string_view name)
{
    for (const FuzzHarness& harness : kFuzzHarnesses)
        if (name == harness.name) return &harness;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const FuzzHarness* harness = argc >= 2 ? FindHarness(argv[1]) : nullptr;
    if (!harness)
    {
        std::fprintf(stderr, "usage: %s <harness> <input file or folder>...; no harness named %s\n", argv[0],
                     argc >= 2 ? argv[1] : "");
        return 1;
    }
    // The generator sees "--write-seeds <folder>", as a program of its own sees its name and folder.
    if (argc >= 3 && std::string_view(argv[2]) == "--write-seeds")
    {
        if (harness->writeSeeds) return harness->writeSeeds(argc - 2, argv + 2);
        std::fprintf(stderr, "%s has no seed generator\n", harness->name);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i)
        if (!CollectInputs(argv[i], inputs))
        {
            std::fprintf(stderr, "no input at %s\n", argv[i]);
            return 1;
        }
    if (inputs.empty())
    {
        std::fprintf(stderr, "usage: %s %s <input file or folder>...; none found\n", argv[0], harness->name);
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
        harness->testOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
