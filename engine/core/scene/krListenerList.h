#pragma once
// The entities of a scene that handle any message of a small set, kept ready so
// that a phase message reaches exactly those entities without asking every entity
// of the scene on every send. Membership is decided when an entity joins and when
// the set changes.
#include "engine/core/scene/krSceneListener.h"

#include <cstdint>
#include <vector>

class krListenerList : public krSceneListener
{
public:
    krListenerList() = default;

    // Repeats are kept (and change no membership). A registered list rebuilds its
    // members from the scene at once, in id order.
    void AddMessageId(int32_t messageId);

    // While set, deletions requested by the handlers of a send wait until the send
    // (and any outer iteration of the scene) is over. Only a registered list defers.
    void SetDeferDeletes(bool defer) { deferDeletes_ = defer; }
    bool GetDeferDeletes() const { return deferDeletes_; }

    // Members join when they handle at least one of the ids, at the first one asked.
    void OnEntityAdded(krMessageReceiver* entity) override;
    void OnEntityDetached(krMessageReceiver* entity) override;
    // The entity can no longer answer HandlesMessage: it is dropped by address.
    void OnEntityRemoved(krMessageReceiver* entity) override;
    void Reset() override;

    // Sends to every member, also those without a handler for this id (they count
    // 0), and to members that join during the send; one that leaves is not visited
    // again and no other is skipped or served twice. Sends may nest, also on the
    // same list. Returns the sum of the results.
    int32_t Send(int32_t messageId, void* data, int32_t size, int32_t connection1,
                 int32_t connection2) override;
    template <class M> int32_t Send(typename M::Payload& payload)
    {
        return Send(M::ClassId, &payload, int32_t(sizeof(payload)), 0, 0);
    }

    const std::vector<int32_t>& GetMessageIds() const { return messageIds_; }
    const std::vector<krMessageReceiver*>& GetMembers() const { return members_; }
    // Position of the member the innermost running send serves, -1 when none runs.
    int32_t GetSendIndex() const { return sendIndices_.empty() ? -1 : sendIndices_.back(); }

private:
    bool HandlesAnyId(krMessageReceiver* entity) const;
    void RemoveMember(const krMessageReceiver* entity);

    std::vector<int32_t> messageIds_;
    std::vector<krMessageReceiver*> members_;
    // One position per running send, innermost last.
    std::vector<int32_t> sendIndices_;
    bool deferDeletes_ = false;
};
