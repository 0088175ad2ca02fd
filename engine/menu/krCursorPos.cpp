/*
 * Both handlers of the cursor function fetch the engine's input device and the cursor chosen by
 * MouseIndex (default 0). One then offsets the item's position by the cursor, and the other writes
 * one cursor coordinate as text. Without an input device both leave the record untouched.
 */
#include "engine/menu/krCursorPos.h"

#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"

#include <optional>

namespace
{

// Nothing without an input device (servers, tools).
std::optional<krCursorPosition> CursorOf(const krPropertyTable& properties)
{
    krInput* input = krEngine::Global().GetInput();
    if (input == nullptr) return std::nullopt;
    return input->GetCursorPosition(properties.Get(u"MouseIndex").GetInt(0));
}

} // namespace

void krCursorPos::OnPos(krMenuPosData& record)
{
    if (const auto cursor = CursorOf(record.properties))
    {
        record.x += float(cursor->x);
        record.y += float(cursor->y);
    }
}

void krCursorPos::OnText(krMenuTextData& record)
{
    const krString& value = record.properties.Get(u"Value").GetValue();
    const bool x = WStrEqualNoCase(value.CStr(), u"x");
    if (!x && !WStrEqualNoCase(value.CStr(), u"y")) return;
    if (const auto cursor = CursorOf(record.properties))
        record.text = krString::Format(u"%d", x ? cursor->x : cursor->y);
}
