/*
 * Shows one catalogue car at a time in a form and copies the form's values back into that car. The
 * combo box lists the catalogue in its own order, so a combo index is also a catalogue index;
 * current_ holds it, and Current() maps it to the car, or to null when it is out of range.
 * Switching cars, Save and Close each call Store first, which takes the controls into the car
 * still shown, before they change current_, write the file or destroy the window. The gear ratios
 * and the torque curve travel as multi-line text through FormatCarList and ParseCarList.
 */
#include "editor/dialogs/krCarSettingsDialog.h"

#include "editor/dialogs/krFormDialog.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "game/cardata/krCarCatalogue.h"
#include "platform/os/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{

// These ids are named because the handlers and the list boxes use them; every other id appears as
// a literal both here and in DoDataExchange, and the two places must agree.
constexpr int32_t kCars = 1033;
constexpr int32_t kGears = 1122;
constexpr int32_t kTorque = 1102;
constexpr int32_t kSave = 1080;
constexpr int32_t kClose = 1081;

// One row per control: its id, its label and its kind of row. Each id must match the id that
// DoDataExchange exchanges for that field.
const krFormControl kControls[] = {
    {kCars, "Car", krRowKind::Choice},
    {1097, "Name:", krRowKind::Edit},
    {1117, "Multiplay available", krRowKind::Flag},
    {1151, "Hitpoints scale:", krRowKind::Number},
    {kGears, "Gears:", krRowKind::MultiLineText},
    {1098, "Differential ratio:", krRowKind::Number},
    {1099, "Transmission efficiency:", krRowKind::Number},
    {kTorque, "Torque:", krRowKind::MultiLineText},
    {1101, "Torque scale:", krRowKind::Number},
    {1100, "Roll friction:", krRowKind::Number},
    {1123, "Aero Friction:", krRowKind::Number},
    {1125, "Rotational friction:", krRowKind::Number},
    {1126, "Mass:", krRowKind::Number},
    {1129, "Brake Power:", krRowKind::Number},
    {1130, "Suspension ERP:", krRowKind::Number},
    {1131, "Suspension CFM:", krRowKind::Number},
    {1127, "Traffic mult:", krRowKind::Integer},
    {1128, "Parked mult:", krRowKind::Integer},
    {1132, "Steering angle:", krRowKind::Number},
    {1133, "Accel1 pitch RPM:", krRowKind::Number},
    {1134, "Accel2 Pitch RPM:", krRowKind::Number},
    {1135, "Accel2 Min RPM", krRowKind::Number},
    {1136, "Accel2 Max RPM", krRowKind::Number},
    {1137, "Accel2 Min Volume:", krRowKind::Number},
    {1138, "Accel2 Max Volume:", krRowKind::Number},
    {1139, "Collision ERP:", krRowKind::Number},
    {1140, "Collision CFM:", krRowKind::Number},
    {1105, "0-100:", krRowKind::Number},
    {1106, "0-160:", krRowKind::Number},
    {1109, "Top Speed:", krRowKind::Number},
    {1107, "Weight:", krRowKind::Number},
    {1104, "Class:", krRowKind::Integer},
    {1141, "Burnout speed 1:", krRowKind::Number},
    {1142, "Burnout speed 2:", krRowKind::Number},
    {1145, "Burnout volume 1:", krRowKind::Number},
    {1146, "Burnout volume 2:", krRowKind::Number},
    {1143, "Blur speed 1:", krRowKind::Number},
    {1144, "Blur speed 2:", krRowKind::Number},
    {1147, "Blur amount 1:", krRowKind::Number},
    {1148, "Blur amount 2:", krRowKind::Number},
    {1149, "Boost blur add:", krRowKind::Number},
    {1150, "Boost blur scale:", krRowKind::Number},
    {1152, "Drift start vel", krRowKind::Number},
    {1153, "Drift vel range:", krRowKind::Number},
    {1154, "Drift damper:", krRowKind::Number},
    {1155, "Roll fix:", krRowKind::Number},
};

const krFormButton kCarSettingsButtons[] = {{kSave, "Save", false}, {kClose, "Close", false}};

// The number a line starts with, as the C library reads one.
float LeadingNumber(const std::string& text, size_t start, size_t end)
{
    const std::string line = text.substr(start, end - start);
    const double value = os::ParseDouble(line.c_str());
    // A value that is not finite, or that does not fit in a float, becomes 0 rather than turning
    // into infinity on the cast: "1e40" is above about 3.4e38 and gives 0.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return 0.0f;
    return float(value);
}

} // namespace

// Writes each value in fixed notation with the given number of decimals, so {3.5, 1.25} with 3
// decimals gives "3.500\r\n1.250". An empty list gives an empty string.
std::string FormatCarList(const std::vector<float>& values, int32_t decimals)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
    {
        char value[64];
        const std::to_chars_result written =
            std::to_chars(value, value + sizeof value, double(values[i]), std::chars_format::fixed, decimals);
        // The separator goes only before lines after the first, so there is no trailing line break
        // and ParseCarList reads back the same number of lines.
        if (i > 0) text += "\r\n";
        // When to_chars reports an error, the range appended is empty, and that value's line stays
        // blank.
        text.append(value, written.ec == std::errc() ? written.ptr : value);
    }
    return text;
}

// Splits only on "\r\n", so a bare "\n" stays inside a line and whatever follows the line's first
// number is ignored. An empty text is one line and gives {0}. "1\r\n" gives {1, 0}, because the
// empty part after the last break is read as a line too.
std::vector<float> ParseCarList(const std::string& text)
{
    std::vector<float> values;
    size_t start = 0;
    for (;;)
    {
        // The check runs before each push. Exactly 1024 lines therefore end at the last-segment
        // break without a message, while a 1025th line prints the message once and is dropped.
        if (values.size() == kMaxCarListValues)
        {
            krConsoleHub::Printf("^1Car settings: only the first %d lines of a list are kept",
                                 int32_t(kMaxCarListValues));
            break;
        }
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        values.push_back(LeadingNumber(text, start, end));
        if (end == text.size()) break;
        // Skips the two characters of the separator.
        start = end + 2;
    }
    return values;
}

krCarSettingsDialog::krCarSettingsDialog()
    : ui::Dialog(MakeFormTemplate(kResource, "Car settings", kControls, 3, kCarSettingsButtons))
{
    OnNotify(kCars, ui::kCbnSelChange, [this] { OnCarChosen(); });
    OnNotify(kSave, ui::kBnClicked, [this] { OnSaveButton(); });
    OnNotify(kClose, ui::kBnClicked, [this] { OnCloseButton(); });
}

// The catalogue is listed before the window is created, because OnInitDialog reads it. When Create
// fails, the object is deleted here and null is returned; once the window exists, PostNcDestroy
// deletes it.
krCarSettingsDialog* krCarSettingsDialog::Open()
{
    ListCarModels();
    auto* dialog = new krCarSettingsDialog;
    if (!dialog->Create())
    {
        delete dialog;
        return nullptr;
    }
    dialog->Show(true);
    return dialog;
}

// With an empty catalogue, current_ 0 is out of range, so the result is null and every exchange
// and Store does nothing.
krCarDescription* krCarSettingsDialog::Current() const
{
    const krCarCatalogue& cars = CarCatalogue();
    return current_ >= 0 && current_ < cars.GetCount() ? &cars.GetEntry(current_) : nullptr;
}

bool krCarSettingsDialog::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    const krCarCatalogue& cars = CarCatalogue();
    ui::Control* list = GetControl(kCars);
    // Entries are added in catalogue order, which is what lets OnCarChosen use the combo index as
    // current_.
    for (int32_t i = 0; i < cars.GetCount(); ++i)
        list->AddString(cars.GetEntry(i).Name.ToUtf8());
    if (cars.GetCount() == 0)
    {
        list->Enable(false);
        GetControl(kSave)->Enable(false);
        return true;
    }
    // Selecting entry 0 matches the initial current_, and UpdateData(false) then fills the
    // controls from that car.
    list->SetCurSel(0);
    UpdateData(false);
    return true;
}

void krCarSettingsDialog::DoDataExchange(ui::DataExchange& dx)
{
    krCarDescription* car = Current();
    if (!car) return;
    dx.Number(1151, car->HitPointScale);
    std::string gears = FormatCarList(car->GearRatios, 3);
    dx.Text(kGears, gears);
    // The parsed text replaces the list only when the data is being taken and the exchange reports
    // no failure; otherwise the car keeps its previous ratios.
    if (dx.IsTaking() && !dx.Failed())
    {
        car->GearRatios = ParseCarList(gears);
        // The last two ratios are not counted as gears: seven lines give five gears. A single line
        // would give -1, which is reported and clamped to 0.
        car->GearCount = int32_t(car->GearRatios.size()) - 2;
        if (car->GearCount < 0)
        {
            krConsoleHub::Printf("^1Car settings: %ls has fewer gear ratios than its two extra ones",
                                 car->Name);
            car->GearCount = 0;
        }
    }
    dx.Number(1098, car->DiffRatio);
    dx.Number(1099, car->TransmissionEfficiency);
    std::string torque = FormatCarList(car->Torque, 0);
    dx.Text(kTorque, torque);
    if (dx.IsTaking() && !dx.Failed()) car->Torque = ParseCarList(torque);
    // Each pair ties a control id to a float field of the shown car; the integer fields are
    // exchanged separately through dx.Integer.
    const std::pair<int32_t, float*> numbers[] = {
        {1101, &car->TorqueScale},        {1100, &car->RollFriction},  {1123, &car->AeroFriction},
        {1125, &car->RotationalFriction}, {1126, &car->Mass},          {1129, &car->BrakePower},
        {1130, &car->SuspensionERP},      {1131, &car->SuspensionCFM},
    };
    for (const auto& [control, value] : numbers)
        dx.Number(control, *value);
    dx.Integer(1127, car->TrafficMultiplier);
    dx.Integer(1128, car->ParkedMultiplier);
    const std::pair<int32_t, float*> more[] = {
        {1132, &car->SteeringAngle},
        {1133, &car->AccelLayer1PitchRpm},
        {1134, &car->AccelLayer2PitchRpm},
        {1135, &car->AccelLayer2MinRpm},
        {1136, &car->AccelLayer2MaxRpm},
        {1137, &car->AccelLayer2MinVolume},
        {1138, &car->AccelLayer2MaxVolume},
        {1139, &car->CollisionERP},
        {1140, &car->CollisionCFM},
        {1105, &car->Time0To100},
        {1106, &car->Time0To160},
        {1109, &car->TopSpeed},
        {1107, &car->Weight},
    };
    for (const auto& [control, value] : more)
        dx.Number(control, *value);
    dx.Integer(1104, car->Class);
    const std::pair<int32_t, float*> effects[] = {
        {1141, &car->BurnoutSpeed1},      {1142, &car->BurnoutSpeed2},
        {1145, &car->BurnoutVolume1},     {1146, &car->BurnoutVolume2},
        {1143, &car->BlurSpeed1},         {1144, &car->BlurSpeed2},
        {1147, &car->BlurAmount1},        {1148, &car->BlurAmount2},
        {1149, &car->BoostBlurAdd},       {1150, &car->BoostBlurScale},
        {1152, &car->DriftStartVelocity}, {1153, &car->DriftVelocityRange},
        {1154, &car->DriftDamper},        {1155, &car->RollFix},
    };
    for (const auto& [control, value] : effects)
        dx.Number(control, *value);
}

void krCarSettingsDialog::Store()
{
    // A number that does not parse is reported by the exchange and keeps the
    // car's old value; what asked for the store goes on all the same.
    if (Current()) UpdateData(true);
}

// Store must run while current_ still names the previous car; swapped, the controls' values would
// be written into the newly chosen car.
void krCarSettingsDialog::OnCarChosen()
{
    if (!Current()) return;
    Store();
    current_ = GetControl(kCars)->GetCurSel();
    UpdateData(false);
}

void krCarSettingsDialog::OnSaveButton()
{
    krCarDescription* car = Current();
    if (!car) return;
    Store();
    // The name comes from the file it was read from; one that leaves the folder is not written.
    const krString path = krString::Format(u"Vehicles\\%ls.KRC", car->Name);
    // An empty name, a name containing a backslash, a slash or a colon, or a path outside the
    // mounts is reported and nothing is written.
    const std::u16string_view name = car->Name.View();
    if (name.empty() || name.find_first_of(u"\\/:") != name.npos || !IsNameInsideMounts(path))
    {
        krConsoleHub::Printf("^1Car settings: %ls is no car file name", path);
        return;
    }
    car->WriteModelFile();
}

void krCarSettingsDialog::OnCloseButton()
{
    // Store keeps the edits in the in-memory car without writing a file. After DestroyWindow the
    // object deletes itself, so no member may be used past that call.
    Store();
    DestroyWindow();
}
