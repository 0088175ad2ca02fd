// meshwrite <output> box <half size> <shader> [texture]: writes a mesh file of
// a closed box of that half size around the origin, drawn with the shader;
// with a texture, lit: normals, texture coordinates and the texture as "Tex0".
// meshwrite <output> chopper <shader> [texture]: the demo's helicopter, its
// body and rotors drawn with the shader.
// meshwrite <output> crate <shader> [texture]: the demo's breaking crate, its
// floor and four walls drawn with the shader.
// meshwrite <output> disc <radius> <shader>: a flat disc of 16 triangles in
// the x-y plane, drawn with the shader.
// meshwrite <output> sphere <radius> <shader> [texture]: a sphere of that
// radius around the origin, drawn lit with the shader and the texture.
#include "tools/common/WriteToolOutput.h"
#include "tools/mesh/MeshWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const std::string what = argc > 2 ? argv[2] : "";
    const bool sized = what == "box" || what == "disc" || what == "sphere";
    const int named = sized ? 5 : 4;
    if ((!sized && what != "chopper" && what != "crate") || argc < named ||
        argc > named + (what == "disc" ? 0 : 1))
    {
        std::fprintf(stderr, "usage: meshwrite <output> box <half size> <shader> [texture]\n"
                             "       meshwrite <output> chopper <shader> [texture]\n"
                             "       meshwrite <output> crate <shader> [texture]\n"
                             "       meshwrite <output> disc <radius> <shader>\n"
                             "       meshwrite <output> sphere <radius> <shader> [texture]\n");
        return 2;
    }
    const std::string shader = argv[named - 1];
    const std::string texture = argc > named ? argv[named] : "";
    if (what == "chopper")
        return WriteToolOutput("meshwrite", argv[1],
                               meshfile::WriteMesh(meshfile::ChopperMesh(shader, texture)));
    if (what == "crate")
        return WriteToolOutput("meshwrite", argv[1],
                               meshfile::WriteMesh(meshfile::CrateBurstMesh(shader, texture)));
    const float half = std::strtof(argv[3], nullptr);
    if (!(half > 0.0f))
    {
        std::fprintf(stderr, "meshwrite: the size must be positive\n");
        return 2;
    }
    if (what == "disc")
        return WriteToolOutput("meshwrite", argv[1],
                               meshfile::WriteMesh(meshfile::DiscMesh(half, 16, shader)));
    if (what == "sphere")
        return WriteToolOutput("meshwrite", argv[1],
                               meshfile::WriteMesh(meshfile::SphereMesh(half, shader, texture)));
    const krVertex size{half, half, half};
    const meshfile::MeshLayout layout =
        texture.empty() ? meshfile::BoxMesh(size, shader) : meshfile::LitBoxMesh(size, shader, texture);
    return WriteToolOutput("meshwrite", argv[1], meshfile::WriteMesh(layout));
}
