#pragma once
// The finish line of a race and its field of cars. The mission's script starts
// the race with "FinishStart", which asks the racer sources for their cars.
// The checkpoints that end a lap fire the node with the car; it turns each
// firing into krFinishMessage, delivered to itself and, from the host, to its
// copies on the other peers, so every peer counts the same laps. For each lap
// the HUD script's "HUD_Lap" says whether the car has finished: a finished car
// stops, takes no more damage, its player's driver gives way to a race driver
// and its player's camera watches (mode 9). Every lap fires the lap links,
// which lead to the first checkpoint(s) of the next lap.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/ai/krPathFinder.h"
#include "game/base/messages/krTrackDirectionQuery.h"
#include "game/base/records/krCarPath.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/krTrigger.h"
#include "game/modes/krRaceMessages.h"

#include <cstdint>
#include <vector>

class krLuaHost;
class krNewCar;
struct lua_State;

struct krFinishRacer
{
    int32_t car = 0;
    // The car's passed checkpoints at the last evaluation.
    int32_t progress = 0;
    float distanceToGo = 0.0f;
    // Seconds behind the leader.
    float gap = 0.0f;
    // "HUD_Lap" said so.
    uint8_t finished = 0;
    float evalTimer = 0.0f;
};

// Where the leader stood at a moment of the race.
struct krFinishTrailPoint
{
    float time = 0.0f;
    int32_t progress = 0;
    float distanceToGo = 0.0f;
    // The leader's index in racers.
    int32_t leader = 0;
};

class krFinish : public krTrigger
{
    KR_CLASS(krFinish, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krFinish>& messages);
    // "FinishStart": the first finish line of the host's game starts; nothing
    // without a game or a finish line. Registered at start-up too, so that a
    // script may call it before any finish line is built.
    static int FinishStartScript(lua_State* state);
    static void RegisterFinishStart(krLuaHost& host);

    krFinish();
    ~krFinish() override;

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    virtual void OnPreCache() {}
    // The finish line names no targets.
    virtual void GetTriggerTarget(krTriggerTargets&) {}
    virtual void OnTriggerReset();
    // Announces the lap of the instigator.
    virtual void OnTriggerMessage(int32_t instigator);
    // Counts the lap.
    virtual void OnFinishMessage(const krEntityIdData& lap);
    // The standings: each racer's progress and distance to go, measured every
    // 0.2 s of the race, the leader's trail and the gaps behind it, handed to
    // "HUD_UpdateRaceData" on every update.
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext&) {}
    // The pose of the first lap link that has one (the first checkpoint of a
    // lap); the record stays as it was when none has.
    virtual void GetOrientation(krOrientationData& record);
    // For the track arrows.
    void GetTrackDirection(int32_t& direction) const { direction = trackDirection; }

    // The field from the racer sources' cars, each car once, every one set on
    // the start checkpoint's racing path; the clock from 0. A race that was
    // decided stays decided.
    void Start();
    // Once every racer has finished or is out of the race for good (its car
    // gone or wrecked), the race is over and the node fires its links, once a
    // start. A field without cars (none could be built) has finished at its
    // start, so such a race ends rather than running forever. Asked at every
    // lap and update.
    void EndWhenAllFinished();

    std::vector<krFinishRacer> racers;
    // From first to last, each point is level with or ahead of the one
    // before. Never emptied: a later start keeps it.
    std::vector<krFinishTrailPoint> leaderTrail;
    // Set once a "HUD_Lap" answer said a car has finished.
    uint8_t raceDecided = 0;
    float raceTime = 0.0f;
    // Measures the distances to go; the start points it at the AI's car net.
    krPathFinder pathFinder;
    // Saved; not used.
    std::vector<int32_t> extraLinks;
    std::vector<int32_t> lapLinks;
    std::vector<int32_t> racerSources;
    // Saved; the HUD script keeps the number of laps.
    int32_t lapCount = 0;
    // Read by the track arrow.
    int32_t trackDirection = 1;
    // Saved; not used.
    float aiLookAheadTime = 1.0f;
    uint8_t started = 0;
    // Written by the checkpoint that links to this node when it builds its
    // racing path.
    krCheckpointPath startCheckpoint;

private:
    template <class Fields> void ListFields(Fields& fields);

    // "HUD_Lap" with the car: true when the script's answer is.
    bool AskHudLap(const krNewCar& car) const;
    // The racer has not finished and its car still can.
    bool HoldsTheRace(const krFinishRacer& racer);
    // The finished racer of index i: its driver by the game type, its
    // player's camera.
    void OnCarFinished(size_t index);
    // The racer's progress and distance to go, from where its car stands.
    void EvaluateRacer(krFinishRacer& racer);
    void FollowLeader();
    // Each racer's gap behind the trail, to the car and the HUD script.
    void PublishStandings();

    // Set while the question goes round the lap links, which may lead back here.
    bool forwarding_ = false;
    bool raceOver_ = false;
};
