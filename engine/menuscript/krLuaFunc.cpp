#include "engine/menuscript/krLuaFunc.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krLuaHostChunks.h"
#include "engine/app/scripttypes/krScriptColorType.h"
#include "engine/app/scripttypes/krScriptTextureType.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/math/krTruncate.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krPanel.h"
#include "engine/menuscript/krMenuScriptHost.h"
#include "engine/menuscript/krMenuScriptLine.h"

#include <optional>
#include <string>
#include <vector>

namespace
{

const krString& NoName()
{
    static const krString& empty = *new krString;
    return empty;
}

const krString& NameOf(const krGameMenuItem* item)
{
    return item != nullptr ? item->GetIntName() : NoName();
}

const krString& Attribute(const krPropertyTable& properties, const char16_t* name)
{
    return properties.Get(name).GetValue();
}

// Leaves the script stack as the call found it.
class krMenuScriptStack
{
public:
    explicit krMenuScriptStack(krLuaHost& host) : state_(host.GetState()), top_(lua_gettop(state_)) {}
    ~krMenuScriptStack() { lua_settop(state_, top_); }
    krMenuScriptStack(const krMenuScriptStack&) = delete;
    krMenuScriptStack& operator=(const krMenuScriptStack&) = delete;

    lua_State* GetState() const { return state_; }
    // Where the line's one result lies; 0 when it left none (it failed).
    int Result() const { return lua_gettop(state_) > top_ ? top_ + 1 : 0; }

private:
    lua_State* state_;
    int top_;
};

// The line through the host, which prints what fails; the result's index or 0.
int RunForResult(krLuaHost& host, const krMenuScriptStack& stack, const krString& line)
{
    host.RunString(1, line);
    return stack.Result();
}

// The line as it stands; a failure is printed as its error text alone.
int RunPlainForResult(krLuaHost& host, const krMenuScriptStack& stack, const krString& line)
{
    lua_State* state = stack.GetState();
    if (LoadScriptChunk(state, line.ToUtf8(), "line") == 0 && lua_pcall(state, 0, 1, 0) == 0)
        return stack.Result();
    const char* message = lua_tostring(state, -1);
    krConsoleHub::Printf(host.GetHub(), "%S",
                         message != nullptr ? message : "(error object is not a string)");
    lua_pop(state, 1);
    return 0;
}

// The text of a string or a number; none for anything else.
std::optional<krString> ResultText(lua_State* state, int index)
{
    if (index == 0) return std::nullopt;
    if (lua_type(state, index) == LUA_TSTRING)
    {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return krString::FromUtf8Bytes(text, length);
    }
    // As the script's own tostring writes it, without making a script string.
    if (lua_type(state, index) == LUA_TNUMBER)
        return krString::Format(u"%.14g", double(lua_tonumber(state, index)));
    return std::nullopt;
}

// A number, or a text that reads as one.
std::optional<double> ResultNumber(lua_State* state, int index)
{
    if (index == 0 || !lua_isnumber(state, index)) return std::nullopt;
    return double(lua_tonumber(state, index));
}

// A field of the table at index, read without metamethods: a number (or a
// text that reads as one) cut toward zero, else 0.
float WholeField(lua_State* state, int table, const char* key)
{
    lua_pushstring(state, key);
    lua_rawget(state, table);
    const float value = float(TruncateToInt32(ResultNumber(state, lua_gettop(state)).value_or(0.0)));
    lua_pop(state, 1);
    return value;
}

// The strings and numbers of t[1], t[2], ... up to the first nil.
std::vector<krString> ResultNames(lua_State* state, int table)
{
    std::vector<krString> names;
    for (int i = 1;; ++i)
    {
        lua_rawgeti(state, table, i);
        const bool end = lua_isnil(state, -1);
        if (std::optional<krString> name = ResultText(state, lua_gettop(state))) names.push_back(*name);
        lua_pop(state, 1);
        if (end) return names;
    }
}

// Where the entry n of a list made from one template stands, from the template's place.
void PlaceEntry(krGameMenuItem& entry, const krPropertyTable& properties, int32_t n)
{
    if (n == 0) return;
    const float offsetX = properties.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = properties.Get(u"OffsetY").GetFloat(0.0f);
    const int32_t wrap = properties.Get(u"Wrap").GetInt(0);
    if (wrap < 1)
    {
        entry.x += offsetX * float(n);
        entry.y += offsetY * float(n);
        return;
    }
    const int32_t column = n % wrap;
    const int32_t row = n / wrap;
    entry.x += offsetX * float(column) + properties.Get(u"Offset2X").GetFloat(0.0f) * float(row);
    entry.y += offsetY * float(column) + properties.Get(u"Offset2Y").GetFloat(0.0f) * float(row);
}

// The template of the entry of that name: "TemplateCommand", when given, may name another.
krString EntryTemplate(krLuaHost& host, const krPropertyTable& properties, const krString& name)
{
    const krString& chooser = Attribute(properties, u"TemplateCommand");
    if (!chooser.IsEmpty())
    {
        const krMenuScriptStack stack(host);
        if (std::optional<krString> chosen =
                ResultText(stack.GetState(), RunForResult(host, stack, FillMenuLine(chooser, {name}))))
            return *chosen;
    }
    return Attribute(properties, u"Template");
}

// A new entry from its template; null when there is none to make.
std::unique_ptr<krGameMenuItem> MakeEntry(krLuaHost& host, const krPropertyTable& properties,
                                          const krString& name)
{
    const krString file = EntryTemplate(host, properties, name);
    std::unique_ptr<krGameMenuItem> entry = ReadMenuTemplate(file);
    // Entries are laid out and named as panels.
    if (entry != nullptr && !entry->IsKindOf(krPanel::ClassId))
    {
        krConsoleHub::Printf("krLuaFunc::OnItems: %ls holds no panel", file);
        return nullptr;
    }
    return entry;
}

void NameEntry(krGameMenuItem& entry, const krString& name)
{
    entry.RegisterIntName(name);
    for (const std::unique_ptr<krGameMenuItem>& child : entry.children)
        child->RegisterIntName(name);
    if (krPropertyTable* shared = entry.GetTemplateProps()) shared->Set(krString(u"TextKey"), name);
}

// Runs "Command" with the item's name for one result, and hands answer the
// script state and the result's index (0 when it left none).
template <class Answer> void Ask(const krPropertyTable& properties, const krGameMenuItem* item, Answer answer)
{
    krLuaHost* host = GetMenuScriptHost();
    if (host == nullptr) return;
    const krMenuScriptStack stack(*host);
    answer(stack.GetState(),
           RunForResult(*host, stack, FillMenuLine(Attribute(properties, u"Command"), {NameOf(item)})));
}

// Runs the line filled with the values; no result.
void Tell(const krString& command, std::initializer_list<krMenuLineValue> values)
{
    krLuaHost* host = GetMenuScriptHost();
    if (host == nullptr) return;
    const krMenuScriptStack stack(*host);
    host->RunString(0, FillMenuLine(command, values));
}

} // namespace

void krLuaFunc::RunCommand(const krMenuCallData& record)
{
    Tell(Attribute(record.properties, u"Command"), {NameOf(record.item)});
}

void krLuaFunc::OnEnabled(krMenuEnabledData& record)
{
    Ask(record.properties, record.item,
        [&record](lua_State* state, int result)
        {
            if (result != 0 && lua_isboolean(state, result))
                record.enabled = lua_toboolean(state, result) != 0;
            else
                krConsoleHub::Printf("krLuaFunc::OnEnabled: Boolean return value expected");
        });
}

void krLuaFunc::OnPos(krMenuPosData& record)
{
    krLuaHost* host = GetMenuScriptHost();
    if (host == nullptr) return;
    const krMenuScriptStack stack(*host);
    const int result = RunPlainForResult(*host, stack, Attribute(record.properties, u"Command"));
    lua_State* state = stack.GetState();
    if (result == 0 || !lua_istable(state, result))
    {
        krConsoleHub::Printf("krLuaFunc::OnPos: table return value expected");
        return;
    }
    record.x = WholeField(state, result, "x");
    record.y = WholeField(state, result, "y");
}

void krLuaFunc::InitSelection(krMenuItemInitSelectionData& record)
{
    Ask(record.properties, record.item,
        [&record](lua_State* state, int result)
        {
            if (std::optional<krString> selection = ResultText(state, result)) record.selection = *selection;
        });
}

void krLuaFunc::OnItems(const krMenuItemUpdateItemsData& record)
{
    krLuaHost* host = GetMenuScriptHost();
    if (host == nullptr || record.list == nullptr) return;
    std::vector<krString> names;
    {
        const krMenuScriptStack stack(*host);
        const krString line = FillMenuLine(Attribute(record.properties, u"Command"), {NameOf(record.item)});
        const int result = RunPlainForResult(*host, stack, line);
        if (result != 0 && lua_istable(stack.GetState(), result))
            names = ResultNames(stack.GetState(), result);
        else
            krConsoleHub::Printf("krLuaFunc::OnItems: table return value expected");
    }
    krMenuItemList& entries = *record.list;
    while (entries.size() > names.size())
        entries.pop_back();
    while (entries.size() < names.size())
    {
        const auto n = int32_t(entries.size());
        std::unique_ptr<krGameMenuItem> entry = MakeEntry(*host, record.properties, names[size_t(n)]);
        if (entry == nullptr) break;
        PlaceEntry(*entry, record.properties, n);
        krGameMenuItem* added = AppendMenuItem(entries, record.container, std::move(entry));
        if (record.item == nullptr) continue;
        krAddMenuFuncData attach{krString(u"Clicked"), record.item};
        krSendMessage<krAddMenuFunc>(*added, attach);
    }
    for (size_t i = 0; i < entries.size() && i < names.size(); ++i)
        NameEntry(*entries[i], names[i]);
}

void krLuaFunc::SetValue(const krMenuItemValueChangedData& record)
{
    Tell(Attribute(record.properties, u"Callback"), {NameOf(record.item), double(record.value)});
}

void krLuaFunc::OnSelectionChanged(const krMenuItemSelectionChangedData& record)
{
    Tell(Attribute(record.properties, u"Callback"), {NameOf(record.entry)});
}

void krLuaFunc::GetValue(krMenuValueData& record)
{
    Ask(record.properties, record.item,
        [&record](lua_State* state, int result)
        {
            if (std::optional<double> value = ResultNumber(state, result)) record.value = float(*value);
        });
}

void krLuaFunc::OnColor(krMenuColorData& record)
{
    Ask(record.properties, record.item,
        [&record](lua_State* state, int result)
        {
            // Only a colour value holds four colour components.
            const auto* color =
                result != 0 ? static_cast<const krColor*>(TestScriptObject(state, result, kScriptColorType))
                            : nullptr;
            if (color == nullptr) return;
            record.colour[0] = color->r;
            record.colour[1] = color->g;
            record.colour[2] = color->b;
            record.colour[3] = color->a;
        });
}

void krLuaFunc::OnText(krMenuTextData& record)
{
    const bool translate = record.properties.Get(u"NoTranslate").GetInt(0) == 0;
    Ask(record.properties, record.item,
        [&record, translate](lua_State* state, int result)
        {
            if (std::optional<krString> text = ResultText(state, result))
                record.text = translate ? GetLanguageText(*text) : *text;
            else
                krConsoleHub::Printf("krLuaFunc::OnText: string return value expected");
        });
}

void krLuaFunc::OnImage(krMenuImageData& record)
{
    Ask(record.properties, record.item,
        [&record](lua_State* state, int result)
        {
            // Only a texture value holds a texture.
            krTexture* texture = nullptr;
            if (result != 0 && TestScriptTexture(state, result, texture)) record.texture = texture;
        });
}

void krLuaFunc::OnUpdate(krGameMenuUpdateData& record)
{
    if (record.properties != nullptr) Tell(Attribute(*record.properties, u"Command"), {double(record.dt)});
}
