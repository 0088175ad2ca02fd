// The MP3 decoder (libmpg123 over the engine's stream callbacks) over a memory
// stream.
#include "engine/core/io/krMemoryStream.h"
#include "engine/devices/audio/krMp3Decoder.h"
#include "fuzz/engine/devices/audio/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMp3Decoder decoder(krString(u"Fuzz.mp3"),
                         std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(data, data + size)));
    fuzz::CheckDecoder(decoder, data, size);
    FUZZ_CHECK(decoder.GetFormat().blockAlign == 0 || decoder.GetFormat().bitsPerSample == 16);
    FUZZ_CHECK(!decoder.IsFinished());
    return 0;
}
