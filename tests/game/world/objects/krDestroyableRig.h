#pragma once
// Destroyable objects on the world-object rig's mesh, which gains a last
// (destroyed) variant of one detail level holding the named nodes: node i is
// a unit box standing 3 i units along x and 1 up, drawing the rig's first
// batch in normal passes and its shadow batch in shadow passes. The mesh's
// triangles (a unit square) are each object's collision, kept out of the
// world. A running game with a physics world sets the debris going.
#include "game/world/objects/krDestroyableObject.h"
#include "tests/game/world/objects/krContactPartiesRig.h"
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <initializer_list>
#include <string>

struct DestroyableRig
{
    explicit DestroyableRig(std::initializer_list<std::u16string> nodeNames = {u"RUIN_base", u"Lid", u"Side"})
    {
        krTriMeshData& square = *objects.render.meshes[0].triangles;
        square.GetVertices() = {{-1, 0, -1, 0}, {1, 0, -1, 0}, {1, 0, 1, 0}, {-1, 0, 1, 0}};
        square.GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
        square.Build();
        krWorldDetailLevel& level = objects.render.meshes[0].variants.emplace_back().emplace_back();
        float x = 0.0f;
        for (const std::u16string& name : nodeNames)
        {
            krWorldMeshNode& node = level.emplace_back();
            node.name = krString(name);
            node.localTransform.m[0][3] = x;
            node.localTransform.m[1][3] = 1.0f;
            node.boxCentre = {x, 1.0f, 0.0f, 0.0f};
            node.boxHalfSize = {0.5f, 0.5f, 0.5f, 0.0f};
            node.drawLists[0].push_back({0, 0, 0, 0, 0, 3});
            node.drawLists[1].push_back({0, 0, 1, 0, 0, 3});
            x += 3.0f;
        }
    }

    krWorldMeshNode& Node(size_t index) { return objects.render.meshes[0].variants.back()[0][index]; }

    krDestroyableObject* Place(const krPropertyTable& parameters, float z = 0.0f)
    {
        krDestroyableObject* object = objects.Place<krDestroyableObject>(z, parameters);
        object->collisionGeometry.SetData(object->mesh->triangles);
        object->collisionGeometry.SetCategoryBits(1);
        object->collisionGeometry.receiver = object;
        return object;
    }

    // Damage of the amount from the source; the record as the object left it.
    static krDamageMessageData Damage(krDestroyableObject& object, float amount, int32_t source = 0)
    {
        krDamageMessageData damage;
        damage.source = source;
        damage.amount = amount;
        krSendMessage<krDamageMessage>(object, damage);
        return damage;
    }

    static void Update(krMessageReceiver& object, float dt = 1.0f / 60.0f)
    {
        krUpdateData update{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(object, update);
    }

    static void Reset(krMessageReceiver& object)
    {
        krSignalData reset{};
        krSendMessage<krGameReset>(object, reset);
    }

    ContactGame game;
    WorldObjectRig objects{1, game};
};
