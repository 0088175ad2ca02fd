// camwrite <output> <x> <y> <z>: writes a camera settings file whose camera
// sits at offset (x, y, z) looking at the target, with its big-endian copy
// beside it (the output's name with "Wii" appended), as the game writes them.
#include "game/camera/krCameraSettingsFile.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/common/WriteToolOutput.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: camwrite <output> <x> <y> <z>\n");
        return 2;
    }
    krCamMode record;
    record.offset = {std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr),
                     std::strtof(argv[4], nullptr), 0.0f};
    MemoryFileSystem files;
    WriteCameraSettingsFile(krString(u"1.CAM"), record);
    const auto bytes = [&](const char16_t* name)
    {
        const std::string& file = files.Get(name);
        return std::vector<uint8_t>(file.begin(), file.end());
    };
    const std::string twin = std::string(argv[1]) + "Wii";
    const int written = WriteToolOutput("camwrite", argv[1], bytes(u"1.CAM"));
    return written != 0 ? written : WriteToolOutput("camwrite", twin.c_str(), bytes(u"1.CAMWii"));
}
