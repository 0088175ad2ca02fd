// soundwrite <folder>: writes the sound fixtures (valid WAV, Ogg and MP3 tones and
// one file per damage a reader must survive) into the folder.
#include "tools/sound/SoundFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failures = 0;
    for (const auto& list : {sound::WavFixtures(), sound::OggFixtures(), sound::Mp3Fixtures()})
        for (const sound::NamedSound& file : list)
        {
            std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
            if (!out)
            {
                std::fprintf(stderr, "soundwrite: cannot write %s\n", (folder / file.name).c_str());
                ++failures;
            }
        }
    return failures == 0 ? 0 : 1;
}
