/*
 * Builds menu items and reads menu text apart into its shown label and its key name. Looks up
 * accelerators by key and modifiers, names the key-state indicators, and splits command prompts
 * into status-bar text and tooltip at the first line feed.
 */
#include "platform/ui/CommandTables.h"

#include "platform/ui/UiTypes.h"

namespace ui
{

MenuItem MenuCommand(std::string text, uint32_t command)
{
    MenuItem item;
    item.text = std::move(text);
    item.command = command;
    return item;
}

MenuItem MenuSeparator()
{
    MenuItem item;
    item.separator = true;
    return item;
}

MenuItem MenuPopup(std::string text, std::vector<MenuItem> items)
{
    MenuItem item;
    item.text = std::move(text);
    item.items = std::move(items);
    // A pop-up is just an item with non-empty children; its command stays 0.
    return item;
}

std::string MenuLabel(const std::string& text)
{
    std::string label;
    // Scanning stops at the first tab, so the key name never reaches the label.
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i)
    {
        // A single '&' is dropped. A '&' as the last character has no follower and is kept.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        label += text[i];
        // For "&&" the first '&' is kept and the second skipped; "Fish && &Chips\tF" gives "Fish &
        // Chips".
        if (text[i] == '&') ++i;
    }
    return label;
}

std::string MenuKeyName(const std::string& text)
{
    const size_t tab = text.find('\t');
    // Everything after the first tab is the key name: "&New\tCtrl+N" gives "Ctrl+N".
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::optional<uint32_t> FindAccelerator(const std::vector<Accelerator>& table, uint32_t key, bool control,
                                        bool shift, bool alt)
{
    for (const Accelerator& entry : table)
        if (entry.key == key && entry.control == control && entry.shift == shift && entry.alt == alt)
            return entry.command;
    return std::nullopt;
}

std::string IndicatorText(uint32_t id)
{
    switch (id)
    {
    case kIdIndicatorCaps:
        return "CAP";
    case kIdIndicatorNum:
        return "NUM";
    case kIdIndicatorScroll:
        return "SCRL";
    default:
        return {};
    }
}

CommandPrompts StandardPrompts()
{
    // Each prompt holds the status text, a line feed, then the tooltip, which PromptStatusText and
    // PromptToolTip split apart.
    return {
        {kIdFileNew, "Create a new document\nNew"},
        {kIdFileOpen, "Open an existing document\nOpen"},
        {kIdFileClose, "Close the active document\nClose"},
        {kIdFileSave, "Save the active document\nSave"},
        {kIdFileSaveAs, "Save the active document with a new name\nSave As"},
        {kIdFilePrint, "Print the active document\nPrint"},
        {kIdFilePrintPreview, "Display full pages\nPrint Preview"},
        {kIdFilePrintSetup, "Change the printer and printing options\nPrint Setup"},
        {kIdEditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
        {kIdEditCut, "Cut the selection and put it on the Clipboard\nCut"},
        {kIdEditPaste, "Insert Clipboard contents\nPaste"},
        {kIdEditUndo, "Undo the last action\nUndo"},
        {kIdWindowNew, "Open another window for the active document\nNew Window"},
        {kIdWindowArrange, "Arrange icons at the bottom of the window\nArrange Icons"},
        {kIdWindowCascade, "Arrange windows so they overlap\nCascade Windows"},
        {kIdWindowTileHorz, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {kIdAppAbout, "Display program information, version number and copyright\nAbout"},
        {kIdAppExit, "Quit the application; prompts to save documents\nExit"},
        {kIdViewToolBar, "Show or hide the toolbar\nToggle ToolBar"},
        {kIdViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
    };
}

std::string PromptStatusText(const std::string& prompt)
{
    // With no line feed, find returns npos and substr yields the whole prompt.
    return prompt.substr(0, prompt.find('\n'));
}

std::string PromptToolTip(const std::string& prompt)
{
    const size_t feed = prompt.find('\n');
    // With no line feed the tooltip is empty.
    return feed == std::string::npos ? std::string() : prompt.substr(feed + 1);
}

} // namespace ui
