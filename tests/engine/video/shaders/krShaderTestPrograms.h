#pragma once
// Shader files for tests that draw: the shader folders with the program's own
// files (the sprite shaders, the device's line shader and the world material
// the level writer's pools name, read from the repository's demo data) and
// small programs, mounted while the object lives. Make it before the device,
// which loads the line shader when it opens.
#include "engine/core/io/krResourceFactory.h"
#include "tests/engine/video/shaders/krShaderTestFiles.h"
#include "tests/support/krSourceRoot.h"

#include <fstream>
#include <sstream>
#include <string>

// The repository's own shader files, by folder below "Shaders".
inline constexpr const char* kRepositoryShaderFiles[] = {"Sprite/krSprite_Solid.KRS",
                                                         "Sprite/krSprite_Alpha.KRS",
                                                         "Sprite/krSprite_Alpha_Premultiplied.KRS",
                                                         "Sprite/krSprite_Add.KRS",
                                                         "Sprite/krSprite_Add_Alpha.KRS",
                                                         "Sprite/krSprite_V.KRLS",
                                                         "Sprite/krSprite_P.KRLS",
                                                         "Utils/krLine.KRS",
                                                         "Utils/krLine_V.KRLS",
                                                         "Utils/krLine_P.KRLS",
                                                         "krDeferredWorld.KRS",
                                                         "krDeferredWorld_V.vsh",
                                                         "krDeferredWorld_P.psh"};

inline std::string ReadRepositoryShaderFile(const std::string& name)
{
    std::ifstream in(krSourcePath("demo/data/Shaders/" + name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads World and Tint; writes the position.
inline constexpr const char* kTestVertexProgram =
    "float4x4 World;\nfloat4 main(float4 p : POSITION) : POSITION { return mul(p, World); }\n";
inline constexpr const char* kTestPixelProgram = "float4 Tint;\nfloat4 main() : COLOR { return Tint; }\n";

// One style of one technique of one pass of n fragments of the test programs.
inline std::string TestStyleText(int n, const char* style = "Default")
{
    std::string text = std::string("<Style Name='") + style + "'/><Technique/><Pass/>";
    for (int i = 0; i < n; ++i)
        text += "<Fragment VShader='Test.vsh' PShader='Test.psh'/>";
    return text;
}

inline std::string TestShaderText(int n, const char* style = "Default")
{
    return "<Shader>" + TestStyleText(n, style) + "</Shader>";
}

class ShaderTestMount
{
public:
    ShaderTestMount()
    {
        for (const char16_t* folder : kFolders)
            ShaderFactory.AddFolder(krString(folder));
        files.Put(u"Shaders\\Test.vsh", kTestVertexProgram);
        files.Put(u"Shaders\\Test.psh", kTestPixelProgram);
        files.Put(u"Shaders\\Two.KRS", TestShaderText(2));
        for (const char* name : kRepositoryShaderFiles)
        {
            std::u16string path = u"Shaders\\";
            for (const char* c = name; *c; ++c)
                path += *c == '/' ? u'\\' : char16_t(*c);
            files.Put(path, ReadRepositoryShaderFile(name));
        }
    }
    ~ShaderTestMount()
    {
        for (const char16_t* folder : kFolders)
            ShaderFactory.RemoveFolder(krString(folder));
    }

    static constexpr const char16_t* kFolders[] = {u"Shaders", u"Shaders\\Sprite", u"Shaders\\Utils"};

    ShaderTestFiles files;
};
