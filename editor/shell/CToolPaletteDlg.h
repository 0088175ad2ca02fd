#pragma once
// The tool palette: the one floating window "Mission editor" (dialog 157) with
// a button per tool in labelled groups and the view's zoom controls. Exactly
// one tool is current (1, select and move, from the start); only its button
// carries a check mark after every change. The first view creates the window;
// nothing destroys it before the program ends.
#include "editor/krToolButton.h"
#include "editor/krToolPalette.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>

class CRelationalEditorView;

class CToolPaletteDlg : public ui::Dialog, public krToolPalette
{
public:
    static constexpr int32_t kZoomCombo = 1060;
    static constexpr int32_t kZoomIn = 1055;
    static constexpr int32_t kZoomOut = 1057;
    static constexpr int32_t kSpare = 1067;

    // The program's one palette.
    static CToolPaletteDlg& The();

    CToolPaletteDlg();
    ~CToolPaletteDlg() override;

    // Whether the window was created already; it counts as created from now on.
    bool MarkCreated();
    // The application that showed the window goes: the window with it, and the
    // next editor's first view makes it again.
    void ForgetWindow();
    // The view activated last (null: none), whose zoom the controls change.
    void SetActiveView(CRelationalEditorView* view) { activeView_ = view; }
    CRelationalEditorView* GetActiveView() const { return activeView_; }

    void SetCurrentTool(int32_t tool) override;
    int32_t GetCurrentTool() const { return currentTool_; }
    void RefreshToolChecks() override;

    // The zoom combo's text.
    std::string zoomText;

protected:
    void DoDataExchange(ui::DataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    // The combo's number as the active view's zoom.
    void ZoomFromCombo(bool chosen);

    krToolButton spare_;
    krToolButton zoomIn_;
    krToolButton zoomOut_;
    CRelationalEditorView* activeView_ = nullptr;
    int32_t currentTool_ = 1;
    bool created_ = false;
};
