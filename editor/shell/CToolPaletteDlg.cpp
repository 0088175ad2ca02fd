/*
 * Builds and runs the single tool palette window, reached through The(). Its dialog template is
 * made in code from the group boxes, the zoom combo and the button table. Data exchange attaches
 * the spare, zoom and palette-entry buttons to their controls. OnInitDialog fills the zoom list
 * and gives the entries icons and tips. The current tool shows as the check on the entry button
 * whose index matches it. Zoom buttons and combo notifications go to the view activated last, and
 * do nothing while there is none.
 */
#include "editor/shell/CToolPaletteDlg.h"

#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/krEditorPalette.h"

#include <charconv>

#include <span>

namespace
{

// One button: its control id and top-left corner in dialog units. PaletteTemplate gives every
// button the same 18 by 14 size.
struct PaletteButton
{
    int32_t id;
    int32_t x, y;
};

// A captioned group box, with position and size in dialog units; it is added with id -1.
struct PaletteGroup
{
    const char* caption;
    int32_t x, y, width, height;
};

// Every button of the window, bound to a tool or not, in dialog units.
constexpr PaletteButton kPaletteButtons[] = {
    {1055, 6, 27},    {1057, 24, 27},   {1059, 6, 58},    {1056, 6, 75},    {1061, 24, 74},
    {1063, 6, 89},    {1058, 24, 89},   {1062, 6, 125},   {1067, 24, 125},  {1054, 6, 157},
    {1041, 24, 157},  {1036, 42, 157},  {1044, 60, 157},  {1042, 6, 171},   {1033, 24, 171},
    {1038, 42, 171},  {1069, 6, 185},   {1047, 24, 185},  {1034, 42, 185},  {1079, 6, 218},
    {1078, 24, 218},  {1092, 42, 217},  {1035, 6, 256},   {1039, 24, 256},  {1049, 42, 256},
    {1080, 6, 270},   {1081, 24, 270},  {1085, 8, 308},   {1086, 26, 308},  {1087, 44, 308},
    {1064, 6, 345},   {1066, 24, 345},  {1037, 6, 380},   {1097, 24, 380},  {1071, 75, 218},
    {1090, 93, 218},  {1053, 111, 218}, {1111, 94, 231},  {1095, 75, 233},  {1112, 112, 233},
    {1043, 75, 266},  {1077, 93, 266},  {1045, 75, 281},  {1052, 93, 281},  {1075, 111, 281},
    {1074, 75, 318},  {1050, 93, 318},  {1083, 111, 318}, {1073, 75, 331},  {1082, 93, 331},
    {1070, 111, 331}, {1048, 75, 344},  {1072, 93, 344},  {1076, 111, 344}, {1117, 126, 345},
    {1040, 73, 383},  {1065, 93, 383},  {1046, 112, 383}, {1099, 92, 398},  {1051, 112, 398},
    {1098, 73, 399},  {1094, 88, 54},   {1093, 106, 54},  {1096, 124, 54},  {1118, 99, 74},
    {1091, 87, 108},  {1089, 105, 108}, {1168, 123, 108}, {1169, 133, 118}, {1068, 87, 124},
    {1084, 105, 124}, {1088, 123, 124}, {1100, 84, 2},    {1102, 123, 1},   {1110, 55, 30},
    {1113, 55, 46},   {1120, 126, 157}, {1101, 103, 1},   {1108, 53, 4},    {1103, 83, 17},
    {1104, 103, 17},  {1105, 122, 17},  {1106, 84, 31},   {1109, 55, 91},   {1116, 55, 114},
    {1123, 87, 157},  {1119, 105, 157}, {1121, 105, 171}, {1122, 126, 171}, {1115, 91, 196},
    {1114, 111, 196}, {1107, 51, 403},
};

// The group boxes are added before the combo and the buttons, so they come first in the template's
// control order.
constexpr PaletteGroup kGroups[] = {
    {"View:", 2, 0, 45, 45},        {"Edit/Select:", 2, 47, 45, 58}, {"Helpers:", 2, 115, 48, 28},
    {"Basic", 2, 143, 84, 62},      {"Script:", 5, 207, 61, 31},     {"Car:", 6, 243, 61, 47},
    {"Character:", 6, 297, 61, 32}, {"Ped", 6, 334, 61, 31},         {"Player", 6, 368, 61, 31},
    {"Entity:", 75, 208, 61, 40},   {"Volume:", 75, 252, 61, 49},    {"HUD:", 75, 305, 63, 57},
    {"Whatever", 73, 372, 63, 48},  {"Multiplayer", 83, 44, 61, 49}, {"Spawn", 83, 94, 61, 49},
};

// The captions the icons hide.
const char* ButtonCaption(int32_t id)
{
    // Every id not listed, including the tool buttons bound to palette entries, gets the default
    // caption.
    switch (id)
    {
    case 1071:
    case 1095:
    case 1111:
    case 1112:
    case 1114:
    case 1115:
        return "Destriy Entity";
    case 1053:
        return "Entity Kill";
    case 1090:
        return "Hurt Entity";
    case 1085:
        return "Create Character";
    case 1086:
        return "Modify Character";
    case 1087:
        return "Create AI Character";
    default:
        return "Start event";
    }
}

ui::DialogTemplate PaletteTemplate()
{
    // Resource 157, 158 by 433 dialog units; the controls follow in order: the groups, then the
    // zoom combo, then the buttons.
    ui::DialogTemplate made;
    made.resource = 157;
    made.caption = "Mission editor";
    made.size = {158, 433};
    made.toolWindow = false;
    for (const PaletteGroup& group : kGroups)
        made.controls.push_back(
            {-1, ui::ControlKind::GroupBox, group.caption, {group.x, group.y}, {group.width, group.height}});
    // The zoom combo sits inside the "View:" group's area.
    ui::ControlTemplate zoom{CToolPaletteDlg::kZoomCombo, ui::ControlKind::ComboBox, "", {6, 9}, {36, 83}};
    made.controls.push_back(zoom);
    for (const PaletteButton& button : kPaletteButtons)
    {
        // The zoom buttons lack the auto style, so a click does not toggle their check. Every
        // other button toggles on click, and RefreshToolChecks later sets the tool buttons'
        // checks.
        const bool plain = button.id == CToolPaletteDlg::kZoomIn || button.id == CToolPaletteDlg::kZoomOut;
        made.controls.push_back({button.id,
                                 ui::ControlKind::CheckBox,
                                 ButtonCaption(button.id),
                                 {button.x, button.y},
                                 {18, 14},
                                 ui::kCsPushLike | ui::kCsIcon | (plain ? 0u : ui::kCsAuto)});
    }
    return made;
}

// The combo's list entries, which ZoomFromCombo parses as zoom percents.
constexpr const char* kZoomSteps[] = {"25",  "50",  "75",  "100", "125", "150", "175",
                                      "200", "300", "400", "500", "600", "700", "800"};

} // namespace

CToolPaletteDlg& CToolPaletteDlg::The()
{
    // A function-local static: it is made on the first call, lives for the whole program, and is
    // shared by every view.
    static CToolPaletteDlg palette;
    return palette;
}

CToolPaletteDlg::CToolPaletteDlg() : ui::Dialog(PaletteTemplate())
{
    // Registered at construction, before any window exists; OnInitDialog registers it again.
    SetToolPalette(this);
    // The spare button only loses the mark its click gave it.
    OnNotify(kSpare, ui::kBnClicked, [this] { spare_.SetCheck(0); });
    // Each zoom button acts only on activeView_, which is null until a view activates and again
    // after ForgetWindow.
    OnNotify(kZoomIn, ui::kBnClicked,
             [this]
             {
                 if (activeView_) activeView_->ZoomMore();
             });
    OnNotify(kZoomOut, ui::kBnClicked,
             [this]
             {
                 if (activeView_) activeView_->ZoomLess();
             });
    // Typing passes the edited text to ZoomFromCombo; choosing an entry passes the selected item's
    // text.
    OnNotify(kZoomCombo, ui::kCbnEditChange, [this] { ZoomFromCombo(false); });
    OnNotify(kZoomCombo, ui::kCbnSelChange, [this] { ZoomFromCombo(true); });
}

CToolPaletteDlg::~CToolPaletteDlg()
{
    // The registration is cleared only if it still names this palette, so another registered
    // palette is kept.
    if (TheToolPalette() == this) SetToolPalette(nullptr);
}

bool CToolPaletteDlg::MarkCreated()
{
    // Returns the old flag and sets it, so the first caller gets false and is the one that creates
    // the window.
    const bool was = created_;
    created_ = true;
    return was;
}

void CToolPaletteDlg::ForgetWindow()
{
    // Clearing the flag lets the next view's MarkCreated return false and make the window again;
    // the active view is forgotten with it.
    DestroyWindow();
    created_ = false;
    activeView_ = nullptr;
}

void CToolPaletteDlg::SetCurrentTool(int32_t tool)
{
    // The tool number is compared with the palette entry's index in RefreshToolChecks.
    currentTool_ = tool;
    RefreshToolChecks();
}

void CToolPaletteDlg::RefreshToolChecks()
{
    const std::span<const krPaletteEntry> entries = EditorPaletteEntries();
    // At most one entry is checked: the one whose index equals currentTool_. Entries without a
    // button are skipped.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].button) entries[i].button->SetCheck(int32_t(i) == currentTool_ ? 1 : 0);
}

void CToolPaletteDlg::DoDataExchange(ui::DataExchange& exchange)
{
    // The combo's text is exchanged through zoomText.
    exchange.Text(kZoomCombo, zoomText);
    // A button is attached once; later exchanges find it in place.
    const auto attach = [this](int32_t id, krToolButton& button)
    {
        if (GetControl(id) != &button) SubclassControl(id, button);
    };
    attach(kSpare, spare_);
    attach(kZoomIn, zoomIn_);
    attach(kZoomOut, zoomOut_);
    // The palette is built before its entries' buttons are attached. An entry with command id -1
    // has no control and is not attached.
    BuildEditorPalette();
    for (const krPaletteEntry& entry : EditorPaletteEntries())
        if (entry.button && entry.commandId != -1) attach(entry.commandId, *entry.button);
}

bool CToolPaletteDlg::OnInitDialog()
{
    // The list is filled only while it is empty, so a repeated initialisation adds no duplicate
    // steps.
    if (ui::Control* combo = GetControl(kZoomCombo))
        if (combo->GetCount() == 0)
            for (const char* step : kZoomSteps)
                combo->AddString(step);
    ui::Dialog::OnInitDialog();
    zoomIn_.SetToolTip(krString(u"Zoom More"));
    zoomOut_.SetToolTip(krString(u"Zoom Less"));
    spare_.SetToolTip(krString(u"This button does nothing..."));
    BuildEditorPalette();
    for (const krPaletteEntry& entry : EditorPaletteEntries())
        if (entry.button)
        {
            // Each entry's name serves as its icon resource name and as its tool tip; icons load
            // at 16 by 16.
            entry.button->SetIcon({entry.name, uint16_t(entry.iconId)}, 16, 16);
            entry.button->SetToolTip(entry.name);
        }
    // The shared tool buttons now sit on this window: their presses come here,
    // also after another palette was made and went, leaving none.
    SetToolPalette(this);
    // The checks show the current tool as soon as the window is initialised.
    RefreshToolChecks();
    return true;
}

void CToolPaletteDlg::ZoomFromCombo(bool chosen)
{
    const ui::Control* combo = GetControl(kZoomCombo);
    // With no active view or no combo, the edit is dropped.
    if (!activeView_ || !combo) return;
    // The chosen entry's text, or what was typed; 0 when it is no number.
    const int32_t item = combo->GetCurSel();
    // A selection change uses the chosen item's text. With no item selected (-1), or for typing,
    // the combo's edit text is used.
    const std::string text = chosen && item >= 0 ? combo->GetItem(item) : combo->GetText();
    int32_t zoom = 0;
    // from_chars stops at the first non-digit and leaves zoom at 0 when no digit starts the text.
    // For example, "150%" gives 150, while "abc" or " 75" gives 0, which SetZoom ignores.
    std::from_chars(text.data(), text.data() + text.size(), zoom);
    activeView_->SetZoom(zoom);
}
