/*
 * Reads the ranges for an exploding mesh, then on scene entry takes a random mesh from the bound
 * container and gives each sub-mesh not named "RUIN..." a piece with its own drawn velocity, spin
 * and constant acceleration. Each manual update moves and turns those pieces' sub-meshes with the
 * current matrix, then propagates the orientation. Pieces hold raw pointers into the current
 * mesh's sub-meshes, so they are cleared whenever the mesh is replaced. Clone copies only the
 * settings.
 */
#include "game/fx/mesh/krExplodingMesh.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <cmath>

namespace
{
krVertex ExplodingMeshNormalised(const krVertex& v)
{
    // Scales by the reciprocal square root of the squared length, so a non-zero vector comes back
    // with length 1.
    return v * krFastInverseSqrt(Dot(v, v));
}

krVertex ExplodingMeshDraw(const krExplodingMesh::Range& range)
{
    // The x, y and z draws are made in that order, and w is 0, so the result is a direction or
    // offset and never a point.
    const float x = RandomFloat(range.min.x, range.max.x);
    const float y = RandomFloat(range.min.y, range.max.y);
    const float z = RandomFloat(range.min.z, range.max.z);
    return {x, y, z, 0.0f};
}

// A property's number, 1 when absent or no finite number.
float ExplodingMeshScale(const krPropertyTable& properties, const char16_t* name)
{
    const float scale = properties.Get(name).GetFloat(1.0f);
    // A NaN or infinite property falls back to 1, so one bad sub-mesh value cannot spread into the
    // piece's velocity or spin.
    return std::isfinite(scale) ? scale : 1.0f;
}

void ReadExplodingMeshRange(const char** attributes, krExplodingMesh::Range& range)
{
    struct Target
    {
        const char* name;
        float krVertex::*component;
        bool max;
    };
    // Each row maps an attribute name to a component and a bound: "x0" sets min.x, and "z1" sets
    // max.z.
    static constexpr Target targets[] = {{"x0", &krVertex::x, false}, {"y0", &krVertex::y, false},
                                         {"z0", &krVertex::z, false}, {"x1", &krVertex::x, true},
                                         {"y1", &krVertex::y, true},  {"z1", &krVertex::z, true}};
    // The attributes are name/value pairs ending at a null name. Each name is checked
    // case-insensitively against all six rows. Unknown names are skipped, and a repeated name
    // overwrites the earlier value.
    for (; attributes[0]; attributes += 2)
        for (const Target& target : targets)
            if (StrEqualNoCase(attributes[0], target.name))
            {
                // Bound first: g++ 12 applies .* to a copy of a conditional's result.
                krVertex& bound = target.max ? range.max : range.min;
                ReadEffectFloat(attributes[1], bound.*target.component);
            }
}
} // namespace

krExplodingMesh::krExplodingMesh(krRunningGame& game) : game_(game)
{
    GetParams().SetParent(game.GetWorldParams());
}

int32_t krExplodingMesh::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    // The handler is pushed for every element, including unknown ones, and those then read
    // nothing.
    context.Push(this);
    if (StrEqualNoCase(name, "ExplodingMesh"))
    {
        for (; attributes[0]; attributes += 2)
            if (StrEqualNoCase(attributes[0], "Container")) container.Bind(game_, attributes[1]);
        return 1;
    }
    // The element name chooses which range its attributes fill; any other name yields null and
    // reads nothing.
    Range* range = StrEqualNoCase(name, "Gravity")                ? &gravity
                   : StrEqualNoCase(name, "VelocityScale")        ? &velocityScale
                   : StrEqualNoCase(name, "VelocityAdd")          ? &velocityAdd
                   : StrEqualNoCase(name, "AngularVelocityScale") ? &angularVelocityScale
                                                                  : nullptr;
    if (range) ReadExplodingMeshRange(attributes, *range);
    return 1;
}

std::unique_ptr<krMessageReceiver> krExplodingMesh::Clone()
{
    // The copy is built from the same game, so its constructor parents the constants again. Its
    // mesh and pieces start empty, because the original's pieces point into the original's
    // sub-meshes.
    auto copy = std::make_unique<krExplodingMesh>(game_);
    copy->container = container;
    copy->gravity = gravity;
    copy->velocityScale = velocityScale;
    copy->velocityAdd = velocityAdd;
    copy->angularVelocityScale = angularVelocityScale;
    return copy;
}

krVertex krExplodingMesh::SpinAxis()
{
    // The constant is normalised on every call, so SpinAxis always returns a vector of length 1.
    return ExplodingMeshNormalised({-0.26393205f, -0.22143310f, 0.31953377f, 0.0f});
}

void krExplodingMesh::OnSceneAdd(const uint8_t& payload)
{
    // The pieces of an earlier entry point into the mesh about to go.
    pieces_.clear();
    // If no container of the linked name is in a scene, no mesh is set and no pieces are thrown,
    // but the sub-entities are still added.
    if (const krMeshContainer* source = container.Resolve(game_))
    {
        SetMesh(nullptr, source->CreateRandomMesh());
        const krMeshInterface* mesh = GetMesh();
        // An empty container gives no mesh, so the count is 0 and nothing is thrown.
        const int32_t count = mesh ? mesh->GetSubMeshCount() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            krSubMesh* subMesh = mesh->GetSubMesh(i);
            // Sub-meshes whose UTF-8 name starts with "RUIN" get no piece, so the update never
            // moves them.
            if (subMesh && !StrStartsWithNoCase(subMesh->name.ToUtf8().c_str(), "RUIN")) ThrowPiece(*subMesh);
        }
    }
    AddSubEntities(payload);
}

void krExplodingMesh::ThrowPiece(krSubMesh& subMesh)
{
    // The draws come in this order: speed scale, spin scale, added velocity, gravity.
    const krVertex speed =
        ExplodingMeshDraw(velocityScale) * ExplodingMeshScale(subMesh.properties, u"LVelScale");
    const krVertex spin =
        ExplodingMeshDraw(angularVelocityScale) * ExplodingMeshScale(subMesh.properties, u"AVelScale");
    // The throw direction is the sub-mesh's box centre seen from the mesh origin. Speed is applied
    // per axis: a speed of (2, 2, 4) with outward (0.6, 0, 0.8) gives (1.2, 0, 3.2), before the
    // drawn add and the entity's own velocity are summed in.
    const krVertex outward = ExplodingMeshNormalised(subMesh.boxCentre);
    const krVertex added = ExplodingMeshDraw(velocityAdd);
    Piece piece;
    piece.subMesh = &subMesh;
    piece.velocity =
        krVertex{speed.x * outward.x, speed.y * outward.y, speed.z * outward.z, 0.0f} + added + GetVelocity();
    // Only x, y and z carry velocity, so w is cleared after the sums.
    piece.velocity.w = 0.0f;
    // Drawn once per piece, so each piece keeps a fixed acceleration for its whole flight.
    piece.acceleration = ExplodingMeshDraw(gravity);
    const krVertex axis = SpinAxis();
    // The drawn spin scales the fixed axis per component, and the entity's own angular velocity is
    // added on top.
    piece.angularVelocity =
        krVertex{spin.x * axis.x, spin.y * axis.y, spin.z * axis.z, 0.0f} + GetAngularVelocity();
    piece.angularVelocity.w = 0.0f;
    pieces_.push_back(piece);
}

void krExplodingMesh::OnManualUpdate(const krManualUpdateData& update)
{
    const float step = update.stepTime;
    // The matrix is read once and used for every piece in this step.
    const krMatrix34 m = GetMatrix();
    for (Piece& piece : pieces_)
    {
        krSubMesh& subMesh = *piece.subMesh;
        const krVertex& v = piece.velocity;
        // The world velocity turned into the mesh's axes (the transposed rotation).
        const krVertex local{m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z,
                             m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z,
                             m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z, 0.0f};
        // The position moves with the velocity from before this step's acceleration; the velocity
        // is updated only at the end of the loop body.
        subMesh.position.x += local.x * step;
        subMesh.position.y += local.y * step;
        subMesh.position.z += local.z * step;
        const krVertex& w = piece.angularVelocity;
        const float rate = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        // A zero rate is skipped, which keeps the division by rate below from being by zero.
        if (rate != 0.0f)
        {
            // A quaternion takes half the turn angle: a rate of 2 rad/s over a 0.5 s step turns 1
            // rad, so h is 0.5.
            const float h = step * rate * 0.5f;
            const float s = std::sin(h);
            const krQuaternion turn{w.x / rate * s, w.y / rate * s, w.z / rate * s, std::cos(h)};
            // Each step's turn is composed onto the rotation already built up, so the turns
            // accumulate over time.
            subMesh.rotation = turn * subMesh.rotation;
        }
        // The change in velocity takes effect on the position from the next step onwards.
        piece.velocity = piece.velocity + piece.acceleration * step;
    }
    // Called once, after all the pieces have moved.
    PropagateOrientation();
}

void krExplodingMesh::OnUpdateOrientation(krUpdateOrientationData& placement)
{
    SetOrientation(&placement.transform, 1, placement.velocity, placement.angularVelocity);
}

void krExplodingMesh::OnVisTest(krVisTest& test)
{
    // Without a camera the test's visible flag is left as it was. Otherwise any non-zero box test
    // becomes 1.
    if (test.camera) test.visible = test.camera->IsBoxVisible(GetWorldBox()) != 0 ? 1 : 0;
}

void krExplodingMesh::OnRender(const krRenderContext& render)
{
    krAdvancedMesh::OnRender(render, nullptr);
}
