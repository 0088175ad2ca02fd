#pragma once
// What the mission reader needs to make an object of a class it meets in a
// dump: the class id the dump names and a maker of new objects, not yet in any
// scene. The game's registry holds one krTriggerClassFactory per node kind;
// the editor's factories implement the same interface.
#include "engine/core/base/krMessageReceiver.h"

#include <cstdint>
#include <memory>
#include <new>

class krSerializeFactory
{
public:
    explicit krSerializeFactory(int32_t classId) : classId(classId) {}
    virtual ~krSerializeFactory() = default;
    krSerializeFactory(const krSerializeFactory&) = delete;
    krSerializeFactory& operator=(const krSerializeFactory&) = delete;

    // A new object, or null when none could be made.
    virtual std::unique_ptr<krMessageReceiver> Create() const = 0;

    const int32_t classId;
};

template <class T> class krTriggerClassFactory : public krSerializeFactory
{
public:
    krTriggerClassFactory() : krSerializeFactory(T::ClassId) {}
    std::unique_ptr<krMessageReceiver> Create() const override
    {
        return std::unique_ptr<krMessageReceiver>(new (std::nothrow) T);
    }
};
