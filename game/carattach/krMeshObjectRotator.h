#pragma once
// Spins a node of a model at a constant rate (a radar dish, a fan, a beacon): a
// node whose "ENTITY" names "Rotator" gets one. Every update step turns the
// node's local rotation, which the model uses for the node and for what hangs
// from it. It keeps a plain pointer to the node, so it must not outlive its
// model's mesh; the model deletes it before it lets the mesh go.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"

class krPropertyTable;
struct krSubMesh;

class krMeshObjectRotator : public krMessageReceiver
{
    KR_CLASS(krMeshObjectRotator, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMeshObjectRotator>& messages)
    {
        messages.Handle<krUpdate, &krMeshObjectRotator::OnUpdate>();
    }

    explicit krMeshObjectRotator(krSubMesh* node) : node_(node) {}

    // "AxisX", "AxisY", "AxisZ" (the axis in the node's parent space, made unit
    // length; none at all gives (0, 0, -1)) and "Angle" (radians per second;
    // missing keys read 0, so a rotator without "Angle" stands still).
    void Read(const krPropertyTable& properties);
    // Turns the node by the rate times the step (seconds).
    virtual void Update(float step);

    krSubMesh* GetNode() const { return node_; }

    krVertex axis;
    float angle = 1.0f;

private:
    void OnUpdate(const krUpdateData& update) { Update(update.stepTime); }

    krSubMesh* node_;
};
