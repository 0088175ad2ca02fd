#pragma once
// The factories behind the mesh entity's kinds: what a sub-mesh property
// "ENTITY" (or "ENTITY1", "ENTITY2" ...) names, and what the mesh's lights,
// markers and helpers name. Game code registers them at start-up; the maps hold
// neither the factories nor what they make.
#include "engine/core/base/krMessageReceiver.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class krAdvancedMesh;
class krPropertyTable;
struct krMeshHelper;
struct krMeshLight;
struct krMeshMarker;
struct krSubMesh;

class krMeshEntityFactory
{
public:
    virtual ~krMeshEntityFactory() = default;
    // Null for nothing. Clearing keepPlacement makes the object follow the
    // entity's main placement instead of the sub-mesh.
    virtual std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh* parent, krSubMesh* subMesh,
                                                      const krPropertyTable& properties,
                                                      bool& keepPlacement) = 0;
};

// One factory may make objects of several record kinds.
class krMeshRecordFactory
{
public:
    virtual ~krMeshRecordFactory() = default;
    virtual std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshLight&) { return nullptr; }
    virtual std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshMarker&)
    {
        return nullptr;
    }
    virtual std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshHelper&)
    {
        return nullptr;
    }
};

// Keyed by the case-insensitive hash of the kind's name (krString::Hash).
template <class Factory> using krMeshKindMap = std::unordered_map<uint32_t, Factory*>;
