#pragma once
// Non-owners that may outlive an object, script values above all, keep its
// handle and look the object up on each use: once the object is destroyed the
// lookup gives null, so nothing ever dangles. Handles are never reused.
// Objects of one family (T) share one table. Main thread only.
#include "engine/core/base/krAssert.h"
#include "engine/core/base/krHandleTable.h"

#include <cstdint>

using krHandle = uint64_t; // 0 names nothing

template <class T> class krWeakTarget
{
public:
    krWeakTarget() : handle_(++lastHandle_)
    {
        KR_ASSERT_MAIN_THREAD();
        Live().Insert(handle_, this);
    }
    // A copy is another object, with a handle of its own.
    krWeakTarget(const krWeakTarget&) : krWeakTarget() {}
    krWeakTarget& operator=(const krWeakTarget&) { return *this; }
    ~krWeakTarget()
    {
        KR_ASSERT_MAIN_THREAD();
        Live().Erase(handle_);
    }

    krHandle GetHandle() const { return handle_; }

    static T* FromHandle(krHandle handle)
    {
        KR_ASSERT_MAIN_THREAD();
        return static_cast<T*>(static_cast<krWeakTarget*>(Live().Find(handle)));
    }
    static krHandle HandleOf(const T* object) { return object ? object->GetHandle() : 0; }

private:
    // Never destroyed, so objects torn down at exit can still leave it.
    static krHandleTable& Live()
    {
        static auto& live = *new krHandleTable;
        return live;
    }

    inline static krHandle lastHandle_ = 0;
    krHandle handle_;
};
