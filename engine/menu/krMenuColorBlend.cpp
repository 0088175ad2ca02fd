/*
 * Reads comma-separated numbers from the text in order and moves each colour component towards its
 * number, stopping when no further comma is found.
 */
#include "engine/menu/krMenuColorBlend.h"

#include <algorithm>

void BlendMenuColor(krMenuColorData& record, const krString& text, float factor)
{
    const float weight = std::clamp(factor, 0.0f, 1.0f);
    int32_t start = 0;
    for (float& component : record.colour)
    {
        const float value = text.ToFloat({start});
        component += (value - component) * weight;
        // With "1,0.5" and weight 1, red becomes 1 and green 0.5; blue and alpha stay.
        const int32_t comma = text.FindChar(u',', 1, start);
        if (comma >= text.Length()) return;
        start = comma + 1;
    }
}
