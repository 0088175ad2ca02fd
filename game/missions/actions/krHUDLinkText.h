#pragma once
// The text a HUD element shows for a HUD link: the element's own text (from a
// language file, so outside input) with the link's answer in place of its first
// "%s" or "%ls". Every other conversion stays as written and reads nothing;
// "%%" is one percent sign. At most kMaxFormatLength characters.
#include "engine/core/base/krString.h"

krString FillFirstText(const krString& format, const krString& text);
