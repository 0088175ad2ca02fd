#pragma once
// The rush mode's race start. Fired, it asks its subjects (the car creation
// nodes) for their cars and gives each a driver: a human driver for a car of a
// player of this machine, a race driver for a local AI car, a remote driver
// for a car another peer drives. It tells the HUD script of each car, puts
// cars on the HUD map and holds every new driver disabled while it counts
// down three seconds ("3.WAV" to "0.WAV" and "HUD:StartEvent(%d)"); at zero it
// enables them and fires its links, which start the rest of the mission.
// krRushStartMessage sets the countdown. Main thread only.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krDriver;
class krNewCar;

// The countdown's new value, in seconds.
KR_MESSAGE_CLASS(krRushStartMessage, float)

class krRushStart : public krTrigger
{
    KR_CLASS(krRushStart, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krRushStart>& messages);

    // Below it the countdown is idle.
    static constexpr float kIdleCountdown = -2.0f;
    static constexpr float kStartCountdown = 3.0f;

    krRushStart();
    ~krRushStart() override;

    // Leaves the drivers in their scene.
    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // The start: drivers for the subjects' cars and the countdown from 3.
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnRushStartMessage(float value);
    // Once per world step (krRushCountdown.cpp).
    virtual void RunCountdown(const krUpdateData& step);

    // Seconds to the start; at or below kIdleCountdown nothing runs.
    float countdown = -1.0f;
    // The drivers of the last firing, in the order made, by entity id: the
    // scene owns them and may delete them before the countdown ends.
    std::vector<int32_t> createdDrivers;
    // The nodes whose cars race, in link order.
    std::vector<int32_t> subjects;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The car's driver, its HUD and map entries (krRushStartCars.cpp).
    void SetUpCar(krNewCar& car);
    // The seat of the car this machine's player sits in; -1 for another
    // peer's car.
    int32_t FindLocalSeat(const krNewCar& car) const;
    void AddHumanDriver(krNewCar& car, int32_t seat);
    void AddRaceDriver(krNewCar& car);
    void AddRemoteDriver(krNewCar& car);
    // The driver made, disabled and listed.
    void Keep(krDriver& driver);
    // Takes the car's input on the host from the connection of its seat-0 player.
    void RouteCarInput(krNewCar& car) const;
    void ShowOnMap(int32_t carId) const;

    // Step k of the countdown: its sound and the HUD's event.
    void RunStep(int32_t k) const;
    // The drivers go and the links fire.
    void StartRace();

    // Step 0 and the start have run for the countdown that runs.
    bool startDone_ = false;
};
