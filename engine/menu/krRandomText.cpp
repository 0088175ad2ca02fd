/*
 * Picks a language text number at random for each name and caches it in choices_ under the name's
 * hash, so every text request for that name shows the same text. A reference message with a
 * nonzero ClearReference drops the cached picks.
 */
#include "engine/menu/krRandomText.h"

#include "engine/core/math/krRandom.h"
#include "engine/menu/krMenuText.h"

#include <algorithm>
#include <limits>

int32_t PickInRange(int32_t start, int32_t end, int32_t random)
{
    const int64_t span = int64_t(end) - start;
    if (span == 0) return start;
    // Example: Start 5, End 8 and random 7 give 5 + 7 % 3 = 6; a negative random keeps its sign in
    // the remainder.
    const int64_t pick = start + random % span;
    return int32_t(
        std::clamp<int64_t>(pick, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void krRandomText::OnReference(const krMenuCallData& record)
{
    if (record.properties.Get(u"ClearReference").GetInt(0) == 0) return;
    const krString& name = record.properties.Get(u"Name").GetValue();
    if (name.IsEmpty())
        choices_.clear();
    else
        choices_.erase(name.Hash());
}

int32_t krRandomText::Choose(const krPropertyTable& properties)
{
    const uint32_t key = properties.Get(u"Name").GetValue().Hash();
    const auto found = choices_.find(key);
    if (found != choices_.end()) return found->second;
    const int32_t start = properties.Get(u"Start").GetInt(0);
    const int32_t end = properties.Get(u"End").GetInt(0);
    const int32_t number = PickInRange(start, end, RandomInt());
    choices_.emplace(key, number);
    return number;
}

void krRandomText::OnText(krMenuTextData& record)
{
    record.text = GetLanguageTextByNumber(Choose(record.properties));
}
