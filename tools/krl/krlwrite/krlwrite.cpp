// krlwrite <output> demo: writes the demo's language file.
// krlwrite <output> <key> <text> [<key> <text>...]: a language file of the pairs
// (UTF-8 arguments). Refuses keys whose hashes meet.
#include "engine/core/base/krString.h"
#include "tools/krl/KrlWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

std::u16string Utf16(const char* utf8)
{
    return std::u16string(krString::FromUtf8(utf8).View());
}

} // namespace

int main(int argc, char** argv)
{
    const bool demo = argc == 3 && std::string(argv[2]) == "demo";
    if (argc < 3 || (!demo && argc % 2 != 0))
    {
        std::fprintf(stderr, "usage: krlwrite <output> demo | <key> <text>...\n");
        return 2;
    }
    std::vector<krl::Entry> entries;
    if (demo)
        entries = krl::DemoEntries();
    else
        for (int i = 2; i + 1 < argc; i += 2)
            entries.push_back({Utf16(argv[i]), Utf16(argv[i + 1])});
    std::string bytes;
    std::u16string collision;
    if (!krl::WriteLanguageFile(entries, bytes, &collision))
    {
        std::fprintf(stderr, "krlwrite: the key %s has the hash of an earlier key\n",
                     krString(std::u16string_view(collision)).ToUtf8().c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out ? 0 : 1;
}
