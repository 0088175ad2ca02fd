// The link step: the sub-script layer goes and names become indices. Every walk
// through exports keeps the places it passed and stops on a repeat or on a name
// it cannot find, leaving the entry as it was.
#include "engine/core/console/krConsoleHub.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/framework/krScriptFileFormat.h"

#include <set>
#include <utility>

namespace
{

// A non-list call pin out counts 4 bytes, or 8 with a connection. A list pin counts 4 plus
// kListTargetBytes per connection, so 3 connections give 4 + 3 * kListTargetBytes. Data pins in
// count 4 or 8. A value whose type name is unknown adds nothing.
int32_t PayloadBytesOf(const krScriptRecord& record)
{
    int32_t bytes = 0;
    for (const krScriptLinkPin& pin : record.callPinsOut)
        bytes += pin.isList ? 4 + krScriptFile::kListTargetBytes * int32_t(pin.connections.size())
                            : (pin.connections.empty() ? 4 : 8);
    for (const krScriptLinkPin& pin : record.dataPinsIn)
        bytes += pin.connections.empty() ? 4 : 8;
    for (const krScriptValueEntry& value : record.values)
        if (const std::optional<krScriptValueType> type = FindScriptValueType(value.typeName))
            bytes += ScriptValueFileBytes(*type, value.text);
    return bytes;
}

// A data pin in reads what its source writes as a value of its own type: a
// source of another type is told, naming the link, and compiled as it stands.
void ReportTypeMismatches(const std::vector<krScriptRecord>& records, const krScriptRecord& record)
{
    // Script records are skipped; record.type is read only for the others.
    if (record.IsScript()) return;
    // The loop is bounded by both the record's pins and its type's pins.
    for (size_t p = 0; p < record.dataPinsIn.size() && p < record.type->dataPinsIn.size(); ++p)
    {
        const std::vector<krScriptConnection>& connections = record.dataPinsIn[p].connections;
        // Only the first is compiled.
        if (connections.empty() || connections.front().toRoot) continue;
        const krScriptConnection& link = connections.front();
        // link.record and link.pin hold indices here because ResolveIndices resolves a record's
        // connections just before calling this.
        const krScriptRecord& source = records[size_t(link.record)];
        const krScriptValueType in = record.type->dataPinsIn[p].type;
        const krScriptValueType out = source.type->dataPinsOut[size_t(link.pin)].type;
        if (in != out)
            krConsoleHub::Printf("^1%ls.%ls (%s) reads %ls.%ls (%s): the types differ", record.name,
                                 record.dataPinsIn[p].name, GetScriptTypeName(in), source.name,
                                 source.dataPinsOut[size_t(link.pin)].name, GetScriptTypeName(out));
    }
}

} // namespace

bool krScriptCompiler::Link()
{
    // Once refused, nothing is linked.
    if (refused_) return false;
    if (linked_) return true;
    // The flag is set before the phases run, so a second call returns true without linking again.
    linked_ = true;
    ResolveExportedIns();
    const bool served = ConnectExportedOuts();
    // The exports are resolved before sub-scripts are removed because the walks need those
    // records. Sub-scripts are removed before indices are resolved because removal shifts the
    // indices.
    FollowSubScriptConnections();
    RemoveSubScripts();
    ResolveIndices();
    return served;
}

// Phases 1 and 2: each exported call pin in and data pin out of the root ends on
// a node's own pin.
void krScriptCompiler::ResolveExportedIns()
{
    // An export of the root naming "Entry::A" pin "Go", where A is a sub-script whose own "Go"
    // names "Entry::A::Wait" pin "In", ends on the node Wait's pin "In".
    const auto resolve = [this](std::vector<krScriptPinRef>& exported, auto pinsOf)
    {
        for (krScriptPinRef& entry : exported)
        {
            const krScriptPinRef before = entry;
            std::set<std::pair<int32_t, int32_t>> passed;
            for (;;)
            {
                const int32_t record = FindRecord(entry.owner);
                const int32_t pin =
                    record < 0 ? -1 : FindScriptEntry(pinsOf(records_[size_t(record)]), entry.pin);
                // passed holds each record and pin visited, so two exports naming each other stop
                // the walk. Any failure restores the entry to what it was.
                if (pin < 0 || !passed.insert({record, pin}).second)
                {
                    entry = before;
                    break;
                }
                if (!records_[size_t(record)].IsScript()) break;
                const krScriptPinRef& inner = pinsOf(records_[size_t(record)])[size_t(pin)];
                entry.owner = inner.owner;
                entry.pin = inner.pin;
            }
        }
    };
    resolve(records_[0].callPinsIn,
            [](krScriptRecord& r) -> std::vector<krScriptPinRef>& { return r.callPinsIn; });
    resolve(records_[0].dataPinsOut,
            [](krScriptRecord& r) -> std::vector<krScriptPinRef>& { return r.dataPinsOut; });
}

// Phases 3 and 4: the node pin behind each exported call pin out (after the
// three built-ins) and data pin in of the root gets a connection to the root.
bool krScriptCompiler::ConnectExportedOuts()
{
    // Follows each root export from index first on, through sub-script exports, to a node's own
    // pin. That pin gets a connection back to Entry carrying the export's index j, and the root's
    // entry is renamed to the node pin.
    const auto connect = [this](size_t first, bool callOuts)
    {
        for (size_t j = first; j < (callOuts ? records_[0].callPinsOut : records_[0].dataPinsIn).size(); ++j)
        {
            // The walk works on a copy, so a walk that stops short leaves the root's entry
            // unchanged.
            krScriptLinkPin entry = (callOuts ? records_[0].callPinsOut : records_[0].dataPinsIn)[j];
            std::set<std::pair<int32_t, int32_t>> passed;
            for (;;)
            {
                const int32_t record = FindRecord(entry.owner);
                if (record < 0) break;
                std::vector<krScriptLinkPin>& pins =
                    callOuts ? records_[size_t(record)].callPinsOut : records_[size_t(record)].dataPinsIn;
                const int32_t pin = FindScriptEntry(pins, entry.pin);
                if (pin < 0 || !passed.insert({record, pin}).second) break;
                if (!records_[size_t(record)].IsScript())
                {
                    pins[size_t(pin)].connections.push_back(
                        {krString(u"Entry"), entry.name, 0, int32_t(j), true});
                    (callOuts ? records_[0].callPinsOut : records_[0].dataPinsIn)[j].owner = entry.owner;
                    (callOuts ? records_[0].callPinsOut : records_[0].dataPinsIn)[j].pin = entry.pin;
                    break;
                }
                entry.owner = pins[size_t(pin)].owner;
                entry.pin = pins[size_t(pin)].pin;
            }
        }
    };
    // Call pins out start after the built-ins; data pins in start at 0.
    connect(size_t(krScriptFile::kBuiltInCallIns), true);
    connect(0, false);
    // Only exports beyond the built-ins count against kMaxExportedCallOuts; the constructor always
    // gives the root its three built-ins.
    const size_t callOuts = records_[0].callPinsOut.size() - size_t(krScriptFile::kBuiltInCallIns);
    return callOuts <= size_t(krScriptFile::kMaxExportedCallOuts) &&
           records_[0].dataPinsIn.size() <= size_t(krScriptFile::kMaxExportedDataIns);
}

// Phase 5: connections read from the sources that end on a sub-script's export
// go on to the node behind it.
void krScriptCompiler::FollowSubScriptConnections()
{
    // While a connection's target is a sub-script with an export of that pin name, the target
    // becomes whatever the export names, and the walk stops at a node, an unknown name or a
    // repeat.
    const auto follow = [this](krScriptConnection& connection, auto pinsOf)
    {
        std::set<std::pair<int32_t, int32_t>> passed;
        for (;;)
        {
            const int32_t record = FindRecord(connection.target);
            if (record < 0 || !records_[size_t(record)].IsScript()) return;
            const int32_t pin = FindScriptEntry(pinsOf(records_[size_t(record)]), connection.targetPin);
            if (pin < 0 || !passed.insert({record, pin}).second) return;
            const krScriptPinRef& inner = pinsOf(records_[size_t(record)])[size_t(pin)];
            connection.target = inner.owner;
            connection.targetPin = inner.pin;
        }
    };
    for (size_t r = 0; r < records_.size(); ++r)
    {
        for (size_t p = 0; p < records_[r].callPinsOut.size(); ++p)
            for (size_t c = 0; c < records_[r].callPinsOut[p].connections.size(); ++c)
                if (!records_[r].callPinsOut[p].connections[c].toRoot)
                    follow(records_[r].callPinsOut[p].connections[c],
                           [](krScriptRecord& x) -> std::vector<krScriptPinRef>& { return x.callPinsIn; });
        for (size_t p = 0; p < records_[r].dataPinsIn.size(); ++p)
            for (size_t c = 0; c < records_[r].dataPinsIn[p].connections.size(); ++c)
                if (!records_[r].dataPinsIn[p].connections[c].toRoot)
                    follow(records_[r].dataPinsIn[p].connections[c],
                           [](krScriptRecord& x) -> std::vector<krScriptPinRef>& { return x.dataPinsOut; });
    }
}

// Phase 6.
void krScriptCompiler::RemoveSubScripts()
{
    // Starting at begin() + 1 keeps the root at index 0 even though it is a script; the remaining
    // nodes keep their order.
    records_.erase(std::remove_if(records_.begin() + 1, records_.end(),
                                  [](const krScriptRecord& record) { return record.IsScript(); }),
                   records_.end());
    // Removal shifts indices, so the index is built again.
    RebuildIndex();
}

// Phase 7: indices of the connections to nodes (one naming nothing is dropped)
// and the payload sizes.
void krScriptCompiler::ResolveIndices()
{
    bool dropped = false;
    const auto resolve = [this, &dropped](std::vector<krScriptConnection>& connections, auto pinsOf)
    {
        std::erase_if(connections,
                      [&](krScriptConnection& connection)
                      {
                          // A connection to the root keeps the record and pin that
                          // ConnectExportedOuts gave it.
                          if (connection.toRoot) return false;
                          // The root's pins are reached only through its exports.
                          const int32_t record = FindRecord(connection.target);
                          // A target found at index 0, the root, counts as not found and is
                          // dropped.
                          connection.record = record >= 1 ? record : -1;
                          connection.pin =
                              connection.record < 0
                                  ? -1
                                  : FindScriptEntry(pinsOf(records_[size_t(record)]), connection.targetPin);
                          const bool unresolved = connection.record < 0 || connection.pin < 0;
                          // All drops in every record lead to a single summary line at the end.
                          dropped |= unresolved;
                          return unresolved;
                      });
    };
    for (krScriptRecord& record : records_)
    {
        for (krScriptLinkPin& pin : record.callPinsOut)
        {
            resolve(pin.connections,
                    [](krScriptRecord& x) -> std::vector<krScriptPinRef>& { return x.callPinsIn; });
            // A non-list pin that still has several connections after the drops is reported; the
            // file keeps only its first.
            if (!pin.isList && pin.connections.size() > 1)
                krConsoleHub::Printf("^1%ls.%ls has %d connections; the compiled file keeps the first",
                                     record.name, pin.name, int32_t(pin.connections.size()));
        }
        for (krScriptLinkPin& pin : record.dataPinsIn)
            resolve(pin.connections,
                    [](krScriptRecord& x) -> std::vector<krScriptPinRef>& { return x.dataPinsOut; });
        ReportTypeMismatches(records_, record);
        // Payload sizes are computed after the drops, so they count only the connections that are
        // compiled.
        record.payloadBytes = PayloadBytesOf(record);
    }
    if (dropped) krConsoleHub::Printf("^1Connections to records or pins that do not exist are left out");
}
