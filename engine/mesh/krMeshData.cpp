/*
 * Releases what a mesh data owns and keeps the cache list. Materials delete their level blocks,
 * buffer sets free their device buffers, and the cache is a plain vector of pointers searched
 * oldest first.
 */
#include "engine/mesh/krMeshData.h"

#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"

#include <algorithm>

krMeshMaterial::~krMeshMaterial()
{
    for (krShader* block : blocks)
        delete block;
}

krMeshBufferSet::~krMeshBufferSet()
{
    // Frees in a fixed order: the index buffer, then each stream, then the vertex format.
    indexBuffer.reset();
    for (std::unique_ptr<krVertexBuffer>& buffer : vertexBuffers)
        buffer.reset();
    format.reset();
}

krMeshData::krMeshData(krVideo* video) : video(video) {}

krMeshData::~krMeshData()
{
    // The buffers first, then the tables in reverse order of reading.
    bufferSets.clear();
    markers.clear();
    lights.clear();
    helpers.clear();
    subMeshDescs.clear();
    geometries.clear();
    materials.clear();
}

std::vector<krMeshData*>& krMeshCache::List()
{
    static std::vector<krMeshData*> list;
    return list;
}

krMeshData* krMeshCache::Find(const krString& key)
{
    for (krMeshData* data : List())
        if (data->name.Equals(key)) return data;
    return nullptr;
}

void krMeshCache::Add(krMeshData* data)
{
    List().push_back(data);
}

void krMeshCache::Remove(const krMeshData* data)
{
    std::vector<krMeshData*>& list = List();
    const auto found = std::find(list.begin(), list.end(), data);
    // Erases at most one entry. Data that was never added, such as that of a missing file, is
    // ignored.
    if (found != list.end()) list.erase(found);
}
