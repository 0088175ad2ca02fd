// Seeds of ShaderDescriptionFuzz: description files in the forms the game's
// shaders use (styles, techniques by detail, passes, fragments with states,
// definitions and the stencil form), one that loads the second file, and one
// that loads itself.
#include "fuzz/support/SeedFolder.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::string mesh =
        "<Shader>\n"
        " <Style Name='Default'>\n"
        "  <Technique DetailID='2'><Define HIGH='1'/>\n"
        "   <Pass Index='0'>\n"
        "    <Fragment Define='SKIN' VShader='Mesh.vsh' PShader='Mesh.psh' ZWrite='0' ZTest='LessEqual'\n"
        "     AlphaBlend='1' SrcBlend='Zero' DestBlend='One' Culling='None' ZBias='-0.5' TSSProject1='1'\n"
        "     TSSTransform1='3' ClipPlane='Water' RefAlpha='128' AlphaTest='Greater'/>\n"
        "    <Stencil Enable='1' Pass='Set' Test='Always' RefID='Mirror' Mask='15'/>\n"
        "   </Pass>\n"
        "  </Technique>\n"
        "  <Technique><Pass Index='35'><Fragment/></Pass></Technique>\n"
        " </Style>\n"
        " <Style Name='RenderWorldAlpha'><Technique><Pass/><Fragment "
        "SeperateAlphaBlend='1'/></Technique></Style>\n"
        "</Shader>\n";
    seeds.Add("mesh", mesh);
    seeds.Add("loads-the-second-file",
              std::string("<Shader><Load Name='B.KRS'/><Technique/></Shader>") + '\0' + mesh);
    seeds.Add("loads-itself", "<Shader><Style/><Load Name='A.KRS'/></Shader>");
    seeds.Add("second-file-loads-itself", std::string("<s><Load Name='B.KRS'/></s>") + '\0' +
                                              "<s><Style Name='x'/><Load Name='B.KRS'/></s>");
    return 0;
}
