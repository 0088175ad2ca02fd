#pragma once
// One named text value of a property table, with the numbers parsed from it kept
// until the value changes, and the objects that want to hear of every change.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krPropertyListener
{
public:
    virtual ~krPropertyListener() = default;
    // True lets the next listener of the record hear of the change; false stops it.
    virtual bool OnPropertyChanged(const krString& name, const krString& value) = 0;
};

class krProperty
{
public:
    // What every lookup that finds nothing returns: empty, not present, never written.
    static const krProperty Missing;

    const krString& GetName() const { return name_; }
    const krString& GetValue() const { return value_; }
    // False only for Missing.
    bool IsPresent() const { return present_; }

    // The default when not present; else the value parsed as a decimal integer
    // (once per change). Integer and float reads keep separate caches.
    int32_t GetInt(int32_t defaultValue) const;
    float GetFloat(float defaultValue) const;

    const std::vector<krPropertyListener*>& GetListeners() const { return listeners_; }

private:
    friend class krPropertyTable;

    krProperty() = default;
    krProperty(const krString& name, const krString& value);
    // An unshared deep copy, for a table that stops sharing its records.
    krProperty Clone() const;
    void SetValue(const krString& value);

    krString name_;
    krString value_;
    std::vector<krPropertyListener*> listeners_;
    mutable int32_t intValue_ = 0;
    mutable float floatValue_ = 0.0f;
    mutable bool intCached_ = false;
    mutable bool floatCached_ = false;
    bool present_ = false;
};
