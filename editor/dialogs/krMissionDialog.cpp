/*
 * Fills and reads the mission dialog. The base class exchanges the rows that have plain members.
 * The team and forced car rows are bound to nothing there, so this class exchanges them by control
 * number. It also fills the team vehicle lists and the AI mode combo before the first exchange. On
 * OK it turns each list's selection back into the team's car names before the base OK runs.
 */
#include "editor/dialogs/krMissionDialog.h"

#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/io/krFile.h"

#include <algorithm>

namespace
{

using D = krMissionDialog;

// The text and colour control of each forced car slot, in slot order; the matching rows in the
// table are unbound.
constexpr int32_t kForcedCarControls[4][2] = {{1108, 1109}, {1110, 1112}, {1121, 1122}, {1123, 1124}};

// 37 rows in 3 columns gives 13 per column, so the first column ends with the Red Team check,
// Red's name and list open the second, and the third starts at Contacts.
const D::Row kMissionRows[] = {
    {1098, "Map:", krRowKind::Text, &D::MapPath},
    {1099, "Load screen:", krRowKind::Text, &D::LoadScreen},
    {1044, "Load screen input", krRowKind::Flag, &D::LoadScreenInput},
    {1125, "FastLoad", krRowKind::Flag, &D::FastLoad},
    {1113, "Texture dir:", krRowKind::Text, &D::TextureDir},
    {1115, "Allow Start", krRowKind::Flag, &D::AllowStart},
    {1119, "Pause On Start", krRowKind::Flag, &D::PauseOnStart},
    {1097, "Name", krRowKind::Integer, &D::NameNumber},
    {1103, "Description", krRowKind::Integer, &D::DescriptionNumber},
    {1116, "Internal Name", krRowKind::Text, &D::InternalName},
    {1111, "Image Name", krRowKind::Text, &D::ImageName},
    {1117, "Multiplay", krRowKind::Flag, &D::Multiplay},
    {1033, "Red Team", krRowKind::Flag, {}},
    {1100, "", krRowKind::Integer, {}},
    {1118, "", krRowKind::List, {}},
    {1034, "Blue Team", krRowKind::Flag, {}},
    {1101, "", krRowKind::Integer, {}},
    {1090, "", krRowKind::List, {}},
    {1035, "Green Team", krRowKind::Flag, {}},
    {1102, "", krRowKind::Integer, {}},
    {1089, "", krRowKind::List, {}},
    {1036, "Gold Team", krRowKind::Flag, {}},
    {1104, "", krRowKind::Integer, {}},
    {1091, "", krRowKind::List, {}},
    {1105, "Respect", krRowKind::Integer, &D::StartRespect},
    {1106, "Money", krRowKind::Integer, &D::StartMoney},
    {1107, "Contacts", krRowKind::Integer, &D::StartContacts},
    {1138, "AI Mode", krRowKind::Choice, &D::AIMode},
    {1120, "Play once", krRowKind::Flag, &D::PlayOnce},
    {1108, "Forced cars:", krRowKind::Text, {}},
    {1109, "Forced colors", krRowKind::Integer, {}},
    {1110, "", krRowKind::Text, {}},
    {1112, "", krRowKind::Integer, {}},
    {1121, "", krRowKind::Text, {}},
    {1122, "", krRowKind::Integer, {}},
    {1123, "", krRowKind::Text, {}},
    {1124, "", krRowKind::Integer, {}},
};

// Names are compared without case after converting both from UTF-8.
bool SameVehicle(const std::string& a, const std::string& b)
{
    return WStrEqualNoCase(krString::FromUtf8(a.c_str()).CStr(), krString::FromUtf8(b.c_str()).CStr());
}

bool IsListed(const ui::Control& list, const std::string& car)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (SameVehicle(list.GetItem(i), car)) return true;
    return false;
}

} // namespace

// Control numbers per team in Red, Blue, Green, Gold order, matching the rows.
krMissionDialog::krMissionDialog() : krFormDialog(289, "Mission", kMissionRows, 3)
{
    const int32_t controls[4][3] = {
        {1033, 1100, 1118}, {1034, 1101, 1090}, {1035, 1102, 1089}, {1036, 1104, 1091}};
    for (size_t i = 0; i < teams.size(); ++i)
    {
        teams[i].enabledControl = controls[i][0];
        teams[i].nameControl = controls[i][1];
        teams[i].listControl = controls[i][2];
    }
}

bool krMissionDialog::OnInitDialog()
{
    krStringArray vehicles;
    ListFiles(vehicles, krString(u"Vehicles\\*.KRC"), false, true);
    for (size_t v = 0; v < vehicles.Count(); ++v)
    {
        // The extension is the last four characters, all ASCII.
        std::string name = vehicles[v].ToUtf8();
        // Names shorter than four bytes are skipped; a name of exactly four leaves an empty entry.
        if (name.size() < 4) continue;
        name.resize(name.size() - 4);
        for (const krMissionTeamBlock& team : teams)
        {
            ui::Control* list = GetControl(team.listControl);
            if (!list) continue;
            // Every vehicle goes into all four lists, and it is selected when any of that team's
            // cars matches it without case.
            const int32_t item = list->AddString(name);
            const bool chosen = std::any_of(team.cars.begin(), team.cars.end(),
                                            [&](const std::string& car) { return SameVehicle(car, name); });
            if (chosen) list->SetSel(item, true);
        }
    }
    // Entries go in kAIModes order, so the exchanged AIMode index names the same mode.
    if (ui::Control* modes = GetControl(1138))
        for (const char* mode : kAIModes)
            modes->AddString(mode);
    // Runs last so the lists and combo already hold their entries when the members are shown.
    return krFormDialog::OnInitDialog();
}

void krMissionDialog::DoDataExchange(ui::DataExchange& exchange)
{
    krFormDialog::DoDataExchange(exchange);
    // Exchanged after the table's rows, in Red to Gold order.
    for (krMissionTeamBlock& team : teams)
    {
        exchange.Flag(team.enabledControl, team.enabled);
        exchange.Integer(team.nameControl, team.name);
    }
    for (size_t i = 0; i < forcedCars.size(); ++i)
    {
        exchange.Text(kForcedCarControls[i][0], forcedCars[i].car);
        exchange.Integer(kForcedCarControls[i][1], forcedCars[i].color);
    }
}

// Example: a team holding Old and Jeep, with Jeep listed but unselected, Old missing from the
// folder and Bus selected, ends with Bus then Old.
void krMissionDialog::OnOK()
{
    for (krMissionTeamBlock& team : teams)
    {
        const ui::Control* list = GetControl(team.listControl);
        if (!list) continue;
        std::vector<std::string> cars;
        // At most 64 selected entries are read per list.
        for (const int32_t item : list->GetSelItems(kMostCars))
            cars.push_back(list->GetItem(item));
        // A car the vehicle folder does not list stays: the list could not show it.
        for (const std::string& car : team.cars)
            if (!IsListed(*list, car)) cars.push_back(car);
        team.cars = std::move(cars);
    }
    krFormDialog::OnOK();
}
