#pragma once
// The text of one program file as the compiler takes it, with the target it is
// compiled for, and the include handler that finds the files it includes in
// the shader folders.
#include "engine/core/base/krString.h"
#include "platform/gfxshader/ShaderInclude.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Larger program files and includes are refused: no program needs them.
inline constexpr int32_t kMaxShaderSourceBytes = 4 << 20;

class krShaderSource : public gfx::ShaderIncludeHandler
{
public:
    // Reads the file; the target is the default unless the source names its own
    // with "#define COMPILE_TARGET vs_1_1".
    krShaderSource(const krString& path, const krString& defaultTarget);

    // Includes resolve through the shader folders, never relative to the
    // including file and never outside the mounts.
    int32_t Open(gfx::ShaderIncludeKind kind, const char* fileName, const void* parentData, const void** data,
                 uint32_t* bytes) override;
    int32_t Close(const void* data) override;

    krString Target;
    krString Path;
    // The file's bytes and a final 0; empty when the stream could not tell its size.
    std::vector<char> Source;

private:
    void ChooseTarget(const krString& defaultTarget);

    std::map<const void*, std::unique_ptr<char[]>> opened_;
};

// The whole stream and a final 0; empty when it reports no size or holds more
// than kMaxShaderSourceBytes (that one with a line).
std::vector<char> ReadShaderSourceFile(const krString& path);
