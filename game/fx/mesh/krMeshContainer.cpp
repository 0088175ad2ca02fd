/*
 * Reads a MeshContainer element, loads one mesh for each file that its FileName patterns match,
 * and hands out clones of a randomly chosen loaded mesh.
 */
#include "game/fx/mesh/krMeshContainer.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/math/krRandom.h"

int32_t krMeshContainer::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    // Elements with other names are pushed but read nothing.
    if (!StrEqualNoCase(name, "MeshContainer")) return 1;
    for (; attributes[0]; attributes += 2)
    {
        // Attributes are read in order. Each FileName appends its matches, so several FileName
        // attributes add up.
        if (StrEqualNoCase(attributes[0], "Name"))
            registration_.SetName(krString::FromUtf8(attributes[1]));
        else if (StrEqualNoCase(attributes[0], "FileName"))
            LoadMatches(krString::FromUtf8(attributes[1]));
    }
    return 1;
}

void krMeshContainer::LoadMatches(const krString& pattern)
{
    // Effect files name data files only: nothing outside the mounts.
    if (!krIsWriteNameAllowed(krWriteName(pattern), false))
    {
        krConsoleHub::Printf("^1MeshContainer %ls is not a data file name; not loaded", pattern);
        return;
    }
    krStringArray found;
    ListFiles(found, pattern, true, true);
    // A pattern with no matches only prints a message. If nothing else loads, the container stays
    // empty and CreateRandomMesh returns null.
    if (found.empty()) krConsoleHub::Printf("%ls not found", pattern);
    for (const krString& file : found)
        meshes_.push_back(std::make_unique<krMesh>(file, krString(), 1));
}

std::unique_ptr<krMesh> krMeshContainer::CreateRandomMesh() const
{
    if (meshes_.empty()) return nullptr;
    // The cast to size_t makes a negative draw wrap before the modulo, so the index is always in
    // range: with 3 meshes, a draw of 7 picks index 1.
    return meshes_[size_t(RandomInt()) % meshes_.size()]->Clone();
}
