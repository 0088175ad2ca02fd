#pragma once
// Compiled visual-script files (".XSC") assembled field by field for the tests
// and the fuzz seeds: the header, the record table, record 0's exports and each
// node's payload, with switches that break one field at a time. Node payloads
// follow the node type's tables; the builder does not check them.
#include "engine/core/base/krClassId.h"
#include "engine/vscript/framework/krScriptNodeRegistry.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XscPayload
{
public:
    struct Target
    {
        int32_t record;
        int32_t pin;
        int32_t delay = 0;
    };

    XscPayload& Int(int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(char(uint32_t(value) >> shift));
        return *this;
    }
    XscPayload& Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(int32_t(bits));
    }
    // A connected single pin or data pin.
    XscPayload& Ref(int32_t record, int32_t pin) { return Int(record).Int(pin); }
    XscPayload& NoRef() { return Int(-1); }
    XscPayload& List(std::initializer_list<Target> targets)
    {
        Int(int32_t(targets.size()));
        for (const Target& target : targets)
            Int(target.record).Int(target.pin).Int(target.delay);
        return *this;
    }
    XscPayload& String(std::string_view text)
    {
        Int(int32_t(text.size()));
        bytes_.append(text);
        return *this;
    }
    XscPayload& Vector(float x, float y, float z, float w = 0.0f)
    {
        return Float(x).Float(y).Float(z).Float(w);
    }
    // Three rows of four floats.
    XscPayload& Matrix(const float (&rows)[3][4])
    {
        for (const auto& row : rows)
            for (float value : row)
                Float(value);
        return *this;
    }
    XscPayload& Raw(std::string_view bytes)
    {
        bytes_.append(bytes);
        return *this;
    }

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class XscBuilder
{
public:
    // Record 0's exports; a call pin in or data pin out with record -1 is
    // written unconnected.
    XscBuilder& ExportCallIn(std::string_view name, int32_t record, int32_t pin)
    {
        Targeted(callIns_, name, record, pin);
        return *this;
    }
    XscBuilder& ExportCallOut(std::string_view name)
    {
        ++callOutCount_;
        callOuts_.String(name);
        return *this;
    }
    XscBuilder& ExportDataIn(std::string_view name)
    {
        ++dataInCount_;
        dataIns_.String(name);
        return *this;
    }
    XscBuilder& ExportDataOut(std::string_view name, int32_t record, int32_t pin)
    {
        Targeted(dataOuts_, name, record, pin);
        return *this;
    }

    // The next record (1, 2, ...): fill its payload in table order.
    XscPayload& Node(std::string_view className) { return NodeOfClass(uint32_t(ComputeClassId(className))); }
    XscPayload& NodeOfClass(uint32_t classId)
    {
        records_.push_back({classId, std::nullopt, {}});
        return records_.back().payload;
    }

    // Breaking switches: the header's fields and a record's payload size as given.
    XscBuilder& Magic(std::string_view magic)
    {
        magic_ = magic;
        return *this;
    }
    XscBuilder& BlockSize(int32_t bytes)
    {
        blockSize_ = bytes;
        return *this;
    }
    XscBuilder& RecordCount(int32_t count)
    {
        recordCount_ = count;
        return *this;
    }
    XscBuilder& PayloadBytes(int32_t record, int32_t bytes)
    {
        records_[size_t(record - 1)].payloadBytes = bytes;
        return *this;
    }

    // Unless set, the block size is what the program's registry says its nodes need.
    std::string Build() const
    {
        XscPayload file;
        file.Raw(magic_).Int(blockSize_.value_or(RegisteredBlockSize()));
        file.Int(recordCount_.value_or(int32_t(records_.size()) + 1));
        for (const Record& record : records_)
            file.Int(int32_t(record.classId))
                .Int(record.payloadBytes.value_or(int32_t(record.payload.Bytes().size())));
        file.Int(callIns_.count).Raw(callIns_.bytes.Bytes());
        file.Int(callOutCount_).Raw(callOuts_.Bytes());
        file.Int(dataInCount_).Raw(dataIns_.Bytes());
        file.Int(dataOuts_.count).Raw(dataOuts_.bytes.Bytes());
        for (const Record& record : records_)
            file.Raw(record.payload.Bytes());
        return file.Bytes();
    }

private:
    struct Record
    {
        uint32_t classId;
        std::optional<int32_t> payloadBytes;
        XscPayload payload;
    };

    struct TargetedPins
    {
        int32_t count = 0;
        XscPayload bytes;
    };

    void Targeted(TargetedPins& pins, std::string_view name, int32_t record, int32_t pin)
    {
        ++pins.count;
        pins.bytes.String(name);
        if (record < 0)
            pins.bytes.NoRef();
        else
            pins.bytes.Ref(record, pin);
    }

    int32_t RegisteredBlockSize() const
    {
        int32_t bytes = 0;
        for (const Record& record : records_)
            if (const krScriptNodeType* type = krScriptNodeRegistry::Global().Find(record.classId))
                bytes += type->stateSize;
        return bytes;
    }

    std::string magic_ = "KR2";
    std::optional<int32_t> blockSize_;
    std::optional<int32_t> recordCount_;
    std::deque<Record> records_;
    TargetedPins callIns_;
    int32_t callOutCount_ = 0;
    XscPayload callOuts_;
    int32_t dataInCount_ = 0;
    XscPayload dataIns_;
    TargetedPins dataOuts_;
};

// One node of the type in a file of its own, every pin reachable from the host:
// call pins in exported as "C0", "C1", ..., data pins in reading the host's
// "D0", "D1", ..., data pins out exported as "O0", "O1", ...; call pins out
// unconnected; values: the payload of the node's values.
inline XscBuilder XscFedNodeFile(const krScriptNodeType& type, const XscPayload& values = {})
{
    XscBuilder file;
    for (size_t i = 0; i < type.callPinsIn.size(); ++i)
        file.ExportCallIn("C" + std::to_string(i), 1, int32_t(i));
    for (size_t i = 0; i < type.dataPinsIn.size(); ++i)
        file.ExportDataIn("D" + std::to_string(i));
    for (size_t i = 0; i < type.dataPinsOut.size(); ++i)
        file.ExportDataOut("O" + std::to_string(i), 1, int32_t(i));
    XscPayload& payload = file.Node(type.className);
    for (const krScriptCallPinOut& pin : type.callPinsOut)
        pin.isList ? payload.List({}) : payload.NoRef();
    for (size_t i = 0; i < type.dataPinsIn.size(); ++i)
        payload.Ref(0, int32_t(i));
    payload.Raw(values.Bytes());
    return file;
}
