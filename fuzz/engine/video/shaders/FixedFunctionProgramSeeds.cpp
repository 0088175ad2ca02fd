// Seeds of FixedFunctionProgramFuzz: program files in the forms the sprite and
// line shaders use, one with lights, material, a clip plane and a texture transform, and one with
// more stages than a device blends.
#include "fuzz/support/SeedFolder.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("sprite_vertex", "<Root Lighting='0'>\n  <Stage TexCoordSource='0'/>\n</Root>\n");
    seeds.Add("sprite_pixel",
              "<Root>\n  <Stage Texture='Tex0' ColorOp='Modulate' ColorArg1='Texture' ColorArg2='Diffuse' "
              "AlphaOp='Modulate' AlphaArg1='Texture' AlphaArg2='Diffuse'/>\n</Root>\n");
    seeds.Add("full_vertex",
              "<Root Lighting='1' Fog='1' Specular='1'>\n"
              "  <Transform World='World' View='View' Proj='Proj'/>\n"
              "  <Material Emissive='E' Ambient='A' Diffuse='D' Specular='S' Shininess='P'/>\n"
              "  <Light Type='Directional' Diffuse='LD' Dir='LDir'/>\n"
              "  <ClipPlane Data='Clip0'/>\n"
              "  <Stage TexCoordSource='1.SphereMap' TexTransform='TexMat'/>\n</Root>\n");
    std::string many = "<Root>\n";
    for (int i = 0; i < 20; ++i)
        many += "  <Stage Texture='Tex0' ColorOp='SelectArg1' ColorArg1='Texture' ResultArg='Temp'/>\n";
    seeds.Add("twenty_stages", many + "</Root>\n");
    return 0;
}
