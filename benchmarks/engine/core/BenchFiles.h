#pragma once
// Files for the file-system benchmarks: a temporary folder removed at the end,
// and bytes that compress as game data does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench
{

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Write(const std::filesystem::path& name, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

// Bytes that do not compress (sounds, compressed textures).
inline std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// Words from a small vocabulary, as scripts and text tables read.
inline std::vector<uint8_t> TextBytes(size_t size, uint32_t seed)
{
    static const char* const words[] = {"vehicle", "speed",   "armour", "weapon", "damage", "target",
                                        "player",  "mission", "= ",     "0.25",   "1024",   "\r\n",
                                        "if",      "then",    "end",    "local",  "return", "krString"};
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
    {
        const std::string word = words[random() % std::size(words)];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(' ');
    }
    bytes.resize(size);
    return bytes;
}

// Vertex-like floats: smooth values with noisy low bits.
inline std::vector<uint8_t> MeshBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    float value = 0;
    for (size_t i = 0; i + 4 <= size; i += 4)
    {
        value += float(int(random() % 201) - 100) / 1000.0f;
        std::memcpy(&bytes[i], &value, 4);
    }
    return bytes;
}

} // namespace bench
