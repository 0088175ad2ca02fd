#pragma once
// The interface of every engine object: class identity, message handling and its
// place in a scene. Classes implement the identity and message operations through
// KR_CLASS (engine/core/krClass.h), never by hand.
#include <cstdint>

class krMessageMap;
class krScene;
class krString;

class krMessageReceiver
{
public:
    krMessageReceiver() = default;
    // A copy belongs to no scene, whatever scene the source is in.
    krMessageReceiver(const krMessageReceiver&) {}
    krMessageReceiver& operator=(const krMessageReceiver&) { return *this; }
    // Still owned by a scene: the scene forgets the object first.
    virtual ~krMessageReceiver();

    virtual const krString& GetClassName() const = 0;
    virtual int32_t GetClassId() const = 0;
    virtual bool IsKindOf(int32_t classId) const = 0;
    // 1 when this class or one of its bases has a handler for the message, else 0.
    virtual int32_t HandlesMessage(int32_t messageId) = 0;
    // 1 when a handler ran, else 0. The connection words name the connection a
    // message came in on, (0, 0) for messages raised inside the program.
    virtual int32_t HandleMessage(int32_t messageId, void* data, int32_t size, int32_t connection1,
                                  int32_t connection2) = 0;
    // The class's message table, which both operations above consult: senders that
    // reach many receivers look handlers up in it directly.
    virtual const krMessageMap* GetMessageMap() const = 0;

    // The one way to end an object that may be in a scene: the scene deletes it
    // (perhaps after its iteration); without a scene it is deleted at once.
    void Release(bool flag);

    krScene* GetOwnerScene() const { return ownerScene_; }
    void SetOwnerScene(krScene* scene) { ownerScene_ = scene; }
    int32_t GetEntityId() const { return entityId_; }
    void SetEntityId(int32_t id) { entityId_ = id; }

private:
    krScene* ownerScene_ = nullptr;
    int32_t entityId_ = 0;
};
