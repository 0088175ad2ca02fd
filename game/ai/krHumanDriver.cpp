/*
 * Sets up and wires the human driver. The constructor creates the steering spring when a joystick
 * exists. BindPlayerSlot ties slot, camera, car and a fresh bonus system together. The
 * scene-delete and respawn handlers release that bonus system or clear its stunt state. The scene
 * owns the bonus system and the driver reaches it only through bonusSystemId_, so GetBonusSystem
 * answers null when the id is 0 or the scene no longer holds it.
 */
#include "game/ai/krHumanDriver.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/devices/input/krForceEffect.h"
#include "engine/devices/input/krInput.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/aids/krCarBonusSystem.h"
#include "game/car/krNewCar.h"

#include <vector>

krHumanDriver::krHumanDriver(krRunningGame& game, int32_t player, int32_t seat)
    : krDriver(game), playerIndex(player), seatIndex(seat), game_(game)
{
    krInput* input = game_.GetInput();
    if (input && input->GetJoystickCount() != 0)
    {
        // The files are copied first because the spring is created from the written copy.
        CopyEffectFiles();
        springEffect =
            input->CreateForceEffect(0, krString::Format(u"%lsMisc\\SteerSpring.FFE", krGetWritePath()));
        if (springEffect) springEffect->Enable();
    }
    // A new player takes the view back from a scripted shot.
    game_.SetScriptedCamera(nullptr);
}

krHumanDriver::~krHumanDriver() = default;

// Each file is read whole into memory, and the read stream is closed by its scope before the same
// relative path is opened for writing.
void krHumanDriver::CopyEffectFiles()
{
    krStringArray names;
    ListFiles(names, krString(u"Misc\\*.FFE"), false, false);
    for (const krString& name : names)
    {
        const krString path = krString::Format(u"Misc\\%ls", name);
        std::vector<uint8_t> bytes;
        {
            const std::unique_ptr<krReadStream> in = OpenFileRead(path);
            bytes.resize(size_t(std::max(in->GetSize(), 0)));
            // Negative sizes or read counts clamp to 0, and the buffer shrinks to what was
            // actually read, so a failed read writes an empty file.
            bytes.resize(size_t(std::max(in->Read(bytes.data(), int32_t(bytes.size())), 0)));
        }
        const std::unique_ptr<krWriteStream> out = OpenFileWrite(path, -1);
        out->Write(bytes.data(), int32_t(bytes.size()));
    }
}

void krHumanDriver::BindPlayerSlot()
{
    krGamePlayers& game = game_;
    camera = game.GetPlayerCamera(playerIndex);
    krMessageReceiver* car = GetCar();
    // Without a car the slot is bound to id 0.
    const int32_t boundCar = car ? car->GetEntityId() : 0;
    // A player without a slot (a server without local players) binds the car only.
    if (game.BindPlayerSlot(playerIndex, boundCar, seatIndex, GetEntityId()) && camera)
    {
        camera->SetTarget(boundCar);
        const int32_t slots = game.GetPlayerSlotCount();
        const int32_t mode =
            game_.GetSettings().GetByName(krString::Format(u"DefaultCam%d", slots)).GetInt(0);
        // With two slots the mode comes from "DefaultCam2"; a value outside 0 to kFreeCameraMode
        // falls back to 0.
        camera->SetCameraMode(mode >= 0 && mode <= krEntityCamera::kFreeCameraMode ? mode : 0);
        camera->SetSpectatorOptions(true, true);
    }
    krNewCar* newCar = GetNewCar();
    if (!newCar) return;
    const int32_t gameType = CurrentGameType(game_);
    // Only a two-slot stuntman game gives the car a second index, playerIndex + 1; every other
    // case passes -1.
    const bool sharedCar = gameType == krGameTypeStuntman && game.GetPlayerSlotCount() == 2;
    newCar->BindPlayer(GetEntityId(), playerIndex, game_.GetPlayerSettings(playerIndex),
                       sharedCar ? playerIndex + 1 : -1);
    newCar->ApplyPlayerGearing();
    std::unique_ptr<krCarBonusSystem> bonus = krCarBonusSystem::Create(this, newCar);
    // Each call adds a new bonus system to the scene; the id stays 0 when Create makes none.
    bonusSystemId_ = bonus ? GetOwnerScene()->AddEntity(std::move(bonus)) : 0;
}

krCarBonusSystem* krHumanDriver::GetBonusSystem() const
{
    krMessageReceiver* bonus = krScene::GetEntity(GetOwnerScene(), bonusSystemId_);
    // The class id must match exactly, so a subclass of krCarBonusSystem is not returned.
    return bonus && bonus->GetClassId() == krCarBonusSystem::ClassId ? static_cast<krCarBonusSystem*>(bonus)
                                                                     : nullptr;
}

void krHumanDriver::OnSceneDel()
{
    // Released through the scene, which may have let it go already.
    krScene::DeleteEntityById(GetOwnerScene(), bonusSystemId_, true);
    // Zeroing the id makes GetBonusSystem answer null from here on.
    bonusSystemId_ = 0;
}

void krHumanDriver::OnRespawn()
{
    krCarBonusSystem* bonus = GetBonusSystem();
    if (!bonus) return;
    // The stunt in progress and what it has gathered.
    bonus->jump.jumping = false;
    bonus->jump.airTime = 0.0f;
}
