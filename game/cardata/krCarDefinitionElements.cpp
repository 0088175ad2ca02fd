// The elements of the catalogue's definition files ("Skins.XML" and
// "DamageObjects.XML"): looks, chassis models, cameras and sounds, the action
// groups, the unique and special actions and the weapons.
#include "game/cardata/krCarDefinitionElements.h"

#include "game/cardata/krCarSharedElements.h"

namespace krCarDefinitionElements
{
using namespace krCarXml;
using D = krCarDescription;
using krCarShared::ReadFields;

void ChassisModel(D& car, Attributes attributes)
{
    // Every ChassisModel element adds one model. If the files name none, LoadDefinitionFiles adds
    // two defaults afterwards.
    krCarChassisModel& model = car.ChassisModels.emplace_back();
    // FileName and CompatibleFileName both set the file name, so whichever comes later in the
    // element wins. A compatible name is relative to the car's folder: for a car named Buggy,
    // "Body.KRM" becomes "Vehicles\Buggy\Body.KRM". This needs Name to be set, which Load does
    // before the definition files are read.
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "FileName"))
            model.FileName = ToString(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "CompatibleFileName"))
            model.FileName = krString::Format(u"Vehicles\\%ls\\%ls", car.Name, ToString(attributes[1]));
        else if (StrEqualNoCase(attributes[0], "MinHP"))
            model.MinHP = ToFloat(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "MaxHP"))
            model.MaxHP = ToFloat(attributes[1]);
}

using F = krCarFakeSteer;
// Each row sets one field of the car's fake steering block; Spare has no row.
constexpr Attribute<D> kFakeSteer[] = {
    {"Mult0", &SetPart<&D::FakeSteer, &F::Mult0, &ToFloat>},
    {"Mult1", &SetPart<&D::FakeSteer, &F::Mult1, &ToFloat>},
    {"LerpF0", &SetPart<&D::FakeSteer, &F::LerpF0, &ToFloat>},
    {"LerpF1", &SetPart<&D::FakeSteer, &F::LerpF1, &ToFloat>},
    {"LerpR0", &SetPart<&D::FakeSteer, &F::LerpR0, &ToFloat>},
    {"LerpR1", &SetPart<&D::FakeSteer, &F::LerpR1, &ToFloat>},
    {"Vel0", &SetPart<&D::FakeSteer, &F::Vel0, &ToFloat>},
    {"Vel1", &SetPart<&D::FakeSteer, &F::Vel1, &ToFloat>},
    {"Pow0", &SetPart<&D::FakeSteer, &F::Pow0, &ToFloat>},
    {"Pow1", &SetPart<&D::FakeSteer, &F::Pow1, &ToFloat>},
    {"FinalLerp", &SetPart<&D::FakeSteer, &F::FinalLerp, &ToFloat>},
};

// The hit image comes from the video device; without one it stays null.
void SetHitImage(D& car, const char* value)
{
    // Without services or a video device no texture is loaded and HitImage keeps what it had.
    krVideo* video = car.ImageDevice();
    if (!video) return;
    krTexture* image = video->LoadTexture(ToString(value));
    // Resetting a unique_ptr to the pointer it already owns would delete that texture, so the same
    // pointer is left alone. A different one, even null, frees the old image.
    if (image != car.HitImage.get()) car.HitImage.reset(image);
}

constexpr Attribute<D> kImage[] = {
    {"Name", &Set<&D::Image, &ToString>},
    {"HUD", &Set<&D::HUDImage, &ToString>},
    {"Hit", &SetHitImage},
};

constexpr Attribute<D> kPhysics[] = {
    {"AirControl", &Set<&D::AirControl, &ToFloat>},
    {"AirForce", &Set<&D::AirForce, &ToFloat>},
    {"AccelBrakeSuspension", &Set<&D::AccelBrakeSuspension, &ToFloat>},
    {"SteerSuspension", &Set<&D::SteerSuspension, &ToFloat>},
    {"WheelPosScalar", &Set<&D::WheelPosScalar, &ToFloat>},
};

// The catalogue's ram also turns the car.
void RamSettings(D& car, Attributes attributes)
{
    // The shared ram fields are read first, then RamRot from the same attributes.
    krCarShared::ReadActions<D, krCarShared::kRamSettings>(car, attributes);
    krXml::ForEach(attributes, "RamRot", [&](const char* value) { car.RamRot = ToFloat(value); });
}

// Pairs a name as it appears in the files with the action constant it selects.
struct ActionName
{
    const char* name;
    int32_t type;
};

// Any other name leaves the action as it was.
template <size_t N> void SetAction(int32_t& action, const ActionName (&names)[N], const char* value)
{
    // Case does not matter: "slick" and "Slick" both give krSpecialActionSlick. The loop does not
    // stop at a match, but the names within each table differ, so at most one applies.
    for (const ActionName& name : names)
        if (StrEqualNoCase(value, name.name)) action = name.type;
}

// A unique ram accepts Delay but not Fart or Ufo, and the special action is the reverse. The same
// word can therefore be valid in one attribute and ignored in the other.
constexpr ActionName kUniqueRamActions[] = {{"Ram", krSpecialActionRam},
                                            {"Slick", krSpecialActionSlick},
                                            {"Slip", krSpecialActionSlip},
                                            {"Delay", krSpecialActionDelay}};
constexpr ActionName kSpecialActions[] = {{"Ram", krSpecialActionRam},
                                          {"Fart", krSpecialActionFart},
                                          {"Slick", krSpecialActionSlick},
                                          {"Ufo", krSpecialActionUfo},
                                          {"Slip", krSpecialActionSlip}};

void SetUniqueRamAction(D& car, const char* value)
{
    SetAction(car.UniqueRamAction, kUniqueRamActions, value);
}

// Force goes through ToNegated because the field is kept negated. DisableSteering in kForwardRam
// is likewise read as a whole number but kept as a float.
constexpr Attribute<D> kUniqueRam[] = {
    {"Force", &Set<&D::UniqueRamForce, &ToNegated>},
    {"Duration", &Set<&D::UniqueRamDuration, &ToFloat>},
    {"SteerMultiplier", &Set<&D::UniqueRamSteerMultiplier, &ToFloat>},
    {"DamageMultiplier", &Set<&D::UniqueRamDamageMultiplier, &ToFloat>},
    {"SpecialAction", &SetUniqueRamAction},
};

constexpr Attribute<D> kJumpSettings[] = {
    {"JumpTimer", &Set<&D::JumpTimer, &ToFloat>},
    {"JumpForce", &Set<&D::JumpForce, &ToFloat>},
    {"CantJumpTimer", &Set<&D::CantJumpTimer, &ToFloat>},
};

constexpr Attribute<D> kUniqueActionSettings[] = {
    {"UniqueTimer", &Set<&D::UniqueTimer, &ToFloat>},
    {"UniqueType", &Set<&D::UniqueType, &ToString>},
    {"UniqueCantUseTimer", &Set<&D::UniqueCantUseTimer, &ToFloat>},
};

constexpr Attribute<D> kForwardRam[] = {
    {"Force", &Set<&D::ForwardRamForce, &ToFloat>},
    {"DisableSteering", &Set<&D::ForwardRamDisableSteering, &ToIntAsFloat>},
};

constexpr Attribute<D> kUfo[] = {
    {"HeightAdd", &Set<&D::UfoHeightAdd, &ToFloat>},
    {"HeightMul", &Set<&D::UfoHeightMul, &ToFloat>},
    {"MoveTTL", &Set<&D::UfoMoveTTL, &ToFloat>},
    {"HangTTL", &Set<&D::UfoHangTTL, &ToFloat>},
    {"TTL", &Set<&D::UfoTTL, &ToFloat>},
};

constexpr Attribute<D> kSlick[] = {
    {"SizeX", &SetPart<&D::SlickSize, &krVertex::x, &ToFloat>},
    {"SizeY", &SetPart<&D::SlickSize, &krVertex::y, &ToFloat>},
    {"SizeZ", &SetPart<&D::SlickSize, &krVertex::z, &ToFloat>},
    {"SlickTexture", &Set<&D::SlickTexture, &ToString>},
    {"SlickShader", &Set<&D::SlickShader, &ToString>},
};

constexpr Attribute<D> kSlip[] = {
    {"SlickMeshFile", &Set<&D::SlickMeshFile, &ToString>},
};

// Fart is a known element whose attributes are ignored.
void Fart(D&, Attributes) {}

// The catalogue's crash group also spins the car.
void Crashing(D& car, Attributes attributes)
{
    constexpr Attribute<D> kSpinning[] = {
        {"Rotations", &Set<&D::CrashRotations, &ToFloat>},
        {"DecreaseSpeed", &Set<&D::CrashDecreaseSpeed, &ToFloat>},
        {"RotationSpeed", &Set<&D::CrashRotationSpeed, &ToFloat>},
    };
    // The shared crash fields and then the spin fields are read from the same attribute list.
    krCarShared::ReadActions<D, krCarShared::kCrashing>(car, attributes);
    Apply(attributes, kSpinning, car);
}

constexpr Attribute<D> kComboSettings[] = {
    {"ComboTimer", &Set<&D::ComboTimer, &ToFloat>},
    {"CollisionSpeed", &Set<&D::CollisionSpeed, &ToFloat>},
};

constexpr Attribute<D> kHornSound[] = {
    {"FileName", &Set<&D::HornSound, &ToString>},
};

using R = krCarSoundRanges;
// Each pair of rows sets the minimum and maximum hearing range of one sound. Unset ones keep their
// defaults, such as 100 to 2500 for the engine.
constexpr Attribute<D> kCarSounds[] = {
    {"BurnoutMin", &SetPart<&D::SoundRanges, &R::BurnoutMin, &ToFloat>},
    {"BurnoutMax", &SetPart<&D::SoundRanges, &R::BurnoutMax, &ToFloat>},
    {"SkidMin", &SetPart<&D::SoundRanges, &R::SkidMin, &ToFloat>},
    {"SkidMax", &SetPart<&D::SoundRanges, &R::SkidMax, &ToFloat>},
    {"GearSwitchMin", &SetPart<&D::SoundRanges, &R::GearSwitchMin, &ToFloat>},
    {"GearSwitchMax", &SetPart<&D::SoundRanges, &R::GearSwitchMax, &ToFloat>},
    {"EngineMin", &SetPart<&D::SoundRanges, &R::EngineMin, &ToFloat>},
    {"EngineMax", &SetPart<&D::SoundRanges, &R::EngineMax, &ToFloat>},
    {"CrashMin", &SetPart<&D::SoundRanges, &R::CrashMin, &ToFloat>},
    {"CrashMax", &SetPart<&D::SoundRanges, &R::CrashMax, &ToFloat>},
    {"HornMin", &SetPart<&D::SoundRanges, &R::HornMin, &ToFloat>},
    {"HornMax", &SetPart<&D::SoundRanges, &R::HornMax, &ToFloat>},
};

using A = krCarSpecialActionSettings;
void SetSpecialActionType(A& action, const char* value)
{
    // Uses the special action list, which differs from the one for the unique ram.
    SetAction(action.Type, kSpecialActions, value);
}

// Both effect names go into the action's single effects record.
constexpr Attribute<A> kSpecialAction[] = {
    {"Required", &Set<&A::Required, &ToInt>},
    {"Cost", &Set<&A::Cost, &ToInt>},
    {"RechargeTime", &Set<&A::RechargeTime, &ToFloat>},
    {"SpecialActionType", &SetSpecialActionType},
    {"AttachedEffect", &SetPart<&A::Effects, &krCarActionEffect::AttachedEffect, &ToString>},
    {"Effect", &SetPart<&A::Effects, &krCarActionEffect::Effect, &ToString>},
};

void SpecialAction(D& car, Attributes attributes)
{
    // There is one special action per car, so a second SpecialAction element overwrites only the
    // fields it names.
    Apply(attributes, kSpecialAction, car.SpecialAction);
}

// In the order the names are tested; the first equal one is handled.
constexpr krCarElementOf<D> kElements[] = {
    {"ChassisModel", &ChassisModel},
    {"Skin", &krCarShared::Skin<D>},
    {"Part", &krCarShared::Part<D>},
    {"PartVariation", &krCarShared::PartVariation<D>},
    {"PartElement", &krCarShared::PartElement<D>},
    {"Decal", &krCarShared::Decal<D>},
    {"DecalVariation", &krCarShared::DecalVariation<D>},
    {"Camera", &krCarShared::Camera<D, false>},
    {"FakeSteer", &ReadFields<D, kFakeSteer>},
    {"Image", &ReadFields<D, kImage>},
    {"Physics", &ReadFields<D, kPhysics>},
    {"RamSettings", &RamSettings},
    {"UniqueRam", &ReadFields<D, kUniqueRam>},
    {"Spin", &krCarShared::ReadActions<D, krCarShared::kSpin>},
    {"Delay", &krCarShared::ReadActions<D, krCarShared::kDelay>},
    {"Hit", &krCarShared::ReadActions<D, krCarShared::kHit>},
    {"SteerBlock", &krCarShared::ReadActions<D, krCarShared::kSteerBlock>},
    {"RandomSteer", &krCarShared::ReadActions<D, krCarShared::kRandomSteer>},
    {"JumpSettings", &ReadFields<D, kJumpSettings>},
    {"CarUniqueActionSettings", &ReadFields<D, kUniqueActionSettings>},
    {"ForwardRam", &ReadFields<D, kForwardRam>},
    {"Ufo", &ReadFields<D, kUfo>},
    {"Slick", &ReadFields<D, kSlick>},
    {"Slip", &ReadFields<D, kSlip>},
    {"Fart", &Fart},
    {"Crashing", &Crashing},
    {"ComboSettings", &ReadFields<D, kComboSettings>},
    {"HornSound", &ReadFields<D, kHornSound>},
    {"EngineSound", &krCarShared::EngineSound<D>},
    {"CarSounds", &ReadFields<D, kCarSounds>},
    {"SpecialAction", &SpecialAction},
    {"Weapon", &krCarShared::Weapon<D>},
};
} // namespace krCarDefinitionElements

std::span<const krCarElementOf<krCarDescription>> CarDefinitionElements()
{
    // Returns the table as a span, whose order decides which row handles a name when more than one
    // could match.
    return krCarDefinitionElements::kElements;
}

void ReadCarPropertiesElement(krCarDescription& car, const char* name, const char** attributes)
{
    // A linear scan of the 32 rows for each element; an element that no row names is ignored
    // without a message.
    for (const krCarElementOf<krCarDescription>& element : CarDefinitionElements())
        if (StrEqualNoCase(name, element.name))
        {
            // Handlers receive the whole attribute list and pick out the names they know.
            element.read(car, attributes);
            return;
        }
}
