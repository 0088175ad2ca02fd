// Drawing a mission of 2,000 nodes and 4,000 links through the view into the
// recording canvas, beside the same rectangles, texts and lines issued
// straight to it (goal: at most 2). Both paint again into one canvas, reset
// each time, as the interactive backend paints its views every frame.
#include "benchmarks/support/PairedReporter.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "engine/net/krNetScene.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kNodes = 2000;

// Relays in rows, each linked to the next two.
struct Graph
{
    CRelationalEditorDoc document;
    std::unique_ptr<CRelationalEditorView> view;

    Graph()
    {
        CToolPaletteDlg::The().MarkCreated();
        view = std::make_unique<CRelationalEditorView>();
        document.autoDelete = false;
        document.AddView(*view);
        std::vector<krEditDummyTrigger*> relays;
        for (int32_t i = 0; i < kNodes; ++i)
        {
            auto made = std::make_unique<krEditDummyTrigger>();
            krEditDummyTrigger* node = made.get();
            const int32_t left = (i % 40) * 200, top = (i / 40) * 60;
            node->SetRect({left, top, left + 150, top + 37});
            document.scene->AddEntity(std::unique_ptr<krDummyTrigger>(made.release()));
            document.nodes.push_back(node);
            relays.push_back(node);
        }
        for (int32_t i = 0; i < kNodes; ++i)
            for (int32_t step : {1, 2})
                relays[size_t(i)]->links.push_back(relays[size_t((i + step) % kNodes)]->GetTriggerId());
    }
    ~Graph() { document.RemoveView(*view); }
};

void ThroughTheView(benchmark::State& state)
{
    Graph graph;
    size_t calls = 0;
    ui::Canvas canvas;
    for (auto _ : state)
    {
        canvas.Reset();
        graph.view->OnDraw(canvas);
        calls = canvas.GetCalls().size();
        benchmark::DoNotOptimize(canvas.GetCalls().data());
    }
    state.counters["calls"] = double(calls);
}

// Per node two boxes and two texts, per link three lines, with the same pens.
void Straight(benchmark::State& state)
{
    size_t calls = 0;
    ui::Canvas canvas;
    for (auto _ : state)
    {
        canvas.Reset();
        canvas.SetMapMode(ui::MapMode::Anisotropic);
        canvas.SetWindowExt({100, 100});
        canvas.SetViewportExt({80, 80});
        for (int32_t i = 0; i < kNodes; ++i)
            for (int32_t link = 0; link < 2; ++link)
            {
                canvas.SelectPen({0, 1});
                for (int32_t line = 0; line < 3; ++line)
                {
                    canvas.MoveTo({i, link});
                    canvas.LineTo({i + 100, link + 50});
                }
            }
        for (int32_t i = 0; i < kNodes; ++i)
        {
            const int32_t left = (i % 40) * 200, top = (i / 40) * 60;
            canvas.SelectBrush({krRGB(0, 0, 100)});
            canvas.Rectangle({left, top, left + 150, top + 16});
            canvas.SelectBrush({krRGB(155, 155, 255)});
            canvas.Rectangle({left, top + 16, left + 150, top + 37});
            canvas.TextOut({left + 1, top + 1}, "Dummy Trigger");
            canvas.TextOut({left + 2, top + 19}, "");
        }
        calls = canvas.GetCalls().size();
        benchmark::DoNotOptimize(canvas.GetCalls().data());
    }
    state.counters["calls"] = double(calls);
}

BENCHMARK(ThroughTheView)->Name("drawing 2,000 nodes and 4,000 links/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Straight)->Name("drawing 2,000 nodes and 4,000 links/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
