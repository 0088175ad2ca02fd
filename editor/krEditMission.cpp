/*
 * Shows the mission's root node and moves its settings into and out of the mission dialog.
 * ToDialog copies the fields across, converting strings to UTF-8, flags to booleans and forced-car
 * colours to one-based. FromDialog undoes each step and rebuilds the team list from the dialog's
 * four blocks, keeping any team the dialog cannot show. ShowSettings runs the pair around the
 * modal dialog and writes back only on OK.
 */
#include "editor/krEditMission.h"

#include "editor/dialogs/krMissionDialog.h"
#include "engine/core/console/krConsoleHub.h"

#include <algorithm>
#include <climits>

namespace
{

// Teams 0 to 3 are the four blocks the dialog holds; any other team number cannot be shown there.
bool IsShownTeam(int32_t team)
{
    return team >= 0 && team < 4;
}

// Forced colours show one-based; a colour at the end of the integers stays there.
int32_t Shifted(int32_t value, int32_t by)
{
    // Widens to 64 bits before adding, so the sum cannot overflow. A stored colour 2 shows as 3
    // and comes back as 2.
    return int32_t(std::clamp<int64_t>(int64_t(value) + by, INT32_MIN, INT32_MAX));
}

std::string Utf8(const krString& text)
{
    return text.ToUtf8();
}

krString FromUtf8(const std::string& text)
{
    return krString::FromUtf8(text.c_str());
}

} // namespace

krEditMission::krEditMission()
{
    title = krString(u"Mission");
    // kRootRole marks this node as the root. CanLinkTo accepts only normal links to nodes of role
    // 0.
    nodeRole = kRootRole;
    SetSelectedFillColor(krRGB(255, 0, 0));
    SetFillColor(krRGB(128, 0, 0));
    SetTextColor(krRGB(255, 255, 255));
    SetTitleTextColor(krRGB(255, 255, 255));
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

bool krEditMission::CanLinkTo(krEditNode& target, int32_t kind)
{
    return kind == krLinkKind::Normal && target.nodeRole == 0;
}

bool krEditMission::ShowSettings(ui::WindowId)
{
    krMissionDialog dialog;
    ToDialog(dialog);
    if (dialog.DoModal() != ui::kIdOk) return false;
    FromDialog(dialog);
    return true;
}

void krEditMission::ToDialog(krMissionDialog& dialog) const
{
    dialog.MapPath = Utf8(map);
    dialog.LoadScreen = Utf8(loadScreen);
    dialog.TextureDir = Utf8(textureDir);
    dialog.InternalName = Utf8(internalName);
    dialog.ImageName = Utf8(imageName);
    dialog.FastLoad = fastLoad != 0;
    dialog.LoadScreenInput = loadScreenInput != 0;
    dialog.AllowStart = allowStart != 0;
    dialog.PauseOnStart = pauseOnStart != 0;
    dialog.Multiplay = multiplay != 0;
    dialog.NameNumber = name;
    dialog.DescriptionNumber = description;
    for (const krMissionTeam& team : teams)
    {
        if (!IsShownTeam(team.team))
        {
            // The team is left out of the dialog, and FromDialog appends it again after the shown
            // teams.
            krConsoleHub::Printf("^3Mission: team %d is not one of the four and stays as it is", team.team);
            continue;
        }
        // The block is chosen by team number, so two teams with the same number end in one block,
        // and the later one's name and cars win.
        krMissionTeamBlock& block = dialog.teams[size_t(team.team)];
        block.enabled = 1;
        block.name = team.name;
        block.cars.clear();
        for (const krString& car : team.cars)
            block.cars.push_back(Utf8(car));
    }
    dialog.StartRespect = respect;
    dialog.StartMoney = money;
    dialog.StartContacts = contacts;
    dialog.AIMode = aiMode;
    dialog.PlayOnce = playOnce != 0;
    // Forced cars are paired with the dialog's entries by index.
    for (size_t i = 0; i < forcedCars.size(); ++i)
    {
        dialog.forcedCars[i].car = Utf8(forcedCars[i].car);
        dialog.forcedCars[i].color = Shifted(forcedCars[i].color, 1);
    }
}

void krEditMission::FromDialog(const krMissionDialog& dialog)
{
    map = FromUtf8(dialog.MapPath);
    loadScreen = FromUtf8(dialog.LoadScreen);
    textureDir = FromUtf8(dialog.TextureDir);
    internalName = FromUtf8(dialog.InternalName);
    imageName = FromUtf8(dialog.ImageName);
    fastLoad = dialog.FastLoad != 0;
    loadScreenInput = dialog.LoadScreenInput != 0;
    allowStart = dialog.AllowStart != 0;
    pauseOnStart = dialog.PauseOnStart != 0;
    multiplay = dialog.Multiplay != 0;
    name = dialog.NameNumber;
    description = dialog.DescriptionNumber;

    // One entry per ticked team, Red to Gold; a team the dialog could not show follows unchanged.
    std::vector<krMissionTeam> rebuilt;
    for (size_t i = 0; i < dialog.teams.size(); ++i)
    {
        const krMissionTeamBlock& block = dialog.teams[i];
        if (!block.enabled) continue;
        krMissionTeam& team = rebuilt.emplace_back();
        team.team = int32_t(i);
        team.name = block.name;
        for (const std::string& car : block.cars)
            team.cars.push_back(FromUtf8(car));
    }
    // Unshown teams keep their earlier order after the shown ones. Moving them out is harmless
    // because teams is replaced on the next line.
    for (krMissionTeam& team : teams)
        if (!IsShownTeam(team.team)) rebuilt.push_back(std::move(team));
    teams = std::move(rebuilt);

    respect = dialog.StartRespect;
    money = dialog.StartMoney;
    contacts = dialog.StartContacts;
    // No entry chosen keeps a mode the combo could not show.
    if (dialog.AIMode >= 0) aiMode = dialog.AIMode;
    playOnce = dialog.PlayOnce != 0;
    for (size_t i = 0; i < forcedCars.size(); ++i)
    {
        forcedCars[i].car = FromUtf8(dialog.forcedCars[i].car);
        forcedCars[i].color = Shifted(dialog.forcedCars[i].color, -1);
    }
}
