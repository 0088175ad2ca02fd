// The start tags of a source, each by the first of these that fits: a
// sub-script, a node, a call pin out or data pin in of the last record (the
// pin that Connection elements then add to), a value of the last record, a
// connection, the four exports. Anything else is ignored.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/compiler/krScriptValueAttributes.h"

#include <set>

namespace
{

// The last of the attributes of that name (without case), or null.
const char* Attribute(const char** attributes, const char* name)
{
    // Scans name/value pairs until a null name or value and keeps overwriting the match, so with
    // duplicates the later one wins: ID="A" then ID="B" gives "B".
    const char* found = nullptr;
    for (const char** pair = attributes; pair[0] && pair[1]; pair += 2)
        if (StrEqualNoCase(pair[0], name)) found = pair[1];
    return found;
}

// A missing attribute gives an empty string, the same as an attribute set to empty text.
krString AttributeText(const char** attributes, const char* name)
{
    const char* value = Attribute(attributes, name);
    return value ? krString::FromUtf8(value) : krString();
}

// Node type names all start so; a name of that form that no type has is a
// node the compiler cannot make.
bool LooksLikeNodeType(const char* name)
{
    // The test is a case-insensitive prefix only. It is asked only after the lookup in types_
    // fails, so a known type is never taken for an unknown one.
    return StrStartsWithNoCase(name, "krScript");
}

} // namespace

// Order decides meaning. A known type always makes a node, even while skipping. After an unknown
// node type, every pin, value, connection and export element is dropped until the next node or
// sub-script clears skipping_. A pin name wins over a value name of the last record, and only
// names that are neither reach the Connection and export tests. Once refused_ is set, nothing more
// is read.
void krScriptCompiler::OnStartElement(const char* name, const char** attributes)
{
    if (refused_) return;
    if (StrEqualNoCase(name, "SubScript")) return ReadSubScript(attributes);
    const auto type = types_.find(krString::FromUtf8(name));
    if (type != types_.end()) return AddNode(type->second, attributes);
    if (LooksLikeNodeType(name))
    {
        Warn("^1Unknown node type %ls in %ls: its pins and values are ignored", krString::FromUtf8(name));
        // Without this flag the unknown node's children would attach to the record before it,
        // which is still Last().
        skipping_ = true;
        return;
    }
    if (skipping_) return;
    if (ChoosePin(name) || SetValue(name, attributes)) return;
    if (StrEqualNoCase(name, "Connection")) return AddConnection(attributes);
    for (const char* kind : {"ExportCallPinIn", "ExportCallPinOut", "ExportDataPinIn", "ExportDataPinOut"})
        if (StrEqualNoCase(name, kind)) return AddExport(kind, attributes);
}

// The script record is made first and its index kept on scriptStack_ while its file is read, so
// the records that file makes come after it. A missing FileName gives empty text, which goes to
// IsNameInsideMounts like any other name.
void krScriptCompiler::ReadSubScript(const char** attributes)
{
    // A sub-script ends any skipping left by an unknown node before it.
    skipping_ = false;
    const int32_t index = int32_t(records_.size());
    krScriptRecord& script = records_.emplace_back();
    if (const char* id = Attribute(attributes, "ID")) script.name = Scoped(id);
    IndexLast();
    const krString fileName = AttributeText(attributes, "FileName");
    scriptStack_.push_back(index);
    // The name comes from a source: it is read only inside the mounts.
    if (IsNameInsideMounts(fileName))
        ReadScriptXml(fileName);
    else
        krConsoleHub::Printf("^1Sub-script %ls lies outside the data folders", fileName);
    // Popped whether or not the file could be read.
    scriptStack_.pop_back();
    // After the records its file made, so that the elements that follow see it last.
    MoveToEnd(index);
    // Record order changed with the move, so the chosen pin is forgotten: a Connection right after
    // a sub-script warns until a pin element picks one again.
    current_ = {};
}

// Fills the new record from its type, in the type's order. Each pin's name, owner and pin name
// start equal, the owner being the scoped ID or empty when the element has none. Each value keeps
// its struct defaults, with only its type name set.
void krScriptCompiler::AddNode(const krScriptNodeType& type, const char** attributes)
{
    skipping_ = false;
    krScriptRecord& node = records_.emplace_back();
    node.type = &type;
    if (const char* id = Attribute(attributes, "ID")) node.name = Scoped(id);
    IndexLast();
    for (const krScriptCallPinIn& pin : type.callPinsIn)
        node.callPinsIn.push_back({krString::FromUtf8(pin.name), node.name, krString::FromUtf8(pin.name)});
    for (const krScriptCallPinOut& pin : type.callPinsOut)
    {
        const krString pinName = krString::FromUtf8(pin.name);
        node.callPinsOut.push_back({pinName, node.name, pinName, pin.isList, {}});
    }
    for (const krScriptDataPinIn& pin : type.dataPinsIn)
    {
        const krString pinName = krString::FromUtf8(pin.name);
        // For a data pin in, the fourth field takes the pin's type; the writer reads that field
        // only on call pins out.
        node.dataPinsIn.push_back({pinName, node.name, pinName, int32_t(pin.type), {}});
    }
    for (const krScriptDataPinOut& pin : type.dataPinsOut)
        node.dataPinsOut.push_back({krString::FromUtf8(pin.name), node.name, krString::FromUtf8(pin.name)});
    for (const krScriptValueField& field : type.values)
    {
        krScriptValueEntry& value = node.values.emplace_back();
        value.name = value.valueName = krString::FromUtf8(field.name);
        value.owner = node.name;
        value.typeName = krString::FromUtf8(GetScriptTypeName(field.type));
    }
}

// Looks only at the last record, call pins out first, so a name that is also a data pin in picks
// the call pin out. A match sets current_ for the Connection elements that follow; no match leaves
// current_ as it was.
bool krScriptCompiler::ChoosePin(const char* name)
{
    const krString pinName = krString::FromUtf8(name);
    const int32_t record = int32_t(records_.size()) - 1;
    if (const int32_t entry = FindScriptEntry(Last().callPinsOut, pinName); entry >= 0)
    {
        current_ = {record, PinKind::CallOut, entry};
        return true;
    }
    if (const int32_t entry = FindScriptEntry(Last().dataPinsIn, pinName); entry >= 0)
    {
        current_ = {record, PinKind::DataIn, entry};
        return true;
    }
    return false;
}

// Returns true once the name is a value of the last record, even when nothing can be set, so the
// element goes no further in OnStartElement.
bool krScriptCompiler::SetValue(const char* name, const char** attributes)
{
    const int32_t found = FindScriptEntry(Last().values, krString::FromUtf8(name));
    if (found < 0) return false;
    // Through the exports of sub-scripts to the node's own value.
    const krScriptRecord* holder = &Last();
    krScriptValueEntry* value = &Last().values[size_t(found)];
    // Each hop moves to the record named by the entry's owner and takes its first value with the
    // same valueName. A repeated entry, a missing record or a missing value ends the search
    // without setting anything.
    std::set<const krScriptValueEntry*> visited;
    while (holder->IsScript())
    {
        if (!visited.insert(value).second) return true;
        const int32_t record = FindRecord(value->owner);
        if (record < 0) return true;
        holder = &records_[size_t(record)];
        krScriptValueEntry* inner = nullptr;
        for (krScriptValueEntry& entry : records_[size_t(record)].values)
            if (!inner && entry.valueName.Equals(value->valueName)) inner = &entry;
        if (!inner) return true;
        value = inner;
    }
    // Every Export attribute adds one entry, unlike Attribute, which keeps the last: Export="A"
    // Export="B" makes two. Each points straight at the node's value and keeps its type's defaults
    // rather than the numbers set below.
    for (const char** pair = attributes; pair[0] && pair[1]; pair += 2)
        if (StrEqualNoCase(pair[0], "Export"))
        {
            krScriptValueEntry exported;
            exported.name = krString::FromUtf8(pair[1]);
            exported.owner = value->owner;
            exported.valueName = value->valueName;
            exported.typeName = value->typeName;
            Script().values.push_back(std::move(exported));
        }
    // The value is a node's: the script's list that grew is another.
    SetScriptValue(*value, attributes);
    return true;
}

// Checks both indices against the current vectors and gives null when either is out of range,
// which AddConnection reports as a connection without a pin.
krScriptLinkPin* krScriptCompiler::PinOf(const CurrentPin& pin)
{
    if (pin.record < 0 || size_t(pin.record) >= records_.size()) return nullptr;
    std::vector<krScriptLinkPin>& pins = pin.kind == PinKind::CallOut
                                             ? records_[size_t(pin.record)].callPinsOut
                                             : records_[size_t(pin.record)].dataPinsIn;
    return pin.entry >= 0 && size_t(pin.entry) < pins.size() ? &pins[size_t(pin.entry)] : nullptr;
}

// Follows a script's exported pin, within the same kind of pin list, to the node pin it names,
// then appends the connection there. Only target and targetPin are filled; record, pin and toRoot
// are left to the link step. A cycle, a missing record or a missing pin drops the connection
// without a warning.
void krScriptCompiler::AddConnection(const char** attributes)
{
    krScriptLinkPin* pin = PinOf(current_);
    if (!pin)
    {
        Warn("^1Connection to %ls without a pin before it in %ls", AttributeText(attributes, "ID"));
        return;
    }
    // A script's pin is an export: the connection belongs on the node's own pin.
    const krScriptRecord* holder = &records_[size_t(current_.record)];
    std::set<const krScriptLinkPin*> visited;
    while (holder->IsScript())
    {
        if (!visited.insert(pin).second) return;
        const int32_t record = FindRecord(pin->owner);
        if (record < 0) return;
        holder = &records_[size_t(record)];
        std::vector<krScriptLinkPin>& pins = current_.kind == PinKind::CallOut
                                                 ? records_[size_t(record)].callPinsOut
                                                 : records_[size_t(record)].dataPinsIn;
        // The export's pin field is looked up among the owner's pin names, which on a node equal
        // its pin fields.
        const int32_t entry = FindScriptEntry(pins, pin->pin);
        if (entry < 0) return;
        pin = &pins[size_t(entry)];
    }
    krScriptConnection& connection = pin->connections.emplace_back();
    if (const char* id = Attribute(attributes, "ID")) connection.target = Scoped(id);
    connection.targetPin = AttributeText(attributes, "Pin");
}

// An export names a pin of the record read just before it and is added to Script() under its own
// Name. Only the four export kinds reach here, so the final else is ExportDataPinOut.
void krScriptCompiler::AddExport(const char* kind, const char** attributes)
{
    const krString owner = Last().name;
    const krString name = AttributeText(attributes, "Name");
    const krString pin = AttributeText(attributes, "Pin");
    krScriptRecord& script = Script();
    if (StrEqualNoCase(kind, "ExportCallPinIn"))
        script.callPinsIn.push_back({name, owner, pin});
    else if (StrEqualNoCase(kind, "ExportCallPinOut"))
        script.callPinsOut.push_back({name, owner, pin, 0, {}});
    else if (StrEqualNoCase(kind, "ExportDataPinIn"))
        script.dataPinsIn.push_back({name, owner, pin, 0, {}});
    else
        script.dataPinsOut.push_back({name, owner, pin});
}
