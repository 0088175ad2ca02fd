/*
 * Loads a shader program file as zero-terminated bytes, picks its compile target from a "#define
 * COMPILE_TARGET" line or else the default, and serves includes to the compiler.
 * ReadShaderSourceFile reads both the main file and every include, so both share its size cap.
 * Open hands the compiler a private copy of each include and keeps it in opened_, keyed by its
 * address, until Close with that address drops it.
 */
#include "engine/video/shaders/krShaderSource.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krResourceFactory.h"

#include <cstring>

namespace
{
constexpr char16_t kTargetDirective[] = u"#define COMPILE_TARGET";
// Characters in kTargetDirective; the target text starts one past them, after the separating
// space.
constexpr int32_t kDirectiveLength = 22;
constexpr int32_t kTargetLength = 6;

char16_t AsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9' ? c : u'0';
}
} // namespace

std::vector<char> ReadShaderSourceFile(const krString& path)
{
    std::vector<char> bytes;
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    if (!stream) return bytes;
    const int32_t size = stream->GetSize();
    if (size < 0) return bytes;
    if (size > kMaxShaderSourceBytes)
    {
        krConsoleHub::Printf("krShaderCompiler: %ls is larger than %d bytes", path, kMaxShaderSourceBytes);
        return bytes;
    }
    // One spare zero byte terminates the buffer even before the read; after a short read the
    // buffer is cut to what arrived and a 0 appended, so an empty file gives a single 0, not an
    // empty vector.
    bytes.resize(size_t(size) + 1, 0);
    const int32_t got = stream->Read(bytes.data(), size);
    bytes.resize(size_t(std::max(got, 0)));
    bytes.push_back(0);
    return bytes;
}

krShaderSource::krShaderSource(const krString& path, const krString& defaultTarget)
    : Path(path), Source(ReadShaderSourceFile(path))
{
    ChooseTarget(defaultTarget);
}

void krShaderSource::ChooseTarget(const krString& defaultTarget)
{
    Target = defaultTarget;
    if (Source.empty()) return;
    const krString text = krString::FromUtf8(Source.data());
    const int32_t p = text.Find(krString(kTargetDirective));
    if (p >= text.Length()) return;
    // Only what the text holds: a directive at its very end names no target.
    const int32_t start = std::min(p + kDirectiveLength + 1, text.Length());
    std::u16string target(text.View().substr(size_t(start), size_t(kTargetLength)));
    target.resize(kTargetLength, u'0');
    // Only the two version digits are forced: "vs_3_x" becomes "vs_3_0", while the letters are
    // kept as written.
    target[3] = AsDigit(target[3]);
    target[5] = AsDigit(target[5]);
    Target = krString(std::u16string_view(target));
}

int32_t krShaderSource::Open(gfx::ShaderIncludeKind, const char* fileName, const void*, const void** data,
                             uint32_t* bytes)
{
    krString found;
    const krString name = krString::FromUtf8(fileName);
    if (!ShaderFactory.FindFile(found, name, true))
    {
        krConsoleHub::Printf("krShaderCompiler: %ls is not found while compiling %ls", name, Path);
        *bytes = 0;
        return 1;
    }
    std::vector<char> text = ReadShaderSourceFile(found);
    if (text.empty())
    {
        *bytes = 0;
        return 1;
    }
    auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    *data = buffer.get();
    *bytes = uint32_t(text.size() - 1);
    opened_[buffer.get()] = std::move(buffer);
    return 0;
}

int32_t krShaderSource::Close(const void* data)
{
    opened_.erase(data);
    return 0;
}
