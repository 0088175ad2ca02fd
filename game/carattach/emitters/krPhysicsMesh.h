#pragma once
// The mesh a physics mesh emitter throws, with a sphere, box or capsule as its
// collision shape (krPhysicsMeshBase.h says what it does). Its class answers to
// its own id and to that of the mesh entity.
#include "game/carattach/emitters/krPhysicsMeshBase.h"
#include "game/carattach/emitters/krPhysicsMeshShapes.h"

#include <memory>

template <class G> class krPhysicsMesh : public krPhysicsShape<G>, public krPhysicsMeshBase
{
    KR_CLASS_AS(krPhysicsMesh, krAdvancedMesh, krPhysicsShape<G>::MeshName, krPhysicsShape<G>::MeshWideName)
public:
    static void DeclareMessages(krMessageDeclarer<krPhysicsMesh>& messages)
    {
        DeclarePhysicsMessages(messages);
    }

    // The shape at its first size, the mesh taken, for the world it is thrown in.
    krPhysicsMesh(krRunningGame& game, std::unique_ptr<krMesh> mesh)
        : krPhysicsShape<G>(), krPhysicsMeshBase(game, static_cast<krGeometry&>(*this), std::move(mesh))
    {
    }

protected:
    void SetupShape() override
    {
        if (this->GetMesh())
            krPhysicsShape<G>::SetupShape(body_, this->GetMesh()->GetBounds(), SizeMultiplier);
    }
};
