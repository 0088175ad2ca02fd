#pragma once
// The mesh a homing mesh emitter throws: a physics mesh that steers itself.
// Each update turns its whole velocity (keeping the speed) toward the first car
// in the scene's list, other than its owner, that is less than about 45 units
// away, else toward the node of the level's car net it heads for, lifted 10
// units; it faces away from where it flies, and moves on to the next node
// once it is within a thirtieth of a second of the node. Its lifetime is not
// counted down: only a destroying contact shortens it.
//
// Without a car net (no level, no nodes, or a node without links) it flies on
// without node steering and still seeks cars. Its class answers to its own id
// and to that of the mesh entity, not to that of the physics mesh.
#include "game/carattach/emitters/krPhysicsMesh.h"

#include <vector>

struct krNetNode;

// What a homing mesh adds to a physics mesh.
class krGameWorldAccess;

class krHomingSteering
{
public:
    // The node of the world's car net nearest the point (heights weighing
    // three times) and its link that best continues along the velocity.
    void ChooseFirstNodes(const krGameWorldAccess& world, const krVertex& position, const krVertex& velocity);
    // The steering of one update; false when the mesh released itself.
    bool Steer(krPhysicsMeshBase& mesh);

    krNetNode* PreviousNode = nullptr;
    krNetNode* TargetNode = nullptr;
    // Reused by every update: steady steps do not allocate.
    std::vector<krMessageReceiver*> CarList;
};

template <class G> class krHomingMesh : public krPhysicsMesh<G>
{
    KR_CLASS_AS(krHomingMesh, krAdvancedMesh, krPhysicsShape<G>::HomingMeshName,
                krPhysicsShape<G>::HomingMeshWideName)
public:
    static void DeclareMessages(krMessageDeclarer<krHomingMesh>& messages)
    {
        krPhysicsMeshBase::DeclarePhysicsMessages(messages);
    }

    krHomingMesh(krRunningGame& game, std::unique_ptr<krMesh> mesh) : krPhysicsMesh<G>(game, std::move(mesh))
    {
    }

    void Update(const krUpdateData& update) override
    {
        if (steering.Steer(*this)) this->StepPhysics(update.stepTime);
    }

    krHomingSteering steering;
};
