// Seeds of EngineSoundFuzz: the demo's definition, one with every element and
// keyword, and small ones at the reader's edges.
#include "fuzz/support/SeedFolder.h"
#include "tools/sound/EngineSoundWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    using namespace enginesound;
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("demo", WriteDefinition(DemoDefinition()));
    Definition every = DemoDefinition();
    // Adds a layer with two sounds: the first sets every field, the second only the leading ones.
    // It also adds two envelopes: one with two points, and one named "Other" with no points.
    every.layers.push_back({"Load",
                            "LOAD",
                            {{"Low.WAV", 0.0f, 0.5f, true, 0.25f, 0.5f}, {"Low.WAV", 0.0f, 0.5f}},
                            {{"load", "pitch", {{0.5f, 1.0f}, {0.1f, 2.0f}}}, {"Other", "Other", {}}}});
    every.parameters.push_back({"Torque", 1.0f, 2.0f});
    seeds.Add("every", WriteDefinition(every));
    // Elements placed outside the parents they belong under.
    seeds.Add("orphans", "<E><Sound/><Envelope/><Point/><Layer/><Point/></E>");
    seeds.Add("entity", "<!DOCTYPE E [<!ENTITY a 'x'>]><E>&a;</E>");
    // Numbers at the float edges: NaN, 1e39 (beyond the largest float), minus infinity, 1e38, and
    // 1e-45 (a subnormal).
    seeds.Add("numbers", "<E><Parameter Name='RPM' Min='nan' Max='1e39'/><Layer/><Sound X='-inf' "
                         "Width='1e38' Autopitch='1' Referencepitch='1e-45'/></E>");
    return 0;
}
