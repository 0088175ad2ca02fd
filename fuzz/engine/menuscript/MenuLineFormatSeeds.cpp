// Seeds of the menu line format: the tests' plain and hostile lines.
#include "fuzz/engine/menuscript/MenuLineFormat.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/MenuLineFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    int n = 0;
    for (const menufix::MenuLineCase& line : menufix::MenuLineCases())
        seeds.Add("Line" + std::to_string(n++) + ".txt",
                  fuzz::JoinText(
                      {line.format, line.name, std::to_string(line.value), std::to_string(line.frameTime)},
                      fuzz::kMenuLineSeparator));
    return 0;
}
