/*
 * Helpers the HUD menu functions share, all routed through the current HUD's game or the no-game
 * fallback when there is none. Player lookups check the index against that game's slot count
 * before asking it, and sprite transforms go to its sprite renderer only when it has one. Language
 * texts used as number formats are checked for exactly one matching conversion before formatting;
 * any other text is shown unchanged and reported once.
 */
#include "game/hud/krHudFunctionSupport.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/base/krRunningGame.h"
#include "game/hud/krGameHUD.h"

#include <set>
#include <string>

namespace
{
bool InSlots(int32_t index)
{
    // The slot count is read from HudGame on each call, so it follows whichever HUD is current.
    return index >= 0 && index < HudGame().GetPlayerSlotCount();
}

bool IsFlag(char16_t c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool ConversionFits(char16_t c, krHudNumberKind kind)
{
    static constexpr std::u16string_view kFloat = u"fFeEgGaA";
    static constexpr std::u16string_view kInteger = u"di";
    return (kind == krHudNumberKind::Float ? kFloat : kInteger).find(c) != std::u16string_view::npos;
}

// A width or precision of at most three digits: a language text must not
// make each frame print millions of pad characters.
constexpr size_t kMaxFieldDigits = 3;

bool SkipFieldDigits(std::u16string_view format, size_t& i)
{
    const size_t start = i;
    while (i < format.size() && IsDigit(format[i]))
        ++i;
    // "%1000d" has four width digits and fails.
    return i - start <= kMaxFieldDigits;
}

// Exactly one conversion of the kind: flags, a width and a precision in
// digits, no length modifier, no '*'; "%%" prints a percent sign.
bool IsOneNumberFormat(std::u16string_view format, krHudNumberKind kind)
{
    // "%5.2f" passes for Float: no flags, width 5, precision 2, conversion f. "%d of %d" fails
    // with two conversions, "%ld" and "%*d" fail at the character that is no conversion, and a
    // trailing '%' fails.
    int32_t conversions = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != u'%') continue;
        if (++i >= format.size()) return false;
        if (format[i] == u'%') continue;
        while (i < format.size() && IsFlag(format[i]))
            ++i;
        if (!SkipFieldDigits(format, i)) return false;
        if (i < format.size() && format[i] == u'.' && !SkipFieldDigits(format, ++i)) return false;
        if (i >= format.size() || !ConversionFits(format[i], kind)) return false;
        ++conversions;
    }
    return conversions == 1;
}

void ReportOnce(const krString& format)
{
    // Allocated and never freed, so the set stays usable however late in the program a report
    // comes.
    static auto& reported = *new std::set<std::u16string>;
    if (reported.insert(std::u16string(format.View())).second)
        krConsoleHub::Printf("^1HUD: the text \"%ls\" is no format for one number; shown as it is", format);
}
} // namespace

krRunningGame& HudGame()
{
    // Without a current HUD the fallback game answers, so callers always get a game to ask.
    return krGameHUD::Current ? krGameHUD::Current->Game() : NoRunningGame();
}

int32_t HudPlayerIndex(const krPropertyTable& properties)
{
    return properties.Get(u"PlayerIndex").GetInt(0);
}

krMessageReceiver* HudPlayerCar(int32_t index)
{
    return InSlots(index) ? HudGame().GetPlayerCar(index) : nullptr;
}

krMessageReceiver* HudPlayerDriver(int32_t index)
{
    return InSlots(index) ? HudGame().GetPlayerDriver(index) : nullptr;
}

krEntityCamera* HudPlayerCamera(int32_t index)
{
    return InSlots(index) ? HudGame().GetPlayerCamera(index) : nullptr;
}

float AskMenuValue(krMessageReceiver& function, const krPropertyTable& properties)
{
    krMenuValueData request;
    request.properties = properties;
    krSendMessage<krMenuValue>(function, request);
    return request.value;
}

void SetHudSpriteTransform(const float rows[12])
{
    if (krSpriteRenderer* sprites = HudGame().GetSpriteRenderer()) sprites->SetTransform(rows);
}

void SetIdentitySpriteTransform()
{
    static constexpr float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    SetHudSpriteTransform(kIdentity);
}

void SetMenuColour(krMenuColorData& record, float red, float green, float blue, float alpha)
{
    record.colour[0] = red;
    record.colour[1] = green;
    record.colour[2] = blue;
    record.colour[3] = alpha;
}

krString FormatHudNumber(const krString& format, krHudNumberKind kind, double number)
{
    if (!IsOneNumberFormat(format.View(), kind))
    {
        ReportOnce(format);
        return format;
    }
    // The number is truncated toward zero for %d and %i, so 3.9 prints 3.
    if (kind == krHudNumberKind::Integer) return krString::Format(format.CStr(), int32_t(number));
    return krString::Format(format.CStr(), number);
}
