// Seeds of the menu reader: the hand-written fixtures and the demo's kind of
// dialog.
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/MenuFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    for (const menufix::MenuFile& file : menufix::kFiles)
    {
        std::string name;
        for (const char16_t* c = file.name; *c; ++c)
            name += char(*c);
        seeds.Add(name, file.text);
    }
    seeds.Add("Nested.krMenu", menufix::NestedPanels(200));
    return 0;
}
