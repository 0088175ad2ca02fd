// krlwrite <output> demo | demo-french: writes one of the demo's language files.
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
    const bool english = argc == 3 && std::string(argv[2]) == "demo";
    const bool french = argc == 3 && std::string(argv[2]) == "demo-french";
    if (argc < 3 || (!english && !french && argc % 2 != 0))
    {
        std::fprintf(stderr, "usage: krlwrite <output> demo | demo-french | <key> <text>...\n");
        return 2;
    }
    std::vector<krl::Entry> entries;
    if (english)
        entries = krl::DemoEntries();
    else if (french)
        entries = krl::DemoFrenchEntries();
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
