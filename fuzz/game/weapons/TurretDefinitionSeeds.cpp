// Seeds of TurretDefinitionFuzz: the hostile keys of the definition tests and
// the nodes of an armed car with every weapon kind.
#include "fuzz/support/SeedFolder.h"
#include "tests/game/weapons/krTurretDefinitionRig.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    int row = 0;
    for (const TurretHostileKeys& hostile : kTurretHostileKeys)
        seeds.Add("hostile " + std::to_string(row++), std::string_view(hostile.keys));
    for (const TurretTestNode& node : ArmedCarNodes())
        seeds.Add("car " + node.name, node.keys);
    return 0;
}
