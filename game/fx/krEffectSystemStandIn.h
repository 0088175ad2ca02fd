#pragma once
// Stand-in for the effects until the effect system is built: an effect entity
// made from an effect file that it only checks for existence and for a
// "PreloadFX" element, with its list of child entities, taking its placement
// from krUpdateOrientation moved by its local offset and passing each effect
// variable it gets ("OwnerID" from what spawned it) on to its children; and
// the program-wide cache of effect definitions by file-name hash with its
// preload request.
// Delete with krEffectSystemStandIn.cpp when krEffectSystem lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krMeshEntityMessages.h"

#include <cstdint>
#include <map>
#include <vector>

class krPropertyTable;

class krEffectSystem : public krMessageReceiver
{
    KR_CLASS(krEffectSystem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSystem>& messages)
    {
        messages.Handle<krUpdateOrientation, &krEffectSystem::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krEffectSystem::OnUpdateEffectVar>();
    }

    // A missing file is reported and the effect has no parts.
    krEffectSystem(const krString& fileName, bool loadFlag);
    // Leaves the cache; children with an id go through their scene, the others
    // are released.
    ~krEffectSystem() override;

    struct Child
    {
        krMessageReceiver* entity;
        int32_t entityId;
    };
    const krString& GetFileName() const { return fileName_; }
    bool GetLoadFlag() const { return loadFlag_; }
    void SetTransform(const krMatrix34& matrix) { transform = matrix; }
    // "OffsetX", "OffsetY" and "OffsetZ" (0 when missing) become the local
    // offset, without rotation.
    void ReadOffset(const krPropertyTable& properties);

    std::vector<Child> children;
    krMatrix34 transform = krMatrix34::Identity;
    // From the attachment point; its creator may set it before placing the effect.
    krMatrix34 localOffset = krMatrix34::Identity;
    int32_t orientationUpdates = 0;

private:
    void OnUpdateOrientation(krUpdateOrientationData* data)
    {
        SetTransform(data->transform * localOffset);
        ++orientationUpdates;
    }
    void OnUpdateEffectVar(krUpdateEffectVarData* data)
    {
        for (const Child& child : children)
            krSendMessage<krUpdateEffectVar>(*child.entity, *data);
    }

    krString fileName_;
    bool loadFlag_;
};

struct krEffectCache
{
    // Drops the entries; the effects stay where they are.
    void Clear() { entries.clear(); }
    // False (and nothing changes) when the hash has an entry already.
    bool Insert(uint32_t hash, krEffectSystem* effect) { return entries.emplace(hash, effect).second; }

    std::map<uint32_t, krEffectSystem*> entries;
    // Set by reading an effect file that holds a "PreloadFX" element.
    bool preloadRequested = false;
};
krEffectCache& EffectCache();
