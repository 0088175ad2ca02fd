#pragma once
// Shader files for tests that draw: the shader folder with the device's line
// shader and small programs, mounted while the object lives. Make it before
// the device, which loads the line shader when it opens.
#include "engine/core/config/krResourceFactory.h"
#include "tests/engine/video/shaders/krShaderTestFiles.h"

#include <string>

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
        ShaderFactory.AddFolder(krString(u"Shaders"));
        files.Put(u"Shaders\\Test.vsh", kTestVertexProgram);
        files.Put(u"Shaders\\Test.psh", kTestPixelProgram);
        files.Put(u"Shaders\\krLine.KRS", TestShaderText(1));
        files.Put(u"Shaders\\Two.KRS", TestShaderText(2));
    }
    ~ShaderTestMount() { ShaderFactory.RemoveFolder(krString(u"Shaders")); }

    ShaderTestFiles files;
};
