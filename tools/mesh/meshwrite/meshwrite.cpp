// meshwrite <output> box <half size> <shader>: writes a mesh file of a closed
// box of that half size around the origin, drawn with the shader.
// meshwrite <output> chopper <shader>: the demo's helicopter, its body and
// rotors drawn with the shader.
// meshwrite <output> crate <shader>: the demo's breaking crate, its floor and
// four walls drawn with the shader.
// meshwrite <output> disc <radius> <shader>: a flat disc of 16 triangles in
// the x-y plane, drawn with the shader.
#include "tools/common/WriteToolOutput.h"
#include "tools/mesh/MeshWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[2]) == "chopper")
        return WriteToolOutput("meshwrite", argv[1], meshfile::WriteMesh(meshfile::ChopperMesh(argv[3])));
    if (argc == 4 && std::string(argv[2]) == "crate")
        return WriteToolOutput("meshwrite", argv[1], meshfile::WriteMesh(meshfile::CrateBurstMesh(argv[3])));
    const bool disc = argc == 5 && std::string(argv[2]) == "disc";
    if (argc != 5 || (std::string(argv[2]) != "box" && !disc))
    {
        std::fprintf(stderr, "usage: meshwrite <output> box <half size> <shader>\n"
                             "       meshwrite <output> chopper <shader>\n"
                             "       meshwrite <output> crate <shader>\n"
                             "       meshwrite <output> disc <radius> <shader>\n");
        return 2;
    }
    const float half = std::strtof(argv[3], nullptr);
    if (!(half > 0.0f))
    {
        std::fprintf(stderr, "meshwrite: the half size must be positive\n");
        return 2;
    }
    if (disc)
        return WriteToolOutput("meshwrite", argv[1],
                               meshfile::WriteMesh(meshfile::DiscMesh(half, 16, argv[4])));
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(meshfile::BoxMesh({half, half, half}, argv[4]));
    return WriteToolOutput("meshwrite", argv[1], bytes);
}
