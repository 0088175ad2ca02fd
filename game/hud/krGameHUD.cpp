/*
 * Runs the game's HUD as a stack of menus that it either owns or borrows, driving them each frame
 * for input, update and rendering while the HUDEnabled setting is nonzero. Drive walks the stack
 * by index and counts nested walks; owned menus removed during a walk wait in retired_ until the
 * outermost walk ends, while others go straight to RetireMenu. Current points at the most recently
 * constructed HUD and is cleared only by that HUD's destructor.
 */
#include "game/hud/krGameHUD.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

#include <algorithm>

krGameHUD* krGameHUD::Current = nullptr;

namespace
{
constexpr char16_t kEnabledName[] = u"HUDEnabled";

krString RootAttribute(const krGameMenuItem* root, const char16_t* name)
{
    return root ? root->attributes.Get(name).GetValue() : krString();
}
} // namespace

bool IsHudEnabled(const krGameServices& game)
{
    // A missing setting reads as 1, so the HUD starts enabled.
    return game.GetSettings().Get(kEnabledName).GetInt(1) != 0;
}

krGameHUD::krGameHUD(krRunningGame& game) : game_(game)
{
    // Set before MakeCurrent, so Current already points here while the lookups are updated.
    Current = this;
    if (krGameLookups* lookups = game.GetLookups()) MakeCurrent(*lookups);
}

krGameHUD::~krGameHUD()
{
    if (Current == this) Current = nullptr;
}

// Stack entries are taken by index and the size read anew, so a menu pushed
// or removed while the stack is being driven never invalidates the walk.
template <class Call> void krGameHUD::Drive(Call call)
{
    // Counts nesting, so a Drive started inside a call does not free menus the outer walk may
    // still touch.
    ++driving_;
    for (size_t index = 0; index < elements_.size(); ++index)
        call(*elements_[index]);
    // Only the outermost walk releases retired menus.
    if (--driving_ == 0) retired_.clear();
}

void krGameHUD::Retire(std::unique_ptr<krMenu> menu)
{
    if (driving_ > 0)
        retired_.push_back(std::move(menu));
    else
        RetireMenu(std::move(menu));
}

void krGameHUD::OnGameReset()
{
    elements_.clear();
    // Moved out first so that owned_ is empty before any menu is retired.
    std::vector<std::unique_ptr<krMenu>> owned = std::move(owned_);
    owned_.clear();
    for (std::unique_ptr<krMenu>& menu : owned)
        Retire(std::move(menu));
}

void krGameHUD::OnUserInput()
{
    bool enabled = IsHudEnabled(Game());
    krInput* input = Game().GetEngine().GetInput();
    // In debug mode Scroll Lock flips the setting, stores it as "0" or "1", and the new value
    // applies this same frame.
    if (krAppSettings::Global().debugMode && input && input->WasPressed(kScrollLockKey))
    {
        enabled = !enabled;
        Game().GetSettings().Set(krString(kEnabledName), krString::Format(u"%d", enabled ? 1 : 0));
    }
    if (enabled) Drive([](krMenu& menu) { menu.ProcessInput(); });
}

void krGameHUD::OnFinalUpdate(const krStepData& step)
{
    if (!IsHudEnabled(Game())) return;
    Drive([&step](krMenu& menu) { menu.Update(step.stepTime, 0); });
}

void krGameHUD::OnRender(const krRenderContext& context)
{
    // Only the HUD pass draws, with every menu at the origin.
    if (context.pass != kHudPass || !IsHudEnabled(Game())) return;
    const float origin[2] = {0.0f, 0.0f};
    Drive([&origin](krMenu& menu) { menu.Render(origin); });
}

void krGameHUD::PushElement(std::unique_ptr<krMenu> element)
{
    if (!element) return;
    krMenu* menu = element.get();
    // Ownership is taken even when the same menu is already on the stack and the push below is
    // ignored.
    owned_.push_back(std::move(element));
    PushElement(menu);
}

void krGameHUD::PushElement(krMenu* element)
{
    // A null or already pushed menu is neither added again nor activated again.
    if (!element || std::find(elements_.begin(), elements_.end(), element) != elements_.end()) return;
    elements_.push_back(element);
    element->enabled = true;
    element->Activate();
}

void krGameHUD::RemoveElement(krMenu* element)
{
    const auto found = std::find(elements_.begin(), elements_.end(), element);
    if (found == elements_.end()) return;
    elements_.erase(found);
    const auto held = std::find_if(owned_.begin(), owned_.end(),
                                   [element](const auto& menu) { return menu.get() == element; });
    // A borrowed menu only leaves the stack; its owner keeps it.
    if (held == owned_.end()) return;
    std::unique_ptr<krMenu> menu = std::move(*held);
    owned_.erase(held);
    Retire(std::move(menu));
}

void krGameHUD::Refresh()
{
    // The cache is cleared before any menu reloads.
    ClearMenuCache();
    Drive(
        [](krMenu& menu)
        {
            const krGameMenuItem* oldRoot = menu.GetRoot();
            // Both keys are read before Reload, which may replace the root they live on.
            const krString textKey = RootAttribute(oldRoot, u"TextKey");
            const krString imageKey = RootAttribute(oldRoot, u"ImageKey");
            const bool hadRoot = oldRoot != nullptr;
            menu.Reload();
            menu.enabled = true;
            // The keys are put back only when the menu had a root before and has one after.
            if (krGameMenuItem* root = menu.GetRoot(); root && hadRoot)
            {
                root->attributes.Set(krString(u"TextKey"), textKey);
                root->attributes.Set(krString(u"ImageKey"), imageKey);
            }
            menu.Activate();
        });
}

void krGameHUD::PrintStack() const
{
    for (size_t index = 0; index < elements_.size(); ++index)
    {
        const krMenu& menu = *elements_[index];
        // Lists the stack from the bottom, giving each menu's dialog file names or the class names
        // of items that are not dialogs.
        krConsoleHub::Printf("HUD %d = %ls", int32_t(index), menu.GetName());
        for (const krMenuItemRef& item : menu.GetItems())
            if (item->GetClassId() == krDialog::ClassId)
                krConsoleHub::Global()->Print(0, static_cast<const krDialog&>(*item).fileName);
            else
                krConsoleHub::Printf("Unknown element %ls", item->GetClassName());
    }
}
