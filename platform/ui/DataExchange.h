#pragma once
// Data exchange between a dialog's members and its controls, in both
// directions: showing puts each member into its control, taking reads each
// control back into its member. A dialog lists its members in a field table;
// dialogs with conversions of their own call the exchange operations directly.
//
// Integers show as "%d", numbers (floats) with six significant digits
// ("%.*g"), flags as check marks, choices as the index of the chosen entry (-1
// none), combo texts as the text of a combo box (showing selects the first
// entry that begins with the text, without regard to case, else shows the text
// itself), slider positions inside the slider's range. Taking an integer or a
// number that does not parse stops the exchange: the user is told ("Please
// enter an integer." / "Please enter a number."), the control gets the focus,
// and the dialog stays open.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui
{

class Control;
class Dialog;

enum class FieldKind : uint8_t
{
    Text,
    Integer,
    Number,
    Flag,
    Choice,
    ComboText,
    Slider,
};

struct Field
{
    int32_t control = 0;
    FieldKind kind = FieldKind::Text;
    std::variant<std::string*, int32_t*, float*> member;
};

Field TextField(int32_t control, std::string& member);
Field IntegerField(int32_t control, int32_t& member);
Field NumberField(int32_t control, float& member);
Field FlagField(int32_t control, int32_t& member);
Field ChoiceField(int32_t control, int32_t& member);
Field ComboTextField(int32_t control, std::string& member);
Field SliderField(int32_t control, int32_t& member);

// The texts of numbers as the exchange shows them.
std::string FormatInteger(int32_t value);
std::string FormatNumber(double value);
// The whole text, white space around it allowed; nothing when it is not a
// decimal integer of 32 bits.
std::optional<int32_t> ParseInteger(const std::string& text);
// The whole text, white space around it allowed; nothing when it is not a
// finite decimal number within the range of a float.
std::optional<float> ParseNumber(const std::string& text);

class DataExchange
{
public:
    DataExchange(Dialog& dialog, bool take) : dialog_(dialog), take_(take) {}

    bool IsTaking() const { return take_; }
    bool Failed() const { return failed_; }

    void Text(int32_t control, std::string& member);
    void Integer(int32_t control, int32_t& member);
    void Number(int32_t control, float& member);
    void Flag(int32_t control, int32_t& member);
    void Choice(int32_t control, int32_t& member);
    void ComboText(int32_t control, std::string& member);
    void Slider(int32_t control, int32_t& member);
    void Exchange(const Field& field);
    void Exchange(const std::vector<Field>& fields);

private:
    // A member the control holds as a number of its own (a check mark, an index, a position).
    template <class Setter>
    void Plain(int32_t control, int32_t& member, int32_t (Control::*get)() const, Setter set);
    // Tells the user, gives the control the focus and stops the exchange.
    void Fail(int32_t control, const char* message);

    Dialog& dialog_;
    const bool take_;
    bool failed_ = false;
};

} // namespace ui
