// Stands in for libFuzzer in the ordinary test build: runs the harness named first
// once on every file named after it on the command line or found in the folders
// named there, so that every seed and every input that once failed is checked
// again, under the sanitizers, without clang. "<harness> --write-seeds <folder>"
// runs the harness's seed generator instead.
// The build and the test command take every harness in one process (a sanitized
// start and leak check cost more than most harnesses' seeds):
// "--write-all-seeds <root>" writes each harness's seeds into <root>/<harness>, and
// "--replay-all <root>..." replays <root>/<harness> of every root for each harness.
#include "fuzz/replay/FuzzHarnesses.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

bool Replay(const FuzzHarness& harness, std::vector<fs::path> inputs)
{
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
            return false;
        }
        harness.testOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", harness.name, inputs.size());
    return true;
}

// The generator sees "--write-seeds <folder>", as a program of its own sees its name and folder.
int WriteSeeds(const FuzzHarness& harness, const std::string& folder)
{
    std::string option = "--write-seeds";
    std::string path = folder;
    char* arguments[] = {option.data(), path.data(), nullptr};
    return harness.writeSeeds(2, arguments);
}

int WriteAllSeeds(const fs::path& root)
{
    for (const FuzzHarness& harness : kFuzzHarnesses)
    {
        if (!harness.writeSeeds) continue;
        const fs::path folder = root / harness.name;
        std::error_code error;
        fs::remove_all(folder, error);
        if (const int status = WriteSeeds(harness, folder.string()); status != 0)
        {
            std::fprintf(stderr, "the seed generator of %s ended with %d\n", harness.name, status);
            return status;
        }
    }
    return 0;
}

int ReplayAll(int rootCount, char** roots)
{
    size_t replayed = 0;
    for (const FuzzHarness& harness : kFuzzHarnesses)
    {
        std::vector<fs::path> inputs;
        for (int i = 0; i < rootCount; ++i)
        {
            const fs::path folder = fs::path(roots[i]) / harness.name;
            std::error_code error;
            if (fs::exists(folder, error) && !CollectInputs(folder, inputs))
            {
                std::fprintf(stderr, "cannot read the folder %s\n", folder.c_str());
                return 1;
            }
        }
        if (inputs.empty()) continue;
        if (!Replay(harness, std::move(inputs))) return 1;
        ++replayed;
    }
    if (replayed == 0)
    {
        std::fprintf(stderr, "no harness has inputs below the folders given\n");
        return 1;
    }
    std::printf("%zu harnesses replayed\n", replayed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    if (mode == "--write-all-seeds" && argc == 3) return WriteAllSeeds(argv[2]);
    if (mode == "--replay-all" && argc >= 3) return ReplayAll(argc - 2, argv + 2);
    const FuzzHarness* harness = FindHarness(mode);
    if (!harness)
    {
        std::fprintf(stderr,
                     "usage: %s <harness> <input file or folder>... | <harness> --write-seeds <folder> | "
                     "--write-all-seeds <folder> | --replay-all <folder>...; no harness named %s\n",
                     argv[0], argc >= 2 ? argv[1] : "");
        return 1;
    }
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
    return Replay(*harness, std::move(inputs)) ? 0 : 1;
}
