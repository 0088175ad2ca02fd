#pragma once
// One node in a script of its own (XscFedNodeFile): the host feeds its data pins
// in with values of any type, calls its call pins in and reads or writes its
// data pins out, each by its name.
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "tests/engine/vscript/krScriptTestRig.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

class FedNode
{
public:
    FedNode(ScriptTest& rig, krScriptMain& script, const char* className)
        : rig_(rig), script_(script), type_(*krScriptNodeRegistry::Global().Find(ScriptClassIdOf(className)))
    {
    }

    static XscBuilder File(const char* className, const XscPayload& values = {})
    {
        return XscFedNodeFile(*krScriptNodeRegistry::Global().Find(ScriptClassIdOf(className)), values);
    }

    // Data pin in k reads the value from now on (any trivially copyable type
    // of up to 48 bytes; the rest of the 48 is zero).
    template <class T> FedNode& Feed(size_t k, const T& value)
    {
        std::array<unsigned char, 48>& slot = inputs_.emplace_back();
        slot.fill(0);
        std::memcpy(slot.data(), &value, sizeof(T));
        script_.BindDataIn(Name(u"D", k), &krScriptCopy48, slot.data());
        return *this;
    }
    FedNode& FeedBytes(size_t k, const std::array<unsigned char, 48>& bytes)
    {
        std::array<unsigned char, 48>& slot = inputs_.emplace_back(bytes);
        script_.BindDataIn(Name(u"D", k), &krScriptCopy48, slot.data());
        return *this;
    }

    template <class T> T Get(std::string_view pin, T value = T{})
    {
        script_.ReadDataOut(rig_.scheduler, Name(u"O", OutIndex(pin)), value);
        return value;
    }
    // A Set... pin reads the value.
    template <class T> void Set(std::string_view pin, T value)
    {
        script_.ReadDataOut(rig_.scheduler, Name(u"O", OutIndex(pin)), value);
    }
    void Call(std::string_view pin)
    {
        for (size_t i = 0; i < type_.callPinsIn.size(); ++i)
            if (pin == type_.callPinsIn[i].name) script_.CallIn(rig_.scheduler, Name(u"C", i));
    }

    krScriptMain& Script() const { return script_; }
    const krScriptNodeType& Type() const { return type_; }

private:
    static krString Name(const char16_t* prefix, size_t index)
    {
        return krString::Format(u"%ls%d", prefix, int32_t(index));
    }
    size_t OutIndex(std::string_view pin) const
    {
        for (size_t i = 0; i < type_.dataPinsOut.size(); ++i)
            if (pin == type_.dataPinsOut[i].name) return i;
        ADD_FAILURE() << "no data pin out " << pin;
        return 0;
    }

    ScriptTest& rig_;
    krScriptMain& script_;
    const krScriptNodeType& type_;
    std::deque<std::array<unsigned char, 48>> inputs_;
};

inline FedNode LoadFedNode(ScriptTest& rig, const char* className, const XscPayload& values = {})
{
    return FedNode(rig, rig.Load(FedNode::File(className, values)), className);
}
