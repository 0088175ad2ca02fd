/*
 * Saves, loads and runs the HUD-menu node. One ListFields template gives reading and writing the
 * same field order, followed by the base trigger record. A firing shows something only after a
 * pre-cache has built menu_; before that it only replicates. Each update then counts timeLeft
 * down, calls Deactivate once on entering the fade, and ends the show through EndShow. TakeMenuOff
 * and EndShow both clear shown_ and take the menu off the current HUD, but only TakeMenuOff frees
 * the menu.
 */
#include "game/missions/events/krCreateHUD.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenu.h"
#include "game/base/hud/krHUD.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>

namespace
{
// The data versions from which the cache flag and the keys are in a dump.
constexpr int32_t kCacheFlagVersion = 67;
// A dump of version 70, for example, holds the cache flag but still has the legacy words in place
// of the keys.
constexpr int32_t kKeysVersion = 77;
} // namespace

void krCreateHUD::DeclareMessages(krMessageDeclarer<krCreateHUD>& messages)
{
    messages.Handle<krGameReset, &krCreateHUD::OnGameReset>();
    messages.Handle<krTriggerPreCache, &krCreateHUD::OnPreCache>();
    messages.Handle<krTriggerReset, &krCreateHUD::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krCreateHUD::OnTriggerMessage>();
    messages.Handle<krUpdate, &krCreateHUD::OnUpdate>();
}

krCreateHUD::krCreateHUD() = default;

// The menu comes off the HUD before the unique_ptr frees it, so the HUD is not left holding the
// node's menu.
krCreateHUD::~krCreateHUD()
{
    TakeMenuOff();
}

// This order is the record's layout on disk; a field given a version is read only from dumps of
// that version or later.
template <class Fields> void krCreateHUD::ListFields(Fields& fields)
{
    fields.String(menuFile);
    // Older files hold four words the keys replaced.
    if constexpr (Fields::kReading)
        if (!fields.Has(kKeysVersion)) fields.Int32s(legacyWords);
    fields.Float(showTime);
    fields.Float(fadeTime);
    fields.Int8(cacheMenu, kCacheFlagVersion);
    fields.String(textKey, kKeysVersion);
    fields.String(imageKey, kKeysVersion);
}

void krCreateHUD::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    // The node's own fields come before the base trigger record, in Read as in Write.
    krTrigger::Write(writer);
}

void krCreateHUD::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateHUD::TakeMenuOff()
{
    if (!menu_) return;
    if (krHUD* hud = CurrentHUD(Game())) hud->RemoveElement(menu_.get());
    menu_.reset();
    shown_ = false;
}

void krCreateHUD::ResolveMenuFile()
{
    constexpr std::u16string_view kMenuExtension = u".krMenu";
    const std::u16string_view name = menuFile.View();
    // Case-insensitive suffix test, so "hud.KRMENU" is kept as it is.
    if (name.size() >= kMenuExtension.size() &&
        CompareStringsNoCase(name.data() + name.size() - kMenuExtension.size(),
                             int32_t(kMenuExtension.size()), kMenuExtension.data(),
                             int32_t(kMenuExtension.size())) == 0)
        return;
    krLuaHost* host = Game().GetScriptHost();
    lua_State* state = host ? host->GetState() : nullptr;
    // Without a script host the raw text stays the menu name.
    if (!state) return;
    const int top = lua_gettop(state);
    const krString expression = menuFile;
    host->RunString(1, expression);
    // Lua's lua_isstring also accepts numbers, so a numeric result becomes its text; anything else
    // leaves menuFile unchanged.
    if (lua_gettop(state) > top && lua_isstring(state, -1))
    {
        size_t length = 0;
        const char* name = lua_tolstring(state, -1, &length);
        menuFile = krString::FromUtf8Bytes(name, length);
    }
    // Restores the stack whether or not the chunk left a result.
    lua_settop(state, top);
}

void krCreateHUD::OnPreCache()
{
    ResolveMenuFile();
    // A menu of an earlier pre-cache goes first, off the HUD if it is shown.
    TakeMenuOff();
    menu_ = std::make_unique<krMenu>(menuFile, cacheMenu != 0, false);
    if (krGameMenuItem* root = menu_->GetRoot())
    {
        root->attributes.Set(krString(u"TextKey"), textKey);
        root->attributes.Set(krString(u"ImageKey"), imageKey);
    }
}

void krCreateHUD::OnTriggerMessage(int32_t instigator)
{
    ReplicateTriggerFire(GetEntityId(), instigator);
    if (!menu_) return;
    // For example, showTime 10 and fadeTime 1 give 11 seconds; firing again while shown restarts
    // the count.
    timeLeft = showTime + fadeTime;
    shown_ = true;
    if (krHUD* hud = CurrentHUD(Game())) hud->PushElement(menu_.get());
}

void krCreateHUD::EndShow()
{
    timeLeft = 0.0f;
    shown_ = false;
    if (krHUD* hud = CurrentHUD(Game())) hud->RemoveElement(menu_.get());
    Fire(false);
}

// A show whose time never rose above 0 (times of 0 or less, a reset with no
// fade) ends at the next update, so the menu never stays on the HUD for good.
void krCreateHUD::OnUpdate(const krUpdateData& step)
{
    if (!menu_ || !shown_) return;
    if (timeLeft > 0.0f)
    {
        // Deactivate is called only on the step that drops below fadeTime: with 1.0 left, fade 1
        // and a 0.5 step, it runs at 0.5. The next step reaches 0 and the show ends.
        if (timeLeft >= fadeTime)
        {
            timeLeft -= step.stepTime;
            if (timeLeft < fadeTime) menu_->Deactivate();
        }
        else
            timeLeft -= step.stepTime;
    }
    // A menu whose stack has emptied, having closed itself, also ends the show early.
    if (!(timeLeft > 0.0f) || menu_->stack.empty()) EndShow();
}

void krCreateHUD::OnTriggerReset()
{
    // 8 seconds left with a fade of 1 become 1, so the next update deactivates the menu; a node
    // that is not shown stays at 0.
    timeLeft = std::min(timeLeft, fadeTime);
}

void krCreateHUD::OnGameReset()
{
    // Only cached menus are dropped; a later pre-cache builds a new one.
    if (cacheMenu) TakeMenuOff();
}
