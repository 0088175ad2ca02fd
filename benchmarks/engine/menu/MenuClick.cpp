// A click on a button with four links on its Clicked event, each found by its
// class id in the menu-function registry, its properties copied into the
// record and the record delivered through the function's message map. The
// baseline hands the same ready record to the same four functions by direct
// virtual calls. The function reads its "Command", as the engine's functions
// read their attributes.
#include "benchmarks/support/PairedReporter.h"
#include "engine/menu/krButton.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuFunction.h"

#include <array>

namespace
{

class MenuBenchClick : public krMenuFunction
{
    KR_CLASS(MenuBenchClick, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<MenuBenchClick>& messages)
    {
        messages.Handle<krMenuClicked, &MenuBenchClick::OnClicked>();
    }
    virtual void OnClicked(krMenuCallData* record)
    {
        benchmark::DoNotOptimize(record->properties.Get(u"Command").GetValue());
        ++clicks;
    }
    int64_t clicks = 0;
};

constexpr int kMenuClickLinks = 4;

struct MenuClickScene
{
    MenuClickScene()
    {
        RegisterMenuFunc(&function);
        for (int i = 0; i < kMenuClickLinks; ++i)
        {
            krPropertyTable properties;
            properties.Set(krString(u"Command"), krString::Format(u"Clicked(%d)", i));
            button.clickedFuncs.push_back({nullptr, uint32_t(MenuBenchClick::ClassId), properties});
        }
    }
    ~MenuClickScene() { UnregisterMenuFunc(&function); }

    MenuBenchClick function;
    krButton button;
};

void ClickThroughLinks(benchmark::State& state)
{
    MenuClickScene scene;
    krMenuCallData record;
    for (auto _ : state)
        krSendMessage<krMenuClicked>(scene.button, record);
    if (scene.function.clicks != int64_t(state.iterations()) * kMenuClickLinks)
        state.SkipWithError("links missed");
}

void DirectCalls(benchmark::State& state)
{
    MenuClickScene scene;
    std::array<MenuBenchClick*, kMenuClickLinks> functions;
    functions.fill(&scene.function);
    krMenuCallData record;
    record.properties = scene.button.clickedFuncs[0].properties;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(functions);
        for (MenuBenchClick* function : functions)
            function->OnClicked(&record);
    }
}

} // namespace

BENCHMARK(ClickThroughLinks)->Name("click through four menu-function links/ours");
BENCHMARK(DirectCalls)->Name("click through four menu-function links/baseline");

RUVEX_BENCHMARK_MAIN();
