/*
 * Binds each settings dialog's controls to its members through a static row table, where each row
 * gives a control id, a label, a row kind and the member that control shows. Each constructor
 * hands its resource id, title and table to krFormDialog. Dialogs whose members pick from combo
 * boxes derive from krListedDialog. krListedDialog fills those combos when the dialog opens and
 * then exchanges the values once more, so each index lands on a filled entry. The ids a Lists
 * override returns must match the ids of the choice rows in that dialog's table, or the entries go
 * to no combo or to the wrong one.
 */
#include "editor/dialogs/krSettingsDialogs.h"

#include "platform/ui/Controls.h"

namespace
{

// A row is typed to dialog D, so every member pointer in a table must name a member of that
// dialog's class.
template <class D> using SettingsRows = krDialogRow<D>;
// Short names for the row kinds keep each table row compact.
constexpr krRowKind kText = krRowKind::Text;
constexpr krRowKind kInt = krRowKind::Integer;
constexpr krRowKind kFloat = krRowKind::Number;
constexpr krRowKind kCheck = krRowKind::Flag;
constexpr krRowKind kIndex = krRowKind::Choice;
constexpr krRowKind kEditIndex = krRowKind::EditChoice;

using EndGame = krEndGameDialog;
const SettingsRows<EndGame> kEndGame[] = {
    {1100, "", kText, &EndGame::Message},
    {1033, "Silent", kCheck, &EndGame::Silent},
    {1034, "Succes", kCheck, &EndGame::Success},
};
const SettingsRows<krEnterLeaveEventDialog> kEnterLeave[] = {
    {1101, "Refer to Target", kCheck, &krEnterLeaveEventDialog::ReferToTarget},
};
using Killed = krEntityKilledEventDialog;
const SettingsRows<Killed> kKilled[] = {
    {1110, "Refer to Killer", kCheck, &Killed::ReferToKiller},
    {1101, "Check for all entities", kCheck, &Killed::CheckAllEntities},
    {1077, "Killer must be the player 1 entity", kCheck, &Killed::KillerMustBePlayer1},
};
using Finish = krFinishDialog;
const SettingsRows<Finish> kFinish[] = {
    {1119, "LapCount", kInt, &Finish::LapCount},
    {1120, "Track direction", kInt, &Finish::TrackDirection},
    {1149, "AI look ahead time (sec):", kFloat, &Finish::AILookAheadTime},
};
// 1083 must stay the id that krGiveItemDialog::Lists fills, since Item is a place in the items
// list.
const SettingsRows<krGiveItemDialog> kGiveItem[] = {
    {1083, "", kEditIndex, &krGiveItemDialog::Item},
};
using HudLink = krHUDLinkDialog;
// The colour is four number rows with only the first labelled. 1033 and 1101 are the combos
// krHUDLinkDialog::Lists fills, so Slot and Operation are places in the slot and operation names.
// For example, Slot 2 shows the third slot name.
const SettingsRows<HudLink> kHudLink[] = {
    {1111, "Image:", kText, &HudLink::Image}, {1103, "Color:", kFloat, &HudLink::ColorR},
    {1104, "", kFloat, &HudLink::ColorG},     {1105, "", kFloat, &HudLink::ColorB},
    {1106, "", kFloat, &HudLink::ColorA},     {1033, "", kIndex, &HudLink::Slot},
    {1101, "", kIndex, &HudLink::Operation},  {1102, "Name:", kText, &HudLink::Name},
};
// Type is a place in HurtTypeNames, so Type 1 shows Explosion once the combo is filled.
const SettingsRows<krHurtEntityDialog> kHurt[] = {
    {1033, "Type", kEditIndex, &krHurtEntityDialog::Type},
    {1100, "Damage", kFloat, &krHurtEntityDialog::Damage},
};
using Sky = krLoadSkyDialog;
const SettingsRows<Sky> kSky[] = {
    {1097, "", kText, &Sky::SkyName},
    {1098, "Rotation", kFloat, &Sky::Rotation},
    {1033, "Enable weather", kCheck, &Sky::EnableWeather},
    {1150, "Texture", kText, &Sky::Texture},
    {1112, "Shader", kText, &Sky::Shader},
    {1152, "Density", kFloat, &Sky::Density},
    {1113, "FallMag", kFloat, &Sky::FallMag},
    {1116, "WindMag", kFloat, &Sky::WindMag},
    {1114, "Size", kFloat, &Sky::Size1},
    {1115, "", kFloat, &Sky::Size2},
    {1034, "Draw drop splats", kCheck, &Sky::DrawDropSplats},
};
const SettingsRows<krPlayerCarTriggerDialog> kPlayerCar[] = {
    {1152, "", kFloat, &krPlayerCarTriggerDialog::Value},
};
using Music = krPlayMusicDialog;
// Volume is exchanged as an integer through the only slider row in these tables.
const SettingsRows<Music> kMusic[] = {
    {1097, "", kText, &Music::Music},
    {1113, "", krRowKind::Slider, &Music::Volume},
    {1033, "Immediate Stop", kCheck, &Music::ImmediateStop},
};
using RushPlayer = krRushCreatePlayerDialog;
const SettingsRows<RushPlayer> kRushPlayer[] = {
    {1097, "Name", kText, &RushPlayer::Name},
    {1033, "Allow AI", kCheck, &RushPlayer::AllowAI},
    {1034, "Allow Carselect", kCheck, &RushPlayer::AllowCarSelect},
    {1098, "AI Name", kInt, &RushPlayer::AIName},
};
using RushEnd = krRushEndGameDialog;
const SettingsRows<RushEnd> kRushEnd[] = {
    {1100, "Respect", kInt, &RushEnd::Respect},   {1101, "Money", kInt, &RushEnd::Money},
    {1102, "Contacts", kInt, &RushEnd::Contacts}, {1121, "Earn car", kText, &RushEnd::EarnCar},
    {1122, "Lose car", kText, &RushEnd::LoseCar},
};
using Screen = krScreenImageDialog;
const SettingsRows<Screen> kScreen[] = {
    {1100, "Fade in:", kFloat, &Screen::FadeIn},   {1101, "Wait:", kFloat, &Screen::Wait},
    {1102, "Fade out:", kFloat, &Screen::FadeOut}, {1103, "Color:", kFloat, &Screen::ColorR},
    {1104, "", kFloat, &Screen::ColorG},           {1105, "", kFloat, &Screen::ColorB},
    {1106, "", kFloat, &Screen::ColorA},           {1111, "Image", kText, &Screen::Image},
    {1112, "Shader", kText, &Screen::Shader},      {1033, "Link FX Volume", kCheck, &Screen::LinkFXVolume},
};
const SettingsRows<krScriptLinkDialog> kScriptLink[] = {
    {1100, "", kText, &krScriptLinkDialog::Script},
    {1042, "Clean old script", kCheck, &krScriptLinkDialog::CleanOldScript},
};
const SettingsRows<krShowModelDialog> kShowModel[] = {
    {1100, "", kText, &krShowModelDialog::Model},
    {1033, "Collision", kCheck, &krShowModelDialog::Collision},
};
const SettingsRows<krTriggerTargetDialog> kTriggerTarget[] = {
    {1097, "", kText, &krTriggerTargetDialog::Name},
};
using Traffic = krSpawnTrafficDialog;
const SettingsRows<Traffic> kTraffic[] = {
    {1100, "Spawn In", kFloat, &Traffic::SpawnIn},
    {1101, "Spawn Out", kFloat, &Traffic::SpawnOut},
    {1102, "Remove", kFloat, &Traffic::Remove},
    {1103, "Count", kInt, &Traffic::Count},
    {1033, "Type", kInt, &Traffic::Type},
    {1034, "Full Start", kCheck, &Traffic::FullStart},
    {1036, "Instant Empty", kCheck, &Traffic::InstantEmpty},
    {1037, "Lights", kCheck, &Traffic::Lights},
};
// One multi-line text row, bound to this dialog's single value.
const SettingsRows<krTextNoteDialog> kTextNote[] = {
    {1000, "Change the text of this note:", krRowKind::MultiLineText, &krTextNoteDialog::Text},
};
using Volume = krVolumeTriggerDialog;
// The three radio rows name no member ({}), so no value passes through them. VolumeType and
// PositionW have no row in this table at all.
const SettingsRows<Volume> kVolume[] = {
    {1085, "Radio1", krRowKind::Radio, {}},     {1086, "Radio1", krRowKind::Radio, {}},
    {1087, "Radio1", krRowKind::Radio, {}},     {1104, "Sphere", kFloat, &Volume::PositionX},
    {1105, "", kFloat, &Volume::PositionY},     {1106, "", kFloat, &Volume::PositionZ},
    {1107, "Radius:", kFloat, &Volume::Radius}, {1033, "Auto Destroy", kCheck, &Volume::AutoDestroy},
};

} // namespace

// Runs the base initialisation first, then fills each combo named by Lists with its entries in
// order, so entry k of a list becomes combo index k. An id from Lists that has no control is
// skipped.
template <class Self> bool krListedDialog<Self>::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    for (const auto& [control, entries] : Lists())
        if (ui::Control* combo = this->GetControl(control))
            for (const std::string& entry : entries)
                combo->AddString(entry);
    // Again, now that the lists hold what the indices choose.
    this->UpdateData(false);
    return true;
}

// Built once on first call and kept for the program's life, so the returned reference stays valid.
// The order fixes what each hurt type index means: 0 is Fire and 3 is Hit.
const std::vector<std::string>& HurtTypeNames()
{
    static const std::vector<std::string> names = {"Fire", "Explosion", "Bullet", "Hit"};
    return names;
}

// Each constructor passes the dialog's resource id, its title and its row table. An empty table
// ({}) gives a dialog that exchanges no values.
krEndGameDialog::krEndGameDialog() : krFormDialog(221, "Dialog", kEndGame) {}
krEnterLeaveEventDialog::krEnterLeaveEventDialog() : krFormDialog(218, "Enter/Leave Event", kEnterLeave) {}
krEntityCacheDialog::krEntityCacheDialog() : krFormDialog(294, "Dialog", {}) {}
krEntityKilledEventDialog::krEntityKilledEventDialog() : krFormDialog(261, "Entity Killed Event", kKilled) {}
krFinishDialog::krFinishDialog() : krFormDialog(295, "Finish", kFinish) {}
krGiveItemDialog::krGiveItemDialog() : krListedDialog(240, "Give Item", kGiveItem) {}
krHUDLinkDialog::krHUDLinkDialog() : krListedDialog(242, "HUD Link", kHudLink) {}
krHurtEntityDialog::krHurtEntityDialog() : krListedDialog(255, "Hurt Entity", kHurt) {}
krLoadSkyDialog::krLoadSkyDialog() : krFormDialog(286, "Load Sky", kSky) {}
krPlayerCarTriggerDialog::krPlayerCarTriggerDialog() : krFormDialog(309, "Play Music", kPlayerCar) {}
krPlayMusicDialog::krPlayMusicDialog() : krFormDialog(287, "Play Music", kMusic) {}
krRushCreatePlayerDialog::krRushCreatePlayerDialog() : krFormDialog(296, "Create Rush Player", kRushPlayer) {}
krRushEndGameDialog::krRushEndGameDialog() : krFormDialog(297, "Rush end game", kRushEnd) {}
krScreenImageDialog::krScreenImageDialog() : krFormDialog(235, "Screen Image", kScreen) {}
krScriptLinkDialog::krScriptLinkDialog() : krFormDialog(237, "Script Link", kScriptLink) {}
krShowModelDialog::krShowModelDialog() : krFormDialog(241, "Show Model", kShowModel) {}
krTriggerTargetDialog::krTriggerTargetDialog() : krFormDialog(288, "Dialog", kTriggerTarget) {}
krSpawnTrafficDialog::krSpawnTrafficDialog() : krFormDialog(284, "Spawn Traffic", kTraffic) {}
krTextNoteDialog::krTextNoteDialog() : krFormDialog(133, "Text note:", kTextNote) {}
krTrafficManagerDialog::krTrafficManagerDialog() : krFormDialog(323, "Traffic Manager", {}) {}
krVolumeTriggerDialog::krVolumeTriggerDialog() : krFormDialog(305, "Volume Trigger", kVolume) {}

// Returns a copy of items made when OnInitDialog asks, so the names must be set before the dialog
// opens. Later changes do not reach the combo.
std::vector<std::pair<int32_t, std::vector<std::string>>> krGiveItemDialog::Lists() const
{
    return {{1083, items}};
}

// The slots fill combo 1033 before the operations fill combo 1101.
std::vector<std::pair<int32_t, std::vector<std::string>>> krHUDLinkDialog::Lists() const
{
    return {{1033, slots}, {1101, operations}};
}

std::vector<std::pair<int32_t, std::vector<std::string>>> krHurtEntityDialog::Lists() const
{
    // Copies the fixed hurt names into the single Type combo.
    return {{1033, HurtTypeNames()}};
}
