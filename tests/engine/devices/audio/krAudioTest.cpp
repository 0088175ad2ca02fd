/*
 * Tests how the audio device loads sounds. The shared SoundFactory looks a name up in the mounted
 * test folder, picks a decoder by the file's extension and hands a krSoundSource to the device's
 * CreateSound or PlayTempSound. RecordingDevice captures each source as it arrives, opening the
 * decoder to note its format and keeping decoders it takes in taken so they outlive the call.
 * SoundFolder installs the default folder and loaders for one test and removes them in its
 * destructor, because SoundFactory is global and is seen by every later test. The last tests cover
 * the silent XboxAudio device and which device CreateAudioDevice builds for each driver number.
 */
#include "engine/devices/audio/XA2Audio.h"
#include "engine/devices/audio/XboxAudio.h"
#include "engine/devices/audio/krMp3Decoder.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/devices/audio/krOggDecoder.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/devices/audio/krWavDecoder.h"
#include "tests/engine/devices/audio/SoundTestSupport.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krRecordingAudio.h"

#include <gtest/gtest.h>

namespace
{

// Reduces a decoder to a name by dynamic_cast so tests can compare strings; null gives "none" and
// any unlisted type gives "other".
std::string DecoderKind(const krSoundDecoder* decoder)
{
    if (!decoder) return "none";
    if (dynamic_cast<const krWavDecoder*>(decoder)) return "wav";
    if (dynamic_cast<const krOggDecoder*>(decoder)) return "ogg";
    if (dynamic_cast<const krMp3Decoder*>(decoder)) return "mp3";
    if (dynamic_cast<const krDefaultDecoder*>(decoder)) return "default";
    return "other";
}

// Keeps what reaches the device, as the output device would see it.
class RecordingDevice : public krRecordingAudio
{
public:
    // Copied at call time, because the source's decoder may be moved out right after.
    struct Made
    {
        std::u16string file;
        bool spatial;
        bool streamed;
        std::string decoder;
    };

    // GetFormat is read only after Open, so the format comes from the file's header; formats gets
    // no entry for a source without a decoder.
    krSound* CreateSound(krSoundSource& source) override
    {
        made.push_back({std::u16string(source.file.View()), source.spatial, source.streamed,
                        DecoderKind(source.decoder.get())});
        if (source.decoder)
        {
            source.decoder->Open();
            formats.push_back(source.decoder->GetFormat());
        }
        // A streamed source's decoder belongs to the sound.
        if (source.streamed) taken.push_back(std::move(source.decoder));
        // For a streamed source the decoder has already been moved into taken, so the base class
        // sees a null decoder.
        return krRecordingAudio::CreateSound(source);
    }
    // Temp sounds always give up their decoder, streamed or not; the min and max distances are
    // ignored.
    void PlayTempSound(krSoundSource& source, const krVertex& position, float, float, float volume,
                       krSoundEvent*) override
    {
        temp.push_back({std::u16string(source.file.View()), source.spatial, source.streamed,
                        DecoderKind(source.decoder.get())});
        positions.push_back(position);
        volumes.push_back(volume);
        taken.push_back(std::move(source.decoder));
    }
    // Routed through the positional overload at the origin, so positions and volumes stay
    // index-aligned with temp.
    void PlayTempSound(krSoundSource& source, float volume, krSoundEvent* event) override
    {
        PlayTempSound(source, krVertex::Zero, 0.0f, 0.0f, volume, event);
    }
    using krAudio::PlayTempSound;

    // Sources passed to CreateSound, in call order.
    std::vector<Made> made;
    std::vector<Made> temp;
    // One entry per made source that had a decoder, so it can be shorter than made.
    std::vector<krWaveFormat> formats;
    std::vector<krVertex> positions;
    std::vector<float> volumes;
    // Owns every decoder moved out of a source, keeping it alive until the device is destroyed.
    std::vector<std::unique_ptr<krSoundDecoder>> taken;
};

// The factory as start-up leaves it, over a test folder; the folders and loaders go afterwards.
class SoundFolder : public MountedTestFolder
{
public:
    SoundFolder() { AddDefaultSoundFolderAndLoaders(); }
    // Undoes the constructor so no folder or loader carries over into the next test.
    ~SoundFolder()
    {
        SoundFactory.RemoveFolder(krString(u"Audio"));
        SoundFactory.Loaders.clear();
    }
    void Put(const std::string& name, const sound::Bytes& bytes)
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
};

// EXPECT rather than ASSERT, so a null sound is reported and the test carries on to its other
// checks.
template <class Device> krSound* Load(Device& device, const char16_t* name, bool spatial, bool streamed)
{
    krSound* sound = device.LoadSound(krString(name), spatial, streamed);
    EXPECT_NE(sound, nullptr);
    return sound;
}

TEST(krAudio, LoadSoundFindsTheFileInTheAudioFolderAndPicksTheLoaderByExtension)
{
    SoundFolder folder;
    folder.Put("Audio/Engine.Wav", sound::WriteWav(sound::ToneWav({22050, 1, 0.1, 440.0, 0.5})));
    folder.Put("Audio/Music.ogg", sound::EncodeOgg({22050, 1, 0.1, 440.0, 0.5}));
    // Here.mp3 sits at the root, not in Audio, so it can only be found under its bare name.
    folder.Put("Here.mp3", sound::EncodeMp3({22050, 1, 0.1, 440.0, 0.5}));
    RecordingDevice device;
    krSound* sounds[] = {Load(device, u"Engine.Wav", true, false), Load(device, u"Music.ogg", false, true),
                         Load(device, u"Here.mp3", true, false)};
    // An empty console means every file was both found and decodable.
    EXPECT_EQ(folder.console.lines, std::vector<std::u16string>{});
    ASSERT_EQ(device.made.size(), 3u);
    // The Audio folder is searched with a backslash path, and the mixed-case ".Wav" extension
    // still selects the WAV loader.
    EXPECT_EQ(device.made[0].file, u"Audio\\Engine.Wav");
    EXPECT_TRUE(device.made[0].spatial);
    EXPECT_EQ(device.made[0].decoder, "wav");
    EXPECT_EQ(device.made[1].file, u"Audio\\Music.ogg");
    EXPECT_TRUE(device.made[1].streamed);
    EXPECT_EQ(device.made[1].decoder, "ogg");
    EXPECT_EQ(device.made[2].file, u"Here.mp3") << "the name itself comes first";
    EXPECT_EQ(device.made[2].decoder, "mp3");
    // Each opened decoder reports the 22050 Hz the files were encoded at.
    for (const krWaveFormat& format : device.formats)
        EXPECT_EQ(format.samplesPerSecond, 22050u);
    for (krSound* sound : sounds)
        device.ReleaseSound(sound);
}

// A missing file and an unknown extension both yield a source named "Default" with a
// krDefaultDecoder, after one console line each.
TEST(krAudio, LoadSoundFallsBackOnTheSilentDefaultDecoder)
{
    SoundFolder folder;
    folder.Put("Audio/Voice.wma", {1, 2, 3});
    RecordingDevice device;
    krSound* missing = Load(device, u"Gone.wav", true, true);
    krSound* unknown = Load(device, u"Voice.wma", false, true);
    EXPECT_EQ(folder.console.lines,
              (std::vector<std::u16string>{u"SoundFactory: Sound ^1Gone.wav^7 not found!",
                                           u"SoundFactory: Sound Voice.wma cannot be decoded!"}));
    ASSERT_EQ(device.made.size(), 2u);
    for (const RecordingDevice::Made& made : device.made)
    {
        EXPECT_EQ(made.file, u"Default");
        // Both loads asked for streaming, yet the device sees a non-streamed source.
        EXPECT_FALSE(made.streamed) << "the default decoder is never handed over";
        EXPECT_EQ(made.decoder, "default");
    }
    EXPECT_TRUE(device.made[0].spatial);
    EXPECT_FALSE(device.made[1].spatial);
    // Mono at 22050 Hz with 44100 bytes per second is 2 bytes per sample, i.e. 16-bit.
    const krWaveFormat& f = device.formats[0];
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSecond, 22050u);
    EXPECT_EQ(f.averageBytesPerSecond, 44100u);
    device.ReleaseSound(missing);
    device.ReleaseSound(unknown);

    // The default decoder fills every requested byte with zero and reports 44100 for both its
    // length and its data length.
    krDefaultDecoder silence;
    uint8_t buffer[3] = {9, 9, 9};
    EXPECT_EQ(silence.Read(buffer, 3), 3);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(silence.GetLength(), 44100.0f);
    EXPECT_EQ(silence.GetDataLength(), 44100u);
}

TEST(krAudio, TempSoundsByNameHandTheirDecoderToTheDevice)
{
    SoundFolder folder;
    folder.Put("Audio/Click.wav", sound::WriteWav(sound::ToneWav({22050, 1, 0.1, 440.0, 0.5})));
    RecordingDevice device;
    const krVertex at{1.0f, 2.0f, 3.0f};
    // The flat overload makes a non-spatial source and the positional one a spatial source; both
    // are streamed.
    device.PlayTempSound(krString(u"Click.wav"), 0.5f, nullptr);
    device.PlayTempSound(krString(u"Click.wav"), at, 100.0f, 1000.0f, 0.25f, nullptr);
    ASSERT_EQ(device.temp.size(), 2u);
    EXPECT_FALSE(device.temp[0].spatial);
    EXPECT_TRUE(device.temp[1].spatial);
    for (const RecordingDevice::Made& temp : device.temp)
    {
        EXPECT_EQ(temp.file, u"Audio\\Click.wav");
        EXPECT_TRUE(temp.streamed);
        EXPECT_EQ(temp.decoder, "wav");
    }
    // positions[1] is the second call's point, so its z is 3.
    EXPECT_EQ(device.positions[1].z, 3.0f);
    EXPECT_EQ(device.volumes, (std::vector<float>{0.5f, 0.25f}));

    // Silent ones are not even looked up; missing and undecodable ones play nothing.
    device.PlayTempSound(krString(u"Gone.wav"), 0.0f, nullptr);
    device.PlayTempSound(krString(u"Gone.wav"), at, 1.0f, 2.0f, -1.0f, nullptr);
    EXPECT_EQ(folder.console.lines, std::vector<std::u16string>{});
    // At a positive volume the missing file is reported, and the undecodable one after it, but
    // neither reaches the device.
    device.PlayTempSound(krString(u"Gone.wav"), 1.0f, nullptr);
    folder.Put("Audio/Voice.wma", {1});
    device.PlayTempSound(krString(u"Voice.wma"), 1.0f, nullptr);
    EXPECT_EQ(folder.console.lines,
              (std::vector<std::u16string>{u"SoundFactory: Sound ^1Gone.wav^7 not found!",
                                           u"SoundFactory: Sound Voice.wma cannot be decoded!"}));
    EXPECT_EQ(device.temp.size(), 2u);

    // Without loaders nothing is decoded and nothing is said about it.
    SoundFactory.Loaders.clear();
    folder.console.lines.clear();
    device.PlayTempSound(krString(u"Click.wav"), 1.0f, nullptr);
    EXPECT_EQ(folder.console.lines, std::vector<std::u16string>{});
    EXPECT_EQ(device.temp.size(), 2u);
}

// XboxAudio makes a krNullSound for any load, and its getters give fixed values that setters do
// not change.
TEST(krAudio, TheSilentDeviceAnswersHarmlessly)
{
    SoundFolder folder;
    folder.Put("Audio/Music.ogg", sound::EncodeOgg({22050, 1, 0.1, 440.0, 0.5}));
    XboxAudio device;
    // The streamed decoder is not taken: it goes with the source (a leak otherwise).
    krSound* music = device.LoadSound(krString(u"Music.ogg"), false, true);
    ASSERT_NE(dynamic_cast<krNullSound*>(music), nullptr);
    EXPECT_EQ(music->GetVolume(), 1.0f);
    music->SetVolume(0.5f);
    EXPECT_EQ(music->GetVolume(), 1.0f) << "not even stored";
    EXPECT_EQ(music->GetLength(), 0.0f);
    EXPECT_EQ(music->GetPlayTime(), 0.0f);
    EXPECT_EQ(music->GetRolloffScale(), 0.0f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetStream(), nullptr);
    EXPECT_EQ(&music->GetPosition(), &krVertex::Zero);
    // GetMinMax leaves its arguments untouched, so the 7 and 8 sentinels survive.
    float min = 7.0f, max = 8.0f;
    music->GetMinMax(min, max);
    EXPECT_EQ(min, 7.0f);
    EXPECT_EQ(max, 8.0f);
    // Play and Clone must simply return; the clone is another null sound and is released on its
    // own.
    music->Play(-1);
    krSound* copy = music->Clone();
    EXPECT_NE(dynamic_cast<krNullSound*>(copy), nullptr);
    device.ReleaseSound(copy);
    device.ReleaseSound(music);

    // By name it stays silent; handed a source it says it cannot.
    device.PlayTempSound(krString(u"Music.ogg"), 1.0f, nullptr);
    device.PlayTempSound(krString(u"Music.ogg"), krVertex::Zero, 1.0f, 2.0f, 1.0f, nullptr);
    EXPECT_EQ(folder.console.lines, std::vector<std::u16string>{});
    // A default-built source: the by-source overloads log an "Unsupported function" line each
    // instead of playing.
    krSoundSource source;
    device.PlayTempSound(source, 1.0f, nullptr);
    device.PlayTempSound(source, krVertex::Zero, 1.0f, 2.0f, 1.0f, nullptr);
    EXPECT_EQ(
        folder.console.lines,
        (std::vector<std::u16string>{
            u"Unsupported function: XboxAudio::PlayTempSound(const krSoundSource& Source, float Volume, "
            u"krSoundEvent* Event)",
            u"Unsupported function: XboxAudio::PlayTempSound(const krSoundSource& Source, const krVertex& "
            u"Position, float Min, float Max, float Volume, krSoundEvent* Event)"}));
}

// Driver 0 selects the output device; every other value, negative included, gives the silent one.
TEST(krAudio, DriverZeroMakesTheOutputDeviceAnyOtherTheSilentOne)
{
    EXPECT_NE(dynamic_cast<XA2Audio*>(CreateAudioDevice(0).get()), nullptr) << "not started before Init";
    for (int32_t driver : {1, -1, 7})
    {
        const std::unique_ptr<krAudio> device = CreateAudioDevice(driver);
        EXPECT_NE(dynamic_cast<XboxAudio*>(device.get()), nullptr);
    }
}

} // namespace
