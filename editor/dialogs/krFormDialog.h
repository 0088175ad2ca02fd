#pragma once
// The node settings dialogs: each a template of rows, a control with its label
// and the member it exchanges, laid out one row under the other with OK and
// Cancel beside them. The dialog's members are plain values and texts the node
// sets before the dialog runs and reads after OK; the rows give the exchange
// order.
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

enum class krRowKind : uint8_t
{
    Text,
    MultiLineText,
    Integer,
    Number,
    Flag,
    Choice,     // a drop-down list: the index of the chosen entry
    EditChoice, // a drop-down edit: the index of the chosen entry, -1 for typed text
    ComboText,  // a drop-down edit: its text
    Slider,
    Edit,   // an edit box bound to no member
    Button, // a push button of the dialog's own
    List,   // a list box where each entry toggles, bound to no member
    Radio,  // a radio button bound to no member
};

// What the layout needs of a row.
struct krFormControl
{
    int32_t control = 0;
    const char* label = "";
    krRowKind kind = krRowKind::Text;
};

// A push button beside the rows.
struct krFormButton
{
    int32_t control = 0;
    const char* text = "";
    bool isDefault = false;
};

// The controls one under the other in as many columns as asked, labels to
// the left (check boxes carry theirs), the buttons (OK and Cancel unless
// others are given) to the right.
ui::DialogTemplate MakeFormTemplate(int32_t resource, const char* caption,
                                    std::span<const krFormControl> rows, int32_t columns = 1,
                                    std::span<const krFormButton> buttons = {});

template <class Dialog> struct krDialogRow
{
    int32_t control = 0;
    const char* label = "";
    krRowKind kind = krRowKind::Text;
    std::variant<std::monostate, std::string Dialog::*, int32_t Dialog::*, float Dialog::*> member;
};

template <class Self> class krFormDialog : public ui::Dialog
{
public:
    using Row = krDialogRow<Self>;

protected:
    krFormDialog(int32_t resource, const char* caption, std::span<const Row> rows, int32_t columns = 1)
        : ui::Dialog(MakeFormTemplate(resource, caption, Controls(rows), columns)), rows_(rows)
    {
    }

    void DoDataExchange(ui::DataExchange& exchange) override
    {
        Self& self = static_cast<Self&>(*this);
        for (const Row& row : rows_)
            std::visit(
                [&](auto member)
                {
                    using Member = decltype(member);
                    if constexpr (!std::is_same_v<Member, std::monostate>)
                        this->Exchange(exchange, row, self.*member);
                },
                row.member);
    }

private:
    static std::vector<krFormControl> Controls(std::span<const Row> rows)
    {
        std::vector<krFormControl> controls;
        for (const Row& row : rows)
            controls.push_back({row.control, row.label, row.kind});
        return controls;
    }
    static void Exchange(ui::DataExchange& exchange, const Row& row, std::string& member)
    {
        if (row.kind == krRowKind::ComboText)
            exchange.ComboText(row.control, member);
        else
            exchange.Text(row.control, member);
    }
    // A number whose text the user left as shown keeps its bits: what six
    // digits cannot say (no number, a value between two texts) is not rounded
    // by an OK that changed nothing.
    void Exchange(ui::DataExchange& exchange, const Row& row, float& member)
    {
        const ui::Control* box = this->GetControl(row.control);
        if (exchange.IsTaking() && box && box->GetText() == shownNumbers_[row.control]) return;
        exchange.Number(row.control, member);
        if (!exchange.IsTaking() && box) shownNumbers_[row.control] = box->GetText();
    }
    void Exchange(ui::DataExchange& exchange, const Row& row, int32_t& member)
    {
        switch (row.kind)
        {
        case krRowKind::Flag:
            exchange.Flag(row.control, member);
            break;
        case krRowKind::Choice:
        case krRowKind::EditChoice:
        {
            // A list without a selection keeps what the member held (an index
            // no entry has stays as read); typed text that chose nothing is -1.
            int32_t chosen = member;
            exchange.Choice(row.control, chosen);
            if (!exchange.IsTaking() || chosen >= 0)
                member = chosen;
            else if (row.kind == krRowKind::EditChoice && !exchange.Failed())
                if (const ui::Control* box = this->GetControl(row.control); box && !box->GetText().empty())
                    member = -1;
            break;
        }
        case krRowKind::Slider:
            exchange.Slider(row.control, member);
            break;
        default:
            exchange.Integer(row.control, member);
            break;
        }
    }

    std::span<const Row> rows_;
    // The text each number was last shown as.
    std::map<int32_t, std::string> shownNumbers_;
};
