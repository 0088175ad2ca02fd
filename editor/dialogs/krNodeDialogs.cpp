/*
 * Row tables, constructors and start-up code for the node settings dialogs, plus the name lists
 * three of them use. Most dialogs are only a table handed to the form base. The camera, control
 * item and car dialogs override OnInitDialog and call ui::Dialog::OnInitDialog first. The control
 * item and car dialogs then add list entries and push the members again, while the camera dialog
 * enables its button 3, whose click callback is set in its constructor.
 */
#include "editor/dialogs/krNodeDialogs.h"

#include "engine/core/io/krFile.h"
#include "game/missions/actions/krCreateCamera.h"

namespace
{

// Shorthand for a dialog's row type, so each table names its dialog once.
template <class Dialog> using Rows = typename Dialog::Row;

const Rows<krBuildingTriggerDialog> kBuilding[] = {
    {1097, "Name (start)", krRowKind::Text, &krBuildingTriggerDialog::Name},
};

using Checkpoint = krCheckpointDialog;
// Layout follows row order, not control number: Sound comes before HUD although its control number
// is higher.
const Rows<Checkpoint> kCheckpoint[] = {
    {1101, "Mesh", krRowKind::Text, &Checkpoint::Mesh},
    {1103, "Sound", krRowKind::Text, &Checkpoint::Sound},
    {1102, "HUD", krRowKind::Text, &Checkpoint::Hud},
    {1104, "Visual", krRowKind::Text, &Checkpoint::Visual},
    {1033, "Always Visible", krRowKind::Flag, &Checkpoint::AlwaysVisible},
    {1034, "Rotate", krRowKind::Flag, &Checkpoint::Rotate},
    {1120, "Size", krRowKind::Number, &Checkpoint::Size},
    {1164, "Time", krRowKind::Number, &Checkpoint::Time},
    {1036, "Sphere Check Point", krRowKind::Flag, &Checkpoint::SphereCheckPoint},
    {1035, "Plane Check Point ", krRowKind::Flag, &Checkpoint::PlaneCheckPoint},
};

const Rows<krCompareTriggerDialog> kCompare[] = {
    {1081, "Mode", krRowKind::Text, &krCompareTriggerDialog::Mode},
};

// Item indexes ControlItemNames and Action indexes ControlActionNames; both combos are filled in
// OnInitDialog.
const Rows<krControlItemDialog> kControlItem[] = {
    {1083, "Item", krRowKind::EditChoice, &krControlItemDialog::Item},
    {1084, "Action", krRowKind::EditChoice, &krControlItemDialog::Action},
};

using AddVariable = krEditorAddVariableDialog;
const Rows<AddVariable> kAddVariable[] = {
    {1144, "Add Data", krRowKind::Text, &AddVariable::Data},
    {1033, "Save Config", krRowKind::Flag, &AddVariable::SaveConfig},
    {1034, "Return value must be true", krRowKind::Flag, &AddVariable::ReturnTrue},
};

using AIDriver = krCreateAIDriverDialog;
// Sixteen rows in one column: the rows end at y 263 before the bottom margin.
const Rows<AIDriver> kAIDriver[] = {
    {1035, "Follow Path", krRowKind::Flag, &AIDriver::FollowPath},
    {1101, "First Path Node", krRowKind::Text, &AIDriver::FirstPathNode},
    {1100, "Weapon Level", krRowKind::Integer, &AIDriver::WeaponLevel},
    {1033, "Spawn near target", krRowKind::Flag, &AIDriver::SpawnNearTarget},
    {1037, "Respawn near target", krRowKind::Flag, &AIDriver::RespawnNearTarget},
    {1034, "Spawn Rockets", krRowKind::Flag, &AIDriver::SpawnRockets},
    {1036, "Turn on horn", krRowKind::Flag, &AIDriver::TurnOnHorn},
    {1038, "Turn on lights", krRowKind::Flag, &AIDriver::TurnOnLights},
    {1039, "Non agressive", krRowKind::Flag, &AIDriver::NonAggressive},
    {1102, "Max Velocity", krRowKind::Number, &AIDriver::MaxVelocity},
    {1103, "Max Acceleration", krRowKind::Number, &AIDriver::MaxAcceleration},
    {1040, "Allow weapon control", krRowKind::Flag, &AIDriver::AllowWeaponControl},
    {1041, "Allow boost control", krRowKind::Flag, &AIDriver::AllowBoostControl},
    {1042, "Crush Traffic", krRowKind::Flag, &AIDriver::CrushTraffic},
    {1105, "Driver", krRowKind::Text, &AIDriver::Driver},
    {1104, "Priority", krRowKind::Number, &AIDriver::Priority},
};

using Camera = krCreateCameraDialog;
// Control 3 is a push button spanning the label and control width, bound to nothing; its click
// goes to the callback set in the constructor.
const Rows<Camera> kCamera[] = {
    {3, "Compute visibility", krRowKind::Button, {}},
    {1101, "Mode", krRowKind::Integer, &Camera::Mode},
    {1106, "Start FOV", krRowKind::Number, &Camera::StartFov},
    {1108, "End FOV", krRowKind::Number, &Camera::EndFov},
    {1102, "Pos Blend", krRowKind::Number, &Camera::PosBlend},
    {1107, "Rot Blend", krRowKind::Number, &Camera::RotBlend},
    {1109, "FOV Blend", krRowKind::Number, &Camera::FovBlend},
    {1033, "Pos: Smooth start", krRowKind::Flag, &Camera::PosSmoothStart},
    {1034, "Rot: Smooth start", krRowKind::Flag, &Camera::RotSmoothStart},
    {1035, "FOV: Smooth start", krRowKind::Flag, &Camera::FovSmoothStart},
    {1036, "Pos: Smooth end", krRowKind::Flag, &Camera::PosSmoothEnd},
    {1037, "Rot: Smooth end", krRowKind::Flag, &Camera::RotSmoothEnd},
    {1038, "FOV: Smooth end", krRowKind::Flag, &Camera::FovSmoothEnd},
};

using Car = krCreateCarDialog;
// Type is exchanged as the combo's text rather than as an index.
const Rows<Car> kCar[] = {
    {1099, "Type", krRowKind::ComboText, &Car::Type},
    {1097, "Velocity ", krRowKind::Number, &Car::Velocity},
    {1100, "HP", krRowKind::Number, &Car::HP},
    {1102, "Max HP", krRowKind::Number, &Car::MaxHP},
    {1036, "Turn on horn", krRowKind::Flag, &Car::TurnOnHorn},
    {1038, "Turn on lights", krRowKind::Flag, &Car::TurnOnLights},
    {1103, "Driver", krRowKind::Text, &Car::Driver},
    {1104, "Priority", krRowKind::Number, &Car::Priority},
    {1137, "Color", krRowKind::Integer, &Car::Color},
    {1039, "Allow spot", krRowKind::Flag, &Car::AllowSpot},
    {1139, "Boost", krRowKind::Number, &Car::Boost},
};

using Hud = krCreateHUDDialog;
const Rows<Hud> kHud[] = {
    {1100, "Name", krRowKind::Text, &Hud::Name},
    {1162, "Key0", krRowKind::Text, &Hud::Key0},
    {1163, "Key1", krRowKind::Text, &Hud::Key1},
    {1164, "ActiveTime", krRowKind::Number, &Hud::ActiveTime},
    {1165, "RemoveTime", krRowKind::Number, &Hud::RemoveTime},
    {1033, "Cache", krRowKind::Flag, &Hud::Cache},
};

using Sound = krCreateSoundDialog;
// Every row but the three check boxes has an empty label and so gets no static.
const Rows<Sound> kSound[] = {
    {1101, "", krRowKind::Text, &Sound::Sound},
    {1042, "Spatial", krRowKind::Flag, &Sound::Spatial},
    {1104, "", krRowKind::Number, &Sound::X},
    {1105, "", krRowKind::Number, &Sound::Y},
    {1106, "", krRowKind::Number, &Sound::Z},
    {1102, "", krRowKind::Number, &Sound::Min},
    {1103, "", krRowKind::Number, &Sound::Max},
    {1043, "Looped", krRowKind::Flag, &Sound::Looped},
    {1044, "Special Volume", krRowKind::Flag, &Sound::SpecialVolume},
};

using TextMessage = krCreateTextMessageDialog;
const Rows<TextMessage> kTextMessage[] = {
    {1100, "Icon Name", krRowKind::Text, &TextMessage::IconName},
    {1101, "Key", krRowKind::Integer, &TextMessage::Key},
    {1033, "Absolute", krRowKind::Flag, &TextMessage::Absolute},
};

using Damage = krDamageTriggerDialog;
const Rows<Damage> kDamage[] = {
    {1110, "Refer to Killer", krRowKind::Flag, &Damage::ReferToKiller},
    {1101, "Check for all entities", krRowKind::Flag, &Damage::CheckAllEntities},
    {1100, "Treshold", krRowKind::Number, &Damage::Threshold},
};

const Rows<krDestroyAIDriverDialog> kDestroyAIDriver[] = {
    {1033, "Keep Car", krRowKind::Flag, &krDestroyAIDriverDialog::KeepCar},
};

// A combo box's entries, in order.
void Fill(ui::Control* combo, const std::vector<std::string>& entries)
{
    if (!combo) return;
    for (const std::string& entry : entries)
        combo->AddString(entry);
}

} // namespace

// Each constructor hands its table to the form base, which lays the rows out in one column and
// keeps the table for every later exchange.
krBuildingTriggerDialog::krBuildingTriggerDialog() : krFormDialog(301, "Building trigger", kBuilding) {}
krCheckpointDialog::krCheckpointDialog() : krFormDialog(293, "Checkpoint", kCheckpoint) {}
krCompareTriggerDialog::krCompareTriggerDialog() : krFormDialog(262, "Compare Trigger", kCompare) {}
krControlItemDialog::krControlItemDialog() : krFormDialog(172, "Control Item", kControlItem) {}
krEditorAddVariableDialog::krEditorAddVariableDialog() : krFormDialog(318, "Dialog", kAddVariable) {}
krCreateAIDriverDialog::krCreateAIDriverDialog() : krFormDialog(208, "Create AI Driver", kAIDriver) {}
krCreateCarDialog::krCreateCarDialog() : krFormDialog(210, "Create Car", kCar) {}
krCreateHUDDialog::krCreateHUDDialog() : krFormDialog(316, "Checkpoint", kHud) {}
krCreateSoundDialog::krCreateSoundDialog() : krFormDialog(217, "Create Sound", kSound) {}
krCreateTextMessageDialog::krCreateTextMessageDialog()
    : krFormDialog(219, "Create Text Message", kTextMessage)
{
}
krDamageTriggerDialog::krDamageTriggerDialog() : krFormDialog(312, "Entity Killed Event", kDamage) {}
krDestroyAIDriverDialog::krDestroyAIDriverDialog() : krFormDialog(220, "Dialog", kDestroyAIDriver) {}

// The callback reads camera when clicked, not when registered, so the camera may be set any time
// before the dialog runs.
krCreateCameraDialog::krCreateCameraDialog() : krFormDialog(209, "Create Camera", kCamera)
{
    OnNotify(3, ui::kBnClicked,
             [this]
             {
                 // BuildKeyFrames runs at once, without waiting for OK and without exchanging the
                 // dialog's values first.
                 if (camera) camera->BuildKeyFrames();
             });
}

bool krCreateCameraDialog::OnInitDialog()
{
    // Base start-up runs first, then the button is enabled only while camera is set; the result is
    // true whatever the base returned.
    ui::Dialog::OnInitDialog();
    if (ui::Control* compute = GetControl(3)) compute->Enable(camera != nullptr);
    return true;
}

bool krControlItemDialog::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // Item names go into 1083 and action names into 1084, so Item 2 selects Weapon and Action 1
    // selects Start.
    Fill(GetControl(1083), ControlItemNames());
    Fill(GetControl(1084), ControlActionNames());
    // Again, now that the lists hold what the indices choose.
    UpdateData(false);
    return true;
}

bool krCreateCarDialog::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // The types are listed fresh on each opening by scanning the vehicle folder.
    ui::Control* types = GetControl(1099);
    for (const std::string& name : CarTypeNames())
    {
        const int32_t index = types->AddString(name);
        // The exact name first; the exchange below may prefer an earlier entry that begins with it.
        if (name == Type) types->SetCurSel(index);
    }
    // Pushes every member again now that the types are listed, including Type and the numbers'
    // shown texts.
    UpdateData(false);
    return true;
}

const std::vector<std::string>& ControlItemNames()
{
    // Built once on first call; the order fixes the indices the Item member stores, from Boost 0
    // through Handbrake 4.
    static const std::vector<std::string> names = {"Boost", "Special", "Weapon", "Horn", "Handbrake"};
    return names;
}

const std::vector<std::string>& ControlActionNames()
{
    // Stop is 0 and Start is 1.
    static const std::vector<std::string> names = {"Stop", "Start"};
    return names;
}

// Returns a new vector on every call and rescans the folder each time. Unlike the mission dialog,
// it keeps names of four characters or fewer, as empty entries.
std::vector<std::string> CarTypeNames()
{
    krStringArray files;
    ListFiles(files, krString(u"Vehicles\\*.KRC"), false, true);
    std::vector<std::string> names;
    for (const krString& file : files)
    {
        const std::u16string_view name = file.View();
        // Without the extension's four characters.
        names.push_back(krString(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0)).ToUtf8());
    }
    return names;
}
