#pragma once
// Menus, accelerator tables, tool bars and status-bar panes as data: what a
// program's resources would hold. Frames keep them, backends show them, and
// every entry sends its command along the application's route.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui
{

struct MenuItem
{
    // "&File", "&New\tCtrl+N": '&' marks the access key, a tab the key's name.
    std::string text;
    uint32_t command = 0;
    bool separator = false;
    // Shown disabled whatever the command's state.
    bool grayed = false;
    // A pop-up when not empty.
    std::vector<MenuItem> items;
};

// A menu bar: its pop-ups in order.
using Menu = std::vector<MenuItem>;

MenuItem MenuCommand(std::string text, uint32_t command);
MenuItem MenuSeparator();
MenuItem MenuPopup(std::string text, std::vector<MenuItem> items);

// The text a menu shows: the access-key marks removed ("&&" stays one '&'),
// the key name after the tab left out.
std::string MenuLabel(const std::string& text);
// The key name after the tab, or empty.
std::string MenuKeyName(const std::string& text);

struct Accelerator
{
    uint32_t key = 0; // a virtual key; letters and digits as their upper-case character
    bool control = false;
    bool shift = false;
    bool alt = false;
    uint32_t command = 0;
};

// The command of the first entry for exactly that key and those modifiers.
std::optional<uint32_t> FindAccelerator(const std::vector<Accelerator>& table, uint32_t key, bool control,
                                        bool shift, bool alt);

// A tool bar: command ids in order, kIdSeparator between groups.
using ToolBar = std::vector<uint32_t>;
// A status bar: kIdSeparator for the message pane, then indicators.
using StatusBar = std::vector<uint32_t>;

// "CAP", "NUM", "SCRL" for the key-state indicators; empty for others.
std::string IndicatorText(uint32_t id);

// The prompts of commands ("Run the active script\nRun"): the status-bar text,
// then after a line feed the tooltip.
using CommandPrompts = std::map<uint32_t, std::string>;
// The standard commands' prompts, with the program's own added over them.
CommandPrompts StandardPrompts();
std::string PromptStatusText(const std::string& prompt);
std::string PromptToolTip(const std::string& prompt);

} // namespace ui
