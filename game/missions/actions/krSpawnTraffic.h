#pragma once
// The mission node that carries a mission's traffic parameters. Fired, it
// passes the firing on (not replicated); it keeps a list of listeners and
// relays every krEntityKilled it hears to them. The traffic manager runs the
// cars without consulting it. Its record: the spawner parameters, then the
// Lights byte from data version 70, then the base block. Main thread only.
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/actions/krSpawnerParameters.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kSpawnTrafficLightsFrom = 70;

class krSpawnTraffic : public krTrigger
{
    KR_CLASS(krSpawnTraffic, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krSpawnTraffic>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    virtual void OnTriggerMessage();
    // Each listed entity that exists hears the record as it came, in list
    // order; a kill arriving while this node relays (two spawners listening to
    // each other) is dropped.
    virtual void OnEntityKilled(krEntityKilledData& kill);
    // An id is listed once; removing keeps the others' order.
    virtual void OnAddEntityListener(const krEntityIdData& listener);
    virtual void OnDelEntityListener(const krEntityIdData& listener);
    // Answered, without effect.
    virtual void OnIgnoredMessage() {}

    std::vector<int32_t> listeners;
    krSpawnerParameters parameters;
    uint8_t lights = 1;

private:
    template <class Fields> void ListFields(Fields& fields);

    bool relaying_ = false;
};
