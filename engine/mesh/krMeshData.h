#pragma once
// The shared content of one mesh file: read once, then shown by every mesh bound
// to it (krMesh), which hold the references. The cache lists every data read
// from a file, in order of creation, so that later loads of the same file and
// suffix find it; it owns nothing.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krMeshRecords.h"

#include <cstdint>
#include <vector>

class krReadStream;
class krVideo;

class krMeshData
{
public:
    // Empty: no file, no tables.
    explicit krMeshData(krVideo* video);
    // Reads the file at path; the name is path + suffix. Never fails: a rejected
    // or damaged file gives the tables read up to where it went wrong, with a
    // console line. levels blocks per material, at least one.
    krMeshData(krVideo* video, const krString& path, const krString& suffix, int32_t levels);
    virtual ~krMeshData();
    krMeshData(const krMeshData&) = delete;
    krMeshData& operator=(const krMeshData&) = delete;

    int32_t referenceCount = 0;
    krVideo* video = nullptr;
    krString name;
    krPropertyTable scriptProperties;
    std::vector<krMeshMaterial> materials;
    std::vector<krMeshGeometry> geometries;
    std::vector<krSubMeshDesc> subMeshDescs;
    std::vector<krMeshHelper> helpers;
    std::vector<krMeshLight> lights;
    std::vector<krMeshMarker> markers;
    std::vector<krMeshBufferSet> bufferSets;

private:
    void Read(krReadStream& stream, const krString& path, const krString& suffix, int32_t levels);
    void LoadTextures(const krString& suffix);
};

// Plain pointers, oldest first; main thread only.
class krMeshCache
{
public:
    // The first data whose name equals key apart from letter case; null for none.
    static krMeshData* Find(const krString& key);
    static void Add(krMeshData* data);
    // Takes the data out of the list when it is there.
    static void Remove(const krMeshData* data);
    static const std::vector<krMeshData*>& Entries() { return List(); }

private:
    static std::vector<krMeshData*>& List();
};

// A helper's name without its trailing digits and underscores.
krString krHelperBaseName(const krString& name);
