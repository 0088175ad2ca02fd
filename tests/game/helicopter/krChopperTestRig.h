/*
 * Test support for the helicopter tests. It writes helicopter folders and camera files into a
 * mounted temporary folder, makes spawn records with fixed values and counts console lines. It
 * clears the global helicopter list when each rig starts and ends. It can also install an audio
 * device whose sounds record each call as text and are deleted when released.
 */
#pragma once
// Helicopter folders written into a mounted temporary folder, the helicopter
// list forgotten before and after each test, and a recording audio device
// whose sounds keep what they were told.
#include "engine/devices/audio/krNullSound.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"
#include "tests/game/helicopter/krChopperFolderWriter.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krRecordingAudio.h"

#include <array>
#include <string>
#include <vector>

// A vector's four values, for comparisons.
inline std::array<float, 4> Xyzw(const krVertex& v)
{
    // An array, so that EXPECT_EQ compares all four values and prints them on failure.
    return {v.x, v.y, v.z, v.w};
}

class ChopperTestSound : public krNullSound
{
public:
    explicit ChopperTestSound(const krString& file) : file(file) {}
    void Play(int32_t loops) override { calls.push_back("play " + std::to_string(loops)); }
    void Stop() override { calls.push_back("stop"); }
    void SetMinMax(float min, float max) override { range = {min, max}; }
    void SetPosition(const krVertex& position, const krVertex&) override
    {
        // Truncates to int so that 10.0 prints as 10, not as std::to_string's 10.000000.
        calls.push_back("at " + std::to_string(int(position.x)) + " " + std::to_string(int(position.y)) +
                        " " + std::to_string(int(position.z)));
    }

    krString file;
    std::pair<float, float> range;
    std::vector<std::string> calls;
};

// made holds only the sounds not yet released.
class ChopperTestAudio : public krRecordingAudio
{
public:
    krSound* CreateSound(krSoundSource& source) override
    {
        auto* sound = new ChopperTestSound(source.file);
        made.push_back(sound);
        return sound;
    }
    void ReleaseSound(krSound* sound) override
    {
        // Removes every entry equal to the pointer before deleting it.
        std::erase(made, sound);
        delete sound;
    }
    std::vector<ChopperTestSound*> made;
};

class ChopperRig
{
public:
    // The helicopter list is global; clearing it at both ends keeps definitions from one test out
    // of the next.
    ChopperRig() { ClearChopperList(); }
    ~ChopperRig()
    {
        ClearChopperList();
        // Devices are released only if WithAudio installed one.
        if (audio) krEngine::Global().ReleaseDevices();
    }

    // The engine takes ownership of the device; the rig keeps a raw pointer to it. It can be
    // called at most once per rig.
    ChopperTestAudio& WithAudio()
    {
        auto owned = std::make_unique<ChopperTestAudio>();
        audio = owned.get();
        krEngine::Global().Init(nullptr, std::move(owned), nullptr);
        return *audio;
    }

    // Choppers\<name>\Properties.XML (none when properties is null) and the
    // model of those pieces (none when empty).
    void PutChopper(const std::string& name, const char* properties,
                    const std::vector<meshfile::Piece>& pieces = {})
    {
        const std::string folder = "Choppers/" + name;
        // The folder is created even when no file goes into it.
        std::filesystem::create_directories(files.Root() / folder);
        if (properties) files.Write(folder + "/Properties.XML", properties);
        if (!pieces.empty()) files.Write(folder + "/Body.KRM", chopperfile::BodyFile(pieces));
    }
    // A camera file placing its record at offset (x, 0, 0, 0).
    void PutCamera(const std::string& path, float x) { files.Write(path, chopperfile::CameraFile(x).first); }
    krChopperSpawnInfo Record(const char16_t* type) const
    {
        krChopperSpawnInfo record;
        record.type = krString(type);
        // hp 10 against maxHp 100, which lets the tests check that health starts from the maximum.
        record.hp = 10.0f;
        record.maxHp = 100.0f;
        record.ammo = {0, 5, 3};
        record.position = {10.0f, 20.0f, 30.0f, 0.0f};
        return record;
    }
    // Counts console lines that contain the text anywhere, not lines equal to it.
    int Printed(std::u16string_view text) const
    {
        int n = 0;
        for (const auto& line : files.console.lines)
            if (line.find(text) != line.npos) ++n;
        return n;
    }

    MountedTestFolder files;
    ChopperTestAudio* audio = nullptr;
};
