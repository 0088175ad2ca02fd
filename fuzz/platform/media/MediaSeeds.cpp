// Seeds of MediaFuzz: clips from the project's clip writer in sizes within and
// beyond the harness's limits, one that holds no picture, and a sound-only file.
#include "fuzz/support/SeedFolder.h"
#include "tools/clip/ClipWriter.h"

#include <cstdio>
#include <string>

namespace
{

std::string SoundOnlyWav()
{
    std::string wav = "RIFF";
    auto put = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(char(value >> (8 * i)));
    };
    const uint32_t samples = 64;
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);     // PCM
    put(1, 2);     // mono
    put(8000, 4);  // samples a second
    put(16000, 4); // bytes a second
    put(2, 2);     // block
    put(16, 2);    // bits
    wav += "data";
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        put(i * 997, 2);
    return wav;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::string folder = argv[1];
    const struct
    {
        const char* name;
        clip::ClipLayout layout;
    } clips[] = {
        {"small.mkv", {16, 12, 6, 25}},
        {"odd-size.mkv", {17, 9, 3, 30}},
        {"one-picture.mkv", {8, 8, 1, 1}},
        {"no-picture.mkv", {16, 16, 0, 25}},
        {"wider-than-the-limit.mkv", {200, 8, 2, 25}},
    };
    for (const auto& [name, layout] : clips)
        if (const std::string error = clip::WriteClip(folder + "/" + name, layout); !error.empty())
        {
            std::fprintf(stderr, "cannot write %s: %s\n", name, error.c_str());
            return 1;
        }
    seeds.Add("sound-only.wav", SoundOnlyWav());
    return 0;
}
