/*
 * Keeps a record's text and parses it to numbers on demand, caching each kind until SetValue
 * clears both caches.
 */
#include "engine/core/config/krProperty.h"

constinit const krProperty krProperty::Missing;

krProperty::krProperty(const krString& name, const krString& value)
    : name_(name), value_(value), present_(true)
{
}

krProperty krProperty::Clone() const
{
    // Listener pointers and caches are copied too, so the detached record keeps its listeners and
    // its parsed numbers.
    krProperty copy(name_.Clone(), value_.Clone());
    copy.listeners_ = listeners_;
    copy.intValue_ = intValue_;
    copy.floatValue_ = floatValue_;
    copy.intCached_ = intCached_;
    copy.floatCached_ = floatCached_;
    copy.present_ = present_;
    return copy;
}

void krProperty::SetValue(const krString& value)
{
    value_ = value;
    present_ = true;
    intCached_ = false;
    floatCached_ = false;
}

int32_t krProperty::GetInt(int32_t defaultValue) const
{
    if (!present_) return defaultValue;
    // The text is parsed on the first read after a change; later reads return the cached number.
    if (!intCached_)
    {
        intValue_ = value_.ToInt();
        intCached_ = true;
    }
    return intValue_;
}

float krProperty::GetFloat(float defaultValue) const
{
    if (!present_) return defaultValue;
    if (!floatCached_)
    {
        floatValue_ = value_.ToFloat();
        floatCached_ = true;
    }
    return floatValue_;
}
