#pragma once
// A named point of the mission: a position and orientation, relative to a
// parent entity when it has one. It is listed in its game's directory of
// targets from when it reads its record. Scripts fire every target of a name
// in their game with triggertarget; other nodes and entities ask it where it
// is and what it stands for (its own id). A presentation object bound to it
// (the garage's) is updated and drawn through it while the target is its
// directory's current one. The editor sees two white lines at its place.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/krTrigger.h"

#include <vector>

class krRunningGame;
class krTargetDirectory;
struct lua_State;

class krTriggerTarget : public krTrigger
{
    KR_CLASS(krTriggerTarget, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krTriggerTarget>& messages);

    krTriggerTarget();
    ~krTriggerTarget() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnUpdate(krUpdateData& step, int32_t size);
    virtual void OnTriggerRender(const krTriggerRenderData& pass);
    virtual void OnRender(krRenderContext& render, int32_t size);
    virtual void GetOrientation(krTriggerOrientationData& record);
    virtual void OnOrientation(krOrientationData& record);
    virtual void OnTargetMessage(krTargetMessageData& record);

    // The target belongs to game from now on and is listed among its live
    // targets, leaving the list of any game it was in; reading its record does
    // this with the reader's game.
    void EnterGame(krRunningGame* game);
    // Out of the directory's list; it is no longer current there. The game's
    // context stays.
    void LeaveDirectory();

    // Fires, with force off, every target of the game whose name equals name
    // in any letter case, in the order they entered, enabled or not; targets
    // that a firing removes are not reached.
    static void FireTargets(krRunningGame& game, const krString& name);
    // The script functions triggertarget and TriggerTarget, on the targets of
    // the script's game.
    static int TriggerTargetScript(lua_State* state);

    krVertex position;
    krQuaternion orientation;
    int32_t parentEntity = 0;
    krString name;
    // The weak handle of a krTargetAttachment; 0 for none.
    krHandle attachedObject = 0;

private:
    friend class krTriggerTargetDirectory;

    template <class Fields> void ListFields(Fields& fields);

    // The parent entity when it is in the scene and answers the message.
    krMessageReceiver* Parent(int32_t messageId) const;
    // Own position placed on the parent's pose.
    krVertex Placed(const krVertex& parentPosition, const krQuaternion& parentOrientation) const;
    // Sends the message to the attached object, as the current target.
    void Forward(int32_t messageId, void* payload, int32_t size);

    void OnUpdateMessage(krUpdateData& step, int32_t size, int32_t connection1, int32_t connection2);
    void OnRenderMessage(krRenderContext& render, int32_t size, int32_t connection1, int32_t connection2);

    // The directory of the game it entered; null before, and once that is gone.
    krTargetDirectory* directory_ = nullptr;
};
