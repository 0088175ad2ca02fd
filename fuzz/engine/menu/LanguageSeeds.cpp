// Seeds of the language reader: the demo's file, the smallest file, a table of
// many keys and one whose last string is cut.
#include "fuzz/support/SeedFolder.h"
#include "tools/krl/KrlWriter.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    std::string bytes;
    krl::WriteLanguageFile(krl::DemoEntries(), bytes);
    seeds.Add("demo.KRL", bytes);
    seeds.Add("cut.KRL", bytes.substr(0, bytes.size() - 3));
    krl::WriteLanguageFile({{u"Start", u"Go"}}, bytes);
    seeds.Add("start.KRL", bytes);
    std::vector<krl::Entry> many;
    for (char16_t i = 0; i < 64; ++i)
        many.push_back({std::u16string(u"Key") + char16_t(u'0' + i / 10) + char16_t(u'0' + i % 10),
                        std::u16string(u"Text \u2026 ") + char16_t(u'a' + i % 26)});
    krl::WriteLanguageFile(many, bytes);
    seeds.Add("many.KRL", bytes);
    return 0;
}
