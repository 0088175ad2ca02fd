#pragma once
// Which pages a web link may hand to the desktop: menu files come from mods
// and archives, so only plain http and https addresses pass, and nothing that
// a handler could read as an option, another scheme or a second argument.
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kMaxWebPageBytes = 2048;

// The page to open, bytes above 0x7F percent-encoded; nothing, with the reason
// in why, for an empty page, another scheme (compared without case), a blank
// or control character, or more than kMaxWebPageBytes once encoded.
std::optional<std::string> CheckWebPage(std::string_view page, std::string& why);
