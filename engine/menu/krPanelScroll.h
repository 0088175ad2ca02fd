#pragma once
// The scroll range of a panel whose children may be taller than it shows: the
// multi-choice list keeps its panel's range with it every update, and the
// console's line list after it made its line items.
#include "engine/menu/krPanel.h"

// The scroll bar on, with the panel's visible height and the children's
// height, while the children are taller than the panel; off and back at the
// top otherwise (the bar keeps its heights then).
void UpdateScrollRange(krPanel& panel);
