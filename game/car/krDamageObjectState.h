#pragma once
// The state of one of the car's detachable damage objects, one per damage
// object of its settings, in their order. Built zeroed with the car; the node
// set-up records the object's sub-mesh.
struct krSubMesh;

struct krDamageObjectState
{
    // The chassis sub-mesh the object moves; null when none matched.
    krSubMesh* subMesh = nullptr;
};
