#pragma once
// The base of every mission node but the volume trigger: its class identity,
// its box in the editor, the enabled flag, the normal links and the firing
// operations, the six messages every node answers (destroy, enable, disable,
// the enabled query, and reading and writing its record) and the base block of
// each node's record: editorRect as four int32, then the counted links as
// object references. A kind's record is its own fields followed by this block.
// Kinds are only ever made by their factories or embedded in editor nodes.
// Main thread only.
#include "engine/core/base/krClass.h"
#include "game/missions/krTriggerCommon.h"
#include "game/missions/krTriggerMessages.h"

#include <cstdint>
#include <vector>

class krSerializeLoad;
class krSerializeSave;

class krTrigger : public krMessageReceiver, public krTriggerCommon
{
    KR_CLASS(krTrigger, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTrigger>& messages);

    ~krTrigger() override;

    // Releases the node through its scene (deferred while the scene iterates).
    virtual void Destroy(void* data);
    virtual void Enable(void* data);
    virtual void Disable(void* data);
    virtual void IsEnabled(uint8_t* enabled);
    // The base block of the record; a kind writes and reads its own fields first.
    virtual void Write(krSerializeSave& writer);
    virtual void Read(krSerializeLoad& reader);

    // Fire the normal links with the node's own id, or with the instigator given;
    // localFire forces them as force does. True when a receiver handled it.
    bool Fire(bool force);
    bool FireFrom(int32_t instigator, bool force);
    // Fire a list the kind keeps (target, subject or alternate links).
    bool FireList(const std::vector<int32_t>& ids, bool force);
    bool FireListFrom(int32_t instigator, const std::vector<int32_t>& ids, bool force);
    void FireAlternateListFrom(int32_t instigator, const std::vector<int32_t>& ids, bool force);

    uint8_t enabled = 1;
    // Raised on the nodes of a level's further mission files as the loading
    // screen reads them: they fire their links on every peer.
    uint8_t localFire = 0;
    std::vector<int32_t> links;

protected:
    krTrigger();
    // The message straight to each entity of links (SendToTriggerList).
    void SendToLinks(int32_t messageId, void* payload, int32_t size);

private:
    template <class Fields> void ListFields(Fields& fields);

    // Their byte carries nothing.
    void OnTriggerDestroy();
    void OnTriggerEnable();
    void OnTriggerDisable();
    void OnTriggerEnabled(uint8_t& enabled);
};
