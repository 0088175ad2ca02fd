#pragma once
// Turns entities coming into and going out of a sphere into mission events.
// Fired, it places entity detectors: one at each anchor its target links stand
// for (or one in the world at its offset without target links), each watching
// what its subject links (or the firing node) stand for. It relays the
// detectors' krVolumeEnter and krVolumeLeave, unchanged, to its enter and leave
// links. Not a krTrigger: it keeps the leading trigger record only, answers no
// enable or disable message and has no base block in its record. Detectors of
// earlier firings stay.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/krTriggerCommon.h"
#include "game/missions/krTriggerMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krMesh;
class krSerializeLoad;
class krSerializeSave;

class krVolumeTrigger : public krMessageReceiver, public krTriggerCommon
{
    KR_CLASS(krVolumeTrigger, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krVolumeTrigger>& messages);

    krVolumeTrigger();
    ~krVolumeTrigger() override;

    virtual void Destroy();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void GetOrientation(krTriggerOrientationData& record);
    virtual void OnTriggerRender(const krTriggerRenderData& pass);
    virtual void OnVolumeEnter(krVolumeData& event);
    virtual void OnVolumeLeave(krVolumeData& event);
    virtual void Write(krSerializeSave& writer);
    virtual void Read(krSerializeLoad& reader);

    // Where the debug sphere is drawn: scaled by radius at the offset, or on
    // an anchor's pose (rotation and position) with the offset in its frame.
    static krMatrix34 SphereAt(const krVertex& offset, float radius);
    static krMatrix34 SphereOn(const krVertex& anchorPosition, const krQuaternion& anchorOrientation,
                               const krVertex& offset, float radius);

    int32_t volumeType = 0; // only spheres are made, whatever the value
    krVertex offset;
    float radius = 10.0f;
    uint8_t autoDestroy = 1;
    uint8_t enabled = 1;
    std::vector<int32_t> enterLinks;
    std::vector<int32_t> leaveLinks;
    std::vector<int32_t> subjectLinks;
    std::vector<int32_t> targetLinks;
    // The detectors made so far; never saved.
    std::vector<int32_t> detectors;
    // The debug sphere, made on the first drawing with a video device; it goes
    // with the node, before the devices.
    std::unique_ptr<krMesh> debugSphere;

private:
    template <class Fields> void ListFields(Fields& fields);

    // Appends what the entity answers to a target question.
    void AskTargets(int32_t entityId, krTriggerTargets& into) const;
    void AddDetector(int32_t anchor, const std::vector<int32_t>& watched);
    void Relay(const std::vector<int32_t>& links, int32_t messageId, krVolumeData& event);
};
