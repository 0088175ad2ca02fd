// soundcheck <name>...: resolves each name as the game's LoadSound does (the name
// itself, else below "Audio" in the working folder) and prints the decoder that
// was made, its format and length, how many bytes one pass decodes, and the
// console lines printed on the way.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/devices/audio/XboxAudio.h"
#include "engine/devices/audio/krMp3Decoder.h"
#include "engine/devices/audio/krOggDecoder.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/devices/audio/krWavDecoder.h"

#include <cstdio>
#include <vector>

namespace
{

// Beyond this a pass counts as endless.
constexpr uint32_t kMaxBytesChecked = 256u << 20;

class StdoutSink : public krConsoleSink
{
public:
    ~StdoutSink() override
    {
        if (krConsoleHub* hub = GetOwnerHub()) hub->RemoveSink(this);
    }
    void Output(const krString& text) override { std::printf("console: %s\n", text.ToUtf8().c_str()); }
};

const char* DecoderName(const krSoundDecoder& decoder)
{
    if (dynamic_cast<const krWavDecoder*>(&decoder)) return "krWavDecoder";
    if (dynamic_cast<const krOggDecoder*>(&decoder)) return "krOggDecoder";
    if (dynamic_cast<const krMp3Decoder*>(&decoder)) return "krMp3Decoder";
    return "krDefaultDecoder";
}

void Report(krSoundDecoder& decoder, const krString& file)
{
    decoder.Open();
    const krWaveFormat& f = decoder.GetFormat();
    std::printf("decoder: %s\nfile: %s\n", DecoderName(decoder), file.ToUtf8().c_str());
    std::printf("format: tag %u, %u channels, %u Hz, %u bytes/s, block %u, %u bits\n", f.formatTag,
                f.channels, f.samplesPerSecond, f.averageBytesPerSecond, f.blockAlign, f.bitsPerSample);
    std::printf("length: %.3f s, %u bytes\n", decoder.GetLength(), decoder.GetDataLength());

    // One pass: until a read delivers nothing, or, for decoders that start over
    // by themselves, until the data length is reached.
    decoder.SetLoopCount(0);
    std::vector<uint8_t> buffer(1 << 16);
    const uint32_t limit = std::min(decoder.GetDataLength(), kMaxBytesChecked);
    uint32_t total = 0;
    int32_t got = 1;
    while (got > 0 && total < limit)
    {
        got =
            decoder.Read(buffer.data(), int32_t(std::min<uint32_t>(uint32_t(buffer.size()), limit - total)));
        total += uint32_t(got);
    }
    const bool ends = got <= 0 || decoder.Read(buffer.data(), int32_t(buffer.size())) <= 0;
    std::printf("decoded: %u bytes, then %s\n", total, ends ? "ends" : "goes on");
}

// Reports the decoder of every sound it is asked for.
class CheckingDevice : public XboxAudio
{
public:
    krSound* CreateSound(krSoundSource& source) override
    {
        Report(*source.decoder, source.file);
        return XboxAudio::CreateSound(source);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <name>...\n", argv[0]);
        return 2;
    }
    krFolderFS workingFolder{krString()};
    krFileSystem::MountLast(&workingFolder);
    AddDefaultSoundFolderAndLoaders();
    StdoutSink sink;
    krConsoleHub::Global()->AddSink(&sink);
    CheckingDevice device;
    for (int i = 1; i < argc; ++i)
    {
        std::printf("name: %s\n", argv[i]);
        device.ReleaseSound(device.LoadSound(krString::FromUtf8(argv[i]), false, false));
    }
    krConsoleHub::Global()->RemoveSink(&sink);
    return 0;
}
