#pragma once
// The mission nodes that watch entities and fire when they die or are hurt.
// Each firing a watching node receives tells it what to watch: an instigator
// that takes listeners is watched itself, otherwise every entity the
// instigator stands for (and the node becomes their listener). A qualifying
// event takes one entry off the watch list, sets the target (the victim or,
// referring to the killer, the one who did it) and fires on every event or
// only once the list is empty. Watching goes on while disabled; events count
// only while enabled. The node stays a listener of what it watched.
//
// The building node passes every firing on, enabled or not, and answers target
// questions with its building list, which nothing fills.
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

// The code the killed and damage events share.
class krEntityWatchEvent : public krTrigger
{
public:
    virtual void WatchInstigator(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);

    // The entity of the last qualifying event; 0 for none. Not saved.
    int32_t target = 0;
    // Duplicates kept, in the order added. Not saved.
    std::vector<int32_t> watched;
    int32_t referMode = 0; // "Refer to Killer"
    // 0: fire on every event; 1: once nothing is watched; otherwise never.
    int32_t checkAll = 0; // "Check for all entities"

protected:
    template <class Kind> static void DeclareWatchMessages(krMessageDeclarer<Kind>& messages)
    {
        messages.template Handle<krTriggerMessage, &krEntityWatchEvent::WatchInstigator>();
        messages.template Handle<krGetTriggerTarget, &krEntityWatchEvent::GetTriggerTarget>();
    }
    // The entry off the list and the target; false when the check does not let
    // the node fire yet.
    void CountEvent(int32_t victim, int32_t perpetrator);
    bool ReadyToFire() const;
    // True when the entity takes listeners.
    bool SendListener(krMessageReceiver& entity);
};

class krEntityKilledEvent : public krEntityWatchEvent
{
    KR_CLASS(krEntityKilledEvent, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEntityKilledEvent>& messages);

    virtual void OnEntityKilled(const krEntityKilledData& kill);
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // 1: fire only when the killer is player 1's car; saved from data version 76.
    int32_t killerMustBePlayer1 = 0;

private:
    template <class Fields> void ListFields(Fields& fields);
    bool KillerIsPlayerOne(int32_t killer) const;
};

class krDamageTrigger : public krEntityWatchEvent
{
    KR_CLASS(krDamageTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDamageTrigger>& messages);

    virtual void OnEntityDamaged(const krEntityDamagedData& damage);
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // The smallest amount that counts.
    float threshold = 0.0f; // "Treshold"

private:
    template <class Fields> void ListFields(Fields& fields);
};

class krBuildingTrigger : public krTrigger
{
    KR_CLASS(krBuildingTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krBuildingTrigger>& messages);

    virtual void OnTriggerMessage(int32_t instigator);
    // Replaces the asker's list with the building list.
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnPreCache();
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    std::vector<int32_t> buildings;
    krString buildingName; // "Name (start)"; nothing reads it

private:
    template <class Fields> void ListFields(Fields& fields);
};
