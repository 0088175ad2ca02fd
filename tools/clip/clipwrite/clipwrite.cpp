// clipwrite <file> [width height frames frames-per-second]: writes the test
// pattern clip (lossless, known colours) that movie playback is checked with.
#include "tools/clip/ClipWriter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6)
    {
        std::fprintf(stderr, "usage: %s <file> [width height frames frames-per-second]\n", argv[0]);
        return 2;
    }
    clip::ClipLayout layout;
    if (argc == 6)
    {
        layout.width = uint32_t(std::strtoul(argv[2], nullptr, 10));
        layout.height = uint32_t(std::strtoul(argv[3], nullptr, 10));
        layout.frames = uint32_t(std::strtoul(argv[4], nullptr, 10));
        layout.framesPerSecond = uint32_t(std::strtoul(argv[5], nullptr, 10));
    }
    const std::string error = clip::WriteClip(argv[1], layout);
    if (!error.empty())
    {
        std::fprintf(stderr, "clipwrite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
