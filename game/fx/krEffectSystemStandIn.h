#pragma once
// Stand-in for the effects until the effect system is built: an effect entity
// made from an effect file, with its list of child entities, taking its
// placement from krUpdateOrientation moved by its local offset; and the
// program-wide cache of effect definitions by file-name hash with its preload
// request; effect variables ("OwnerID" from what spawned it) reach its
// children and live parts. Of the file it reads only the "PreloadFX" element and the timed
// parts that start-up registered makers for (krEffectPartMakers); an effect
// whose file is cached copies the definition's parts instead. Timed parts
// enter the effect's scene at their start times, hear its placement, its
// variables and the step time while they live, and leave with the effect.
// Delete with krEffectSystemStandIn.cpp when krEffectSystem lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/krXmlElementHandler.h"

#include <cstdint>
#include <map>
#include <vector>

class krPropertyTable;

class krEffectSystem : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEffectSystem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSystem>& messages);

    // Effect files larger than this are not read.
    static constexpr int32_t kMaxFileBytes = 16 << 20;
    static constexpr float kDefaultTimeToLive = 1e14f;

    // A missing file is reported and the effect has no parts.
    krEffectSystem(const krString& fileName, bool loadFlag);
    // Leaves the cache; children with an id go through their scene, the others
    // are released, and so are the timed parts.
    ~krEffectSystem() override;

    struct Child
    {
        krMessageReceiver* entity;
        int32_t entityId;
    };
    // A timed piece of the effect: it enters the scene at its start time and
    // lives for its time to live. The effect owns it until it enters the scene,
    // which then does; a live one is reached through the scene by its id, so
    // one that left on its own is no longer touched.
    struct TimedPart
    {
        krMessageReceiver* part = nullptr;
        int32_t entityId = 0;
        // Set in records read from the file: what a cached copy clones.
        krXmlElementHandler* prototype = nullptr;
        float start0 = 0.0f;
        float start1 = 0.0f;
        float timeToLive = kDefaultTimeToLive;
        float countdown = 0.0f;
    };

    const krString& GetFileName() const { return fileName_; }
    bool GetLoadFlag() const { return loadFlag_; }
    void SetTransform(const krMatrix34& matrix) { transform = matrix; }
    // "OffsetX", "OffsetY" and "OffsetZ" (0 when missing) become the local
    // offset, without rotation.
    void ReadOffset(const krPropertyTable& properties);

    // The dispatcher of the file's elements.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Effects are never copied into other effects.
    krMessageReceiver* Clone() override { return nullptr; }

    std::vector<Child> children;
    std::vector<TimedPart> timedParts;
    krMatrix34 transform = krMatrix34::Identity;
    // From the attachment point; its creator may set it before placing the effect.
    krMatrix34 localOffset = krMatrix34::Identity;
    int32_t orientationUpdates = 0;
    // The entity that owns it: the decimal text of the variable "OwnerID";
    // 0 until that is set.
    int32_t ownerId = 0;

private:
    void Load();
    void CopyDefinition(const krEffectSystem& definition);
    // Into the scene; false when the scene refuses it.
    bool StartPart(TimedPart& record);
    // The object of a record, waiting or live; null when it has gone.
    krMessageReceiver* PartOf(const TimedPart& record) const;
    void DeletePart(TimedPart& record, bool quiet);

    void OnSceneAdd();
    void OnSceneDel();
    void OnPostUpdate(krStepData* step);
    void OnUpdateOrientation(krUpdateOrientationData* data);
    void ForwardMessage(krUpdateEffectVarData* data);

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
