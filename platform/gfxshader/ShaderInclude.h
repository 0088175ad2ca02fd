#pragma once
// The caller's side of "#include": it hands over the bytes of a named file and
// takes them back when the compiler is done with them.
#include <cstdint>

namespace gfx
{

// Published numbering: "file" is local, <file> is a system include.
enum class ShaderIncludeKind : uint32_t
{
    Local = 0,
    System = 1,
};

class ShaderIncludeHandler
{
public:
    virtual ~ShaderIncludeHandler() = default;

    // Returns 0 and sets data and bytes when the file can be supplied; the bytes
    // stay valid until Close(data). Any other result means not found, and data
    // and bytes are not read. parentData is the text of the including file
    // (the caller's source for the outermost includes).
    virtual int32_t Open(ShaderIncludeKind kind, const char* fileName, const void* parentData,
                         const void** data, uint32_t* bytes) = 0;
    virtual int32_t Close(const void* data) = 0;
};

} // namespace gfx
