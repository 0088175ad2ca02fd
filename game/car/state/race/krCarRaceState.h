#pragma once
// The car's race progress: the checkpoints still to pass and the time they
// gave, the checkpoint it passed last with the racing path it follows from
// there, the road ahead a race driver gives it, and whether its race is over.
// The race nodes write it through the car's calls; the drivers and the
// modes read it through the car's Race().
#include "game/base/records/krCarPath.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krNetNode;

// A race driver's track: its lines of road nodes.
using krCarTrackLines = std::vector<std::vector<const krNetNode*>>;

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarRaceStateFields
{
    krCheckpointPath lastCheckpoint;
    // Set by the finish line once the car's race is over.
    uint8_t finished = 0;
    // Seconds behind the race's leader, from the finish line's standings.
    float gap = 0.0f;
    // Checkpoints still to pass, in the order added; an id may be there twice.
    std::vector<int32_t> checkpointTargets;
    int32_t passedCheckpoints = 0;
    // The time the checkpoints gave, run down by the update.
    float checkpointTime = 0.0f;
    // The last checkpoint added gave time (0 or more).
    uint8_t checkpointTimed = 0;
    float raceProgress = 0.0f;
    // The road nodes ahead, nearest first, and the track, which a race driver gives.
    std::vector<const krNetNode*> route;
    std::shared_ptr<const krCarTrackLines> offRouteTrack;
    uint8_t stuntFinished = 0;
};

class krCarRaceState : private krCarRaceStateFields
{
public:
    const krCheckpointPath& LastCheckpoint() const { return lastCheckpoint; }
    uint8_t Finished() const { return finished; }
    float Gap() const { return gap; }
    const std::vector<int32_t>& CheckpointTargets() const { return checkpointTargets; }
    int32_t PassedCheckpoints() const { return passedCheckpoints; }
    float CheckpointTime() const { return checkpointTime; }
    uint8_t CheckpointTimed() const { return checkpointTimed; }
    float RaceProgress() const { return raceProgress; }
    const std::vector<const krNetNode*>& Route() const { return route; }
    const std::shared_ptr<const krCarTrackLines>& OffRouteTrack() const { return offRouteTrack; }
    uint8_t StuntFinished() const { return stuntFinished; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
