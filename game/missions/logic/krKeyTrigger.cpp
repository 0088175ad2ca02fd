/*
 * Implements the key node. Firings arm it, and each input phase tests the key while it is armed. A
 * detection is sent through the node's own krKeyTriggerFire handler, the same path replayed and
 * replicated copies take. That handler fires the links, disarms, sends a four-byte stamp from the
 * host to the clients, and records the message for the replay. The delivery rule is declared once,
 * by the first node constructed.
 */
#include "game/missions/logic/krKeyTrigger.h"

#include "engine/core/base/krStringCaseFold.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/input/krInput.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krReplication.h"
#include "game/base/controls/krKeyBinding.h"
#include "game/base/krFiringRecorder.h"
#include "game/base/krRunningGame.h"
#include "game/base/wire/krWireBytes.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <array>
#include <bit>

namespace
{
// Dumps before this version keep a list of key codes in place of the name.
constexpr int32_t kKeyName = 66;

// Key modes for BindingHolds. 0 checks the press and 1 the release; any other value checks that
// the key is held.
constexpr int32_t kWentDown = 0;
constexpr int32_t kWentUp = 1;

// A host sends its detections to the clients; nothing else may send them.
void DeclareKeyTriggerDeliveryRule()
{
    // The static's initializer runs only on the first construction, so the rule is declared once
    // however many nodes exist.
    static const bool declared = []
    {
        constexpr int32_t size = int32_t(sizeof(krKeyTriggerFire::Payload));
        const krDeliveryRule rules[] = {
            {krKeyTriggerFire::ClassId, size, size, krDeliveryHostToClient, true},
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}
} // namespace

void krKeyTrigger::DeclareMessages(krMessageDeclarer<krKeyTrigger>& messages)
{
    messages.Handle<krUserInput, &krKeyTrigger::OnUserInput>();
    messages.Handle<krTriggerReset, &krKeyTrigger::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krKeyTrigger::OnTrigger>();
    messages.Handle<krKeyTriggerFire, &krKeyTrigger::OnFireMessage>();
}

krKeyTrigger::krKeyTrigger()
{
    DeclareKeyTriggerDeliveryRule();
}

template <class Fields> void krKeyTrigger::ListFields(Fields& fields)
{
    fields.Int32(keyMode);
    fields.String(keyName, kKeyName);
    // Older files hold a counted list of key codes instead.
    if constexpr (Fields::kReading)
        if (!fields.Has(kKeyName))
            for (int32_t i = fields.reader.ReadCount(); i > 0; --i)
                fields.reader.ReadInt32();
}

void krKeyTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krKeyTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krKeyTrigger::OnTrigger()
{
    // A disabled node ignores firings, and arming an armed node changes nothing.
    if (enabled) armed = 1;
}

void krKeyTrigger::OnTriggerReset()
{
    armed = 0;
}

void krKeyTrigger::OnUserInput()
{
    if (context && context->IsPlayingReplay()) return;
    // The enabled flag is not asked: a node disabled while armed still waits.
    if (!armed) return;
    const bool any = krCompareNoCase(keyName.View(), u"Any") == 0;
    // With "Any", a keyboard key that went down is enough. Otherwise, or when no key went down,
    // the binding with this name is checked.
    if (!(any && AnyKeyWentDown()) && !BindingHolds()) return;
    krFiringRecorder* recorder = context ? context->GetReplayRecorder() : nullptr;
    float stamp = recorder ? recorder->GetClock() : 0.0f;
    // Sent with connections 0 and 0, so OnKeyTriggerFire treats it as a local detection.
    HandleMessage(krKeyTriggerFire::ClassId, &stamp, int32_t(sizeof(stamp)), 0, 0);
}

bool krKeyTrigger::AnyKeyWentDown() const
{
    krInput* input = context ? context->GetInput() : nullptr;
    if (!input) return false;
    bool wentDown = false;
    // Every code is polled even after a hit, and the result is the same either way.
    for (int32_t code = 0; code < kKeyCodes; ++code)
        if (input->WasPressed(code)) wentDown = true;
    return wentDown;
}

bool krKeyTrigger::BindingHolds() const
{
    const krKeyBinding* binding = krKeyBinding::Find(keyName);
    if (!binding) return false;
    if (keyMode == kWentDown) return binding->WasPressed();
    if (keyMode == kWentUp) return binding->WasReleased();
    return binding->IsDown();
}

void krKeyTrigger::OnKeyTriggerFire(float stamp, int32_t connection1, int32_t connection2)
{
    // A non-zero connection marks a copy that came from a peer.
    const bool host = context && context->IsServer();
    // On the host only its own detection and the replay run it: a client's
    // copy would fire the host's graph and go out to every peer.
    if (host && (connection1 != 0 || connection2 != 0)) return;
    Fire(false);
    armed = 0;
    // Only the host sends copies, so a client that runs a copy does not send it on.
    if (host) CopyToPeers(stamp);
    // Recorded on whichever machine runs the handler, whether host or client.
    if (krFiringRecorder* recorder = context ? context->GetReplayRecorder() : nullptr)
        recorder->RecordMessage(stamp, GetEntityId(), krKeyTriggerFire::ClassId, &stamp,
                                int32_t(sizeof(stamp)), 0, 0);
}

void krKeyTrigger::CopyToPeers(float stamp) const
{
    std::array<uint8_t, 4> payload{};
    // The float's bits go out as a 32-bit word, so the receiver can rebuild the same stamp.
    PutWireU32(payload.data(), std::bit_cast<uint32_t>(stamp));
    context->Replication().Send(GetEntityId(), krKeyTriggerFire::ClassId, payload, krAudience::Clients,
                                krReliability::Reliable);
}

void krKeyTrigger::OnFireMessage(const float& stamp, int32_t size, int32_t connection1, int32_t connection2)
{
    // A payload that is not four bytes is dropped before the stamp is read.
    if (size != int32_t(sizeof(stamp))) return;
    OnKeyTriggerFire(stamp, connection1, connection2);
}
