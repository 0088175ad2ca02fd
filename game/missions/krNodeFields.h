#pragma once
// A node's record listed once for both directions. A node writes
//
//   template <class Fields> void ListFields(Fields& fields)
//   {
//       fields.String(name);
//       fields.Int8(allowCarselect, kAllowCarselectFrom);
//   }
//
// naming each field in file order with the data version that added it (0 for
// the first). The writer writes every field, since it writes the newest
// version; the reader reads those the file's version holds and leaves the
// others as they were. Layouts that no version rule describes (fields a later
// version dropped, older encodings of a field) go under
// `if constexpr (Fields::kReading)` with the reader itself.
#include "engine/core/base/krString.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <cstdint>
#include <span>
#include <vector>

// What both directions build from their primitives.
template <class Fields> class krNodeFieldList
{
public:
    void Int32s(std::span<int32_t> values, int32_t since = 0)
    {
        for (int32_t& value : values)
            Self().Int32(value, since);
    }
    void Floats(std::span<float> values, int32_t since = 0)
    {
        for (float& value : values)
            Self().Float(value, since);
    }
    // x, y and z, then w, which files older than wSince lack.
    template <class Vector> void XYZW(Vector& vector, int32_t wSince = 0, int32_t since = 0)
    {
        for (float* value : {&vector.x, &vector.y, &vector.z})
            Self().Float(*value, since);
        Self().Float(vector.w, wSince > since ? wSince : since);
    }
    template <class Color> void RGBA(Color& color, int32_t since = 0)
    {
        for (float* value : {&color.r, &color.g, &color.b, &color.a})
            Self().Float(*value, since);
    }

private:
    Fields& Self() { return static_cast<Fields&>(*this); }
};

class krNodeFieldWriter : public krNodeFieldList<krNodeFieldWriter>
{
public:
    static constexpr bool kReading = false;

    explicit krNodeFieldWriter(krSerializeSave& writer) : writer(writer) {}

    bool Has(int32_t /*since*/) const { return true; }
    int32_t Version() const { return writer.dataVersion; }

    void Int8(uint8_t& value, int32_t /*since*/ = 0) { writer.WriteInt8(value); }
    void Int32(int32_t& value, int32_t /*since*/ = 0) { writer.WriteInt32(value); }
    void Float(float& value, int32_t /*since*/ = 0) { writer.WriteFloat(value); }
    void String(krString& text, int32_t /*since*/ = 0) { writer.WriteString(text); }
    void Reference(int32_t& id, int32_t /*since*/ = 0) { writer.WriteReference(id); }
    void References(std::vector<int32_t>& ids, int32_t /*since*/ = 0) { writer.WriteReferenceList(ids); }
    void Bytes(std::span<uint8_t> bytes, int32_t /*since*/ = 0)
    {
        writer.WriteBytes(bytes.data(), int32_t(bytes.size()));
    }
    // The list's count; its entries follow, listed by the caller.
    template <class List> void Count(List& list, int32_t /*bytesPerEntry*/, int32_t /*since*/ = 0)
    {
        writer.WriteInt32(int32_t(list.size()));
    }
    // A count, then the texts.
    void Strings(std::vector<krString>& texts, int32_t /*since*/ = 0)
    {
        writer.WriteInt32(int32_t(texts.size()));
        for (const krString& text : texts)
            writer.WriteString(text);
    }

    krSerializeSave& writer;
};

class krNodeFieldReader : public krNodeFieldList<krNodeFieldReader>
{
public:
    static constexpr bool kReading = true;

    explicit krNodeFieldReader(krSerializeLoad& reader) : reader(reader) {}

    bool Has(int32_t since) const { return reader.dataVersion >= since; }
    int32_t Version() const { return reader.dataVersion; }

    void Int8(uint8_t& value, int32_t since = 0)
    {
        if (Has(since)) value = uint8_t(reader.ReadInt8());
    }
    void Int32(int32_t& value, int32_t since = 0)
    {
        if (Has(since)) value = reader.ReadInt32();
    }
    void Float(float& value, int32_t since = 0)
    {
        if (Has(since)) value = reader.ReadFloat();
    }
    void String(krString& text, int32_t since = 0)
    {
        if (Has(since)) reader.ReadString(text);
    }
    void Reference(int32_t& id, int32_t since = 0)
    {
        if (Has(since)) reader.ReadReference(id);
    }
    void References(std::vector<int32_t>& ids, int32_t since = 0)
    {
        if (Has(since)) reader.ReadReferenceList(ids);
    }
    // One reference where older files hold what is now a counted list.
    int32_t SingleReference()
    {
        int32_t id = 0;
        reader.ReadReference(id);
        return id;
    }
    void Bytes(std::span<uint8_t> bytes, int32_t since = 0)
    {
        if (Has(since)) reader.ReadBytes(bytes.data(), int32_t(bytes.size()));
    }
    // A count the rest of the file can hold, entries taking at least
    // bytesPerEntry each; the list gets that many fresh entries.
    template <class List> void Count(List& list, int32_t bytesPerEntry, int32_t since = 0)
    {
        if (Has(since)) list.assign(size_t(reader.ReadCount(bytesPerEntry)), typename List::value_type{});
    }
    void Strings(std::vector<krString>& texts, int32_t since = 0)
    {
        if (!Has(since)) return;
        // Each text takes at least its length.
        texts.resize(size_t(reader.ReadCount(4)));
        for (krString& text : texts)
            reader.ReadString(text);
    }

    krSerializeLoad& reader;
};
