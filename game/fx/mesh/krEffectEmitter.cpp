/*
 * Reads an EffectEmitter definition and throws child effects built from it. OnStartElement fills
 * names from the FileName patterns and reads the numeric settings from a table. Make draws the
 * random values and builds an unplaced krEmitterEffect. Spawn gives it a lineage and adds it to a
 * scene. Nothing is thrown until names holds at least one file.
 */
#include "game/fx/mesh/krEffectEmitter.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krEffectFilePatterns.h"
#include "game/fx/mesh/krEmitterEffect.h"
#include "game/fx/mesh/krThrownSpin.h"
#include "game/fx/particles/krKindNumbers.h"

#include <memory>

int krEffectEmitter::OnStartElement(const char* name, const char** attributes)
{
    using K = krEffectEmitter;
    // Each entry pairs an element and an attribute with a lambda that returns the field's address
    // in the emitter passed in. The table is built once and then serves every instance that reads
    // it.
    static const krKindNumber<K> kNumbers[] = {
        {"Gravity", "x", [](K& k) { return &k.gravity.x; }},
        {"Gravity", "y", [](K& k) { return &k.gravity.y; }},
        {"Gravity", "z", [](K& k) { return &k.gravity.z; }},
        {"Roll", "Start0", [](K& k) { return &k.rollStart[0]; }},
        {"Roll", "Start1", [](K& k) { return &k.rollStart[1]; }},
        {"Roll", "Speed0", [](K& k) { return &k.rollSpeed[0]; }},
        {"Roll", "Speed1", [](K& k) { return &k.rollSpeed[1]; }},
        {"RollX", "Min", [](K& k) { return &k.rollScaleMin.x; }},
        {"RollX", "Max", [](K& k) { return &k.rollScaleMax.x; }},
        {"RollY", "Min", [](K& k) { return &k.rollScaleMin.y; }},
        {"RollY", "Max", [](K& k) { return &k.rollScaleMax.y; }},
        {"RollZ", "Min", [](K& k) { return &k.rollScaleMin.z; }},
        {"RollZ", "Max", [](K& k) { return &k.rollScaleMax.z; }},
        {"TTL", "Min", [](K& k) { return &k.life[0]; }},
        {"TTL", "Max", [](K& k) { return &k.life[1]; }},
    };
    // Attributes come as name/value pairs that end at a null name, and only the EffectEmitter
    // element is searched for FileName.
    if (StrEqualNoCase(name, "EffectEmitter"))
        for (const char** a = attributes; a[0]; a += 2)
        {
            if (!StrEqualNoCase(a[0], "FileName")) continue;
            const krString pattern = krString::FromUtf8(a[1]);
            // A value that IsEffectFilePattern rejects is skipped without any message.
            if (!IsEffectFilePattern(pattern, u"EffectEmitter")) continue;
            krStringArray found;
            ListFiles(found, pattern, true, true);
            // Matches are appended, so a file matched by two patterns is kept twice and is picked
            // twice as often.
            names.insert(names.end(), found.begin(), found.end());
            // The message checks all names gathered so far, so a pattern that matches nothing
            // after an earlier pattern found files prints nothing.
            if (names.empty()) krConsoleHub::Printf("%ls not found", pattern);
        }
    // Every element, EffectEmitter included, is also checked against the numbers table.
    ReadKindNumbers(*this, name, attributes, kNumbers);
    return 1;
}

std::unique_ptr<krEmitterEffect> krEffectEmitter::Make(const krVertex& position,
                                                       const krQuaternion& orientation,
                                                       const krVertex& velocity,
                                                       const krVertex& angularVelocity) const
{
    if (names.empty()) return nullptr;
    auto child = std::make_unique<krEmitterEffect>(game_, names[size_t(RandomInt()) % names.size()]);
    const float start = RandomFloat(rollStart[0], rollStart[1]);
    child->rollSpeed = RandomFloat(rollSpeed[0], rollSpeed[1]);
    child->rollAxis = DrawSpinAxis(rollScaleMin, rollScaleMax);
    child->position = position;
    child->flightVelocity = velocity;
    child->flightAngularVelocity = angularVelocity;
    child->gravity = gravity;
    // The start roll turns it about the axis in the frame of the given orientation.
    child->orientation = orientation * TurnAbout(child->rollAxis, start);
    // The placement is sent right after the position, velocities and turned orientation are set,
    // so the components hear the thrown effect's start before its first update.
    krUpdateOrientationData placement = child->Placement();
    krSendMessage<krUpdateOrientation>(*child, placement);
    child->lifetime = RandomFloat(life[0], life[1]);
    // OwnerId is this kind's value, which krEntityEmitter sets from the owner effect variable.
    SendThrownOwner(*child, OwnerId);
    return child;
}

void krEffectEmitter::Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
                            const krVertex& velocity, const krVertex& angularVelocity)
{
    // Without a scene, or with no files, nothing is drawn or built.
    if (names.empty() || !scene) return;
    // Thrown from outside any effect, it starts a chain of its own.
    krEffectLineage lineage;
    // While an effect is stepping, the child's lineage comes from that effect's lineage; if Child
    // fails, the spawn returns before anything is made.
    if (krEffectSystem* parent = krEffectSystem::SteppingEffect())
        if (!parent->ParentLineage().Child(krString(u"Child effect not thrown"), lineage)) return;
    // Make cannot return null here, because names was checked above.
    std::unique_ptr<krEmitterEffect> child = Make(position, orientation, velocity, angularVelocity);
    child->SetLineage(lineage);
    scene->AddEntity(std::move(child));
}
