/*
 * Turns a menu-supplied page into one the desktop may open. A page passes only with an http or
 * https scheme, something after it, no blank or control byte, and at most kMaxWebPageBytes once
 * bytes above 0x7F are percent-encoded.
 */
#include "engine/menu/krWebPageCheck.h"

#include <cctype>

namespace
{

bool UrlStartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

size_t SchemeLength(std::string_view page)
{
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (UrlStartsWithNoCase(page, scheme)) return scheme.size();
    return 0;
}

} // namespace

std::optional<std::string> CheckWebPage(std::string_view page, std::string& why)
{
    if (page.empty())
    {
        why = "no page";
        return std::nullopt;
    }
    const size_t scheme = SchemeLength(page);
    if (scheme == 0 || page.size() == scheme)
    {
        why = "not an http or https page";
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string safe;
    for (const char c : page)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Refusing space and everything below it keeps the page a single argument.
        if (byte <= 0x20 || byte == 0x7F)
        {
            why = "blank or control character in the page";
            return std::nullopt;
        }
        if (byte < 0x80)
            safe.push_back(c);
        else
        {
            // Byte 0xE9 becomes "%E9": kHex[0xE] then kHex[0x9]. A literal '%' in the page passes
            // unchanged.
            safe.push_back('%');
            safe.push_back(kHex[byte >> 4]);
            safe.push_back(kHex[byte & 15]);
        }
        // The size is checked after every append, so the limit counts encoded bytes: one high byte
        // costs three.
        if (safe.size() > kMaxWebPageBytes)
        {
            why = "page too long";
            return std::nullopt;
        }
    }
    return safe;
}
