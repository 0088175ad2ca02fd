// Seeds of ScriptSourceFuzz: the compiler tests' sources, the nested ones as
// a main file and its sub-script joined at a NUL byte.
#include "fuzz/support/SeedFolder.h"
#include "tools/vscript/ScriptSources.h"

#include <string>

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
    return 0;
}
