// Seeds of the sound decoder harnesses: the sound writer's fixtures, valid WAV,
// Ogg Vorbis and MP3 tones and one file per damage.
#include "fuzz/support/SeedFolder.h"
#include "tools/sound/SoundFixtures.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    for (const auto& list : {sound::WavFixtures(), sound::OggFixtures(), sound::Mp3Fixtures()})
        for (const sound::NamedSound& file : list)
            seeds.Add(file.name, file.bytes);
    return 0;
}
