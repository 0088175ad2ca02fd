/*
 * Copies the format one character at a time, putting the text in place of the first "%s" or "%ls"
 * and writing "%%" as one percent sign. It then cuts the result to kMaxFormatLength.
 */
#include "game/missions/actions/krHUDLinkText.h"

#include <string>

krString FillFirstText(const krString& format, const krString& text)
{
    const std::u16string_view in = format.View();
    std::u16string out;
    bool filled = false;
    for (size_t i = 0; i < in.size(); ++i)
    {
        // A percent sign at the very end is copied as it is.
        if (in[i] != u'%' || i + 1 == in.size())
        {
            out += in[i];
            continue;
        }
        const std::u16string_view rest = in.substr(i + 1);
        if (rest.starts_with(u"%"))
        {
            out += u'%';
            ++i;
        }
        else if (!filled && (rest.starts_with(u"s") || rest.starts_with(u"ls")))
        {
            out += text.View();
            // Moves past one character for "%s" or two for "%ls"; the loop's ++i then steps past
            // the 's'.
            i += rest[0] == u's' ? 1 : 2;
            // Any later "%s" is copied as written, since filled stays set.
            filled = true;
        }
        else
            out += in[i];
    }
    if (out.size() > krString::kMaxFormatLength) out.resize(krString::kMaxFormatLength);
    return krString(out);
}
