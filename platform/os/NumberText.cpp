/*
 * Parses numbers through a "C" locale object created once, so the process locale's decimal
 * separator has no effect.
 */
#include "platform/os/NumberText.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

namespace os
{
namespace
{

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

int32_t ParseInt32(const char* text)
{
    const long long value = strtoll_l(text, nullptr, 10, CLocale());
    // strtoll_l saturates only at long long limits; these lines clamp further to the int32 range.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

double ParseDouble(const char* text)
{
    return strtod_l(text, nullptr, CLocale());
}

} // namespace os
