#pragma once
// The visual-script compiler: XML sources in, one compiled ".XSC" file out.
// Reading takes a source's start tags in document order (nesting means
// nothing) into records; sub-scripts are read into the same records, their
// names prefixed with their script's ("Entry::A::Wait"). Linking removes the
// sub-script layer and resolves names to record and pin indices; writing lays
// the records out. The node types are those of the registry when the compiler
// is made: "scriptinit" must run before. A compiler reads one main file, is
// written once and goes. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringCaseFold.h"
#include "engine/vscript/compiler/krScriptCompilerRecords.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class krScriptNodeRegistry;
class krWriteStream;

class krScriptCompiler
{
public:
    // Sub-scripts nest at most this deep.
    static constexpr int32_t kMaxSubScriptDepth = 16;
    // Sources larger than this are not read. The sources of one compile hold
    // at most this much together and read at most kMaxSubScriptsRead
    // sub-scripts, so that sub-scripts that read others many times over cannot
    // make a compile without end.
    static constexpr int32_t kMaxSourceBytes = 16 << 20;
    static constexpr int32_t kMaxSubScriptsRead = 1024;

    krScriptCompiler();
    explicit krScriptCompiler(const krScriptNodeRegistry& registry);
    ~krScriptCompiler();
    krScriptCompiler(const krScriptCompiler&) = delete;
    krScriptCompiler& operator=(const krScriptCompiler&) = delete;

    // Reads the file into the records; "Reading error in <name>" when it is
    // missing, too large or not well-formed (what was read before stays).
    // Sources beyond the bounds of a compile give one line, and the compiler
    // reads, links and writes nothing more.
    bool ReadScriptXml(const krString& fileName);
    // Links, then writes the file; "^1Cannot write <name>" and no file when
    // it cannot be written, or when the script cannot be served by its loader.
    bool WriteCompiledScript(const krString& fileName);
    // The link step alone, for what writes to a stream of its own. False when
    // the script exports more call pins out or data pins in than a loaded
    // script serves.
    bool Link();
    void Write(krWriteStream& stream) const;

    // The name of the script being read and "::".
    krString GetScopePrefix() const;
    // An ID of the source as the name of what it names: the prefix and the ID.
    krString Scoped(const char* id) const;
    const std::vector<krScriptRecord>& GetRecords() const { return records_; }

private:
    enum class PinKind
    {
        CallOut,
        DataIn,
    };
    // The pin that Connection elements add to: indices, so that growing lists
    // never leave it naming another entry.
    struct CurrentPin
    {
        int32_t record = -1;
        PinKind kind = PinKind::CallOut;
        int32_t entry = -1;
    };

    void OnStartElement(const char* name, const char** attributes);
    void ReadSubScript(const char** attributes);
    void AddNode(const krScriptNodeType& type, const char** attributes);
    bool ChoosePin(const char* name);
    bool SetValue(const char* name, const char** attributes);
    void AddConnection(const char** attributes);
    void AddExport(const char* kind, const char** attributes);

    // The first record of that name (case-insensitive), -1 when none.
    int32_t FindRecord(const krString& name) const;
    // The record just appended, named, into the index.
    void IndexLast();
    // The record at `index` moves to the end, those after it one place up.
    void MoveToEnd(int32_t index);
    void RebuildIndex();
    krScriptLinkPin* PinOf(const CurrentPin& pin);
    krScriptRecord& Last() { return records_.back(); }
    krScriptRecord& Script() { return records_[size_t(scriptStack_.back())]; }
    // The line of sources beyond the bounds of a compile; false.
    bool Refuse(const krString& mainFile);
    // Reports a fault of the source with the detail and the file being read.
    void Warn(const char* format, const krString& detail);

    // The link phases, in order.
    void ResolveExportedIns();
    bool ConnectExportedOuts();
    void FollowSubScriptConnections();
    void RemoveSubScripts();
    void ResolveIndices();

    std::map<krString, krScriptNodeType, krStringLess> types_;
    struct NameHash
    {
        size_t operator()(const krString& name) const { return krHashNoCase(name.View()); }
    };
    struct NameEqual
    {
        bool operator()(const krString& a, const krString& b) const { return a.Equals(b); }
    };

    std::vector<krScriptRecord> records_;
    // Each record name's first index in records_.
    std::unordered_map<krString, int32_t, NameHash, NameEqual> firstRecord_;
    std::vector<int32_t> scriptStack_;
    // The files being read, innermost last.
    std::vector<krString> openFiles_;
    CurrentPin current_;
    // After an element that names no known node type: its pin and value
    // elements are not the last record's.
    bool skipping_ = false;
    bool linked_ = false;
    // What the compile has read so far; past a bound it is refused.
    int64_t sourceBytes_ = 0;
    int32_t subScriptsRead_ = 0;
    bool refused_ = false;
};
