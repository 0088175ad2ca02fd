#pragma once
// The mission node that hands cars to the computer. Fired while enabled it
// replicates the firing, takes the last car each target link answers (or the
// instigator's, without target links), records it among its driven cars and,
// on the peer that runs the game, releases the driver the car records and
// puts a new AI driver on it that takes its goals from the node's path links;
// then its links fire with its own id. A client records the first car it
// finds and stops there. Asked for its targets it answers the driven cars
// still in the level. Most settings are the editor's and are only saved.
// Main thread only.
#include "engine/core/base/krString.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krNewCar;

class krCreateAIDriver : public krTrigger
{
    KR_CLASS(krCreateAIDriver, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateAIDriver>& messages);

    // The data versions from which the record holds each later field.
    static constexpr int32_t kSettingsVersion = 3;
    static constexpr int32_t kCountedTargetsVersion = 5;
    static constexpr int32_t kControlsVersion = 7;
    static constexpr int32_t kDriverNameVersion = 8;
    static constexpr int32_t kPriorityVersion = 11;
    static constexpr int32_t kCrushTrafficVersion = 20;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);

    // One per answering source per firing, duplicates kept; not saved.
    std::vector<int32_t> drivenCars;
    std::vector<int32_t> targetLinks;
    // The new drivers' goal sources.
    std::vector<int32_t> pathLinks;
    // Set: cars are recorded but get no driver.
    uint8_t followPath = 0;
    krString firstPathNode;
    int32_t weaponLevel = 0;
    uint8_t spawnNearTarget = 0;
    // Handed to the driver as its respawn already used.
    uint8_t respawnNearTarget = 0;
    uint8_t spawnRockets = 0;
    uint8_t hornOn = 0;
    // Written into the car.
    uint8_t lightsOn = 0;
    uint8_t nonAggressive = 0;
    uint8_t weaponControl = 1;
    uint8_t boostControl = 1;
    uint8_t crushTraffic = 0;
    float maxVelocity = 1000000.0f;
    float maxAcceleration = 1.0f;
    krString driverName;
    float priority = 0.5f;

private:
    template <class Fields> void ListFields(Fields& fields);

    // Releases the car's recorded driver and activates a new AI driver on it.
    void DriveCar(krNewCar& car, int32_t carId);
};
