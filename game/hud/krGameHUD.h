#pragma once
// The HUD of one level: an entity of the world scene holding an ordered stack
// of menus, oldest first, to which it passes the frame's input, each world
// step's update and the HUD pass of the render while "HUDEnabled" is on
// (absent counts as on; Scroll Lock flips it in debug mode). Menus pushed by
// pointer stay their owners'; menus pushed with ownership end with the HUD.
// The newest HUD is the program's current one (krGameHUD::Current); each also
// becomes its game's. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/hud/krHUD.h"
#include "game/base/messages/krEntityMessages.h"

#include <memory>
#include <vector>

class krMenu;
class krGameServices;
class krRunningGame;

class krGameHUD : public krHUD, public krMessageReceiver
{
    KR_CLASS_AS(krGameHUD, krMessageReceiver, "krHUD", u"krHUD")
public:
    static void DeclareMessages(krMessageDeclarer<krGameHUD>& messages)
    {
        messages.Handle<krGameReset, &krGameHUD::OnGameReset>();
        messages.Handle<krUserInput, &krGameHUD::OnUserInput>();
        messages.Handle<krFinalUpdate, &krGameHUD::OnFinalUpdate>();
        messages.Handle<krRender, &krGameHUD::OnRender>();
    }

    // The render pass in which the HUD draws.
    static constexpr int32_t kHudPass = 30;
    // The input layer's code of Scroll Lock.
    static constexpr int32_t kScrollLockKey = 70;

    // Becomes the game's current HUD when the game keeps lookups.
    explicit krGameHUD(krRunningGame& game);
    ~krGameHUD() override;

    // Empties the stack; owned menus end, the others stay their owners'.
    virtual void OnGameReset();
    virtual void OnUserInput();
    virtual void OnFinalUpdate(const krStepData& step);
    virtual void OnRender(const krRenderContext& context);

    void PushElement(std::unique_ptr<krMenu> element) override;
    void PushElement(krMenu* element) override;
    void RemoveElement(krMenu* element) override;

    // Each menu reads its file again in place, keeping its root's "TextKey"
    // and "ImageKey", shown and opened again.
    void Refresh();
    // "HUD %d = %ls" per menu, then a line per top-level element.
    void PrintStack() const;

    // Bottom first.
    const std::vector<krMenu*>& GetElements() const { return elements_; }
    krRunningGame& Game() const { return game_; }

    // The newest live HUD; null when none.
    static krGameHUD* Current;

private:
    // Ends the menu now, or once the HUD has driven its stack when it is
    // driving it now: a menu may take itself off in its own frame.
    void Retire(std::unique_ptr<krMenu> menu);
    template <class Call> void Drive(Call call);

    krRunningGame& game_;
    std::vector<krMenu*> elements_;
    std::vector<std::unique_ptr<krMenu>> owned_;
    int32_t driving_ = 0;
    std::vector<std::unique_ptr<krMenu>> retired_;
};

// "HUDEnabled": absent counts as on.
bool IsHudEnabled(const krGameServices& game);
