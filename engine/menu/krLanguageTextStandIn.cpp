/*
 * Keeps texts by key in a map built on first use, which tests fill and clear; a missing key logs a
 * warning and yields an empty string.
 */
#include "engine/menu/krLanguageTextStandIn.h"

#include "engine/core/console/krConsoleHub.h"

#include <map>

namespace
{

std::map<krString, krString, krStringLess>& Texts()
{
    // Allocated and never freed, so the map stays usable during static destruction.
    static auto& texts = *new std::map<krString, krString, krStringLess>;
    return texts;
}

} // namespace

void SetLanguageTextStandIn(const krString& key, const krString& text)
{
    Texts()[key] = text;
}

void ClearLanguageTextsStandIn()
{
    Texts().clear();
}

krString GetLanguageText(const krString& key)
{
    const auto found = Texts().find(key);
    if (found != Texts().end()) return found->second;
    krConsoleHub::PrintfLevel2("krEngine: Requested key %ls is not in language", key);
    return krString();
}
