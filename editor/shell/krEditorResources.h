#pragma once
// The mission editor's resources as the UI layer's tables: the mission
// document template (129), the main frame's menu, accelerators and tool bar
// (128), the menu shown while a mission is active (129), the status-bar panes
// and the prompts the editor's own commands show.
#include "platform/ui/CommandTables.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <memory>

namespace editor_res
{
constexpr int32_t kMainFrame = 128;
constexpr int32_t kMissionTemplate = 129;

// The editor's own commands.
constexpr uint32_t kIdRunMission = 32823;
constexpr uint32_t kIdRunSelection = 32824;
constexpr uint32_t kIdCarSettings = 32825;
constexpr uint32_t kIdCharacterSettings = 32827;
constexpr uint32_t kIdLightingSettings = 32828;

// "Recent File": the place of the recent-file list, grayed while it is empty.
constexpr uint32_t kIdRecentFile = ui::kIdFileMruFirst;

// Added to the main frame's style: the active document's name goes into the title.
constexpr uint32_t kFwsAddToTitle = 0x00008000u;
} // namespace editor_res

ui::Menu EditorMainMenu();
ui::Menu EditorMissionMenu();
std::vector<ui::Accelerator> EditorAccelerators();
ui::ToolBar EditorToolBar();
ui::StatusBar EditorIndicators();
// Frame resources 128: title "RelationalEditor", the main menu, the accelerators.
ui::FrameResources EditorFrameResources();
// Mission documents in CChildFrame windows with a CRelationalEditorView.
std::unique_ptr<ui::DocTemplate> MakeMissionDocTemplate();
