#pragma once
// The password of "Data.bin". It is a secret in name only (the cipher is weak and
// the password ships inside the program), but it is still never printed, logged
// or saved.
#include <string>
#include <string_view>

// The variable "DataPassword" when it is set, otherwise the built-in password.
std::string krGetDataPassword();
// The built-in password, the one the tools pack "Data.bin" with.
std::string_view krGetDefaultDataPassword();
