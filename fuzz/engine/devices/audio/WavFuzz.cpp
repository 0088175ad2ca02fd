// The WAV reader over a memory stream: any header gives a line and the zero
// format or playable PCM whose data lies within the file.
#include "engine/core/io/krMemoryStream.h"
#include "engine/devices/audio/krWavDecoder.h"
#include "fuzz/engine/devices/audio/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krWavDecoder decoder(krString(u"Fuzz.wav"),
                         std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(data, data + size)));
    fuzz::CheckDecoder(decoder, data, size);
    FUZZ_CHECK(decoder.GetDataLength() <= size);
    return 0;
}
