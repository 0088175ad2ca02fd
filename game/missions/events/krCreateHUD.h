#pragma once
// Shows a menu on its game's current HUD for a while. At pre-cache the node
// builds its menu from menuFile (a name that does not end in ".krMenu" is a
// script expression that yields the name) and gives the menu's root the
// attributes "TextKey" and "ImageKey". Fired (enabled or not), it puts the menu
// on the HUD for showTime plus fadeTime seconds; the menu is asked to close
// once less than fadeTime is left, and when the time is up, or the menu has
// closed itself, it leaves the HUD and the node fires its links. The node owns
// its menu; the HUD only shows it.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/krTrigger.h"

#include <memory>

class krMenu;

class krCreateHUD : public krTrigger
{
    KR_CLASS(krCreateHUD, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateHUD>& messages);

    krCreateHUD();
    ~krCreateHUD() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    // Cuts a show to its fade.
    virtual void OnTriggerReset();
    // Drops a menu read through the menu cache.
    virtual void OnGameReset();
    virtual void OnPreCache();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnUpdate(const krUpdateData& step);

    krMenu* GetMenu() const { return menu_.get(); }

    krString menuFile{u"HUD.krMenu"};
    // Read from dumps older than data version 77 only; not used.
    int32_t legacyWords[2] = {};
    krString textKey{u"0"};
    krString imageKey{u"0"};
    float showTime = 10.0f;
    float fadeTime = 1.0f;
    // Seconds left while the menu is up; 0 when it is not shown. Not saved.
    float timeLeft = 0.0f;
    uint8_t cacheMenu = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    // Runs menuFile as a chunk and takes a string result as the new name.
    void ResolveMenuFile();
    void TakeMenuOff();
    void EndShow();

    std::unique_ptr<krMenu> menu_;
    // The menu is on the HUD for this node's show.
    bool shown_ = false;
};
