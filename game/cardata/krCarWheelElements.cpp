// The wheel elements of the car settings files: the template the wheels start
// from, the wheels and what refines the last of them, fake wheels and the fake
// suspension of the body.
#include "game/cardata/krCarSettingsElements.h"

namespace krCarWheelElements
{
using namespace krCarXml;
using S = krCarSettings;
using W = krWheelSettings;

// Min, Max and Center of one element, combined once all its attributes are
// read; an absent one counts as 0.
void ReadSuspension(W& wheel, Attributes attributes)
{
    // Worked example: Min=-0.2, Max=0.3 and Center=0.1 give SuspensionMin -0.2, SuspensionCenter
    // 0.3 and SuspensionTravel 0.5, with centre and travel both measured from Min. All three
    // fields are written on every call, so an element with none of the names sets them all to 0.
    float range[3] = {};
    const char* names[3] = {"Min", "Max", "Center"};
    for (int i = 0; i < 3; ++i)
        krXml::ForEach(attributes, names[i], [&](const char* value) { range[i] = ToFloat(value); });
    wheel.SuspensionMin = range[0];
    wheel.SuspensionCenter = range[2] - range[0];
    wheel.SuspensionTravel = range[1] - range[0];
}

constexpr Attribute<W> kWheels[] = {
    {"CFM", &Set<&W::CFM, &ToFloat>},
    {"ERP", &Set<&W::ERP, &ToFloat>},
    {"DownForce", &Set<&W::DownForce, &ToFloat>},
    {"DownForcePower", &Set<&W::DownForcePower, &ToFloat>},
    {"DownForceLerp", &Set<&W::DownForceLerp, &ToFloat>},
    {"BoostFriction", &Set<&W::BoostFriction, &ToFloat>},
};

void Wheels(S& settings, Attributes attributes)
{
    // Wheels fills the template that each later Wheel copies, so it must come first. A Wheels
    // element after a Wheel changes only the wheels appended after it.
    Apply(attributes, kWheels, settings.DefaultWheel);
    ReadSuspension(settings.DefaultWheel, attributes);
}

void Wheel(S& settings, Attributes attributes)
{
    // The new wheel starts as a copy of the template, then takes its Name.
    W& wheel = settings.Wheels.emplace_back(settings.DefaultWheel);
    // DestroyForce is accepted; the wheel keeps nothing of it.
    krXml::ForEach(attributes, "Name", [&](const char* value) { wheel.Name = ToString(value); });
}

// Refines the last wheel with the table's attributes.
template <const auto& Table> void RefineWheel(S& settings, Attributes attributes, const char* element)
{
    // The element name passed in only labels the console line when no Wheel came before.
    if (W* wheel = krCarShared::LastToRefine(settings, settings.Wheels, element, "Wheel"))
        Apply(attributes, Table, *wheel);
}

// BoostFriction is also in kWheels, so a wheel keeps the template's value until its own Boost
// element gives Friction.
constexpr Attribute<W> kBoost[] = {
    {"Force", &Set<&W::BoostForce, &ToFloat>},
    {"Friction", &Set<&W::BoostFriction, &ToFloat>},
};
constexpr Attribute<W> kAccel[] = {
    {"Force", &Set<&W::AccelForce, &ToFloat>},
    {"AlternateAccelDirection", &Set<&W::AlternateAccelDirection, &ToFloatBool>},
};
constexpr Attribute<W> kBrake[] = {
    {"Force", &Set<&W::BrakeForce, &ToFloat>},
};
constexpr Attribute<W> kFriction[] = {
    {"Roll", &Set<&W::RollFriction, &ToFloat>},
    {"Side", &Set<&W::SideFriction, &ToFloat>},
};
constexpr Attribute<W> kSlip[] = {
    {"Roll", &Set<&W::SlipRoll, &ToFloat>},
    {"Side", &Set<&W::SlipSide, &ToFloat>},
    {"Handbrake", &Set<&W::SlipHandbrake, &ToFloat>},
    {"Accel", &Set<&W::SlipAccel, &ToFloat>},
    {"OverPower", &Set<&W::OverPower, &ToFloat>},
    {"Oversteer", &Set<&W::Oversteer, &ToFloat>},
    {"OversteerPower", &Set<&W::OversteerPower, &ToFloat>},
};
constexpr Attribute<W> kSteering[] = {
    {"Angle0", &Set<&W::SteerAngle0, &ToDegrees>},
    {"Angle1", &Set<&W::SteerAngle1, &ToDegrees>},
    {"Vel0", &Set<&W::SteerVel0, &ToSpeed>},
    {"Vel1", &Set<&W::SteerVel1, &ToSpeed>},
};
// CFM and ERP repeat the template's fields, so a Suspension element can override them for one
// wheel.
constexpr Attribute<W> kSuspension[] = {
    {"CFM", &Set<&W::CFM, &ToFloat>},
    {"ERP", &Set<&W::ERP, &ToFloat>},
};

// Each wrapper fixes a table and the element's name, because a handler in the element table takes
// only the settings and the attributes.
void Boost(S& settings, Attributes attributes)
{
    RefineWheel<kBoost>(settings, attributes, "Boost");
}
void Accel(S& settings, Attributes attributes)
{
    RefineWheel<kAccel>(settings, attributes, "Accel");
}
void Brake(S& settings, Attributes attributes)
{
    RefineWheel<kBrake>(settings, attributes, "Brake");
}
void Friction(S& settings, Attributes attributes)
{
    RefineWheel<kFriction>(settings, attributes, "Friction");
}
void Slip(S& settings, Attributes attributes)
{
    RefineWheel<kSlip>(settings, attributes, "Slip");
}
void Steering(S& settings, Attributes attributes)
{
    RefineWheel<kSteering>(settings, attributes, "Steering");
}

void Suspension(S& settings, Attributes attributes)
{
    // Like Wheels, this rewrites all three suspension fields of the wheel, so any of Min, Max or
    // Center left out becomes 0 instead of keeping the template's value.
    W* wheel = krCarShared::LastToRefine(settings, settings.Wheels, "Suspension", "Wheel");
    if (!wheel) return;
    Apply(attributes, kSuspension, *wheel);
    ReadSuspension(*wheel, attributes);
}

constexpr Attribute<krFakeWheelSettings> kFakeWheel[] = {
    {"Name", &Set<&krFakeWheelSettings::Name, &ToString>},
    {"Ref", &Set<&krFakeWheelSettings::Ref, &ToInt>},
    {"WheelPos", &Set<&krFakeWheelSettings::WheelPos, &ToBool>},
    {"WheelRotation", &Set<&krFakeWheelSettings::WheelRotation, &ToBool>},
    {"SteerRotation", &Set<&krFakeWheelSettings::SteerRotation, &ToBool>},
};

void FakeWheel(S& settings, Attributes attributes)
{
    // Fake wheels form a list of their own and do not refine the last Wheel. Ref is a number, and
    // the three flags go through ToBool.
    Apply(attributes, kFakeWheel, settings.FakeWheels.emplace_back());
}

constexpr Attribute<S> kFakeSuspension[] = {
    {"AccelBrakeSuspension", &Set<&S::AccelBrakeSuspension, &ToFloat>},
    {"AccelBrakeMin", &Set<&S::AccelBrakeMin, &ToFloat>},
    {"AccelBrakeMax", &Set<&S::AccelBrakeMax, &ToFloat>},
    {"SteerSuspension", &Set<&S::SteerSuspension, &ToFloat>},
    {"Pivot", &Set<&S::Pivot, &ToFloat>},
    {"AccelBrakeInterpolator", &Set<&S::AccelBrakeInterpolator, &ToFloat>},
};

void FakeSuspension(S& settings, Attributes attributes)
{
    // These fields sit on the settings themselves, not on any wheel, so a later FakeSuspension
    // element overwrites any names it repeats.
    Apply(attributes, kFakeSuspension, settings);
}

constexpr krCarElement kElements[] = {
    {"Wheels", &Wheels},
    {"Wheel", &Wheel},
    {"Boost", &Boost},
    {"Accel", &Accel},
    {"Brake", &Brake},
    {"Friction", &Friction},
    {"Slip", &Slip},
    {"Steering", &Steering},
    {"Suspension", &Suspension},
    {"FakeWheel", &FakeWheel},
    {"FakeSuspension", &FakeSuspension},
};
} // namespace krCarWheelElements

std::span<const krCarElement> CarWheelElements()
{
    return krCarWheelElements::kElements;
}
