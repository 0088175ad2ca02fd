/*
 * Builds a mesh view over constant tables holding the -1..1 box's eight corners and its 36
 * triangle indices, with no allocation.
 */
#include "viscompiler/krVisUnitBox.h"

namespace
{
// Corners by bits (x, y, z); each face two triangles.
constexpr float kBoxCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
constexpr uint16_t kBoxIndices[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
} // namespace

krVisMeshView krVisUnitBoxMesh()
{
    krVisMeshView box;
    // The view points into these static tables rather than at copies, so it stays valid however
    // long the caller keeps it.
    box.positions = reinterpret_cast<const uint8_t*>(kBoxCorners);
    box.vertexCount = 8;
    box.indices = kBoxIndices;
    box.indexCount = 36;
    return box;
}
