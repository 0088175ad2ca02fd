#pragma once
// A table of named text values: the engine's configuration (krVariables), the
// attributes of menu elements, message properties. Copies share one block of
// records until one of them is changed. A name is found by its hash and then by
// its stored name (case-insensitive), so two names whose hashes collide stay two
// records.
#include "engine/core/base/krString.h"
#include "engine/core/config/krProperty.h"

#include <cstdint>
#include <vector>

class krPropertyTable
{
public:
    // Adjusts a value before the table stores it.
    using ValueFilter = krString (*)(const krString& name, const krString& value);

    constexpr krPropertyTable() = default;
    constexpr explicit krPropertyTable(ValueFilter filter) : filter_(filter) {}
    // Shares the other's block and copies its parent list.
    krPropertyTable(const krPropertyTable& other);
    krPropertyTable& operator=(const krPropertyTable& other);
    ~krPropertyTable();

    // A new table holding the name/value lines of text (see ParseText).
    static krPropertyTable LoadFile(const krString& text, const krString& prefix);
    void EnsureBlock();

    // Lookups never change the table and never return null: a name that neither
    // the table nor its parents hold gives krProperty::Missing. A table without a
    // block answers Missing without asking its parents.
    const krProperty& Get(const char16_t* name) const;
    const krProperty& GetByName(const krString& name) const;
    // For callers that have only the hash: the first record filed under it.
    const krProperty& GetByHash(uint32_t hash) const;
    const krProperty* FindByHash(uint32_t hash) const;
    // Asks the parents also when the table has no block.
    bool Has(const krString& name) const;
    bool HasW(const char16_t* name) const;

    // Stores the value when it differs from the stored one other than in letter
    // case, or when forced, and then tells the record's listeners in order. A new
    // name is stored without telling anyone.
    void Set(const krString& name, const krString& value, bool force = false);
    // Attaches to the block that every sharer sees (creating the record with the
    // default value when missing) and tells the listener the current value at once.
    void AddListener(const krString& name, krPropertyListener* listener, const krString& defaultValue);
    void RemoveListener(const krString& name, krPropertyListener* listener);
    void RemoveListenerFromAll(krPropertyListener* listener);
    // Moves whenever what a lookup may answer changes: a value stored, a name
    // added, the table assigned or given a parent (a parent's own changes do not
    // move it, nor do a sharer's listeners). A reader that keeps typed values
    // reads them again when it moved.
    uint32_t GetChangeCount() const { return changes_; }
    // The table's own records in hash order (parents not included).
    std::vector<const krProperty*> GetRecords() const;
    // A table searched, in the order added, for names this one lacks. Not owned.
    void AddParent(const krPropertyTable* parent);

    // Property text: lines end at CR (the character after it is skipped, so CR LF
    // is one end and a lone LF belongs to the line); empty lines and lines that
    // begin with ';' are skipped; the first space splits name from value. The line
    // "FILE <name>" reads the file prefix + name in place, unless that file is being
    // read already (it includes itself), the includes nest more than 16 deep, or the
    // text has read kMaxIncludedFiles files already: each gives a console line.
    void ParseText(const krString& text, const krString& prefix);
    void Parse(const krString& text) { ParseText(text, krString()); }
    static constexpr int kMaxIncludedFiles = 256;
    // "VAR <name> <value>" and CR LF per record, in hash order, for the shader loader.
    krString BuildVarText() const;
    // Writes the records as script lines var("name", "value") in name order, so
    // that running the file sets them again. False when the file was not written,
    // with the reason in whyNot when given.
    bool SaveVars(const krString& fileName, krString* whyNot = nullptr) const;

private:
    struct Block;
    struct BlockHold;
    struct NameKey;
    struct Includes;

    const krProperty* FindOwn(const NameKey& key) const;
    const krProperty* FindDeep(const NameKey& key, int depth) const;
    const krProperty& Lookup(const NameKey& key) const;
    bool Holds(const NameKey& key) const;
    krProperty* FindOwnForChange(const NameKey& key);
    krProperty& FindOrInsert(const krString& name, const krString& value);
    // Gives the table a block of its own when it shares one.
    void Detach();
    void Release();
    krString Filtered(const krString& name, const krString& value) const;
    void ParseTextAt(const krString& text, const krString& prefix, Includes& includes);
    void Include(const krString& path, const krString& prefix, Includes& includes);

    Block* block_ = nullptr;
    std::vector<const krPropertyTable*> parents_;
    ValueFilter filter_ = nullptr;
    uint32_t changes_ = 0;
};
