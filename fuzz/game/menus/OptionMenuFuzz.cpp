// A menu file naming the game's menu functions, read into a menu whose every
// item is then clicked, activated, chosen as a list entry, asked for its value,
// colour and enabled state by the option functions, and drawn for two frames:
// whatever the input, nothing crashes, loops or outlives the menu.
#include "engine/core/config/krVariables.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "fuzz/engine/menu/MenuFuzzEngine.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/menus/krLoadOptions.h"
#include "game/menus/krMenuFlowFunctions.h"

#include <vector>

namespace
{

// Every item of the tree, by weak handle: a click may rebuild the menu.
void CollectItems(krGameMenuItem& item, std::vector<krHandle>& items)
{
    // Each item's handle is taken before its children's, so the list is in tree order with the
    // item first.
    items.push_back(krWeakTarget<krGameMenuItem>::HandleOf(&item));
    for (const auto& child : item.children)
        CollectItems(*child, items);
}

// Callers take a null result as the item having been destroyed by an earlier message and skip it.
krGameMenuItem* Resolve(krHandle handle)
{
    return krWeakTarget<krGameMenuItem>::FromHandle(handle);
}

// The option functions asked about every item, with attributes that take
// their other paths.
void AskOptionFunctions(krGameMenuItem& list, krGameMenuItem& entry, bool other)
{
    static const char16_t* const kNames[] = {
        u"krVideoDevice",  u"krVideoPreset",   u"krVideoMode",       u"krMultiListSelectFunc",
        u"krAspectRatio",  u"krShadowQuality", u"krTextureQuality",  u"krLightingQuality",
        u"krBrightness",   u"krContrast",      u"krPostFX",          u"krConfigChanged",
        u"krLanguageFunc", u"krInputDevice0",  u"krContinueFunc",    u"krPulseEffect",
        u"krSignalFunc",   u"krStartReplay",   u"krWiiRemoteCursor", u"krShowMenu"};
    for (const char16_t* name : kNames)
    {
        krMessageReceiver* function = FindMenuFuncByName(krString(name));
        // Names with no registered function are skipped.
        if (function == nullptr) continue;
        krPropertyTable attributes;
        // The other flag flips AffectPreset and Select, so alternating items drive each function
        // down opposite branches.
        attributes.Set(krString(u"AffectPreset"), krString(other ? u"1" : u"0"));
        attributes.Set(krString(u"Select"), krString(other ? u"0" : u"1"));
        attributes.Set(krString(u"ClickOnChange"), krString(u"1"));
        // Var and Index both carry the entry's int name, so lookups keyed by either attribute
        // point at the entry itself.
        attributes.Set(krString(u"Var"), entry.GetIntName());
        attributes.Set(krString(u"Index"), entry.GetIntName());

        // Each function gets the whole sequence in turn: selection changed, selection opened,
        // value moved, then its value, colour and enabled state asked.
        krMenuItemSelectionChangedData chosen;
        chosen.properties = attributes;
        chosen.item = &list;
        chosen.entry = &entry;
        krSendMessage<krMenuItemSelectionChanged>(*function, chosen);
        krMenuItemInitSelectionData opened;
        opened.properties = attributes;
        opened.item = &list;
        krSendMessage<krMenuItemInitSelection>(*function, opened);
        krMenuItemValueChangedData moved;
        moved.item = &entry;
        moved.value = other ? 0.25f : 7.0f;
        krSendMessage<krMenuItemValueChanged>(*function, moved);
        krMenuValueData value;
        value.item = &entry;
        krSendMessage<krMenuValue>(*function, value);
        krMenuColorData colour;
        colour.properties = attributes;
        colour.item = &entry;
        krSendMessage<krMenuColor>(*function, colour);
        krMenuEnabledData enabled;
        enabled.properties = attributes;
        enabled.item = &entry;
        krSendMessage<krMenuEnabled>(*function, enabled);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScriptFuzzHost& scripts = MenuFuzzEngine();
    // The static initializer runs LoadOptions once per process, not once per input.
    static const bool options = []
    {
        LoadOptions();
        return true;
    }();
    (void)options;
    // The script budget is renewed for each input, so a limit reached by one input does not cut
    // short the next.
    scripts.RenewBudget();
    // The variables are copied here and restored after the menu is gone, so settings changed by
    // one input do not carry into the next.
    const krPropertyTable variables = krVariables;
    fuzz::FuzzFiles files;
    files.Put(u"Menu\\Fuzz.krMenu", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        krMenu menu(krString(u"Fuzz.krMenu"), true, false);
        FUZZ_CHECK(menu.stack.size() <= 1);
        menu.enabled = true;
        std::vector<krHandle> items;
        for (krGameMenuItem* root : menu.stack)
            CollectItems(*root, items);
        // The item is resolved again after every message, because activating, clicking or
        // deactivating may rebuild the menu and destroy it.
        for (size_t i = 0; i < items.size(); ++i)
        {
            krGameMenuItem* item = Resolve(items[i]);
            if (item == nullptr) continue;
            krMenuCallData call;
            call.stack = &menu.stack;
            call.item = item;
            krSendMessage<krMenuActivate>(*item, call);
            if ((item = Resolve(items[i])) == nullptr) continue;
            krSendMessage<krMenuClicked>(*item, call);
            if ((item = Resolve(items[i])) == nullptr) continue;
            krSendMessage<krMenuDeactivate>(*item, call);
            if ((item = Resolve(items[i])) == nullptr) continue;
            // The parent serves as the list holding the entry. A root item stands as its own list.
            krGameMenuItem* list = item->parent != nullptr ? item->parent : item;
            // Odd positions take the other attributes. Items 0 and 2 get AffectPreset 0 and Select
            // 1, while items 1 and 3 get AffectPreset 1 and Select 0.
            AskOptionFunctions(*list, *item, i % 2 == 1);
        }
        for (int frame = 0; frame < 2; ++frame)
        {
            menu.ProcessInput();
            menu.Update(1.0f / 60.0f, 0);
            const float origin[2] = {0.0f, 0.0f};
            menu.Render(origin);
            // The replay function, when registered, is advanced by one frame along with the menu.
            if (auto* replay = static_cast<krStartReplay*>(FindMenuFunc(uint32_t(krStartReplay::ClassId))))
                replay->OnFrame(1.0f / 60.0f);
        }
    }
    // The menu and its items are gone by now, so the current entry is reset to null rather than
    // left naming one of them.
    krMultiListSelectFunc::SetCurrentEntry(nullptr);
    krVariables = variables;
    // Cached menu data is dropped after each input, so nothing read for this menu reaches the
    // next.
    ClearMenuCache();
    return 0;
}
