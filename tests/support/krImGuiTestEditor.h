#pragma once
// The ImGui backend without a window (llvmpipe without a GPU), for tests that
// read its frames back: the application on it, a main frame, and a new
// document shown by a view of the test's in a child frame.
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/window/WindowConstants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

struct ImGuiTestEditor
{
    std::unique_ptr<ui::ImGuiBackend> backend;
    ui::Application app;
    ui::FrameWindow* main = nullptr;

    // Frames of that size at 60 a second; no backend (a test failure) when no device can be made.
    ImGuiTestEditor(int32_t width, int32_t height)
    {
        ui::ImGuiBackendOptions options;
        options.width = width;
        options.height = height;
        options.fixedFrameTime = 1.0 / 60.0;
        std::string why;
        backend = ui::ImGuiBackend::Create(options, why);
        EXPECT_NE(backend, nullptr) << why;
        if (!backend) return;
        app.MakeCurrent();
        app.SetBackend(backend.get());
    }
    ~ImGuiTestEditor()
    {
        if (main && app.GetMainWindow()) main->DestroyWindow();
        app.SetBackend(nullptr);
    }

    // The main window, with that menu; the test may add its bars before it opens a document.
    ui::FrameWindow& OpenMainFrame(const ui::Menu& menu = {})
    {
        main = new ui::FrameWindow;
        EXPECT_TRUE(main->LoadFrame({"Editor", menu, {}}, ui::kWsOverlappedWindow | ui::kWsVisible));
        return *main;
    }

    // A new "Mission" document in a child frame placed at that rectangle, shown by the view made.
    void NewDocument(std::function<ui::View*()> makeView, const ui::Rect& child)
    {
        app.SetMainWindow(main);
        ui::DocTemplateInfo info;
        info.docString = "\nMission\nMission\n";
        info.makeDocument = [] { return std::make_unique<ui::Document>(); };
        info.makeFrame = [] { return new ui::ChildFrame; };
        info.makeView = std::move(makeView);
        app.AddDocTemplate(std::make_unique<ui::DocTemplate>(std::move(info)));
        app.OnFileNew();
        main->GetActiveChild()->SetRect(child);
    }
};
