/*
 * Turns a key press into a krKeyTriggerFire message stamped with the recorder's clock. The handler
 * counts the message, reports it to the watcher and records it. The installed session lookup
 * decides for each scene whether a recorder exists and whether playback suppresses presses.
 */
#include "game/missions/krKeyTriggerStandIn.h"

namespace
{
// Null until SetKeyTriggerSessionLookup installs one; Session then returns no recorder and no
// playback.
krKeyTriggerSessionLookup sessionLookup = nullptr;

krKeyTriggerWatcher& KeyTriggerWatcher()
{
    static krKeyTriggerWatcher watcher;
    return watcher;
}
} // namespace

void SetKeyTriggerWatcher(krKeyTriggerWatcher watcher)
{
    KeyTriggerWatcher() = std::move(watcher);
}

void SetKeyTriggerSessionLookup(krKeyTriggerSessionLookup lookup)
{
    sessionLookup = lookup;
}

void krKeyTriggerStandIn::DeclareMessages(krMessageDeclarer<krKeyTriggerStandIn>& messages)
{
    messages.Handle<krKeyTriggerFire, &krKeyTriggerStandIn::OnFire>();
}

krKeyTriggerSession krKeyTriggerStandIn::Session() const
{
    return sessionLookup ? sessionLookup(GetOwnerScene()) : krKeyTriggerSession{};
}

void krKeyTriggerStandIn::Press()
{
    const krKeyTriggerSession session = Session();
    if (session.playingBack) return;
    // Without a recorder the stamp is 0.0.
    float stamp = session.recorder ? session.recorder->GetClock() : 0.0f;
    // Sent through HandleMessage rather than calling OnFire, so the press takes the same route as
    // a replayed firing.
    HandleMessage(krKeyTriggerFire::ClassId, &stamp, int32_t(sizeof(stamp)), 0, 0);
}

void krKeyTriggerStandIn::OnFire(float* stamp, int32_t size, int32_t, int32_t)
{
    ++fireCount_;
    lastStamp_ = *stamp;
    if (KeyTriggerWatcher()) KeyTriggerWatcher()(GetEntityId(), *stamp);
    // The session is asked again here, because replayed firings reach this handler without Press.
    if (krFiringRecorder* recorder = Session().recorder)
        recorder->RecordMessage(*stamp, GetEntityId(), krKeyTriggerFire::ClassId, stamp, size, 0, 0);
}
