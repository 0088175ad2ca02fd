#pragma once
// The session's player records, whose Steam ids the Steam layer reads once and
// again only after a change. Reading through a const view is free; every way
// to change them (any mutable access, as a record's id may be written through
// it) counts a change first, so the layer's next packet reads them afresh.
#include "engine/net/krSessionField.h"
#include "game/base/records/krPlayerSetup.h"

#include <initializer_list>
#include <utility>
#include <vector>

class krPlayerRecords
{
public:
    using Records = std::vector<krPlayerSetup>;

    krPlayerRecords() { NoteSessionIdChange(); }
    ~krPlayerRecords() { NoteSessionIdChange(); }
    krPlayerRecords(const krPlayerRecords&) = delete;
    krPlayerRecords& operator=(const krPlayerRecords&) = delete;

    const Records& Get() const { return records_; }
    operator const Records&() const { return records_; }
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const krPlayerSetup& operator[](size_t index) const { return records_[index]; }
    Records::const_iterator begin() const { return records_.begin(); }
    Records::const_iterator end() const { return records_.end(); }

    Records& Edit()
    {
        NoteSessionIdChange();
        return records_;
    }
    operator Records&() { return Edit(); }
    krPlayerRecords& operator=(Records records)
    {
        Edit() = std::move(records);
        return *this;
    }
    krPlayerRecords& operator=(std::initializer_list<krPlayerSetup> records)
    {
        Edit() = records;
        return *this;
    }
    krPlayerSetup& operator[](size_t index) { return Edit()[index]; }
    Records::iterator begin() { return Edit().begin(); }
    Records::iterator end() { return Edit().end(); }
    krPlayerSetup& front() { return Edit().front(); }
    krPlayerSetup& back() { return Edit().back(); }
    template <class... Args> krPlayerSetup& emplace_back(Args&&... args)
    {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    void push_back(const krPlayerSetup& record) { Edit().push_back(record); }
    template <class... Args> Records::iterator insert(Args&&... args)
    {
        return Edit().insert(std::forward<Args>(args)...);
    }
    void clear() { Edit().clear(); }
    void resize(size_t count) { Edit().resize(count); }
    void reserve(size_t count) { Edit().reserve(count); }

private:
    Records records_;
};
