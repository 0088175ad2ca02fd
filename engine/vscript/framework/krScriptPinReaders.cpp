// A node's payload: its call pins out, data pins in and values, each pin
// reference checked against the script's records before it is bound.
#include "engine/vscript/framework/krScriptFileFormat.h"
#include "engine/vscript/framework/krScriptLoadContext.h"
#include "engine/vscript/framework/krScriptNodeType.h"

namespace
{

// With no reference only the record word is read and the pin keeps what it held. Otherwise
// FindCallIn writes the target's {object, handler}, or it marks the load refused and leaves the
// pin as it was.
void ReadCallPinOut(void* field, krScriptLoadContext& context)
{
    const int32_t record = context.stream.ReadInt32();
    if (record == krScriptFile::kNoReference) return;
    const int32_t pin = context.stream.ReadInt32();
    context.FindCallIn(record, pin, *static_cast<krScheduledEvent*>(field));
}

// Delayed targets only where the node withdraws them itself: a list fired
// through the scheduler would leave events behind its script.
void ReadCallList(void* field, krScriptLoadContext& context, bool delaysAllowed)
{
    krScriptCallList& targets = *static_cast<krScriptCallList*>(field);
    const int32_t count = context.stream.ReadInt32();
    // The count is refused before Reserve when it is negative or larger than the remaining bytes
    // could hold. A corrupt count therefore cannot make the list reserve memory that the file
    // could never fill.
    if (count < 0 || count > context.BytesLeft() / krScriptFile::kListTargetBytes)
    {
        context.refusedReference = true;
        return;
    }
    targets.Reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t record = context.stream.ReadInt32();
        const int32_t pin = context.stream.ReadInt32();
        const int32_t delay = context.stream.ReadInt32();
        // All three words of this target are already read, so skipping it keeps the stream in step
        // with the next target while the load as a whole is marked refused.
        if (delay != 0 && !delaysAllowed)
        {
            context.refusedReference = true;
            continue;
        }
        krScheduledEvent target;
        // A target whose record or pin is out of range is left out of the list; FindCallIn has
        // already marked the load refused.
        if (context.FindCallIn(record, pin, target)) targets.Add({target.object, target.handler, delay});
    }
}

void ReadCallPinOutList(void* field, krScriptLoadContext& context)
{
    ReadCallList(field, context, false);
}

void ReadTimedCallPinOutList(void* field, krScriptLoadContext& context)
{
    ReadCallList(field, context, true);
}

void ReadDataPinIn(void* field, krScriptLoadContext& context)
{
    const int32_t record = context.stream.ReadInt32();
    if (record == krScriptFile::kNoReference) return;
    const int32_t pin = context.stream.ReadInt32();
    context.FindDataOut(record, pin, *static_cast<krScriptDataLink*>(field));
}

// The reader is chosen by size alone, so Vertex and Color share the 16-byte reader. String, the
// only type of 0 bytes, falls through to the string reader.
krScriptFieldReader ValueReaderOf(krScriptValueType type)
{
    switch (ScriptValueBytes(type))
    {
    case 4:
        return &ReadValueBytes4;
    case 16:
        return &ReadValueBytes16;
    case 48:
        return &ReadValueBytes48;
    }
    return &ReadValueString;
}

} // namespace

// A negative record or one past the loaded types gives null, which the callers below turn into a
// refused reference.
const krScriptNodeType* krScriptLoadContext::RecordType(int32_t record) const
{
    if (record < 0 || size_t(record) >= types.size()) return nullptr;
    return types[size_t(record)];
}

// The pin index is checked against the target type's call pins in. The object is taken from
// objects at the same record index as the type.
bool krScriptLoadContext::FindCallIn(int32_t record, int32_t pin, krScheduledEvent& result)
{
    const krScriptNodeType* type = RecordType(record);
    if (!type || pin < 0 || size_t(pin) >= type->callPinsIn.size())
    {
        refusedReference = true;
        return false;
    }
    result = {objects[size_t(record)], type->callPinsIn[size_t(pin)].method};
    return true;
}

// The braces follow krScriptDataLink's field order, {accessor, object}, which is the reverse of a
// call pin's.
bool krScriptLoadContext::FindDataOut(int32_t record, int32_t pin, krScriptDataLink& result)
{
    const krScriptNodeType* type = RecordType(record);
    if (!type || pin < 0 || size_t(pin) >= type->dataPinsOut.size())
    {
        refusedReference = true;
        return false;
    }
    result = {type->dataPinsOut[size_t(pin)].accessor, objects[size_t(record)]};
    return true;
}

void krScriptNodeFactory::Load(void* address, const krScriptNodeType& type,
                               krScriptLoadContext& context) const
{
    LoadScriptNode(address, type, context);
}

// The stream is read in order, so the call pins out, then the data pins in, then the values must
// come in the order the compiled file holds them. Each reader writes at its field's position
// inside the node's state.
void LoadScriptNode(void* address, const krScriptNodeType& type, krScriptLoadContext& context)
{
    auto* state = static_cast<unsigned char*>(address);
    for (const krScriptCallPinOut& pin : type.callPinsOut)
        pin.reader(state + pin.position, context);
    for (const krScriptDataPinIn& pin : type.dataPinsIn)
        pin.reader(state + pin.position, context);
    for (const krScriptValueField& value : type.values)
        value.reader(state + value.position, context);
}

krScriptCallPinOut ScriptCallOut(const char* name, size_t position)
{
    return {name, position, &ReadCallPinOut, 0};
}

krScriptCallPinOut ScriptCallOutList(const char* name, size_t position)
{
    return {name, position, &ReadCallPinOutList, 1};
}

// This differs from ScriptCallOutList only in accepting targets with a nonzero delay.
krScriptCallPinOut ScriptTimedCallOutList(const char* name, size_t position)
{
    return {name, position, &ReadTimedCallPinOutList, 1};
}

krScriptDataPinIn ScriptDataIn(const char* name, size_t position, krScriptValueType type)
{
    return {name, position, &ReadDataPinIn, type};
}

// The reader is fixed when the field is declared, from the size of its type.
krScriptValueField ScriptValue(const char* name, krScriptValueType type, size_t position)
{
    return {name, type, position, ValueReaderOf(type)};
}
