/*
 * Forwards window creation to the base child frame, changing nothing.
 */
#include "editor/CChildFrame.h"

bool CChildFrame::PreCreateWindow(ui::WindowCreate& create)
{
    return ui::ChildFrame::PreCreateWindow(create);
}
