/*
 * Reads a mesh-throwing emitter's definition from effect-file elements and throws meshes by it.
 * OnStartElement matches each element against the emitter's own name and against three tables. One
 * element can therefore fill masks, effect lists and number fields at once. Repeated elements
 * restart masks, append effects and overwrite numbers. Throw copies the definition onto a new
 * entity and adds it to the scene. Only after that does it set the start state, spin, lifetime and
 * effects.
 */
#include "game/carattach/emitters/krPhysicsMeshEmitter.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/world/krGeometry.h"
#include "game/carattach/emitters/krPhysicsMeshBase.h"
#include "game/carattach/files/krAttachFileNames.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/mesh/krThrownSpin.h"
#include "platform/os/NumberText.h"

#include <cmath>
#include <memory>

namespace
{
using Emitter = krPhysicsMeshEmitterBase;

// As the C library's atof in the "C" locale; what is not a finite float reads 0.
float ReadFloat(const char* text)
{
    const double value = os::ParseDouble(text);
    // Text that parses to infinity, NaN or beyond float range, such as 1e40, reads as 0.
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? float(value) : 0.0f;
}

// The collision categories effect files name.
uint32_t CategoryBit(const char* keyword)
{
    struct Category
    {
        const char* keyword;
        uint32_t bit;
    };
    static constexpr Category kCategories[] = {
        {"World", 0x1}, {"Static", 0x2}, {"Real", 0x4}, {"Detection", 0x10}, {"Car", 0x200}};
    for (const Category& category : kCategories)
        if (StrEqualNoCase(keyword, category.keyword)) return category.bit;
    return 0;
}

// The elements that restart a mask of categories, each keyword attribute
// adding its bit whatever its value.
struct MaskElement
{
    const char* element;
    uint32_t Emitter::*mask;
};
constexpr MaskElement kMaskElements[] = {{"Type", &Emitter::CategoryBits},
                                         {"Collision", &Emitter::CollideBits},
                                         {"DestroyType", &Emitter::DestroyMask}};

// The number attributes of the other elements.
struct FloatAttribute
{
    const char* element;
    const char* attribute;
    // This is a function rather than a member pointer because some targets sit inside RollMin and
    // RollMax; the captureless lambdas below convert to it.
    float* (*field)(Emitter&);
};
constexpr FloatAttribute kFloatAttributes[] = {
    {"Type", "PhysicsTimeout", [](Emitter& e) { return &e.PhysicsTimeout; }},
    {"DestroyType", "Delay", [](Emitter& e) { return &e.DestroyDelay; }},
    {"Contact", "Friction", [](Emitter& e) { return &e.ContactFriction; }},
    {"Contact", "ERP", [](Emitter& e) { return &e.ContactErp; }},
    {"Contact", "CFM", [](Emitter& e) { return &e.ContactCfm; }},
    {"ContactEffect", "Delay", [](Emitter& e) { return &e.ContactEffectDelay; }},
    {"Roll", "Start0", [](Emitter& e) { return &e.Start0; }},
    {"Roll", "Start1", [](Emitter& e) { return &e.Start1; }},
    {"Roll", "Speed0", [](Emitter& e) { return &e.Speed0; }},
    {"Roll", "Speed1", [](Emitter& e) { return &e.Speed1; }},
    {"RollX", "Min", [](Emitter& e) { return &e.RollMin.x; }},
    {"RollX", "Max", [](Emitter& e) { return &e.RollMax.x; }},
    {"RollY", "Min", [](Emitter& e) { return &e.RollMin.y; }},
    {"RollY", "Max", [](Emitter& e) { return &e.RollMax.y; }},
    {"RollZ", "Min", [](Emitter& e) { return &e.RollMin.z; }},
    {"RollZ", "Max", [](Emitter& e) { return &e.RollMax.z; }},
    {"TTL", "Min", [](Emitter& e) { return &e.TtlMin; }},
    {"TTL", "Max", [](Emitter& e) { return &e.TtlMax; }},
};

// Calls visit(name, value) for each attribute in document order.
template <class Visit> void ForEachAttribute(const char** attributes, Visit&& visit)
{
    // Attributes are name/value pairs ending at a null name. A null array visits nothing, and a
    // null value reads as empty text.
    for (const char** a = attributes; a && a[0]; a += 2)
        visit(a[0], a[1] ? a[1] : "");
}

krString PickOne(const std::vector<krString>& names)
{
    // Callers check that the list is not empty; the random int picks by remainder.
    return names[size_t(RandomInt()) % names.size()];
}
} // namespace

int krPhysicsMeshEmitterBase::OnStartElement(const char* name, const char** attributes)
{
    // The emitter's own element is still matched against the tables afterwards.
    if (StrEqualNoCase(name, elementName_)) ReadOwnElement(attributes);
    for (const MaskElement& entry : kMaskElements)
    {
        if (!StrEqualNoCase(name, entry.element)) continue;
        uint32_t& mask = this->*entry.mask;
        // The mask restarts even with no keywords, so a bare element clears it. On "Type" the
        // PhysicsTimeout attribute is tried as a keyword too and adds no bit.
        mask = 0;
        ForEachAttribute(attributes, [&](const char* key, const char*) { mask |= CategoryBit(key); });
    }
    if (StrEqualNoCase(name, "HitEffect") || StrEqualNoCase(name, "ContactEffect"))
    {
        std::vector<krString>& list = StrEqualNoCase(name, "HitEffect") ? HitEffects : ContactEffects;
        ForEachAttribute(attributes,
                         [&](const char* key, const char* value)
                         {
                             // Only FileName counts, and each one appends, so effects accumulate
                             // over repeated elements.
                             if (StrEqualNoCase(key, "FileName")) AddEffectFiles(list, value);
                         });
    }
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         // Each attribute is compared with every table entry, and a later
                         // duplicate overwrites an earlier one.
                         for (const FloatAttribute& entry : kFloatAttributes)
                             if (StrEqualNoCase(name, entry.element) && StrEqualNoCase(key, entry.attribute))
                                 *entry.field(*this) = ReadFloat(value);
                     });
    return 1;
}

void krPhysicsMeshEmitterBase::ReadOwnElement(const char** attributes)
{
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         // The container is bound in the throwing game. For Gravity any nonzero
                         // integer turns it on. Unknown keys are ignored.
                         if (StrEqualNoCase(key, "Container"))
                             Container.Bind(ThrowingGame(), value);
                         else if (StrEqualNoCase(key, "SizeMultiplier"))
                             SizeMultiplier = ReadFloat(value);
                         else if (StrEqualNoCase(key, "Friction0"))
                             Friction0 = ReadFloat(value);
                         else if (StrEqualNoCase(key, "Friction1"))
                             Friction1 = ReadFloat(value);
                         else if (StrEqualNoCase(key, "Mass"))
                             Mass = ReadFloat(value);
                         else if (StrEqualNoCase(key, "Gravity"))
                             Gravity = os::ParseInt32(value) != 0;
                     });
}

void krPhysicsMeshEmitterBase::AddEffectFiles(std::vector<krString>& list, const char* pattern) const
{
    const krString name = krString::FromUtf8(pattern);
    // A name that is not an attach file name adds nothing; otherwise ListFiles expands the
    // pattern.
    if (!IsAttachFileName(name)) return;
    krStringArray found;
    ListFiles(found, name, true, false);
    if (found.size() > kMaxEffectFiles)
    {
        krConsoleHub::Printf("^1%ls matches more than %d files; the first %d are kept", name,
                             int32_t(kMaxEffectFiles), int32_t(kMaxEffectFiles));
        // The cap applies per pattern, so two patterns of 64 matches each give 128 entries.
        found.resize(kMaxEffectFiles);
    }
    list.insert(list.end(), found.begin(), found.end());
}

std::unique_ptr<krMesh> krPhysicsMeshEmitterBase::TakeMesh() const
{
    const krMeshContainer* container = Container.Resolve(ThrowingGame());
    return container ? container->CreateRandomMesh() : nullptr;
}

bool krPhysicsMeshEmitterBase::Throw(std::unique_ptr<krPhysicsMeshBase> thrown, krScene* scene,
                                     const krVertex& position, const krQuaternion& orientation,
                                     const krVertex& velocity, const krVertex& angularVelocity) const
{
    krPhysicsMeshBase* entity = thrown.get();
    krGeometry& geometry = entity->GetGeometry();
    // The bits are set before the scene takes the entity, so the geometry enters the world with
    // them.
    geometry.SetCollideBits(CollideBits);
    geometry.SetCategoryBits(CategoryBits);
    // This slice assignment overwrites every setting the entity was built with.
    static_cast<krThrownMeshSettings&>(*entity) = *this;
    entity->RemainingPhysicsTime = PhysicsTimeout;
    // Raised here, as the mesh would raise it, but said once for the definition,
    // not once for every mesh it throws.
    if (!(Mass >= krPhysicsMeshBase::kMinMass))
    {
        if (!massRaiseSaid_)
            krConsoleHub::Printf("^1Physics mesh: mass %g is raised to %g", double(Mass),
                                 double(krPhysicsMeshBase::kMinMass));
        massRaiseSaid_ = true;
        // Only the entity's copy is raised. The definition keeps its mass, so the check repeats on
        // every throw, but the line prints once.
        entity->Mass = krPhysicsMeshBase::kMinMass;
    }
    // The mesh's effects become children of the effect being stepped right now, if there is one.
    if (krEffectSystem* parent = krEffectSystem::SteppingEffect()) entity->Thrower = parent->ParentLineage();
    // On failure nothing more is set. On success the rest works through the pointer taken before
    // the move.
    if (!scene || scene->AddEntity(std::move(thrown)) == 0) return false;

    const krThrownSpin drawn = DrawThrownSpin(RollMin, RollMax, Speed0, Speed1, Start0, Start1);
    SendThrownOwner(*entity, OwnerId);
    const krVertex spin = drawn.axis * drawn.speed + angularVelocity;
    // SetStartState applies at once if scene entry already made the body, else it keeps the state
    // for that entry. The drawn roll multiplies the throw orientation on the right, and the spin
    // adds the emitter's angular velocity.
    entity->SetStartState(position, orientation * drawn.roll, velocity, {spin.x, spin.y, spin.z, 0.0f});
    entity->Lifetime = RandomFloat(TtlMin, TtlMax);
    if (!HitEffects.empty()) entity->HitEffect = PickOne(HitEffects);
    if (!ContactEffects.empty())
    {
        entity->ContactEffect = PickOne(ContactEffects);
        // The delay is copied only with contact effects; without them the entity keeps its own.
        entity->ContactEffectDelay = ContactEffectDelay;
    }
    // The mesh starts where it is thrown, without its roll; from its first
    // update on it follows its body.
    const krMatrix34 first = krMatrix34::FromRotation(orientation.ToMatrix(), position);
    entity->SetOrientation(&first, 1, velocity, angularVelocity);
    return true;
}
