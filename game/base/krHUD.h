#pragma once
// The HUD: a stack of menus drawn over the game. Scripts add menus to the
// current HUD, which then owns them; a mission node shows a menu it keeps.
#include <memory>

class krMenu;

class krHUD
{
public:
    krHUD() = default;
    krHUD(const krHUD&) = delete;
    krHUD& operator=(const krHUD&) = delete;
    // Its menus end with it; the current HUD pointer is cleared when it is this one.
    virtual ~krHUD()
    {
        if (current_ == this) current_ = nullptr;
    }

    // The HUD owns the element from then on.
    virtual void PushElement(std::unique_ptr<krMenu> element) = 0;
    // The owner keeps the element; nothing when it is on the stack already,
    // otherwise it is shown and opened.
    virtual void PushElement(krMenu* element) = 0;
    // Takes the first occurrence off the stack, destroying it when the HUD owns
    // it; nothing when absent.
    virtual void RemoveElement(krMenu* element) = 0;

    // The HUD that scripts add to; null when there is none.
    static krHUD* GetCurrent() { return current_; }
    static void SetCurrent(krHUD* hud) { current_ = hud; }

private:
    inline static krHUD* current_ = nullptr;
};
