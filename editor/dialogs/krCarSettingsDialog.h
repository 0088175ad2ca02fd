#pragma once
// "Car settings" (298): a modeless window over the cars of the catalogue, one
// at a time. The combo box chooses the car; the controls show about fifty of
// its handling and effect values, the gear ratios and the torque curve as
// lines of text. Switching cars, Save and Close first take the controls into
// the car shown, and go on when a number does not parse; Save then writes its
// model file. Enter and Escape do nothing;
// the window goes with Close and deletes itself. With no car in the catalogue
// nothing is exchanged and the combo box and Save are disabled.
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class krCarDescription;

class krCarSettingsDialog : public ui::Dialog
{
public:
    static constexpr int32_t kResource = 298;

    // Made with new; Open shows it.
    krCarSettingsDialog();
    // A new window of the catalogue's cars (the catalogue built first), shown.
    static krCarSettingsDialog* Open();

    int32_t GetCurrentIndex() const { return current_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override { delete this; }

private:
    krCarDescription* Current() const;
    // The controls into the car shown; a number that does not parse keeps the
    // car's value (the exchange says so) and the rest are still taken.
    void Store();
    void OnCarChosen();
    void OnSaveButton();
    void OnCloseButton();

    int32_t current_ = 0;
};

// The values of a list as the gear and torque boxes show them: each with that
// many decimals ("%.3f", "%.0f"), lines joined with "\r\n".
std::string FormatCarList(const std::vector<float>& values, int32_t decimals);
// The values of such a text, a line each: the number the line starts with (0
// for none, and for what is no finite float). At most kMaxCarListValues.
std::vector<float> ParseCarList(const std::string& text);
inline constexpr size_t kMaxCarListValues = 1024;
