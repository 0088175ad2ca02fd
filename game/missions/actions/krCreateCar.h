#pragma once
// The mission node that puts a car into the level each time it is fired,
// enabled or not: a car of the chosen folder under "Vehicles" with the node's
// skin, variants and tuning file, placed at the node's pose, its lights as the
// game settings say, its seats taken by the characters named (where the car
// has the seat); then its links fire with the node's own id. The host of a
// multiplayer game announces the car (krCreateCarMessage) so that the other
// peers' copies of the node build it under the same ids.
//
// It keeps the ids of the cars it made and answers target questions with
// those still in the level, as the entity creation base does; unlike that
// base, destroying the node leaves its cars in the level. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/missions/actions/krCarSettingsBlock.h"
#include "game/missions/actions/krCreateCarMessage.h"
#include "game/missions/krTrigger.h"

#include <array>
#include <cstdint>
#include <vector>

class krNewCar;

class krCreateCar : public krTrigger
{
    KR_CLASS(krCreateCar, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateCar>& messages);

    krCreateCar();
    ~krCreateCar() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    // Makes sure the scene has one car-shadow renderer (with a video device).
    virtual void OnTriggerPreCache();
    // Builds the car another peer announced; fires nothing.
    virtual void OnCreateCarMessage(const krCreateCarData& announced);
    // Builds a car of the game's own folders, announces it from the host and
    // fires the links.
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);
    // Position, then orientation; the selector is left alone.
    virtual void GetOrientation(krTriggerOrientationData& pose);

    // The cars made, in the order made.
    std::vector<int32_t> created;
    // The folder below "Vehicles".
    krString carName;
    krVertex position;
    krQuaternion orientation;
    // Saved and read, never applied: velocity (the editor's one number in z),
    // hit points, horn, lights, priority, boost.
    krVertex velocity;
    float hitPoints = 1000.0f;
    float maxHitPoints = 1000.0f;
    uint8_t horn = 0;
    uint8_t lights = 0;
    // The characters of seats 0 (the driver) to 3; files hold seat 0's only.
    std::array<krString, 4> characterNames;
    float priority = 0.5f;
    krCarSettingsBlock settings;
    // Not saved: the rush node sets it.
    krString tuningFile{u"PC.XML"};
    float boost = 1.0f;
    // Written by the rush node, read by none of this node's operations.
    uint8_t rushFlag = 1;
    uint8_t playerCar = 0;
    int32_t playerIndex = -1;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The car of the folder under the ids given, placed, lit and seated; null
    // when it cannot be built or the scene refused it.
    krNewCar* BuildCar(const krString& folder, const krCreateCarData& ids);
    void SeatCharacters(krNewCar& car, const krCreateCarData& ids);
    // An announcement names ids this peer may use: positive, distinct, free and
    // not far beyond the scene's own count.
    bool AcceptsAnnouncedIds(const krCreateCarData& announced) const;

    // Its byte carries nothing.
    void OnTriggerDestroy();
    void OnAnnouncement(const krCreateCarData& announced, int32_t size, int32_t connection1,
                        int32_t connection2);
};
