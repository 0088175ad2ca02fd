#pragma once
// Scrolling of panels whose content is larger than what they show. Until the GUI
// widgets are built, krPanelScrollStandIn.cpp stands in for it and scrolls nothing.
#include "engine/menu/krPanel.h"

// Compares the extent of the panel's content with its visible extent: scrolling
// is enabled when the content is larger, otherwise it is disabled and the scroll
// offset goes back to 0. Callers ignore the result.
int32_t UpdateScrollExtent(krPanel& panel);
// Moves the panel's scroll bar to the fraction of its range (1.0: the end).
void SetScrollPosition(krPanel& panel, float fraction);
