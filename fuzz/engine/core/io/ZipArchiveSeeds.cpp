// Seeds of ZipArchiveFuzz: archives packed by the zip program as datapack packs
// "Data.bin", stored and deflated, plain and encrypted with the program's
// password, with files in folders and an empty one.
#include "engine/core/io/krZipFileSystemPassword.h"
#include "fuzz/support/SeedFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "cannot write a seed archive: %s\n", what.c_str());
    std::exit(1);
}

std::string Text(size_t count, char seed)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += char(seed + (i * 7 + i / 13) % 23);
    return text;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    if (!out.write(bytes.data(), std::streamsize(bytes.size()))) Fail(path.string());
}

// Runs "zip -q -X <options> <archive> <files>" in folder; the archive's bytes.
std::vector<uint8_t> Zip(const fs::path& folder, const std::string& options, const std::string& files)
{
    const fs::path archive = folder / "seed.zip";
    fs::remove(archive);
    const std::string command =
        "cd '" + folder.string() + "' && zip -q -X " + options + " seed.zip " + files + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) Fail(command);
    std::ifstream in(archive, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("ruvex-zip-seeds-" + std::to_string(getpid()));
    WriteFile(folder / "Menu" / "Main.txt", Text(900, 'a'));
    WriteFile(folder / "Deflated.TXT", Text(3000, 'A'));
    WriteFile(folder / "stored.bin", Text(200, 'k'));
    WriteFile(folder / "empty.txt", "");
    const std::string password(krGetDefaultDataPassword());
    seeds.Add("encrypted.zip", Zip(folder, "-r -D -P " + password, "Menu Deflated.TXT empty.txt"));
    seeds.Add("encrypted-stored.zip", Zip(folder, "-0 -P " + password, "stored.bin"));
    seeds.Add("plain.zip", Zip(folder, "-r", "Menu Deflated.TXT stored.bin"));
    fs::remove_all(folder);
    return 0;
}
