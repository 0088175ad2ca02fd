// The damage elements of the car settings files: the car's health and damage
// stages, the damage objects and what refines the last of them.
#include "engine/core/console/krConsoleHub.h"
#include "game/cardata/krCarSettingsElements.h"

#include <algorithm>

namespace krCarDamageElements
{
using namespace krCarXml;
using S = krCarSettings;
using D = krDamageObjectSettings;
using H = krHingeSettings;

// Each row pairs an attribute name with the setter that converts its text and stores it in the
// named field of the settings.
constexpr Attribute<S> kDamageModel[] = {
    {"Count", &Set<&S::DamageModelCount, &ToInt>},
    {"HP", &Set<&S::HP, &ToFloat>},
};

void DamageModel(S& settings, Attributes attributes)
{
    // The file being read is remembered as the one that gave the health before its attributes are
    // applied. A later DamageModel element replaces the file and whatever attributes it names.
    settings.reading.healthFile = settings.reading.file;
    Apply(attributes, kDamageModel, settings);
}

constexpr Attribute<krDamageRange> kDamageRange[] = {
    {"HP", &Set<&krDamageRange::HP, &ToIntAsFloat>},
    {"DamageModel", &Set<&krDamageRange::DamageModel, &ToInt>},
    {"EffectVar", &Set<&krDamageRange::EffectVar, &ToString>},
    {"SpawnEffect", &Set<&krDamageRange::SpawnEffect, &ToString>},
    {"HUDTexture", &Set<&krDamageRange::HUDTexture, &ToString>},
};

void DamageRange(S& settings, Attributes attributes)
{
    // Every DamageRange element adds a new range at the end, so the ranges keep file order, which
    // FindDamageRange depends on.
    Apply(attributes, kDamageRange, settings.DamageRanges.emplace_back());
}

constexpr Attribute<D> kDamageObject[] = {
    {"Name", &Set<&D::Name, &ToString>},
    {"HideOnBreak", &Set<&D::HideOnBreak, &ToBool>},
};

void DamageObject(S& settings, Attributes attributes)
{
    // Each DamageObject appends a new object, and the Body, Hinge, Hinge2, Axis, Angle, Limit,
    // Break and Destroy elements after it all refine this last one.
    Apply(attributes, kDamageObject, settings.DamageObjects.emplace_back());
}

D* LastObject(S& settings, const char* element)
{
    // Null means there is no object to refine, and every caller then leaves the element's
    // attributes unread.
    return krCarShared::LastToRefine(settings, settings.DamageObjects, element, "DamageObject");
}

// The deprecated form sets both aero frictions, with a word on the console.
void SetBothAeroFrictions(D& object, const char* value)
{
    krConsoleHub::Printf(
        "Using deprecated <Body Friction/>. Please replace by AeroFriction0 and optional AeroFriction1");
    // The message is printed once for each Friction attribute read.
    object.AeroFriction0 = object.AeroFriction1 = ToFloat(value);
}

constexpr Attribute<D> kBody[] = {
    {"Mass", &Set<&D::Mass, &ToFloat>},
    {"Friction", &SetBothAeroFrictions},
    {"ContactFriction", &Set<&D::ContactFriction, &ToFloat>},
    {"AeroFriction0", &Set<&D::AeroFriction0, &ToFloat>},
    {"AeroFriction1", &Set<&D::AeroFriction1, &ToFloat>},
};

void Body(S& settings, Attributes attributes)
{
    if (D* object = LastObject(settings, "Body")) Apply(attributes, kBody, *object);
}

constexpr Attribute<H> kHinge[] = {
    {"CFM", &Set<&H::CFM, &ToFloat>},
    {"Friction", &Set<&H::Friction, &ToFloat>},
    {"Bounciness", &Set<&H::Bounciness, &ToFloat>},
};

// Hinge chooses the first hinge and Hinge2 the second for the elements after
// them, whatever damage object those act on.
template <int32_t Index> void Hinge(S& settings, Attributes attributes)
{
    // The hinge index is set before the object check, so even without a damage object the
    // following Axis, Angle and Limit elements aim at this hinge.
    settings.reading.currentHinge = Index;
    if (D* object = LastObject(settings, Index == 0 ? "Hinge" : "Hinge2"))
        Apply(attributes, kHinge, object->Hinges[Index]);
}

constexpr Attribute<H> kAxis[] = {
    {"x", &SetPart<&H::Axis, &krVertex::x, &ToFloat>},
    {"y", &SetPart<&H::Axis, &krVertex::y, &ToFloat>},
    {"z", &SetPart<&H::Axis, &krVertex::z, &ToFloat>},
};
constexpr Attribute<H> kAngle[] = {
    {"Min", &Set<&H::AngleMin, &ToDegrees>},
    {"Max", &Set<&H::AngleMax, &ToDegrees>},
};
constexpr Attribute<H> kLimit[] = {
    {"CFM", &Set<&H::LimitCFM, &ToFloat>},
    {"ERP", &Set<&H::LimitERP, &ToFloat>},
};

template <const auto& Table> void RefineHinge(S& settings, Attributes attributes, const char* element)
{
    // The hinge is the one chosen by the last Hinge or Hinge2 element, which may have been read
    // for an earlier damage object.
    if (D* object = LastObject(settings, element))
        Apply(attributes, Table, object->Hinges[settings.reading.currentHinge]);
}

void Axis(S& settings, Attributes attributes)
{
    RefineHinge<kAxis>(settings, attributes, "Axis");
}
void Angle(S& settings, Attributes attributes)
{
    RefineHinge<kAngle>(settings, attributes, "Angle");
}
void Limit(S& settings, Attributes attributes)
{
    RefineHinge<kLimit>(settings, attributes, "Limit");
}

constexpr Attribute<D> kBreak[] = {
    {"Force", &Set<&D::BreakForce, &ToFloat>},
    {"Effect", &Set<&D::BreakEffect, &ToString>},
};

// HP is per mille of the car's full health as read so far.
void Break(S& settings, Attributes attributes)
{
    D* object = LastObject(settings, "Break");
    if (!object) return;
    // Attributes come as name and value pairs ended by a null name.
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "HP"))
        {
            // Worked in double. Break HP 200 with a car HP of 500 gives BreakHP 200 / 1000 * 500 =
            // 100 and RestoreHP min(150, 495) = 150. With HP 800 instead, BreakHP is 400 and
            // RestoreHP is capped at 495. A DamageModel read after this Break does not change
            // them.
            object->BreakHP = float(double(ToFloat(attributes[1])) / 1000.0 * double(settings.HP));
            object->RestoreHP = std::min(1.5f * object->BreakHP, 0.99f * settings.HP);
        }
        else if (const Attribute<D>* attribute = FindAttribute(kBreak, attributes[0]))
        {
            // Force and Effect go through the table; HP is handled above because it needs the
            // car's health.
            attribute->apply(*object, attributes[1]);
        }
}

constexpr Attribute<D> kDestroy[] = {
    {"Force", &Set<&D::DestroyForce, &ToFloat>},
    {"TorqueLimit", &Set<&D::TorqueLimit, &ToFloat>},
    {"Effect0", &Set<&D::DestroyEffect0, &ToString>},
    {"Effect1", &Set<&D::DestroyEffect1, &ToString>},
    {"ImpulseX", &SetPart<&D::Impulse, &krVertex::x, &ToFloat>},
    {"ImpulseY", &SetPart<&D::Impulse, &krVertex::y, &ToFloat>},
    {"ImpulseZ", &SetPart<&D::Impulse, &krVertex::z, &ToFloat>},
    {"NeverDestroy", &Set<&D::NeverDestroy, &ToBool>},
    {"Velocity", &Set<&D::DestroyVelocity, &ToSpeed>},
};

void Destroy(S& settings, Attributes attributes)
{
    if (D* object = LastObject(settings, "Destroy")) Apply(attributes, kDestroy, *object);
}

// Maps each element name to its handler for the damage part of the car settings files. Hinge and
// Hinge2 share one handler that differs only in the hinge index.
constexpr krCarElement kElements[] = {
    {"DamageModel", &DamageModel},
    {"DamageRange", &DamageRange},
    {"DamageObject", &DamageObject},
    {"Body", &Body},
    {"Hinge", &Hinge<0>},
    {"Hinge2", &Hinge<1>},
    {"Axis", &Axis},
    {"Angle", &Angle},
    {"Limit", &Limit},
    {"Break", &Break},
    {"Destroy", &Destroy},
};
} // namespace krCarDamageElements

std::span<const krCarElement> CarDamageElements()
{
    return krCarDamageElements::kElements;
}

int32_t krCarSettings::FindDamageRange(float health) const
{
    const int32_t count = int32_t(DamageRanges.size());
    // Scans from the last range down to index 1 and returns the first whose HP is at least health.
    // With ranges of HP 1000, 600 and 300, health 400 gives 1, health 200 gives 2 and health 700
    // gives 0.
    for (int32_t i = count - 1; i >= 1; --i)
        if (DamageRanges[size_t(i)].HP >= health) return i;
    // Range 0 is never compared, and an empty list also yields 0.
    return 0;
}
