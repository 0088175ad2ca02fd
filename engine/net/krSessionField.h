#pragma once
// What a Steam session answers the layer, kept so that no change can pass
// unseen: a session's ids live in counted fields, and making, changing or
// dropping any of them moves one program-wide counter. The layer reads a
// counting session's ids afresh only when the counter moved. Main thread only.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace krSessionFieldDetail
{
extern uint32_t changes;
}

// The program-wide count of changes to counted session fields; read for
// every packet, so kept inline.
inline uint32_t SessionIdChanges()
{
    return krSessionFieldDetail::changes;
}
inline void NoteSessionIdChange()
{
    ++krSessionFieldDetail::changes;
}

// A value read freely and written only through assignment, which counts a
// change when the value differs.
template <class T> class krSessionField
{
public:
    krSessionField(T value = {}) : value_(std::move(value)) { NoteSessionIdChange(); }
    ~krSessionField() { NoteSessionIdChange(); }
    krSessionField(const krSessionField&) = delete;
    krSessionField& operator=(const krSessionField&) = delete;

    krSessionField& operator=(const T& value)
    {
        if (value_ == value) return *this;
        value_ = value;
        NoteSessionIdChange();
        return *this;
    }
    operator const T&() const { return value_; }
    const T& Get() const { return value_; }
    // A counted pointer reads as the pointer.
    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_;
};
