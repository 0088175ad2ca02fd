#pragma once
// The named sound files that readers are tested and fuzzed with: valid files of
// each kind and one file per damage a reader must survive.
#include "tools/sound/SoundWriter.h"

#include <string>
#include <vector>

namespace sound
{

struct NamedSound
{
    std::string name;
    Bytes bytes;
};

std::vector<NamedSound> WavFixtures();
std::vector<NamedSound> OggFixtures();
std::vector<NamedSound> Mp3Fixtures();

// Bytes from a fixed generator: the same for a seed on every run.
Bytes RandomBytes(size_t count, uint32_t seed);
// Offsets of the "OggS" page starts.
std::vector<size_t> OggPageStarts(const Bytes& ogg);

} // namespace sound
