/*
 * Ends a game and shows its end menu. ListFields writes and reads the two flags and the menu name
 * before the base block, with the name under kMenuNameVersion.
 */
#include "game/missions/actions/krEndGame.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuPush.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <memory>

namespace
{
constexpr int32_t kMenuNameVersion = 49;
} // namespace

void krEndGame::DeclareMessages(krMessageDeclarer<krEndGame>& messages)
{
    messages.Handle<krTriggerMessage, &krEndGame::OnTriggerMessage>();
}

template <class Fields> void krEndGame::ListFields(Fields& fields)
{
    fields.Int8(success);
    fields.Int8(silent);
    fields.String(menuName, kMenuNameVersion);
}

void krEndGame::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krEndGame::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krEndGame::OnTriggerMessage(int32_t instigator)
{
    ReplicateTriggerFire(GetEntityId(), instigator);
    // Without a context there is no server to ask, and nothing is disconnected.
    if (krNetConnectionManager* server = context ? context->GetNetServer() : nullptr) server->DisconnectAll();
    std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu;
    // An existing menu gets this menu file pushed onto it. With none, a new menu is built from the
    // file itself, so the push is skipped.
    const bool pushOnto = menu != nullptr;
    if (!pushOnto) menu = std::make_unique<krMenu>(menuName, true, true);
    Game().SetMenuEnabled(silent != 0);
    menu->enabled = success != 0;
    if (pushOnto) PushMenuFile(menuName, *menu);
    // The links fire with the original instigator once the menu is in place.
    FireFrom(instigator, false);
}
