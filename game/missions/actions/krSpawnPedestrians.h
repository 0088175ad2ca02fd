#pragma once
// The mission node that carries a mission's pedestrian parameters and owns the
// pedestrians listed under it. Fired, it becomes active for good and passes the
// firing on (not replicated); while active, each update releases every listed
// pedestrian that no player camera is nearer than removeDistance to; destroyed,
// it releases them all. Pedestrians are held by entity id, so one that left
// the scene otherwise is dropped from the list, never released twice. Its
// record: the spawner parameters, then the base block. Main thread only.
#include "engine/physics/krPhysicsMessages.h"
#include "game/missions/actions/krSpawnerParameters.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

struct krUpdateData;

class krSpawnPedestrians : public krTrigger
{
    KR_CLASS(krSpawnPedestrians, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krSpawnPedestrians>& messages);

    krSpawnPedestrians();

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    virtual void OnSceneAdd();
    virtual void OnSceneDel() {}
    virtual void OnUpdate();
    virtual void OnTriggerMessage();
    virtual void OnGetTriggerTarget() {}
    // The pair never makes contact.
    virtual void OnCollisionCull(krCollisionCullData& cull);

    uint8_t active = 0;
    // Entity ids of the pedestrians this node owns.
    std::vector<int32_t> spawned;
    // The scene's pedestrian net, looked up on scene entry; read by nothing.
    const krMessageReceiver* pedNet = nullptr;
    krSpawnerParameters parameters;

private:
    // Near: a player camera of the current layer is closer than removeDistance.
    bool IsNearPlayer(const krMessageReceiver& pedestrian) const;
};
