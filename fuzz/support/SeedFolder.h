#pragma once
// The seed generators' side: each writes its seeds, one file each, into the
// folder named on its command line.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// A seed generator's entry: a program of its own beside a libFuzzer harness; in the replay
// build a mode of the harness ("--write-seeds <folder>"), which saves a program a harness.
#ifdef RUVEX_SEEDS_IN_HARNESS
#define FUZZ_SEEDS_MAIN(argc, argv) int WriteFuzzSeeds(int argc, char** argv)
#else
#define FUZZ_SEEDS_MAIN(argc, argv) int main(int argc, char** argv)
#endif

namespace fuzz
{

class SeedFolder
{
public:
    // Exits with a usage line unless the command line names one folder.
    SeedFolder(int argc, char** argv);

    // Exits with a message when the file cannot be written.
    void Add(std::string_view name, std::span<const uint8_t> bytes) const;
    void Add(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path folder_;
};

} // namespace fuzz
