/*
 * Sets up the compiler's records and name index and reads XML sources into them. The constructor
 * copies the registry's node types by class name, makes the root record "Entry" with its three
 * built-in call pins out, and makes the root the current script. firstRecord_ maps each name,
 * without regard to case, to the first index that holds it; IndexLast, MoveToEnd and RebuildIndex
 * keep it in step with records_. ReadScriptXml checks for cycles, depth and compile-wide limits,
 * then feeds start tags to OnStartElement while the file sits on openFiles_.
 */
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
    IndexLast();
    // The stack starts at the root's index 0, so GetScopePrefix gives "Entry::" until a sub-script
    // is pushed.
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
    const auto found = firstRecord_.find(name);
    return found == firstRecord_.end() ? -1 : found->second;
}

void krScriptCompiler::IndexLast()
{
    // try_emplace keeps an earlier index when a name repeats, so the entry always points to the
    // first record of that name.
    firstRecord_.try_emplace(Last().name, int32_t(records_.size()) - 1);
}

// For records A, B, A, C, moving index 1 gives A, A, C, B. In the loop, A at 1 keeps first 0, and
// C at 2 had first 3, which becomes 2. Since B was first, the search from index 1 finds it at 3.
void krScriptCompiler::MoveToEnd(int32_t index)
{
    const krString name = records_[size_t(index)].name;
    const bool wasFirst = FindRecord(name) == index;
    krScriptRecord moved = std::move(records_[size_t(index)]);
    records_.erase(records_.begin() + index);
    records_.push_back(std::move(moved));
    const int32_t last = int32_t(records_.size()) - 1;
    // Only records after index shifted down by one, so only a first index equal to i + 1 needs
    // lowering.
    for (int32_t i = index; i < last; ++i)
    {
        int32_t& first = firstRecord_.find(records_[size_t(i)].name)->second;
        if (first == i + 1) first = i;
    }
    // When the moved record was not the first of its name, that first lies before index and has
    // not moved.
    if (!wasFirst) return;
    int32_t i = index;
    // Any earlier record of this name would have been the first, so the first now lies at or after
    // index. The moved record at the end stops the search at the latest.
    while (!records_[size_t(i)].name.Equals(name))
        ++i;
    firstRecord_.find(name)->second = i;
}

void krScriptCompiler::RebuildIndex()
{
    firstRecord_.clear();
    for (size_t i = 0; i < records_.size(); ++i)
        firstRecord_.try_emplace(records_[i].name, int32_t(i));
}

bool krScriptCompiler::ReadScriptXml(const krString& fileName)
{
    KR_ASSERT_MAIN_THREAD();
    // After a refusal every further read returns false at once.
    if (refused_) return false;
    const bool cycle = std::any_of(openFiles_.begin(), openFiles_.end(),
                                   [&fileName](const krString& open) { return open.Equals(fileName); });
    // A file already open is a cycle. A read is also refused when more than kMaxSubScriptDepth
    // files are already open.
    if (cycle || int32_t(openFiles_.size()) > kMaxSubScriptDepth)
    {
        krConsoleHub::Printf("^1Sub-script cycle: %ls", fileName);
        return false;
    }
    // Only sub-scripts, read while another file is open, count toward the limit; the refusal names
    // the main file.
    if (!openFiles_.empty() && ++subScriptsRead_ > kMaxSubScriptsRead) return Refuse(openFiles_.front());
    std::optional<std::vector<char>> bytes;
    {
        const std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
        // A negative size leaves bytes unset, which ends in the reading-error line.
        if (stream->GetSize() >= 0) bytes = ReadBoundedStream(*stream, kMaxSourceBytes);
    }
    bool read = false;
    if (bytes)
    {
        // The running total covers every source of the compile, the main file included.
        sourceBytes_ += int64_t(bytes->size());
        if (sourceBytes_ > kMaxSourceBytes) return Refuse(openFiles_.empty() ? fileName : openFiles_.front());
        krXmlElementParser parser([this](const char* name, const char** attributes)
                                  { OnStartElement(name, attributes); });
        // The file is pushed before parsing so that sub-script reads started from OnStartElement
        // see it as innermost, and it is popped afterwards.
        openFiles_.push_back(fileName);
        read = parser.IsValid() && parser.Parse(*bytes);
        openFiles_.pop_back();
    }
    // A refusal during a nested read makes this read false without its own reading-error line.
    if (refused_) return false;
    if (!read) krConsoleHub::Printf("Reading error in %ls", fileName);
    return read;
}

bool krScriptCompiler::Refuse(const krString& mainFile)
{
    refused_ = true;
    krConsoleHub::Printf(
        "^1The sources of %ls read more than %d sub-scripts or %d bytes in all: nothing is compiled",
        mainFile, kMaxSubScriptsRead, kMaxSourceBytes);
    return false;
}

void krScriptCompiler::Warn(const char* format, const krString& detail)
{
    // The format receives the detail first, then the file being read, or an empty string when no
    // file is open.
    krConsoleHub::Printf(format, detail, openFiles_.empty() ? krString() : openFiles_.back());
}
