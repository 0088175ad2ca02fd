// Scripts reading a fuzz-made file through ruvex.File. The input's first line
// lists the reads ('b' boolean, 'i' int, 'f' float, 's' string), closes ('c')
// and attempts on the finaliser ('g'); the rest is the file. Each read gives
// what the harness's own reading of the bytes gives, a string never asks for
// more than the file still holds, reads after closing are script errors, and
// once the script drops the value its stream is closed.
#include "engine/app/scripttypes/krScriptFileType.h"
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"
#include "fuzz/support/FuzzText.h"

#include <cmath>
#include <cstring>

namespace
{

// The file as the format describes it: little-endian values, zeros past the end.
class ModelReader
{
public:
    explicit ModelReader(std::string_view bytes) : bytes_(bytes) {}

    int32_t Int(size_t width)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            if (position_ < bytes_.size()) value |= uint32_t(uint8_t(bytes_[position_++])) << (8 * i);
        return width == 1 ? int32_t(int8_t(value)) : int32_t(value);
    }
    float Float()
    {
        const uint32_t bits = uint32_t(Int(4));
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A count beyond what is left, or below 1, reads as "" and consumes only the count.
    std::string_view String()
    {
        const int32_t count = Int(4);
        if (count <= 0 || size_t(count) > bytes_.size() - position_) return {};
        const std::string_view text = bytes_.substr(position_, size_t(count));
        position_ += size_t(count);
        return text;
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

// Calls the method on the global "f"; true when it returned, with its one result on the stack.
bool CallMethod(lua_State* state, const char* method)
{
    lua_getglobal(state, "f");
    lua_getfield(state, -1, method);
    lua_insert(state, -2);
    return lua_pcall(state, 1, 1, 0) == 0;
}

void CheckRead(lua_State* state, char op, ModelReader& model)
{
    const char* method = op == 'b'   ? "ReadBoolean"
                         : op == 'i' ? "ReadInt"
                         : op == 'f' ? "ReadFloat"
                                     : "ReadString";
    FUZZ_CHECK(CallMethod(state, method));
    switch (op)
    {
    case 'b':
        FUZZ_CHECK(bool(lua_toboolean(state, -1)) == (model.Int(1) != 0));
        break;
    case 'i':
        FUZZ_CHECK(lua_tonumber(state, -1) == model.Int(4));
        break;
    case 'f':
    {
        const double expected = model.Float(), got = lua_tonumber(state, -1);
        FUZZ_CHECK(got == expected || (std::isnan(got) && std::isnan(expected)));
        break;
    }
    default:
    {
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        FUZZ_CHECK(text && std::string_view(text, length) == model.String());
    }
    }
    lua_pop(state, 1);
}

void CheckClosedRead(lua_State* state)
{
    FUZZ_CHECK(!CallMethod(state, "ReadInt"));
    FUZZ_CHECK(std::string_view(lua_tostring(state, -1)).ends_with("ruvex.File is not open for reading"));
    lua_pop(state, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input = fuzz::AsText(data, size);
    const std::string_view ops = fuzz::TakeUntil(input, '\n');
    fuzz::ScriptFuzzFiles files;
    files.Put(u"In.bin", std::string(input));
    {
        fuzz::ScriptFuzzHost script;
        lua_State* state = script.State();
        script.RenewBudget();
        script.Host().RunUtf8(0, "f = CreateFile('In.bin', 'Read')");
        FUZZ_CHECK(files.OpenStreams() == 1);
        ModelReader model(input);
        bool open = true;
        for (const char op : ops.substr(0, 256))
        {
            script.RenewBudget();
            if (op == 'c')
            {
                FUZZ_CHECK(CallMethod(state, "Close"));
                lua_pop(state, 1);
                open = false;
            }
            else if (op == 'g')
                script.Host().RunUtf8(0, "pcall(function() getmetatable(f).__gc = nil end)\n"
                                         "pcall(function() f.__index.__gc = nil end)");
            else if (op == 'b' || op == 'i' || op == 'f' || op == 's')
            {
                if (open)
                    CheckRead(state, op, model);
                else
                    CheckClosedRead(state);
            }
            script.CheckPool();
        }
        FUZZ_CHECK(files.OpenStreams() == (open ? 1 : 0));
        script.RenewBudget();
        script.Host().RunUtf8(0, "f = nil collectgarbage()");
        FUZZ_CHECK(files.OpenStreams() == 0);
    }
    return 0;
}
