#pragma once
// The seed generators' side: each writes its seeds, one file each, into the
// folder named on its command line.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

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
