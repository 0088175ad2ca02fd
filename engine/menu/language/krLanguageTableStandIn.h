#pragma once
// Stand-in for the language table until the menu system is built. Delete with
// krLanguageTableStandIn.cpp.

// How often a language table was reloaded.
int LanguageTableReloads();
