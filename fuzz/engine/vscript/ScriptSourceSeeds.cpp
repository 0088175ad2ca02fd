// Seeds of ScriptSourceFuzz: the compiler tests' sources, the nested ones as
// a main file and its sub-script joined at a NUL byte, and sources that fan
// out, each file reading the next 8 times, 16 deep.
#include "fuzz/support/SeedFolder.h"
#include "tools/vscript/ScriptSources.h"

#include <string>
#include <vector>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("relay", kRelaySource);
    seeds.Add("timer", kTimerSource);
    seeds.Add("numbers", kNumbersSource);
    seeds.Add("particles", kParticlesSource);
    seeds.Add("camera", kCameraSource);
    seeds.Add("sub_script", std::string(R"(<S><SubScript ID="A" FileName="Sub.XML"/>
        <ExportCallPinIn Name="Entry" Pin="Go"/><ExportCallPinOut Name="Finished" Pin="Gone"/></S>)") +
                                '\0' + kNestedSources[0].text);
    seeds.Add("self_including", R"(<S><SubScript ID="A" FileName="Fuzz.XML"/></S>)");
    std::vector<std::string> names{"Fuzz.XML", "Sub.XML"};
    for (int level = 2; level <= 16; ++level)
        names.push_back("Sub" + std::to_string(level) + ".XML");
    std::string fanOut;
    for (const std::string& source : FanOutSources(names))
        fanOut += (fanOut.empty() ? "" : std::string(1, '\0')) + source;
    seeds.Add("fan_out", fanOut);
    return 0;
}
