#pragma once
// The game's messages about entities, cameras, volumes, resets and checkpoints.
// All are delivered in-process with the connection pair (0, 0); none crosses the
// network or enters a replay. Entity fields are scene ids. A record's answer
// fields are valid only when HandleMessage returned 1.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krGeometry;
struct krCamMode;

// {killer, killed}: to a dying entity's listeners.
struct krEntityKilledData
{
    int32_t killer = 0;
    int32_t killed = 0;
};
static_assert(sizeof(krEntityKilledData) == 8);

struct krEntityDamagedData
{
    int32_t source = 0;
    int32_t damaged = 0;
    float amount = 0.0f;
};
static_assert(sizeof(krEntityDamagedData) == 12);

// One entity: the one to remove (krRemoveEntityMessage), the listener to add
// or remove, the checkpoint a car passed (krDelCheckpoint) or opened or passed
// (krAddTarget, krDelTarget), the entity that touched an action trigger.
struct krEntityIdData
{
    int32_t entity = 0;
};
static_assert(sizeof(krEntityIdData) == 4);

// Answer: the receiver's collision geometry.
struct krGetGeometryData
{
    krGeometry* geometry = nullptr;
};

// Answer: the receiver's camera settings of that index, edited in place.
struct krCamEditData
{
    int32_t index = 0;
    krCamMode* settings = nullptr;
};

// A byte nobody reads.
struct krSignalData
{
    uint8_t unused = 0;
};
static_assert(sizeof(krSignalData) == 1);

// target: the entity the volume moves with, 0 for a volume at a fixed place.
struct krVolumeData
{
    int32_t target = 0;
    int32_t entity = 0;
};
static_assert(sizeof(krVolumeData) == 8);

// time: the checkpoint's "Time" setting.
struct krAddCheckpointData
{
    int32_t checkpoint = 0;
    float time = 0.0f;
};
static_assert(sizeof(krAddCheckpointData) == 8);

// Classes without a record have neither sender nor reader.
KR_MESSAGE_CLASS(krTurretOrientation, void)
KR_MESSAGE_CLASS(krEntityKilled, krEntityKilledData)
KR_MESSAGE_CLASS(krEntityDamaged, krEntityDamagedData)
KR_MESSAGE_CLASS(krRemoveEntityMessage, krEntityIdData)
KR_MESSAGE_CLASS(krHideEntityMessage, void)
KR_MESSAGE_CLASS(krEntityHit, void)
KR_MESSAGE_CLASS(krGetCamera, void)
KR_MESSAGE_CLASS(krGetGeometry, krGetGeometryData)
KR_MESSAGE_CLASS(krAddEntityListener, krEntityIdData)
KR_MESSAGE_CLASS(krDelEntityListener, krEntityIdData)
KR_MESSAGE_CLASS(krCamEdit, krCamEditData)
KR_MESSAGE_CLASS(krCamSave, krSignalData)
KR_MESSAGE_CLASS(krVolumeEnter, krVolumeData)
KR_MESSAGE_CLASS(krVolumeLeave, krVolumeData)
KR_MESSAGE_CLASS(krVolumeNear, krVolumeData)
KR_MESSAGE_CLASS(krGameReset, krSignalData)
KR_MESSAGE_CLASS(krMPActionMessage, void)
KR_MESSAGE_CLASS(krGetName, void)
KR_MESSAGE_CLASS(krAddCheckpoint, krAddCheckpointData)
KR_MESSAGE_CLASS(krDelCheckpoint, krEntityIdData)
KR_MESSAGE_CLASS(krGetCheckpoint, void)
