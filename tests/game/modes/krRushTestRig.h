#pragma once
// What the rush tests share: a race rig whose game also has player records,
// this machine's Steam user, slot drivers, car nets and a police manager once
// loaded, and is the running game while it lives; a HUD script that maps player names to records and
// records what the nodes tell it; and an audio device that records the
// countdown's sounds.
#include "engine/runtime/krEngine.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/base/wire/krCarSetupFields.h"
#include "game/modes/krPoliceManager.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushStart.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/support/krRecordingAudio.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RushGame : public RaceGame
{
public:
    RushGame() = default;
    RushGame(const RushGame&) = delete;
    RushGame& operator=(const RushGame&) = delete;

    std::vector<krPlayerSetup>* GetPlayerSetups() const override { return &players; }
    uint64_t GetLocalSteamId() const override { return ownSteamId; }
    uint64_t GetOwnPlayerId() const override { return ownPlayerId ? *ownPlayerId : ownSteamId; }
    bool SetPlayerSlotCar(int32_t slot, int32_t car) override
    {
        if (slot < 0 || size_t(slot) >= slots.size()) return false;
        slots[size_t(slot)].car = car;
        return true;
    }
    bool BindPlayerSlot(int32_t slot, int32_t car, int32_t, int32_t driver) override
    {
        if (!SetPlayerSlotCar(slot, car)) return false;
        drivers.resize(slots.size());
        drivers[size_t(slot)] = driver;
        return true;
    }
    krMessageReceiver* GetPlayerDriver(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < drivers.size() ? krScene::GetEntity(scene, drivers[size_t(slot)])
                                                          : nullptr;
    }
    krLevelNets* GetLevelNets() const override { return &nets; }
    std::unique_ptr<krPoliceManager>* GetPoliceManagerSlot() override { return &police; }

    mutable std::vector<krPlayerSetup> players;
    std::vector<int32_t> drivers;
    uint64_t ownSteamId = 0;
    // A direct client's connection id; the Steam id when unset.
    std::optional<uint64_t> ownPlayerId;
    mutable krLevelNets nets;
    std::unique_ptr<krPoliceManager> police;
};

// The player "Player 1" is record 0, "AI <n>" record n; a player's controller
// is its own record and the driver's seat is its own too, the other seats
// nobody's, unless the tables say otherwise. Every call the nodes make is
// heard, with the car's id for HUD_AddCar.
inline constexpr const char* kRushHudScript = R"(
players = {["Player 1"] = 0}
for n = 1, 7 do players["AI " .. n] = n end
controllers = {}
characters = {}
function HUD_GetPlayerIndex(name)
    return players[name]
end
function HUD_GetControllerIndex(name)
    if controllers[name] ~= nil then return controllers[name] end
    return players[name]
end
function HUD_GetCharacterIndex(name, seat)
    local seats = characters[name]
    if seats ~= nil then return seats[seat + 1] end
    if seat == 0 then return players[name] end
    return -1
end
function HUD_AddCar(car, player)
    table.insert(heard, "AddCar " .. CarId(car) .. " " .. tostring(player))
end
HUD = {}
function HUD:StartEvent(step)
    table.insert(heard, "StartEvent " .. step)
end
)";

// Records the sounds played by name, with their volume.
class CountdownAudio : public krRecordingAudio
{
public:
    using krRecordingAudio::PlayTempSound;
    void PlayTempSound(const krString& file, float volume, krSoundEvent*) override
    {
        sounds.push_back(std::u16string(file.View()));
        volumes.push_back(volume);
    }
    std::vector<std::u16string> sounds;
    std::vector<float> volumes;
};

// Made before the race rig, so the rig's scene (and every node in it) goes
// before the game its nodes ask.
struct RushGameHolder
{
    RushGame rush;
    std::vector<std::unique_ptr<krEntityCamera>> cameras;
};

class RushRig : public RushGameHolder, public RaceRig
{
public:
    // The human "Player 1" and seven AI players with their numbers, each
    // with the tuning file "PC.XML".
    RushRig()
    {
        carGame = &rush;
        rush.scene = &scene;
        host.RunUtf8(0, kRushHudScript);
        krPlayerSetup& human = rush.players.emplace_back(DefaultPlayerSetup());
        human.name = krString(u"Player 1");
        SetCarSetupTuning(human.carSetup, krString(u"PC.XML"));
        for (int32_t n = 1; n <= 7; ++n)
        {
            krPlayerSetup& ai = rush.players.emplace_back(DefaultPlayerSetup());
            ai.name = krString::Format(u"AI %d", n);
            ai.ai = true;
            ai.aiNumber = n;
            SetCarSetupTuning(ai.carSetup, krString(u"PC.XML"));
        }
    }
    template <class T> T* Add()
    {
        T* node = RaceRig::Add<T>();
        node->context = &rush;
        return node;
    }
    // One slot with a camera of its own for each call.
    krEntityCamera& AddSlot()
    {
        cameras.push_back(std::make_unique<krEntityCamera>(nullptr));
        rush.slots.push_back({0, cameras.back().get()});
        return *cameras.back();
    }
    void Run(const char* script) { host.RunUtf8(0, script); }
};
