// The Ogg Vorbis decoder (libvorbisfile over the engine's stream callbacks) over
// a memory stream.
#include "engine/core/io/krMemoryStream.h"
#include "engine/devices/audio/krOggDecoder.h"
#include "fuzz/engine/devices/audio/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krOggDecoder decoder(krString(u"Fuzz.ogg"),
                         std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(data, data + size)));
    fuzz::CheckDecoder(decoder, data, size);
    FUZZ_CHECK(decoder.GetFormat().blockAlign == 0 || decoder.GetFormat().bitsPerSample == 16);
    return 0;
}
