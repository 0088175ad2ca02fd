#pragma once
// What the compiler reads a visual-script source into: one record per script
// (the root "Entry" and each sub-script) and per node, each with its pins by
// kind and its values, all named by qualified names ("Entry::A::Wait"). A pin
// is seen from outside its record by its name and really held by its owner
// under its pin name: for a node's own pins all three agree; a script's pins
// are its exports, which name a pin of another record.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMatrix.h"
#include "engine/vscript/framework/krScriptNodeType.h"

#include <cstdint>
#include <vector>

struct krScriptConnection
{
    krString target;
    krString targetPin;
    // Set by the link step: the target record's index and the pin's index in
    // its call pins in (for a call pin out) or data pins out (for a data pin in).
    int32_t record = -1;
    int32_t pin = -1;
    // Added by the link step towards one of the root's exported pins.
    bool toRoot = false;
};

// A call pin in or a data pin out.
struct krScriptPinRef
{
    krString name;
    krString owner;
    krString pin;
};

// A call pin out or a data pin in: the pins that carry connections.
struct krScriptLinkPin
{
    krString name;
    krString owner;
    krString pin;
    // A node's call pin out: 1 for a list of targets.
    int32_t isList = 0;
    std::vector<krScriptConnection> connections;
};

// A value of a node, or one a script exports: every type's field is there, the
// type name says which one is written. Values a source never sets keep the
// defaults of their type.
struct krScriptValueEntry
{
    krString name;
    krString owner;
    krString valueName;
    krString typeName;
    int32_t dword = 0;
    float real = 0.0f;
    krVertex vertex;
    krMatrix33 matrix33 = krMatrix33::Identity;
    krMatrix34 matrix34 = krMatrix34::Identity;
    krColor color{1.0f, 1.0f, 1.0f, 1.0f};
    krString text;
};

struct krScriptRecord
{
    // None for a script record.
    const krScriptNodeType* type = nullptr;
    krString name;
    std::vector<krScriptPinRef> callPinsIn;
    std::vector<krScriptLinkPin> callPinsOut;
    std::vector<krScriptLinkPin> dataPinsIn;
    std::vector<krScriptPinRef> dataPinsOut;
    std::vector<krScriptValueEntry> values;
    int32_t payloadBytes = 0;

    bool IsScript() const { return type == nullptr; }
};

// The index of the first entry of that name (case-insensitive) among pins or
// values, -1 when none.
template <class Entry> int32_t FindScriptEntry(const std::vector<Entry>& entries, const krString& name)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name.Equals(name)) return int32_t(i);
    return -1;
}
