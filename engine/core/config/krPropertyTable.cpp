/*
 * Keeps named records in a reference-counted block that table copies share, found by hash and then
 * by case-insensitive name, with parent tables searched for names missing here. Set first gives
 * the table a block of its own, stores the filtered value and tells the record's listeners under a
 * BlockHold; AddListener instead attaches to the shared block.
 */
#include "engine/core/config/krPropertyTable.h"

#include "engine/core/base/krStringCaseFold.h"

#include <algorithm>
#include <map>
#include <string_view>

struct krPropertyTable::Block
{
    // Equal hashes keep the order in which their names arrived.
    std::multimap<uint32_t, krProperty> records;
    // The table that creates a block is its first sharer; each copy adds one, and the last to
    // release deletes it.
    int32_t refCount = 1;
};

// A name to look for: its hash, and the name itself unless only the hash is known.
// Keeps a block alive while listeners run, even if one drops the last other sharer.
struct krPropertyTable::BlockHold
{
    explicit BlockHold(Block* held) : block(held) { ++block->refCount; }
    ~BlockHold()
    {
        if (--block->refCount == 0) delete block;
    }
    BlockHold(const BlockHold&) = delete;
    BlockHold& operator=(const BlockHold&) = delete;

    Block* block;
};

struct krPropertyTable::NameKey
{
    uint32_t hash;
    const std::u16string_view* name;

    bool Matches(const krProperty& record) const
    {
        // A key without a name matches the first record under its hash, in arrival order.
        return !name || krCompareNoCase(record.GetName().View(), *name) == 0;
    }
};

namespace
{
// Parent lists are set up by code, not data; the limit only stops a cycle.
constexpr int kMaxParentDepth = 32;
} // namespace

krPropertyTable::krPropertyTable(const krPropertyTable& other)
    : block_(other.block_), parents_(other.parents_), filter_(other.filter_)
{
    if (block_) ++block_->refCount;
}

krPropertyTable& krPropertyTable::operator=(const krPropertyTable& other)
{
    // The same block, self-assignment included, keeps its count as it is; releasing first could
    // delete the very block being assigned.
    if (block_ != other.block_)
    {
        Release();
        block_ = other.block_;
        if (block_) ++block_->refCount;
    }
    parents_ = other.parents_;
    filter_ = other.filter_;
    ++changes_;
    return *this;
}

krPropertyTable::~krPropertyTable()
{
    Release();
}

void krPropertyTable::Release()
{
    if (block_ && --block_->refCount == 0) delete block_;
    block_ = nullptr;
}

void krPropertyTable::EnsureBlock()
{
    if (!block_) block_ = new Block;
}

void krPropertyTable::Detach()
{
    // A sole owner changes in place. Otherwise each record is cloned into a new block, and
    // inserting at the end keeps records of equal hash in their order. The old block loses only
    // this sharer, so it is never deleted here.
    if (block_->refCount <= 1) return;
    Block* own = new Block;
    for (const auto& [hash, record] : block_->records)
        own->records.emplace_hint(own->records.end(), hash, record.Clone());
    --block_->refCount;
    block_ = own;
}

// ---- lookups ----------------------------------------------------------------

const krProperty* krPropertyTable::FindOwn(const NameKey& key) const
{
    if (!block_) return nullptr;
    const auto [first, last] = block_->records.equal_range(key.hash);
    for (auto it = first; it != last; ++it)
        if (key.Matches(it->second)) return &it->second;
    return nullptr;
}

const krProperty* krPropertyTable::FindDeep(const NameKey& key, int depth) const
{
    // Once the depth passes 32 the search gives up, which ends a parent cycle as not found.
    if (!block_ || depth > kMaxParentDepth) return nullptr;
    if (const krProperty* own = FindOwn(key)) return own;
    for (const krPropertyTable* parent : parents_)
        if (const krProperty* found = parent->FindDeep(key, depth + 1)) return found;
    return nullptr;
}

const krProperty& krPropertyTable::Lookup(const NameKey& key) const
{
    const krProperty* found = FindDeep(key, 0);
    return found ? *found : krProperty::Missing;
}

bool krPropertyTable::Holds(const NameKey& key) const
{
    // Unlike FindDeep, this asks the parents even when the table has no block; they start at depth
    // 1.
    if (FindOwn(key)) return true;
    for (const krPropertyTable* parent : parents_)
        if (parent->FindDeep(key, 1)) return true;
    return false;
}

const krProperty& krPropertyTable::Get(const char16_t* name) const
{
    const std::u16string_view view = name ? std::u16string_view(name) : std::u16string_view();
    return Lookup({HashStringW(name), &view});
}

const krProperty& krPropertyTable::GetByName(const krString& name) const
{
    const std::u16string_view view = name.View();
    return Lookup({name.Hash(), &view});
}

const krProperty& krPropertyTable::GetByHash(uint32_t hash) const
{
    return Lookup({hash, nullptr});
}

const krProperty* krPropertyTable::FindByHash(uint32_t hash) const
{
    return FindDeep({hash, nullptr}, 0);
}

std::vector<const krProperty*> krPropertyTable::GetRecords() const
{
    std::vector<const krProperty*> records;
    if (!block_) return records;
    records.reserve(block_->records.size());
    for (const auto& [hash, record] : block_->records)
        records.push_back(&record);
    return records;
}

bool krPropertyTable::Has(const krString& name) const
{
    const std::u16string_view view = name.View();
    return Holds({name.Hash(), &view});
}

bool krPropertyTable::HasW(const char16_t* name) const
{
    const std::u16string_view view = name ? std::u16string_view(name) : std::u16string_view();
    return Holds({HashStringW(name), &view});
}

// ---- changes ----------------------------------------------------------------

namespace
{
// Tells the listeners of a record about a change. A listener that is removed by
// an earlier one in the same round is not called; one added meanwhile waits for
// the next change.
void Notify(const krProperty& record, const krString& name, const krString& value)
{
    const std::vector<krPropertyListener*> round = record.GetListeners();
    for (krPropertyListener* listener : round)
    {
        const auto& live = record.GetListeners();
        if (std::find(live.begin(), live.end(), listener) == live.end()) continue;
        if (!listener->OnPropertyChanged(name, value)) break;
    }
}
} // namespace

krString krPropertyTable::Filtered(const krString& name, const krString& value) const
{
    return filter_ ? filter_(name, value) : value;
}

krProperty* krPropertyTable::FindOwnForChange(const NameKey& key)
{
    // Only reached from non-const members, so the record the result points to belongs to a table
    // being changed.
    return const_cast<krProperty*>(FindOwn(key));
}

krProperty& krPropertyTable::FindOrInsert(const krString& name, const krString& value)
{
    const std::u16string_view view = name.View();
    const uint32_t hash = name.Hash();
    // Needs a block, which both callers make sure of. Only a new record's value passes the filter
    // here; an existing record is returned unchanged.
    if (krProperty* found = FindOwnForChange({hash, &view})) return *found;
    return block_->records.emplace(hash, krProperty(name, Filtered(name, value)))->second;
}

void krPropertyTable::Set(const krString& name, const krString& value, bool force)
{
    EnsureBlock();
    // Detach comes before the lookup, so the record changed is this table's own and no sharer sees
    // the new value.
    Detach();
    const std::u16string_view view = name.View();
    krProperty* record = FindOwnForChange({name.Hash(), &view});
    if (!record)
    {
        // A new name is stored filtered and counted as a change, but it has no listeners to tell
        // yet.
        FindOrInsert(name, value);
        ++changes_;
        return;
    }
    const krString stored = Filtered(name, value);
    // The filtered value is the one compared, so a value that the filter turns into the stored one
    // changes nothing.
    if (!force && record->GetValue().Equals(stored)) return;
    record->SetValue(stored);
    ++changes_;
    // Held across the listeners: one of them may reassign this table or a sharer, dropping the
    // block's last other reference while the record is still in use.
    const BlockHold hold(block_);
    Notify(*record, name, stored);
}

void krPropertyTable::AddListener(const krString& name, krPropertyListener* listener,
                                  const krString& defaultValue)
{
    EnsureBlock();
    // Comparing the record count tells whether FindOrInsert added the default record, the only
    // case that moves the change counter.
    const size_t before = block_->records.size();
    krProperty& record = FindOrInsert(name, defaultValue);
    if (block_->records.size() != before) ++changes_;
    // There is no Detach here: the listener joins the block that every sharer sees. The same
    // listener may be added twice and is then called twice per change.
    record.listeners_.push_back(listener);
    const krString current = record.GetValue();
    const BlockHold hold(block_);
    listener->OnPropertyChanged(name, current);
}

void krPropertyTable::RemoveListener(const krString& name, krPropertyListener* listener)
{
    const std::u16string_view view = name.View();
    // Only this table's own block is searched, not its parents; a missing record or listener is
    // ignored.
    krProperty* record = FindOwnForChange({name.Hash(), &view});
    if (!record) return;
    auto& listeners = record->listeners_;
    const auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

void krPropertyTable::RemoveListenerFromAll(krPropertyListener* listener)
{
    if (!block_) return;
    for (auto& [hash, record] : block_->records)
    {
        auto& listeners = record.listeners_;
        const auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it != listeners.end()) listeners.erase(it);
    }
}

void krPropertyTable::AddParent(const krPropertyTable* parent)
{
    // Null and self are ignored; a parent added twice is searched twice, and longer cycles end at
    // the depth limit.
    if (!parent || parent == this) return;
    parents_.push_back(parent);
    ++changes_;
}
