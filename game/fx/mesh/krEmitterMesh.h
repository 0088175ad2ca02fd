#pragma once
// A mesh thrown by a mesh emitter: not simulated by the physics, it falls
// under its own gravity (the velocity changes before the position), spins at
// a fixed rate about an axis of its own frame, and releases itself when its
// life is used up or the game is reset. Drawn like any mesh entity, except in
// reflection views. It outlives the effect that threw it.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <memory>

class krRunningGame;

class krEmitterMesh : public krAdvancedMesh
{
    KR_CLASS(krEmitterMesh, krAdvancedMesh)
public:
    static void DeclareMessages(krMessageDeclarer<krEmitterMesh>& messages)
    {
        messages.Handle<krGameReset, &krEmitterMesh::OnGameReset>();
        messages.Handle<krUpdate, &krEmitterMesh::OnUpdate>();
        messages.Handle<krVisTest, &krEmitterMesh::OnVisTest>();
        messages.Handle<krRender, &krEmitterMesh::OnRender>();
        messages.Handle<krUpdateEffectVar, &krEmitterMesh::OnUpdateEffectVar>();
    }

    // Takes the mesh; the entity's block falls back to the world parameters of
    // that game (none without a game).
    krEmitterMesh(krRunningGame& game, std::unique_ptr<krMeshInterface> mesh);

    virtual void OnGameReset() { Release(true); }
    // Velocity, spin, move; then the life runs down and at 0 the mesh goes.
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    // Nothing in a view drawn for an entity (a reflection view).
    virtual void OnRender(const krRenderContext& render);
    // Handed on to the sub-entities.
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data)
    {
        SetEffectVar(data.variableId, data.value);
    }

    // World units per second squared.
    krVertex gravity;
    // A unit vector in the mesh's own frame.
    krVertex rollAxis;
    // Radians per second.
    float rollSpeed = 0.0f;
    // Seconds left.
    float life = 0.0f;
};
