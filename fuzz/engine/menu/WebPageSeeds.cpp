// Seeds of the page check: the tests' plain and hostile pages.
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/WebPageFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    int n = 0;
    for (const auto& pages : {menufix::PlainWebPages(), menufix::HostileWebPages()})
        for (const std::string& page : pages)
            seeds.Add("Page" + std::to_string(n++) + ".txt", page);
    return 0;
}
