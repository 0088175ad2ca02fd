#include "game/root/context/krSinglePlayerGame.h"

#include "engine/app/program/krEngineServices.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "game/menus/krCarSetup.h"
#include "game/root/context/krDirectGame.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameRoot.h"

#include <memory>

namespace
{
constexpr int32_t kAIDrivers = 32;
// The human player's own name, in place of the records' default.
constexpr const char16_t* kHumanPlayerName = u"Racer";

bool ManualGearChosen()
{
    // Before the game exists: the program's own configuration.
    const krPropertyTable& settings = ProgramServices().Settings();
    return settings.Has(krString(u"ManualGear")) &&
           settings.GetByName(krString(u"ManualGear")).GetValue().ToInt() != 0;
}
} // namespace

void AppendSinglePlayerSetups(std::vector<krPlayerSetup>& setups)
{
    krPlayerSetup& player = setups.emplace_back(DefaultPlayerSetup());
    player.name = krString(kHumanPlayerName);
    player.carSetup = MakeCarSetupBlock(ManualGearChosen());
    for (int32_t i = 1; i <= kAIDrivers; ++i)
    {
        krPlayerSetup& driver = setups.emplace_back(DefaultPlayerSetup());
        driver.name = krString(u"AI");
        driver.ai = true;
        driver.aiNumber = i;
        driver.carSetup = MakeCarSetupBlock(false);
    }
}

void CreateSinglePlayerGame(krGameHouse& house, const krString& missionPath)
{
    krGameRoot* root = house.Root();
    if (!root)
    {
        krDirectGame direct = CreateDirectGame(net::SystemSockets());
        root =
            &house.TakeRoot(std::make_unique<krGameRoot>(std::move(direct.server), std::move(direct.client)));
        // A direct client's records are the server's, which it sends.
        if (!root->udpClient) AppendSinglePlayerSetups(root->playerSetups);
        if (root->udpServer)
        {
            // The server's own players load with it; the remote ones report.
            for (krPlayerSetup& setup : root->playerSetups)
                setup.loadProgress = 1.0f;
            root->AddRemoteRecords(direct.players);
        }
    }
    else
        AppendSinglePlayerSetups(root->playerSetups);
    root->Reset();
    // Damage counts in full until a start table says otherwise: with the
    // options' zero, no car of such a game was ever damaged or wrecked.
    root->gameOptions.damageMultiplier = 1.0f;
    root->StartLevel(missionPath, true, true, true);
}
