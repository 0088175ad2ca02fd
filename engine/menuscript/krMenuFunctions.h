#pragma once
// Start-up of the engine's menu functions: one prototype of each class that
// menu files may name, made in a fixed order and filed in the menu-function
// registry as it is made, then the menu script functions for the host. The
// prototypes are made by the first call and live to the end of the program;
// every call registers the script functions with the host it is given.
#include <array>
#include <string_view>

class krLuaHost;

void RegisterMenuFunctions(krLuaHost& host);

// The classes of the prototypes, in the order they are made.
extern const std::array<std::string_view, 20> kMenuFunctionPrototypeOrder;
