// tonewrite <output> <seconds> <frequency>: writes a 16-bit mono PCM WAV file
// of a sine tone.
#include "tools/common/WriteToolOutput.h"
#include "tools/sound/SoundWriter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: tonewrite <output> <seconds> <frequency>\n");
        return 2;
    }
    const double seconds = std::strtod(argv[2], nullptr);
    const double frequency = std::strtod(argv[3], nullptr);
    if (!(seconds > 0.0 && seconds <= 60.0) || !(frequency > 0.0))
    {
        std::fprintf(stderr, "tonewrite: seconds must lie in (0, 60], the frequency above 0\n");
        return 2;
    }
    const sound::Bytes bytes = sound::WriteWav(sound::ToneWav({22050, 1, seconds, frequency, 0.5}));
    return WriteToolOutput("tonewrite", argv[1], bytes);
}
