// charwrite <folder> [shader texture]: writes a driver character's folder:
// "Body.KRSK" (a pelvis, spine and head with boxes and the two ankles),
// "Body.KRM" (drawn lit with the shader and texture when given), the
// animations "Fly.KRA", "Hit.KRA" and the seat's "Sit.KRA" and "Boost.KRA",
// and "Pickup0.KRA".
#include "tools/characters/CharacterWriter.h"
#include "tools/common/WriteToolOutput.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf(stderr, "usage: charwrite <folder> [shader texture]\n");
        return 2;
    }
    const std::string folder = argv[1];
    characterfile::BodyLook look;
    if (argc == 4) look = {argv[2], argv[3]};
    for (const auto& [name, bytes] : characterfile::FolderFiles(look))
    {
        const std::string path = folder + "/" + name;
        const int written =
            WriteToolOutput("charwrite", path.c_str(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (written != 0) return written;
    }
    return 0;
}
