/*
 * Turns a list of rows into a dialog template. Each row becomes an edit, check box, combo, slider,
 * list, radio or push button, with a static label to its left unless the control carries its own.
 * Rows fill the columns top to bottom, a new column starting every ceil(rows / columns) rows. The
 * buttons stack at the right edge.
 */
#include "editor/dialogs/krFormDialog.h"

#include <algorithm>

namespace
{

constexpr int32_t kMargin = 7;
constexpr int32_t kRowHeight = 16;
constexpr int32_t kLabelWidth = 96;
constexpr int32_t kControlLeft = kMargin + kLabelWidth + 4;
constexpr int32_t kControlWidth = 120;
constexpr int32_t kButtonGap = 3;
constexpr int32_t kButtonWidth = 50;
constexpr int32_t kMultiLineRows = 4;

// Text, MultiLineText, Integer, Number and Edit rows fall to the default and become edit boxes.
ui::ControlKind KindOf(krRowKind kind)
{
    switch (kind)
    {
    case krRowKind::Flag:
        return ui::ControlKind::CheckBox;
    case krRowKind::Choice:
    case krRowKind::EditChoice:
    case krRowKind::ComboText:
        return ui::ControlKind::ComboBox;
    case krRowKind::Slider:
        return ui::ControlKind::Slider;
    case krRowKind::Button:
        return ui::ControlKind::PushButton;
    case krRowKind::List:
        return ui::ControlKind::ListBox;
    case krRowKind::Radio:
        return ui::ControlKind::RadioButton;
    default:
        return ui::ControlKind::Edit;
    }
}

// Only Choice gets the drop-down list style; EditChoice and ComboText keep style 0, as do the
// edit-box kinds other than MultiLineText.
uint32_t StyleOf(krRowKind kind)
{
    switch (kind)
    {
    case krRowKind::Flag:
    case krRowKind::Radio:
        return ui::kCsAuto;
    case krRowKind::Choice:
        return ui::kCsDropDownList;
    case krRowKind::MultiLineText:
        return ui::kCsMultiLine;
    case krRowKind::List:
        return ui::kCsMultiSelect;
    default:
        return 0;
    }
}

} // namespace

ui::DialogTemplate MakeFormTemplate(int32_t resource, const char* caption,
                                    std::span<const krFormControl> rows, int32_t columns,
                                    std::span<const krFormButton> buttons)
{
    // OK is the default button; any buttons given replace both.
    static const krFormButton kOkCancel[] = {{ui::kIdOk, "OK", true}, {ui::kIdCancel, "Cancel", false}};
    if (buttons.empty()) buttons = kOkCancel;
    columns = std::max(columns, 1);
    const int32_t columnWidth = kControlLeft + kControlWidth;
    ui::DialogTemplate made;
    made.resource = resource;
    made.caption = caption;
    // Rows per column, rounded up: 37 rows in 3 columns give 13, and 7 rows in 1 column give 7. No
    // rows give 0, which the guards below keep from being a divisor.
    const size_t perColumn = (rows.size() + size_t(columns) - 1) / size_t(columns);
    int32_t bottom = kMargin;
    int32_t top = kMargin;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const krFormControl& row = rows[i];
        if (perColumn > 0 && i % perColumn == 0) top = kMargin;
        // Each column is 227 wide (107 to the control plus 120), and columns start 234 apart, so
        // row 13 of 37 begins the second column at x 234.
        const int32_t left = int32_t(i / std::max<size_t>(perColumn, 1)) * (columnWidth + kMargin);
        const bool alone =
            row.kind == krRowKind::Flag || row.kind == krRowKind::Button || row.kind == krRowKind::Radio;
        const bool tall = row.kind == krRowKind::MultiLineText || row.kind == krRowKind::List;
        // Tall rows are 60 high and advance 64; the combo kinds are 80 high; all others are 12
        // high and advance 16.
        const int32_t height = tall ? kRowHeight * kMultiLineRows - 4
                               : row.kind == krRowKind::Choice || row.kind == krRowKind::EditChoice ||
                                       row.kind == krRowKind::ComboText
                                   ? 80
                                   : 12;
        // A row with an empty label gets no static, so its control stands alone in the control
        // column.
        if (!alone && row.label[0] != '\0')
            made.controls.push_back(
                {-1, ui::ControlKind::Static, row.label, {left + kMargin, top + 2}, {kLabelWidth, 8}});
        const ui::Point at = alone ? ui::Point{left + kMargin, top} : ui::Point{left + kControlLeft, top};
        const int32_t width = alone ? kLabelWidth + kControlWidth : kControlWidth;
        made.controls.push_back(
            {row.control, KindOf(row.kind), alone ? row.label : "", at, {width, height}, StyleOf(row.kind)});
        top += tall ? kRowHeight * kMultiLineRows : kRowHeight;
        bottom = std::max(bottom, top);
    }
    // With one column the buttons start at x 237, and the dialog is 294 wide.
    const int32_t buttonLeft = columns * (columnWidth + kMargin) + kButtonGap;
    for (size_t i = 0; i < buttons.size(); ++i)
        made.controls.push_back({buttons[i].control,
                                 ui::ControlKind::PushButton,
                                 buttons[i].text,
                                 {buttonLeft, kMargin + int32_t(i) * 17},
                                 {kButtonWidth, 14},
                                 buttons[i].isDefault ? ui::kCsDefault : 0u});
    // The height covers the taller of the rows and the button stack: seven plain rows end at 119,
    // giving 126, while two buttons need only 48.
    made.size = {buttonLeft + kButtonWidth + kMargin,
                 std::max(bottom + kMargin, kMargin + int32_t(buttons.size()) * 17 + kMargin)};
    return made;
}
