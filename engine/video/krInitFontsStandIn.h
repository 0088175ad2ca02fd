#pragma once
// Stand-in for the font system's start until fonts are built: it only counts its
// calls. Delete with the other stand-ins of this folder.

int InitFontsStandInCalls();
