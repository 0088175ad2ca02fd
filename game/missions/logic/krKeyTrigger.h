#pragma once
// Waits for a key. A firing of the enabled node arms it; while armed it checks
// its key at every input phase: any keyboard key that went down ("Any", in any
// letter case, then a binding of that name), or one of the game's key
// bindings found by name, which went down (mode 0), went up (mode 1) or is
// held (any other mode). When the key holds, the node sends itself
// krKeyTriggerFire stamped with the replay recorder's clock (0 without a
// recorder): it fires its links, disarms, copies the message to the other
// peers when it is the host, and records it in the replay being recorded.
// While a replay plays it ignores the keys; the replay sends the recorded
// messages. A copy from a peer runs only on a client, from the host.
#include "game/missions/krTrigger.h"

#include <cstdint>

// The replay recorder's clock when the key was detected.
KR_MESSAGE_CLASS(krKeyTriggerFire, float)
static_assert(sizeof(krKeyTriggerFire::Payload) == 4);

class krKeyTrigger : public krTrigger
{
    KR_CLASS(krKeyTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krKeyTrigger>& messages);

    krKeyTrigger();

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnUserInput();
    virtual void OnTriggerReset();
    virtual void OnKeyTriggerFire(float stamp, int32_t connection1, int32_t connection2);
    virtual void OnTrigger();

    // The codes "Any" asks the input device about.
    static constexpr int32_t kKeyCodes = 211;

    // Never saved; a loaded node waits for a firing.
    uint8_t armed = 0;
    krString keyName{u"MenuKeys[0]"};
    int32_t keyMode = 0;

private:
    template <class Fields> void ListFields(Fields& fields);
    bool AnyKeyWentDown() const;
    bool BindingHolds() const;
    void CopyToPeers(float stamp) const;

    void OnFireMessage(const float& stamp, int32_t size, int32_t connection1, int32_t connection2);
};
