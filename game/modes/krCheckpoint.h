#pragma once
// A gate of a race course. It is active for a set of cars; while it is active
// for a local player's car its gate model shows and the HUD map shows its
// icon. On the peer that runs the game, a car driving through the gate's pass
// box passes it: its boost is topped up, the pass is announced to every peer
// (each records the checkpoint and its racing path in the car, tells the car
// and raises "HUD_Checkpoint"), the alternate links learn the car has gone the
// other way and the links fire with the car as instigator, opening the next
// gate(s) or counting a lap at the finish line.
//
// The gate frame: rotation as the matrix R (unit-quaternion formula, not
// normalised); a point p is at R^T (p - position) in the gate, x across, y up,
// z its depth. The pass box there: centre 0, half extents S/2, S/2 and 75, its
// surface inside, with S the size, or 3 sqrt(hx^2 + hz^2) of the gate model's
// box for a size of exactly -1.
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/ai/krPathFinder.h"
#include "game/base/records/krCarPath.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/krTrigger.h"
#include "game/modes/krRaceMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krAdvancedMesh;
class krCarNet;
class krMesh;
class krMeshInterface;
class krTexture;

class krCheckpoint : public krTrigger
{
    KR_CLASS(krCheckpoint, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCheckpoint>& messages);

    krCheckpoint();
    ~krCheckpoint() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    virtual void OnPreCache();
    // A checkpoint names no targets.
    virtual void GetTriggerTarget(krTriggerTargets& targets);
    virtual void GetOrientation(krOrientationData& record);
    virtual void GetTriggerOrientation(krTriggerOrientationData& record);
    virtual void PassCar(const krEntityIdData& pass);
    virtual void AddCar(const krCheckpointCarData& car);
    virtual void OnTriggerMessage(int32_t instigator);
    // The car went the other way at a fork.
    virtual void RemoveCar(int32_t instigator);
    virtual void OnGameReset();
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnTriggerRender(const krTriggerRenderData& pass);
    virtual void OnRender(const krRenderContext& render);
    virtual void GetHUDData(krHUDMarkerData& record);

    static constexpr float kPassHalfDepth = 75.0f;

    // This node and its racing path, as cars and the finish line hold them.
    krCheckpointPath GetPath() const;

    // S as the pass detection uses it (the gate model's box for size -1; 0
    // without a model).
    float EffectiveSize() const;
    // 3 sqrt(hx^2 + hz^2) of a model's box.
    static float SizeOfModel(const krBox& bounds);
    // A point in the gate frame.
    krVertex ToGateLocal(const krVertex& point) const;
    // The pass box of size S holds the gate-frame point.
    static bool InPassBox(const krVertex& local, float effectiveSize);

    // The AI's car net of the running level; null without one.
    krCarNet* GetCarNet() const;
    // The net nodes in the node box, once: the first call fills gateNodes and
    // closestGateNode, later calls keep them. Without a node in the box, the
    // net's node nearest the gate stands in, with a console line.
    void FindGateNodes(krCarNet& net);
    // The node box holds the gate-frame point: across +-size/2, from 10 below
    // the gate's centre to size/2 - 10 above it, +-75 deep, surface inside;
    // the stored size, so -1 holds nothing.
    bool InNodeBox(const krVertex& local) const;

    // The gate model, the node's own; in the scene while it shows.
    krKeptEntity<krAdvancedMesh> gateMesh;
    // The editor's drawing of the gate (its model, made again when the name
    // changes) and its sphere; made on the first drawing with a video device.
    std::unique_ptr<krMesh> editorGate;
    krString editorGateName;
    std::unique_ptr<krMesh> editorSphere;
    std::unique_ptr<krTexture> hudTexture;
    // Held, not drawn.
    std::unique_ptr<krTexture> visualTexture;
    // In order of activation; a car activated twice is on it twice.
    std::vector<int32_t> activeCars;
    // The racing path from this gate on, and the index of each gate node's
    // record; shared with the cars that follow it.
    std::shared_ptr<krCarPath> pathNodes = std::make_shared<krCarPath>();
    std::shared_ptr<std::vector<int32_t>> gatePathIndex = std::make_shared<std::vector<int32_t>>();
    krVertex position;
    krQuaternion rotation;
    float size = -1.0f;
    krString meshName;
    // Saved; nothing plays it.
    krString soundName;
    krString hudTextureName;
    krString visualTextureName;
    std::vector<int32_t> alternateLinks;
    uint8_t alwaysVisible = 0;
    uint8_t rotate = 1;
    // Handed to a car on activation for its checkpoint clock.
    float time = -1.0f;
    // Seconds of updates, for the spin.
    float age = 0.0f;
    // The car-net nodes inside the gate, in net order, and the one nearest
    // its centre; race drivers plan towards them.
    std::vector<krNetNode*> gateNodes;
    krNetNode* closestGateNode = nullptr;
    // For each link, the net's path from the gate to the linked entity.
    std::vector<krNetNodeList> linkPaths;
    // Saved; no effect.
    uint8_t sphereCheckPoint = 0;
    uint8_t planeCheckPoint = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The gate is wanted by a local player's car whose race is not over.
    bool HasLocalRacingCar() const;
    void ShowGate(bool wanted);
    void BuildGateMesh();
    // Takes the model out of the scene, or releases it when it never went in.
    void DeleteGateMesh();
    void DetectPasses();
    void PlaceGate();
};
