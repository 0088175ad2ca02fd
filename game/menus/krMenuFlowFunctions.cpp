/*
 * A multi-list function keeps one current entry for all its items in a file-level handle. Init,
 * selection changes, activation, deactivation and flush clicks write it, while colour, enabled and
 * click handling read it, and a click is passed on to that entry. The replay function only marks a
 * request on a click, and its frame hook starts playback later. The rest toggle the game's menu,
 * show or hide the program's menu, end the main loop or tint an item's colour.
 */
#include "game/menus/krMenuFlowFunctions.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMenuFunc.h"
#include "game/base/krRunningGame.h"
#include "game/menus/krMenuServices.h"

#include <algorithm>
#include <cmath>

namespace
{
// Starts at 0, meaning no entry is current, and is held as a krWeakTarget handle rather than a
// pointer.
krHandle currentEntry = 0;
} // namespace

krGameMenuItem* krMultiListSelectFunc::CurrentEntry()
{
    return krWeakTarget<krGameMenuItem>::FromHandle(currentEntry);
}

void krMultiListSelectFunc::SetCurrentEntry(krGameMenuItem* entry)
{
    currentEntry = krWeakTarget<krGameMenuItem>::HandleOf(entry);
}

namespace
{

// The first entry whose name, read as a number, is the variable's value; the
// first entry when none is or no variable is named.
krGameMenuItem* EntryOfVariable(const krMenuItemList& entries, const krString& variable)
{
    if (!variable.IsEmpty())
    {
        const float value = MenuVariables().GetByName(variable).GetFloat(0.0f);
        for (const auto& entry : entries)
            if (entry->GetIntName().ToFloat() == value) return entry.get();
    }
    return entries.front().get();
}

} // namespace

void krMultiListSelectFunc::OnMenuItemInitSelection(krMenuItemInitSelectionData& record)
{
    if (record.item == nullptr || record.item->children.empty()) return;
    const krMenuItemList& entries = record.item->children;
    const krString& variable = record.properties.Get(u"Var").GetValue();
    const krProperty& select = record.properties.Get(u"Select");
    // Select 0 makes the selection follow the variable every time without touching the shared
    // entry. Otherwise the variable only seeds that entry when none is current, and later inits
    // keep it.
    if (select.IsPresent() && select.GetInt(0) == 0)
    {
        record.selection = EntryOfVariable(entries, variable)->GetIntName();
        return;
    }
    if (CurrentEntry() == nullptr) SetCurrentEntry(EntryOfVariable(entries, variable));
    record.selection = CurrentEntry()->GetIntName();
}

void krMultiListSelectFunc::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record)
{
    const krProperty& select = record.properties.Get(u"Select");
    // Only lists not marked Select 0 move the shared entry, which is what colour, enabled and
    // click handling read.
    if (!select.IsPresent() || select.GetInt(0) != 0) SetCurrentEntry(record.entry);
    if (record.properties.Get(u"ClickOnChange").GetInt(0) != 0 && record.entry != nullptr)
    {
        // A click of the entry's own: none of the list's attributes.
        krMenuClickedData click;
        click.stack = record.stack;
        click.item = record.entry;
        krSendMessage<krMenuClicked>(*record.entry, click);
    }
}

void krMultiListSelectFunc::OnMenuColor(krMenuColorData& record)
{
    krGameMenuItem* item = record.item;
    if (item == nullptr) return;
    if (!item->IsEnabled())
    {
        BlendMenuColor(record, record.properties.Get(u"DisabledColor").GetValue(), 1.0f);
        return;
    }
    const krGameMenuItem* current = CurrentEntry();
    // Matched by internal name, not identity, so any item named like the current entry is drawn
    // selected.
    if (current != nullptr && item->GetIntName().Equals(current->GetIntName()))
        BlendMenuColor(record, record.properties.Get(u"SelectedColor").GetValue(), 1.0f);
}

void krMultiListSelectFunc::OnMenuEnabled(krMenuEnabledData& record)
{
    const krGameMenuItem* current = CurrentEntry();
    // With no current entry, every item of the class is disabled.
    record.enabled =
        current != nullptr && record.properties.Get(u"Index").GetValue().Equals(current->GetIntName());
}

void krMultiListSelectFunc::OnMenuClicked(krMenuCallData& record)
{
    krGameMenuItem* current = CurrentEntry();
    if (current == nullptr) return;
    // Flush 1 only clears the entry, and the next init seeds it from the variable again.
    if (record.properties.Get(u"Flush").GetInt(0) == 1)
    {
        SetCurrentEntry(nullptr);
        return;
    }
    // The current entry's own functions may include this one (an item is
    // current once activated): a click that comes back while being passed on
    // stops here instead of going round forever.
    static bool passingOn = false;
    if (passingOn) return;
    passingOn = true;
    krSendMessage<krMenuClicked>(*current, record);
    passingOn = false;
}

void krMultiListSelectFunc::OnMenuActivate(const krMenuCallData& record)
{
    SetCurrentEntry(record.item);
}

void krStartReplay::OnMenuActivate(const krMenuCallData&)
{
    // Only a mark: OnFrame starts playback on a later frame, outside this menu message.
    if (MenuGame().GetReplayRecorder() != nullptr) replayPending = true;
}

void krStartReplay::StartPendingReplay(float)
{
    if (!replayPending) return;
    replayPending = false;
    // The game or its recording may have ended since the click; then there is
    // nothing to play.
    krRunningGame& game = MenuGame();
    if (game.GetReplayRecorder() != nullptr) game.PlayRecordingBack();
}

void krMovieFunc::OnMenuClicked(krMenuCallData&) {}

void krContinueFunc::OnMenuEnabled(krMenuEnabledData& record)
{
    record.enabled = !MenuGame().GetMenuEnabled();
}

void krContinueFunc::OnMenuClicked(krMenuCallData& record)
{
    const krPropertyTable& attributes = record.properties;
    // DisableMenu wins when both are set; with neither, the program's menu is hidden instead.
    if (attributes.Get(u"DisableMenu").GetInt(0) != 0)
        MenuGame().SetMenuEnabled(false);
    else if (attributes.Get(u"EnableMenu").GetInt(0) != 0)
        MenuGame().SetMenuEnabled(true);
    else
        SetMenusShown(false);
}

void krContinueFunc::OnMenuColor(krMenuColorData& record)
{
    // The colour is overwritten, not blended: opaque mid grey while the game's menu is on.
    if (!MenuGame().GetMenuEnabled()) return;
    for (int i = 0; i < 3; ++i)
        record.colour[i] = 0.5f;
    record.colour[3] = 1.0f;
}

void krShowMenu::OnMenuClicked(krMenuCallData& record)
{
    const krProperty& enabled = record.properties.Get(u"Enabled");
    // A missing Enabled attribute shows the menu; only an explicit 0 hides it.
    SetMenusShown(!enabled.IsPresent() || enabled.GetInt(0) != 0);
}

void krExitFunc::OnMenuClicked(krMenuCallData&)
{
    EndMainLoop();
}

void krSignalFunc::OnMenuClicked(krMenuCallData&) {}

void krPulseEffect::OnMenuColor(krMenuColorData& record)
{
    if (record.highlighted) return;
    const krPropertyTable& attributes = record.properties;
    // Enabled names another menu function, which is asked with this item and these attributes; a
    // false answer stops the pulse.
    if (krMessageReceiver* condition = FindMenuFuncByName(attributes.Get(u"Enabled").GetValue()))
    {
        krMenuEnabledData enabled;
        enabled.properties = attributes;
        enabled.item = record.item;
        krSendMessage<krMenuEnabled>(*condition, enabled);
        if (!enabled.enabled) return;
    }
    const float speed = attributes.Get(u"FadeSpeed").GetFloat(1.0f);
    // t swings between 0 and 1 at FadeSpeed radians per second. When the sine is 0, t is 0.5, so a
    // channel at 0.2 with target 1.0 becomes 0.6.
    const float t = std::clamp(std::sin(speed * MenuEngineTime()) * 0.5f + 0.5f, 0.0f, 1.0f);
    const char16_t* targets[4] = {u"PulseR", u"PulseG", u"PulseB", u"PulseA"};
    for (int i = 0; i < 4; ++i)
    {
        // A missing target is 1, which pulls the colour towards opaque white.
        const float target = attributes.Get(targets[i]).GetFloat(1.0f);
        record.colour[i] = std::clamp(record.colour[i] + (target - record.colour[i]) * t, 0.0f, 1.0f);
    }
}

void krWiiRemoteCursor::OnMenuColor(krMenuColorData& record)
{
    BlendMenuColor(record, record.properties.Get(u"ActiveColor").GetValue(), 1.0f);
}
