#pragma once
// Puts a helicopter into the level on each firing, enabled or not: made from
// the spawn record, added to the node's scene, its id kept; then the firing
// goes on with the node's own id (not replicated: every peer that is fired
// makes its own). Without any helicopter type none is made. The pre-cache
// loads one helicopter that never enters a scene and lives as long as the
// node; a second pre-cache deletes it and loads another. The editor's drawing
// looks the type up. A new node's helicopter has 1000 hit points of 1000 and
// no ammunition.
#include "game/helicopter/krChopperSpawnInfo.h"
#include "game/missions/actions/krCreateEntityBase.h"

#include <memory>

class krChopper;

class krCreateChopper : public krCreateEntityBase
{
    KR_CLASS(krCreateChopper, krCreateEntityBase)
public:
    krCreateChopper();
    ~krCreateChopper() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    void OnTriggerMessage(int32_t instigator) override;
    void OnTriggerPreCache() override;
    void OnTriggerRender(const krTriggerRenderData& pass) override;

    krChopperSpawnInfo spawn;
    std::unique_ptr<krChopper> precached;
};
