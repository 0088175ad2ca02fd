// enginesoundwrite <output> demo: writes the demo cars' engine-sound definition;
// the recordings it names are written by tonewrite.
#include "tools/common/WriteToolOutput.h"
#include "tools/sound/EngineSoundWriter.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[2], "demo") != 0)
    {
        std::fprintf(stderr, "usage: enginesoundwrite <output> demo\n");
        return 2;
    }
    const std::string text = enginesound::WriteDefinition(enginesound::DemoDefinition());
    return WriteToolOutput("enginesoundwrite", argv[1], std::vector<uint8_t>(text.begin(), text.end()));
}
