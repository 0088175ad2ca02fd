/*
 * Builds the console menu in code: a root panel holding a lines panel, whose one list item uses
 * the ConsoleLine.krMenu template, above a text-button input line. It also builds a one-button
 * line template and offers a helper that fills an item's text from its functions. Items are
 * registered by internal name as they are made. Functions are attached by their hashed class name
 * at build time, and a class that cannot be found then is left off the item.
 */
#include "engine/menu/krConsoleMenuStandIn.h"

#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"

namespace
{

constexpr float kWidth = 1024.0f;
constexpr float kLineHeight = 16.0f;
// 352 is 22 lines of kLineHeight.
constexpr float kLinesHeight = 352.0f;

template <class Item> std::unique_ptr<Item> MakeItem(const char16_t* intName, float x, float y)
{
    auto item = std::make_unique<Item>();
    // Registering makes the item findable through FindByIntName; a later item with the same name
    // takes the name over.
    krGameMenuItem::RegisterIntName(item.get(), krString(intName));
    item->x = x;
    item->y = y;
    return item;
}

// A text button also asks the function for its text, by name.
void AttachFunction(krGameMenuItem& item, const char* className)
{
    const auto classId = uint32_t(ComputeClassId(className));
    if (item.IsKindOf(krTextButton::ClassId)) static_cast<krTextButton&>(item).textFunc.classId = classId;
    if (krMessageReceiver* function = FindMenuFunc(classId)) item.functions.push_back(function);
}

} // namespace

krMenuItemList BuildConsoleMenuStandIn()
{
    auto root = MakeItem<krPanel>(u"ConsolePanel", 0.0f, 0.0f);
    root->width = kWidth;
    // 352 + 2 * 16 = 384: the line area plus room for the input line.
    root->height = kLinesHeight + 2.0f * kLineHeight;

    auto linesPanel = MakeItem<krPanel>(u"ConsoleLinesPanel", 0.0f, 0.0f);
    linesPanel->width = kWidth;
    linesPanel->height = kLinesHeight;
    auto lines = MakeItem<krGameMenuItem>(u"ConsoleLines", 0.0f, 0.0f);
    lines->attributes.Set(krString(u"Template"), krString(u"ConsoleLine.krMenu"));
    lines->attributes.Set(krString(u"OffsetY"), krString(u"16"));
    AttachFunction(*lines, "krConsoleLines");
    AppendMenuItem(linesPanel->children, linesPanel.get(), std::move(lines));
    AppendMenuItem(root->children, root.get(), std::move(linesPanel));

    // Half a line below the lines, at y = 352 + 8 = 360, inset 4 on each side, so its width is
    // 1024 - 8 = 1016.
    auto input = MakeItem<krTextButton>(u"ConsoleInput", 4.0f, kLinesHeight + kLineHeight / 2.0f);
    input->size = {kWidth - 8.0f, kLineHeight};
    AttachFunction(*input, "krConsoleInput");
    AppendMenuItem(root->children, root.get(), std::move(input));

    krMenuItemList elements;
    elements.push_back(std::move(root));
    return elements;
}

krMenuItemList BuildConsoleLineStandIn()
{
    auto line = std::make_unique<krTextButton>();
    line->x = 4.0f;
    line->size = {kWidth - 8.0f, kLineHeight};
    krMenuItemList elements;
    elements.push_back(std::move(line));
    return elements;
}

void RefreshMenuItemText(krGameMenuItem& item)
{
    // Text buttons refresh themselves; other items ask their functions.
    if (item.IsKindOf(krTextButton::ClassId)) return static_cast<krTextButton&>(item).RefreshText();
    krMenuTextData text;
    text.item = &item;
    // Starting from the current text lets a function that answers nothing leave it as it is, and
    // each function sees the answer of the one before it.
    text.text = item.text;
    // By index: a function may change the item's list.
    for (size_t i = 0; i < item.functions.size(); ++i)
        krSendMessage<krMenuText>(*item.functions[i], text);
    item.text = text.text;
}
