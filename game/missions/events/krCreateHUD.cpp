#include "game/missions/events/krCreateHUD.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenuStandIn.h"
#include "game/base/krHUD.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>

namespace
{
// The data versions from which the cache flag and the keys are in a dump.
constexpr int32_t kCacheFlagVersion = 67;
constexpr int32_t kKeysVersion = 77;
} // namespace

void krCreateHUD::DeclareMessages(krMessageDeclarer<krCreateHUD>& messages)
{
    messages.Handle<krGameReset, &krCreateHUD::OnGameResetMessage>();
    messages.Handle<krTriggerPreCache, &krCreateHUD::OnPreCacheMessage>();
    messages.Handle<krTriggerReset, &krCreateHUD::OnTriggerResetMessage>();
    messages.Handle<krTriggerMessage, &krCreateHUD::OnFiring>();
    messages.Handle<krUpdate, &krCreateHUD::OnUpdateMessage>();
}

krCreateHUD::krCreateHUD() = default;

krCreateHUD::~krCreateHUD()
{
    TakeMenuOff();
}

void krCreateHUD::Write(krSerializeSave& writer)
{
    writer.WriteString(menuFile);
    writer.WriteFloat(showTime);
    writer.WriteFloat(fadeTime);
    writer.WriteInt8(cacheMenu);
    writer.WriteString(textKey);
    writer.WriteString(imageKey);
    krTrigger::Write(writer);
}

void krCreateHUD::Read(krSerializeLoad& reader)
{
    reader.ReadString(menuFile);
    if (reader.dataVersion < kKeysVersion)
        for (int32_t& word : legacyWords)
            word = reader.ReadInt32();
    showTime = reader.ReadFloat();
    fadeTime = reader.ReadFloat();
    if (reader.dataVersion >= kCacheFlagVersion) cacheMenu = uint8_t(reader.ReadInt8());
    if (reader.dataVersion >= kKeysVersion)
    {
        reader.ReadString(textKey);
        reader.ReadString(imageKey);
    }
    krTrigger::Read(reader);
}

void krCreateHUD::TakeMenuOff()
{
    if (!menu_) return;
    if (krHUD* hud = krHUD::GetCurrent()) hud->RemoveElement(menu_.get());
    menu_.reset();
    shown_ = false;
}

void krCreateHUD::ResolveMenuFile()
{
    constexpr std::u16string_view kMenuExtension = u".krMenu";
    const std::u16string_view name = menuFile.View();
    if (name.size() >= kMenuExtension.size() &&
        CompareStringsNoCase(name.data() + name.size() - kMenuExtension.size(),
                             int32_t(kMenuExtension.size()), kMenuExtension.data(),
                             int32_t(kMenuExtension.size())) == 0)
        return;
    lua_State* state = scriptHost ? scriptHost->GetState() : nullptr;
    if (!state) return;
    const int top = lua_gettop(state);
    const krString expression = menuFile;
    scriptHost->RunString(1, expression);
    if (lua_gettop(state) > top && lua_isstring(state, -1))
    {
        size_t length = 0;
        const char* name = lua_tolstring(state, -1, &length);
        menuFile = krString::FromUtf8Bytes(name, length);
    }
    lua_settop(state, top);
}

void krCreateHUD::OnPreCache()
{
    ResolveMenuFile();
    // A menu of an earlier pre-cache goes first, off the HUD if it is shown.
    TakeMenuOff();
    menu_ = std::make_unique<krMenu>(menuFile, cacheMenu != 0, false);
    if (krPropertyTable* attributes = menu_->GetRootAttributes())
    {
        attributes->Set(krString(u"TextKey"), textKey);
        attributes->Set(krString(u"ImageKey"), imageKey);
    }
}

void krCreateHUD::OnTriggerMessage(int32_t instigator)
{
    ReplicateTriggerFire(GetEntityId(), instigator);
    if (!menu_) return;
    timeLeft = showTime + fadeTime;
    shown_ = true;
    if (krHUD* hud = krHUD::GetCurrent()) hud->PushElement(menu_.get());
}

void krCreateHUD::EndShow()
{
    timeLeft = 0.0f;
    shown_ = false;
    if (krHUD* hud = krHUD::GetCurrent()) hud->RemoveElement(menu_.get());
    Fire(false);
}

// A show whose time never rose above 0 (times of 0 or less, a reset with no
// fade) ends at the next update, so the menu never stays on the HUD for good.
void krCreateHUD::OnUpdate(const krUpdateData& step)
{
    if (!menu_ || !shown_) return;
    if (timeLeft > 0.0f)
    {
        if (timeLeft >= fadeTime)
        {
            timeLeft -= step.stepTime;
            if (timeLeft < fadeTime && menu_->GetRootPanel()) menu_->Close();
        }
        else
            timeLeft -= step.stepTime;
    }
    if (!(timeLeft > 0.0f) || menu_->elementStack.empty()) EndShow();
}

void krCreateHUD::OnTriggerReset()
{
    timeLeft = std::min(timeLeft, fadeTime);
}

void krCreateHUD::OnGameReset()
{
    if (cacheMenu) TakeMenuOff();
}

void krCreateHUD::OnTriggerResetMessage()
{
    OnTriggerReset();
}

void krCreateHUD::OnGameResetMessage()
{
    OnGameReset();
}

void krCreateHUD::OnPreCacheMessage()
{
    OnPreCache();
}

void krCreateHUD::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krCreateHUD::OnUpdateMessage(krUpdateData* step)
{
    OnUpdate(*step);
}
