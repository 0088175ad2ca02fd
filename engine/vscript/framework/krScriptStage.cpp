/*
 * Lists every live stage in one process-wide vector, so that Of can find the stage behind the
 * scheduler a node is called with. A stage adopts scripts into its own list, and a script leaves
 * that list through Forget. When the stage ends it discards the scripts that are still there
 * before it leaves the process-wide list.
 */
#include "engine/vscript/framework/krScriptStage.h"

#include "engine/core/base/krAssert.h"
#include "engine/vscript/framework/krScriptMain.h"

#include <algorithm>

namespace
{
std::vector<krScriptStage*>& Stages()
{
    static std::vector<krScriptStage*> stages;
    return stages;
}
} // namespace

krScriptStage::krScriptStage(krScheduler& scheduler, krScriptCameraHost* cameras)
    : scheduler_(scheduler), cameras_(cameras)
{
    KR_ASSERT_MAIN_THREAD();
    Stages().push_back(this);
}

krScriptStage::~krScriptStage()
{
    KR_ASSERT_MAIN_THREAD();
    // The loop ends only because each Discard takes its script out of scripts_, which is what
    // Forget does.
    while (!scripts_.empty())
        scripts_.back()->Discard(scheduler_);
    std::erase(Stages(), this);
}

// This is a linear search that returns the first stage built on that scheduler.
krScriptStage* krScriptStage::Of(const krScheduler& scheduler)
{
    for (krScriptStage* stage : Stages())
        if (&stage->scheduler_ == &scheduler) return stage;
    return nullptr;
}

void krScriptStage::Adopt(krScriptMain& script)
{
    script.SetStage(this);
    scripts_.push_back(&script);
}

void krScriptStage::Forget(krScriptMain& script)
{
    std::erase(scripts_, &script);
}
