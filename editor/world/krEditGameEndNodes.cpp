/*
 * Implements the end-game node and the three rush-mode nodes. Constructors set their link options
 * before Refresh, ShowSettings moves fields into each dialog and back through RunSettings, and
 * OnCopied drops a copy's run-time state. The rush end's earned and lost car lists pass through
 * LastOf and KeepOnly, because its dialog holds a single name for each list.
 */
#include "editor/world/krEditGameEndNodes.h"

#include "editor/dialogs/krSettingsDialogs.h"

namespace
{

// The last entry, which the rush end's dialog shows; empty for none.
std::string LastOf(const std::vector<krString>& names)
{
    return names.empty() ? std::string() : names.back().ToUtf8();
}

// The list as the dialog's text leaves it: that one name, or none.
void KeepOnly(std::vector<krString>& names, const std::string& text)
{
    // Example: with {"a", "b"} the dialog shows "b"; if that text comes back, the list becomes
    // {"b"}, and an emptied field leaves {}.
    names.clear();
    if (!text.empty()) names.push_back(krString::FromUtf8(text.c_str()));
}

} // namespace

void krEditEndGame::DeclareMessages(krMessageDeclarer<krEditEndGame>& messages)
{
    DeclareNodeMessages(messages);
}

krEditEndGame::krEditEndGame() : krEditWorldNode(2)
{
    // The fixed title is set before the first Refresh.
    title = krString(u"End Game Message");
    Refresh();
}

bool krEditEndGame::ShowSettings(ui::WindowId /*parent*/)
{
    krEndGameDialog dialog;
    dialog.Silent = CheckOf(silent);
    dialog.Success = CheckOf(success);
    dialog.Message = menuName.ToUtf8();
    return RunSettings(dialog,
                       [&]
                       {
                           silent = FlagOf(dialog.Silent);
                           success = FlagOf(dialog.Success);
                           menuName = krString::FromUtf8(dialog.Message.c_str());
                       });
}

void krEditEndGame::RefreshTexts()
{
    textLines.SetLine(0, FlagLine(u"Silent : %s", silent));
    textLines.SetLine(1, FlagLine(u"Success : %s", success));
}

void krEditRushCreatePlayer::DeclareMessages(krMessageDeclarer<krEditRushCreatePlayer>& messages)
{
    DeclareNodeMessages(messages);
}

krEditRushCreatePlayer::krEditRushCreatePlayer() : krEditWorldNode(2)
{
    unconditionalLinks = true;
    Refresh();
}

bool krEditRushCreatePlayer::ShowSettings(ui::WindowId /*parent*/)
{
    krRushCreatePlayerDialog dialog;
    dialog.Name = name.ToUtf8();
    dialog.AllowAI = CheckOf(allowAI);
    dialog.AllowCarSelect = CheckOf(allowCarselect);
    // aiName is handed over unchanged, without the UTF-8 conversion that name goes through.
    dialog.AIName = aiName;
    return RunSettings(dialog,
                       [&]
                       {
                           name = krString::FromUtf8(dialog.Name.c_str());
                           allowAI = FlagOf(dialog.AllowAI);
                           aiName = dialog.AIName;
                           allowCarselect = FlagOf(dialog.AllowCarSelect);
                       });
}

void krEditRushCreatePlayer::OnCopied()
{
    // Resets targetId to 0 so the copy holds no target from the source's run.
    targetId = 0;
}

void krEditRushEndGame::DeclareMessages(krMessageDeclarer<krEditRushEndGame>& messages)
{
    DeclareNodeMessages(messages);
}

krEditRushEndGame::krEditRushEndGame() : krEditWorldNode(2)
{
    unconditionalLinks = true;
    Refresh();
}

bool krEditRushEndGame::ShowSettings(ui::WindowId /*parent*/)
{
    krRushEndGameDialog dialog;
    dialog.Respect = respect;
    dialog.Money = money;
    dialog.Contacts = contacts;
    // Only the last name of each list reaches the dialog; when the lambda runs, KeepOnly clears
    // the list, so any earlier names are dropped.
    dialog.EarnCar = LastOf(earnedCars);
    dialog.LoseCar = LastOf(lostCars);
    return RunSettings(dialog,
                       [&]
                       {
                           respect = dialog.Respect;
                           money = dialog.Money;
                           contacts = dialog.Contacts;
                           KeepOnly(earnedCars, dialog.EarnCar);
                           KeepOnly(lostCars, dialog.LoseCar);
                       });
}

void krEditRushStart::DeclareMessages(krMessageDeclarer<krEditRushStart>& messages)
{
    DeclareNodeMessages(messages);
}

krEditRushStart::krEditRushStart() : krEditWorldNode(3)
{
    // The subjects list takes Subject links; no other storage is registered.
    AddLinkStorage(&krRushStart::subjects, krLinkKind::Subject);
    Refresh();
}

bool krEditRushStart::ShowSettings(ui::WindowId /*parent*/)
{
    // Returns false at once: no dialog is built and no field changes.
    return false;
}

void krEditRushStart::OnCopied()
{
    createdDrivers.clear();
    // createdDrivers is emptied and countdown goes back to kIdleCountdown.
    countdown = kIdleCountdown;
}
