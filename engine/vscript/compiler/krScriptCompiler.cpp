#include "engine/vscript/compiler/krScriptCompiler.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"
#include "engine/vscript/framework/krScriptNodeRegistry.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr char16_t kRootName[] = u"Entry";
}

krScriptCompiler::krScriptCompiler() : krScriptCompiler(krScriptNodeRegistry::Global()) {}

krScriptCompiler::krScriptCompiler(const krScriptNodeRegistry& registry)
{
    KR_ASSERT_MAIN_THREAD();
    for (const auto& [classId, type] : registry.Types())
        types_.try_emplace(krString::FromUtf8(type.className), type);
    krScriptRecord& root = records_.emplace_back();
    root.name = krString(kRootName);
    // The script's own entry points: always its call pins out 0 to 2.
    for (const char16_t* builtIn : {u"Destroy", u"AddRef", u"DelRef"})
        root.callPinsOut.push_back({krString(builtIn), root.name, krString(builtIn), 0, {}});
    scriptStack_.push_back(0);
}

krScriptCompiler::~krScriptCompiler() = default;

krString krScriptCompiler::GetScopePrefix() const
{
    return krString(std::u16string(records_[size_t(scriptStack_.back())].name.View()) + u"::");
}

krString krScriptCompiler::Scoped(const char* id) const
{
    return krString(std::u16string(GetScopePrefix().View()) + std::u16string(krString::FromUtf8(id).View()));
}

int32_t krScriptCompiler::FindRecord(const krString& name) const
{
    return FindScriptEntry(records_, name);
}

bool krScriptCompiler::ReadScriptXml(const krString& fileName)
{
    KR_ASSERT_MAIN_THREAD();
    const bool cycle = std::any_of(openFiles_.begin(), openFiles_.end(),
                                   [&fileName](const krString& open) { return open.Equals(fileName); });
    if (cycle || int32_t(openFiles_.size()) > kMaxSubScriptDepth)
    {
        krConsoleHub::Printf("^1Sub-script cycle: %ls", fileName);
        return false;
    }
    std::optional<std::vector<char>> bytes;
    {
        const std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
        if (stream->GetSize() >= 0) bytes = ReadBoundedStream(*stream, kMaxSourceBytes);
    }
    bool read = false;
    if (bytes)
    {
        krXmlElementParser parser([this](const char* name, const char** attributes)
                                  { OnStartElement(name, attributes); });
        openFiles_.push_back(fileName);
        read = parser.IsValid() && parser.Parse(*bytes);
        openFiles_.pop_back();
    }
    if (!read) krConsoleHub::Printf("Reading error in %ls", fileName);
    return read;
}

void krScriptCompiler::Warn(const char* format, const krString& detail)
{
    krConsoleHub::Printf(format, detail, openFiles_.empty() ? krString() : openFiles_.back());
}
