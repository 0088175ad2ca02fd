#pragma once
// Cars built as a game builds them: their files in memory in front of every
// mount, a running game with a physics world and world parameters, an audio
// device that hands out sounds that keep their file and hearing range, the
// console recorded and the configuration variables back as they were.
#include "engine/core/config/krVariables.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/car/krNewCar.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/car/CarWriter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A running game with a physics world and world parameters.
class CarTestGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &world; }
    krShaderParams* GetWorldParams() const override { return &params; }
    bool IsSteamSession() const override { return steamHost; }
    bool OwnsGame() const override { return steamHost; }
    bool IsClient() const override { return client; }
    int32_t GetPlayerSlotCount() const override { return playerSlots; }
    bool IsSinglePlayer() const override { return singlePlayer; }
    const std::vector<krPlayerVar>& GetPlayerVars() const override { return playerVars; }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override
    {
        return cameraDistance < 0.0f ? TestRunningGame::DistanceToNearestPlayerCamera(point) : cameraDistance;
    }

    // This machine hosts a Steam session.
    bool steamHost = false;
    // This machine is a network client.
    bool client = false;
    // Single player on this machine.
    bool singlePlayer = false;
    std::vector<krPlayerVar> playerVars;
    int32_t playerSlots = 0;
    // How far every point is from the nearest player camera; below 0: no camera.
    float cameraDistance = -1.0f;

    mutable krPhysicsWorld world;
    mutable krShaderParams params;
};

// A silent sound that keeps what it was loaded from, its hearing range and its
// volume.
class RangedSound : public krNullSound
{
public:
    explicit RangedSound(const krString& from) : file(from) {}
    void SetVolume(float volume) override { krVolumeNode::SetVolume(volume); }
    void SetMinMax(float minimum, float maximum) override
    {
        min = minimum;
        max = maximum;
    }

    krString file;
    float min = 0.0f;
    float max = 0.0f;
};

class CarSoundAudio : public krRecordingAudio
{
public:
    krSound* CreateSound(krSoundSource& source) override
    {
        auto* sound = new RangedSound(source.file);
        made.push_back(sound);
        return sound;
    }
    void ReleaseSound(krSound* sound) override
    {
        std::erase(made, sound);
        delete sound;
    }
    // The live sound loaded from the file, null when none.
    RangedSound* Find(const std::u16string& file) const
    {
        for (RangedSound* sound : made)
            if (sound->file.View() == file) return sound;
        return nullptr;
    }

    std::vector<RangedSound*> made;
};

class CarRig
{
public:
    CarRig()
    {
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
    }
    ~CarRig()
    {
        if (audio) krEngine::Global().ReleaseDevices();
        krVariables = savedVariables_;
    }

    // The engine gets the recording audio device (none otherwise).
    CarSoundAudio& WithAudio()
    {
        auto owned = std::make_unique<CarSoundAudio>();
        audio = owned.get();
        krEngine::Global().Init(nullptr, std::move(owned), nullptr);
        return *audio;
    }
    // The car's files, those of its archive loose in its folder.
    void PutCar(carfile::Car car)
    {
        for (const auto& [name, bytes] : car.archived)
            files.Put(std::u16string(name.begin(), name.end()), bytes);
        car.archived.clear();
        for (auto& [name, bytes] : carfile::WriteCar(car))
            files.Put(name, bytes);
    }
    std::unique_ptr<krNewCar> Build(const char16_t* name = u"Test", int32_t skin = 0,
                                    const std::vector<int32_t>& variations = {},
                                    const char16_t* settingsFile = u"PC.XML")
    {
        return std::make_unique<krNewCar>(*running, krString(name), skin, krString(settingsFile), variations);
    }

    CarTestGame game;
    // The game the rig's cars are built for: its own, or one a test runs over it.
    krRunningGame* running = &game;
    MemoryFileSystem files;
    ConsoleCapture console;
    CarSoundAudio* audio = nullptr;

private:
    krPropertyTable savedVariables_ = krVariables;
};

// A car "Test" with the demo car's settings and models at a metre a unit, for
// the rigs' own ground under -9.81.
inline carfile::Car TestCar()
{
    carfile::Car car = carfile::DemoCar(carfile::kMetreScale);
    car.name = "Test";
    car.modelFile.clear();
    std::map<std::string, std::string> archived;
    for (const auto& [name, bytes] : car.archived)
        archived["Vehicles\\Test\\" + name.substr(name.rfind('\\') + 1)] = bytes;
    car.archived = archived;
    return car;
}
