#include "game/fx/mesh/krMeshEmitter.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/mesh/krEmitterMesh.h"

#include <cmath>

int krMeshEmitter::OnStartElement(const char* name, const char** attributes)
{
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
    const bool own = StrEqualNoCase(name, "MeshEmitter");
    for (const char** a = attributes; a[0]; a += 2)
    {
        if (own && StrEqualNoCase(a[0], "Container")) container.Bind(a[1]);
        for (const auto& number : kNumbers)
            if (StrEqualNoCase(name, number.element) && StrEqualNoCase(a[0], number.attribute))
                ReadEffectFloat(a[1], *number.field(*this));
    }
    return 1;
}

void krMeshEmitter::Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
                          const krVertex& velocity, const krVertex&)
{
    const krMeshContainer* meshes = container.Resolve();
    std::unique_ptr<krMesh> mesh = meshes ? meshes->CreateRandomMesh() : nullptr;
    if (!mesh) return;
    auto* thrown = new krEmitterMesh(std::move(mesh));

    const krVertex direction = RandomVector(1.0f, 1.0f);
    const float sx = RandomFloat(rollScaleMin.x, rollScaleMax.x);
    const float sy = RandomFloat(rollScaleMin.y, rollScaleMax.y);
    const float sz = RandomFloat(rollScaleMin.z, rollScaleMax.z);
    const krVertex axis = krVertex{direction.x * sx, direction.y * sy, direction.z * sz, 0.0f}.Normalized();
    thrown->rollAxis = axis;
    thrown->rollSpeed = RandomFloat(rollSpeed[0], rollSpeed[1]);
    const float half = RandomFloat(rollStart[0], rollStart[1]) * 0.5f;
    const float s = std::sin(half);
    const krQuaternion roll{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    const krMatrix34 placed = krMatrix34::FromRotation((orientation * roll).ToMatrix(), position);
    thrown->SetOrientation(&placed, 1, velocity, axis * thrown->rollSpeed);
    thrown->gravity = {gravity.x, gravity.y, gravity.z, gravity.w};
    thrown->life = RandomFloat(life[0], life[1]);
    if (OwnerId != 0)
    {
        const krString owner = krString::Format(u"%d", OwnerId);
        krUpdateEffectVarData variable{EffectVarOwnerId(), owner.CStr()};
        krSendMessage<krUpdateEffectVar>(*thrown, variable);
    }
    if (!scene || scene->AddEntity(thrown) == 0) delete thrown;
}
