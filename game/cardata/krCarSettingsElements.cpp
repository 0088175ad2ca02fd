// The general elements of the car settings files: includes, chassis, physics,
// engine and gears, actions, weapons, drivers and deformation.
#include "game/cardata/krCarSettingsElements.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileWritePath.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"

#include <array>

namespace krCarGeneralElements
{
using namespace krCarXml;
using S = krCarSettings;

using krCarShared::ReadFields;

// Names of the car's own folders only: no parent steps, drives or absolute paths.
bool IsIncludeAllowed(const krCarSettings& settings, const krString& name)
{
    // The bare name is checked before any folder is prefixed; a refusal prints one line and reads
    // nothing.
    if (krIsWriteNameAllowed(krWriteName(name), false)) return true;
    krConsoleHub::Printf("^1%ls: the included file %ls lies outside the car folders; not read",
                         settings.reading.file, name);
    return false;
}

void LocalFile(S& settings, Attributes attributes)
{
    // Each Name attribute is read, in order, as a file of the car's own folder.
    krXml::ForEach(attributes, "Name",
                   [&](const char* value)
                   {
                       const krString name = ToString(value);
                       if (IsIncludeAllowed(settings, name))
                           settings.ReadIncludedFile(
                               krString::Format(u"Vehicles\\%ls\\%ls", settings.Name, name));
                   });
}

// The three game types whose cars use the battle camera file.
bool IsBattleGame(int32_t gameType)
{
    return gameType == krGameTypeBattle || gameType == krGameTypeBigbattle ||
           gameType == krGameTypeMonsterTrucks;
}

void File(S& settings, Attributes attributes)
{
    // Names here are relative to the shared "Vehicles" folder, not to the car's folder.
    krXml::ForEach(attributes, "Name",
                   [&](const char* value)
                   {
                       krString name = ToString(value);
                       if (!IsIncludeAllowed(settings, name)) return;
                       // Only the common camera file is swapped, and only in the game types
                       // IsBattleGame accepts.
                       if (name.EqualsW(u"Common_Cameras.XML") &&
                           IsBattleGame(CurrentGameType(settings.game)))
                           name = krString(u"Common_Cameras_Battle.xml");
                       settings.ReadIncludedFile(krString::Format(u"Vehicles\\%ls", name));
                   });
}

// Each table maps an attribute name to the setter that converts and stores its value; ReadFields
// walks the element's attributes through it.
constexpr Attribute<S> kCarSettings[] = {
    {"Invulnerable", &Set<&S::Invulnerable, &ToBool>},
    {"AlternatePhysics", &Set<&S::AlternatePhysics, &ToBool>},
    {"AllowRespawn_User", &Set<&S::AllowRespawn_User, &ToBool>},
    {"AllowRespawn_CarStuck", &Set<&S::AllowRespawn_CarStuck, &ToBool>},
    {"AllowRespawn_WrongWay", &Set<&S::AllowRespawn_WrongWay, &ToBool>},
    {"AllowRespawn_WrongWayTime", &Set<&S::AllowRespawn_WrongWayTime, &ToIntAsFloat>},
    {"AllowRespawn_Ocean", &Set<&S::AllowRespawn_Ocean, &ToBool>},
    {"AllowRespawn_ActionObject", &Set<&S::AllowRespawn_ActionObject, &ToBool>},
    {"BoostDuration", &Set<&S::BoostDuration, &ToFloat>},
    {"AccelSteerMult", &Set<&S::AccelSteerMult, &ToFloat>},
};

// The centre of mass goes through ToNegated, in line with its negated storage.
constexpr Attribute<S> kChassis[] = {
    {"Mass", &Set<&S::Mass, &ToFloat>},
    {"CenterOfMassX", &SetPart<&S::CenterOfMass, &krVertex::x, &ToNegated>},
    {"CenterOfMassY", &SetPart<&S::CenterOfMass, &krVertex::y, &ToNegated>},
    {"CenterOfMassZ", &SetPart<&S::CenterOfMass, &krVertex::z, &ToNegated>},
    {"ContactFriction", &Set<&S::ContactFriction, &ToFloat>},
    {"ContactFrictionAI", &Set<&S::ContactFrictionAI, &ToFloat>},
    {"ContactERP", &Set<&S::ContactERP, &ToFloat>},
    {"ContactCFM", &Set<&S::ContactCFM, &ToFloat>},
    {"CarCarContactFriction", &Set<&S::CarCarContactFriction, &ToFloat>},
    {"CarCarContactERP", &Set<&S::CarCarContactERP, &ToFloat>},
    {"CarCarContactCFM", &Set<&S::CarCarContactCFM, &ToFloat>},
};

// AeroFriction goes through ToNegated and AngularFriction through ToFloat.
constexpr Attribute<S> kPhysics[] = {
    {"AeroFrictionX", &SetPart<&S::AeroFriction, &krVertex::x, &ToNegated>},
    {"AeroFrictionY", &SetPart<&S::AeroFriction, &krVertex::y, &ToNegated>},
    {"AeroFrictionZ", &SetPart<&S::AeroFriction, &krVertex::z, &ToNegated>},
    {"AngularFrictionX", &SetPart<&S::AngularFriction, &krVertex::x, &ToFloat>},
    {"AngularFrictionY", &SetPart<&S::AngularFriction, &krVertex::y, &ToFloat>},
    {"AngularFrictionZ", &SetPart<&S::AngularFriction, &krVertex::z, &ToFloat>},
    {"SteeringAttack", &Set<&S::SteeringAttack, &ToFloat>},
    {"SteeringRelease", &Set<&S::SteeringRelease, &ToFloat>},
    {"SteeringAttackWii", &Set<&S::SteeringAttackWii, &ToFloat>},
    {"SteeringReleaseWii", &Set<&S::SteeringReleaseWii, &ToFloat>},
    {"AccelAttack", &Set<&S::AccelAttack, &ToFloat>},
    {"AccelRelease", &Set<&S::AccelRelease, &ToFloat>},
    {"ReverseSteerMult", &Set<&S::ReverseSteerMult, &ToFloat>},
    {"SpecialHandbrakeValue", &Set<&S::SpecialHandbrakeValue, &ToFloat>},
};

// The element's short attribute names set the Handbrake-prefixed fields.
constexpr Attribute<S> kHandbrake[] = {
    {"Attack", &Set<&S::HandbrakeAttack, &ToFloat>},
    {"Release", &Set<&S::HandbrakeRelease, &ToFloat>},
    {"SteerMultiplier", &Set<&S::HandbrakeSteerMultiplier, &ToFloat>},
};

constexpr Attribute<S> kEngine[] = {
    {"TorqueScalar", &Set<&S::TorqueScalar, &ToFloat>},
    {"DiffRatio", &Set<&S::DiffRatio, &ToFloat>},
    {"MaxWheelTorque", &Set<&S::MaxWheelTorque, &ToFloat>},
};

// An element whose index attribute chooses the entry of a table that the
// value attributes after it write; before any index they write index 0's.
struct IndexedEntries
{
    const char* element;
    const char* index;
    const char* value;
    // lowest and highest bound the index value, both inclusive.
    int32_t lowest;
    int32_t highest;
    // Indexes that share one entry.
    int32_t perEntry;
};

// Torque: RPM 0 to 10999 at 1000 per entry gives entries 0 to 10, the 11 slots of Torque, and RPM
// 2500 writes entry 2. Gear: Index -1 to 6 gives entries 0 to 7, the 8 slots of GearRatio, with
// entry = index + 1.
constexpr IndexedEntries kTorqueEntries{"Torque", "RPM", "Value", 0, 10999, 1000};
constexpr IndexedEntries kGearEntries{"Gear", "Index", "Ratio", -1, 6, 1};

// An index outside the table writes nothing, with a line.
template <size_t N>
void ReadIndexed(S& settings, Attributes attributes, const IndexedEntries& kind,
                 std::array<float, N>& entries)
{
    // Example: this gives 0 for Torque and 1, which is gear 0, for Gear.
    int32_t entry = -kind.lowest / kind.perEntry;
    // Attributes come as name and value pairs, ended by a null name.
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], kind.index))
        {
            const int32_t index = ToInt(attributes[1]);
            const bool inside = index >= kind.lowest && index <= kind.highest;
            // An index outside the range sets the entry to -1, so every value until the next valid
            // index is dropped. Example: Gear Index 7 prints a line and ignores the Ratio after
            // it.
            entry = inside ? (index - kind.lowest) / kind.perEntry : -1;
            if (!inside)
                krConsoleHub::Printf("^1%ls: %s %s %d lies outside %d to %d; ignored", settings.reading.file,
                                     kind.element, kind.index, index, kind.lowest, kind.highest);
        }
        else if (StrEqualNoCase(attributes[0], kind.value) && entry >= 0 && size_t(entry) < N)
        {
            // The test against N also keeps the entry inside the array that was handed in.
            entries[size_t(entry)] = ToFloat(attributes[1]);
        }
}

void Torque(S& settings, Attributes attributes)
{
    ReadIndexed(settings, attributes, kTorqueEntries, settings.Torque);
}

void Gear(S& settings, Attributes attributes)
{
    ReadIndexed(settings, attributes, kGearEntries, settings.GearRatio);
}

constexpr Attribute<krFakeGear> kFakeGear[] = {
    {"MaxSpeed", &Set<&krFakeGear::MaxSpeed, &ToFloat>},
    {"MinRPM", &Set<&krFakeGear::MinRPM, &ToFloat>},
    {"MaxRPM", &Set<&krFakeGear::MaxRPM, &ToFloat>},
};

void FakeGear(S& settings, Attributes attributes)
{
    // Each element appends a new gear, so several FakeGear elements build the list in file order;
    // attributes not given stay 0.
    Apply(attributes, kFakeGear, settings.FakeGears.emplace_back());
}

// The threshold is a speed, squared after the conversion.
void SetDestroyThreshold(S& settings, const char* value)
{
    const float threshold = ToSpeed(value);
    // Example: a converted threshold of 50 is stored as 2500.
    settings.DestroyThresholdSq = threshold * threshold;
}

void IgnoreValue(S&, const char*) {}

// Attribute names must match as written here, "Treshold" included.
constexpr Attribute<S> kSkarvolDestroy[] = {
    {"FrameCount", &Set<&S::DestroyFrameCount, &ToInt>},
    {"Treshold", &SetDestroyThreshold},
    {"MultX", &SetPart<&S::DestroyMult, &krVertex::x, &ToFloat>},
    // Accepted; the y factor stays 0.
    {"MultY", &IgnoreValue},
    {"MultZ", &SetPart<&S::DestroyMult, &krVertex::z, &ToFloat>},
};

// Seat picks both the DriverSeats entry and the SeatAnimations entry at compile time; only Driver0
// to Driver3 exist, one for each of the four entries.
template <size_t Seat> void Driver(S& settings, Attributes attributes)
{
    // Other attributes are skipped, and a repeated attribute overwrites the earlier one.
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "Name"))
            settings.DriverSeats[Seat].Character = ToString(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Sit"))
            settings.SeatAnimations[Seat].Sit = ToString(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Boost"))
            settings.SeatAnimations[Seat].Boost = ToString(attributes[1]);
}

// Range and Spacing go through ToSquared into the fields kept squared.
constexpr Attribute<S> kDeform[] = {
    {"Total", &Set<&S::DeformTotal, &ToFloat>},     {"WheelDeform", &Set<&S::WheelDeform, &ToFloat>},
    {"Range", &Set<&S::DeformRangeSq, &ToSquared>}, {"Spacing", &Set<&S::DeformSpacingSq, &ToSquared>},
    {"Mult", &Set<&S::DeformMult, &ToFloat>},
};

// ReadCarSettingsElement matches these element names without regard to case.
constexpr krCarElement kElements[] = {
    {"LocalFile", &LocalFile},
    {"File", &File},
    {"CarSettings", &ReadFields<S, kCarSettings>},
    {"Chassis", &ReadFields<S, kChassis>},
    {"Physics", &ReadFields<S, kPhysics>},
    {"RamSettings", &krCarShared::ReadActions<S, krCarShared::kRamSettings>},
    {"Handbrake", &ReadFields<S, kHandbrake>},
    {"Engine", &ReadFields<S, kEngine>},
    {"Torque", &Torque},
    {"Gear", &Gear},
    {"FakeGear", &FakeGear},
    {"Spin", &krCarShared::ReadActions<S, krCarShared::kSpin>},
    {"Delay", &krCarShared::ReadActions<S, krCarShared::kDelay>},
    {"Hit", &krCarShared::ReadActions<S, krCarShared::kHit>},
    {"SteerBlock", &krCarShared::ReadActions<S, krCarShared::kSteerBlock>},
    {"RandomSteer", &krCarShared::ReadActions<S, krCarShared::kRandomSteer>},
    {"SkarvolDestroy", &ReadFields<S, kSkarvolDestroy>},
    {"Weapon", &krCarShared::Weapon<S>},
    {"Crashing", &krCarShared::ReadActions<S, krCarShared::kCrashing>},
    {"Driver0", &Driver<0>},
    {"Driver1", &Driver<1>},
    {"Driver2", &Driver<2>},
    {"Driver3", &Driver<3>},
    {"Deform", &ReadFields<S, kDeform>},
};
} // namespace krCarGeneralElements

std::span<const krCarElement> CarGeneralElements()
{
    // A span over the static table, valid for the whole run.
    return krCarGeneralElements::kElements;
}

void ReadCarSettingsElement(krCarSettings& settings, const char* name, krCarXml::Attributes attributes)
{
    // Tables are searched in this order and the first matching name wins, so a name in two tables
    // reaches only the earlier one; an unknown element is ignored without a line.
    for (const std::span<const krCarElement> table :
         {CarGeneralElements(), CarWheelElements(), CarDamageElements(), CarCameraElements(),
          CarSoundAndSkinElements()})
        for (const krCarElement& element : table)
            if (StrEqualNoCase(name, element.name))
            {
                element.read(settings, attributes);
                return;
            }
}
