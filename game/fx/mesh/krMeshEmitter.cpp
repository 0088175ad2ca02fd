/*
 * Reads the MeshEmitter kind's own element and its Gravity, Roll, RollX, RollY, RollZ and TTL
 * children into the settings. Each Spawn clones a random mesh from the container and wraps it in
 * an emitter mesh with a drawn spin, start angle and life. The mesh is placed at the given
 * position and orientation, told its owner and added to the scene.
 */
#include "game/fx/mesh/krMeshEmitter.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/mesh/krEmitterMesh.h"
#include "game/fx/mesh/krThrownSpin.h"

#include <cmath>
#include <memory>

int krMeshEmitter::OnStartElement(const char* name, const char** attributes)
{
    // Each row pairs an element and attribute name with a function that returns the field to fill.
    // The table is static, so it is built once for all instances.
    static const struct
    {
        const char* element;
        const char* attribute;
        float* (*field)(krMeshEmitter&);
    } kNumbers[] = {
        {"Gravity", "x", [](krMeshEmitter& k) { return &k.gravity.x; }},
        {"Gravity", "y", [](krMeshEmitter& k) { return &k.gravity.y; }},
        {"Gravity", "z", [](krMeshEmitter& k) { return &k.gravity.z; }},
        {"Roll", "Start0", [](krMeshEmitter& k) { return &k.rollStart[0]; }},
        {"Roll", "Start1", [](krMeshEmitter& k) { return &k.rollStart[1]; }},
        {"Roll", "Speed0", [](krMeshEmitter& k) { return &k.rollSpeed[0]; }},
        {"Roll", "Speed1", [](krMeshEmitter& k) { return &k.rollSpeed[1]; }},
        {"RollX", "Min", [](krMeshEmitter& k) { return &k.rollScaleMin.x; }},
        {"RollX", "Max", [](krMeshEmitter& k) { return &k.rollScaleMax.x; }},
        {"RollY", "Min", [](krMeshEmitter& k) { return &k.rollScaleMin.y; }},
        {"RollY", "Max", [](krMeshEmitter& k) { return &k.rollScaleMax.y; }},
        {"RollZ", "Min", [](krMeshEmitter& k) { return &k.rollScaleMin.z; }},
        {"RollZ", "Max", [](krMeshEmitter& k) { return &k.rollScaleMax.z; }},
        {"TTL", "Min", [](krMeshEmitter& k) { return &k.life[0]; }},
        {"TTL", "Max", [](krMeshEmitter& k) { return &k.life[1]; }},
    };
    // Container is read only on the kind's own element; every element, including this one, is also
    // checked against the number table.
    const bool own = StrEqualNoCase(name, "MeshEmitter");
    // Every attribute is tried against all the rows, matching both names case-insensitively.
    // Unmatched attributes are ignored, and a repeated one overwrites the earlier value.
    for (const char** a = attributes; a[0]; a += 2)
    {
        if (own && StrEqualNoCase(a[0], "Container")) container.Bind(game_, a[1]);
        for (const auto& number : kNumbers)
            if (StrEqualNoCase(name, number.element) && StrEqualNoCase(a[0], number.attribute))
                ReadEffectFloat(a[1], *number.field(*this));
    }
    return 1;
}

void krMeshEmitter::Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
                          const krVertex& velocity, const krVertex&)
{
    const krMeshContainer* meshes = container.Resolve(game_);
    std::unique_ptr<krMesh> mesh = meshes ? meshes->CreateRandomMesh() : nullptr;
    // With no container or an empty one, nothing is spawned and no spin or life is drawn.
    if (!mesh) return;
    auto thrown = std::make_unique<krEmitterMesh>(game_, std::move(mesh));

    const krThrownSpin spin =
        DrawThrownSpin(rollScaleMin, rollScaleMax, rollSpeed[0], rollSpeed[1], rollStart[0], rollStart[1]);
    thrown->rollAxis = spin.axis;
    thrown->rollSpeed = spin.speed;
    // The start roll is applied before the given orientation, so the mesh begins turned by its
    // start angle about its own spin axis.
    const krMatrix34 placed = krMatrix34::FromRotation((orientation * spin.roll).ToMatrix(), position);
    // The angular velocity is the drawn axis times the drawn speed; the angular velocity passed in
    // is ignored.
    thrown->SetOrientation(&placed, 1, velocity, spin.axis * spin.speed);
    thrown->gravity = {gravity.x, gravity.y, gravity.z, gravity.w};
    // The life is drawn after the spin, as the last draw for this spawn.
    thrown->life = RandomFloat(life[0], life[1]);
    // The owner is sent before the entity enters the scene.
    SendThrownOwner(*thrown, OwnerId);
    // With a null scene the mesh is dropped when this function ends, after its draws have already
    // been made.
    if (scene) scene->AddEntity(std::move(thrown));
}
