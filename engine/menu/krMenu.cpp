/*
 * Implements krMenu and the deferred deletion of menus. Each frame entry point sends its message
 * to the top of the stack inside a krMenuDispatch guard that counts nesting. While that count is
 * above zero, RetireMenu parks menus, and the outermost guard deletes them. A list of live menus
 * lets HolderOf map a stack back to its menu. Render draws into a pooled target of the virtual
 * size, adds the cursor, and stretches the result over the screen.
 */
#include "engine/menu/krMenu.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krRetiredMenuItems.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/shaders/krShader.h"

#include <algorithm>

namespace
{

// Frame messages of menus running now, and the menus retired meanwhile.
int32_t& MenuDispatchDepth()
{
    // Number of frame dispatches now nested; above zero while a menu message is being handled.
    static int32_t depth = 0;
    return depth;
}

std::vector<std::unique_ptr<krMenu>>& RetiredMenus()
{
    // Allocated and never freed, so it stays usable during static destruction.
    static auto& retired = *new std::vector<std::unique_ptr<krMenu>>;
    return retired;
}

// Deletes the retired menus once the outermost dispatch ends.
class krMenuDispatch
{
public:
    krMenuDispatch() { ++MenuDispatchDepth(); }
    ~krMenuDispatch()
    {
        // Nested guards only decrement; the outermost one does the deleting.
        if (--MenuDispatchDepth() != 0) return;
        // A menu deleted here may retire another.
        while (!RetiredMenus().empty())
        {
            // Swapping first leaves the global list empty while the local vector's destruction
            // deletes the batch. Menus retired meanwhile land in the global list and are picked up
            // by the next pass.
            std::vector<std::unique_ptr<krMenu>> retired;
            retired.swap(RetiredMenus());
        }
    }
    krMenuDispatch(const krMenuDispatch&) = delete;
    krMenuDispatch& operator=(const krMenuDispatch&) = delete;

private:
    // Items that scripts delete during the frame go after the menus retired.
    krMenuItemWalk itemWalk_;
};

std::vector<krMenu*>& LiveMenus()
{
    static auto& menus = *new std::vector<krMenu*>;
    return menus;
}

int32_t ActiveMouseIndex()
{
    // Index of the mouse whose cursor position feeds menu input; 0 by default.
    return krVariables.Get(u"ActiveMouseIndex").GetInt(0);
}

void SetMenuView(krSpriteRenderer& sprites, float width, float height)
{
    const float view[4] = {0.0f, 0.0f, width, height};
    sprites.SetClipRect(nullptr, view, 0.0f, 1.0f);
}

} // namespace

void RetireMenu(std::unique_ptr<krMenu> menu)
{
    // Outside any dispatch the menu is deleted at once.
    if (MenuDispatchDepth() > 0)
        RetiredMenus().push_back(std::move(menu));
    else
        menu.reset();
}

krMenu::krMenu(const krString& fileName, bool useCache, bool withCursors) : name_(fileName)
{
    // Registration comes before any early return, so the destructor's erase always has a match.
    LiveMenus().push_back(this);
    krEngine& engine = krEngine::Global();
    krVideo* video = engine.GetVideo();
    // Without video there are no items, no root and an empty stack, so every frame call returns
    // early.
    if (video == nullptr) return;
    items_ = ReadMenuFile(fileName, useCache, nullptr);
    if (!items_.empty()) root_ = items_.front().get();
    // The stack is still empty here, so this only leaves enabled false before the root is pushed.
    ClearStack();
    if (root_ != nullptr) stack.push_back(root_);
    if (withCursors)
        for (int32_t mouse = 0; mouse < 4; ++mouse)
        {
            cursors_[mouse].Reset(video->LoadTexture(krString::Format(u"Mouse%d.KRT", mouse)));
            disabledCursors_[mouse].Reset(
                video->LoadTexture(krString::Format(u"Mouse%d_Disabled.KRT", mouse)));
        }
    hasCursors_ = withCursors;
    alphaCopyShader_.reset(video->LoadShader(krString(u"krSprite_AlphaCopy.KRS"), krPropertyTable()));
    if (alphaCopyShader_ && engine.GetSpriteRenderer())
        alphaCopyShader_->SetParent(engine.GetSpriteRenderer());
    // Size of the off-screen target Render draws into; 800 by 600 when the variables are absent.
    virtualWidth_ = krVariables.Get(u"VirtualRTx").GetInt(800);
    virtualHeight_ = krVariables.Get(u"VirtualRTy").GetInt(600);
}

krMenu::~krMenu()
{
    // Removing this pointer keeps HolderOf from returning a deleted menu.
    std::erase(LiveMenus(), this);
    RemoveMenuFileFromCache(MenuFilePath(name_));
    // Each object read from the file is expected to be a dialog whose file also leaves the cache;
    // any other kind only logs an error.
    for (const krMenuItemRef& item : items_)
        if (item->IsKindOf(krDialog::ClassId))
            RemoveMenuFileFromCache(static_cast<const krDialog&>(*item).fileName);
        else
            krConsoleHub::Printf("ERROR: Non-dialog item found on createlist");
}

void krMenu::Reload()
{
    if (krEngine::Global().GetVideo() == nullptr) return;
    // Unlike ClearStack, this sends no deactivation, and active and enabled keep their values.
    stack.clear();
    root_ = nullptr;
    // The cache is bypassed, so new objects are made; assigning drops this menu's hold on the old
    // ones.
    items_ = ReadMenuFile(name_, false, nullptr);
    if (!items_.empty()) root_ = items_.front().get();
    if (root_ != nullptr) stack.push_back(root_);
}

void krMenu::Activate()
{
    if (root_ == nullptr) return;
    root_->Activate(&stack);
    active = true;
}

void krMenu::Deactivate()
{
    if (root_ == nullptr) return;
    root_->Deactivate(&stack);
    active = false;
}

void krMenu::ClearStack()
{
    // Handlers may change the stack: the entries are taken as they were.
    for (krGameMenuItem* entry : krMenuElementStack(stack))
    {
        krMenuDeactivateData record;
        record.stack = &stack;
        record.item = entry;
        krSendMessage<krMenuDeactivate>(*entry, record);
    }
    stack.clear();
    enabled = false;
}

krMenu* krMenu::HolderOf(const krMenuElementStack* stack)
{
    for (krMenu* menu : LiveMenus())
        if (&menu->stack == stack) return menu;
    return nullptr;
}

void krMenu::ReleaseTransientsOffStack()
{
    if (MenuDispatchDepth() != 0) return;
    // A transient is kept only while its raw pointer is still somewhere on the stack.
    std::erase_if(transients_, [&](const krMenuItemRef& item)
                  { return std::find(stack.begin(), stack.end(), item.get()) == stack.end(); });
}

bool krMenu::PushDialog(const krMenuItemRef& dialog, bool transient)
{
    if (!dialog) return false;
    if (std::find(stack.begin(), stack.end(), dialog.get()) != stack.end())
    {
        const krString& file =
            dialog->IsKindOf(krDialog::ClassId) ? static_cast<const krDialog&>(*dialog).fileName : name_;
        krConsoleHub::Printf("Menu: %ls is already on the stack", file);
        return false;
    }
    krMenuItemRefs& holders = transient ? transients_ : items_;
    // A dialog is held once even when pushed again later; items_ never shrinks except on Reload.
    if (std::find(holders.begin(), holders.end(), dialog) == holders.end()) holders.push_back(dialog);
    stack.push_back(dialog.get());
    return true;
}

void krMenu::ProcessInput()
{
    ReleaseTransientsOffStack();
    // Input also needs active, which Update does not.
    if (!active || LevelLoadPending || root_ == nullptr || stack.empty()) return;
    krEngine& engine = krEngine::Global();
    krInput* input = engine.GetInput();
    // Without an input device the cursor position is zero.
    const krCursorPosition mouse = input ? input->GetCursorPosition(ActiveMouseIndex()) : krCursorPosition{};
    krGameMenuInputData record;
    record.stack = &stack;
    record.cursorX = record.absoluteX = float(mouse.x);
    record.cursorY = record.absoluteY = float(mouse.y);
    record.time = engine.GetTime();
    record.depth = 1;
    // The guard lives until the function returns, so menus retired by handlers are deleted after
    // the send completes.
    const krMenuDispatch dispatch;
    krSendMessage<krGameMenuInput>(*stack.back(), record);
}

void krMenu::Update(float dt, int32_t flag)
{
    ReleaseTransientsOffStack();
    if (LevelLoadPending || root_ == nullptr) return;
    // The counter advances even with an empty stack, but not during a pending level load or
    // without a root.
    const uint32_t frame = frameCounter_++;
    if (stack.empty()) return;
    const float slowMotion = krEngine::Global().GetTimeFactor();
    krGameMenuUpdateData record;
    record.stack = &stack;
    // Dividing by the time factor keeps menus at real speed in slow motion. A dt of 0.016 with
    // factor 0.5 becomes 0.032; a factor of zero or below leaves dt unchanged.
    record.dt = slowMotion > 0.0f ? dt / slowMotion : dt;
    record.frame = frame;
    record.overlapCount = flag;
    record.modalCount = active ? 0 : 1;
    const krMenuDispatch dispatch;
    krSendMessage<krGameMenuUpdate>(*stack.back(), record);
}

void krMenu::Render(const float offset[2])
{
    if (LevelLoadPending || root_ == nullptr || stack.empty()) return;
    krEngine& engine = krEngine::Global();
    krVideo* video = engine.GetVideo();
    krSpriteRenderer* sprites = engine.GetSpriteRenderer();
    if (video == nullptr || sprites == nullptr) return;
    krTextureDesc desc;
    desc.Width = desc.AllocWidth = virtualWidth_;
    desc.Height = desc.AllocHeight = virtualHeight_;
    desc.Levels = 1;
    desc.RenderTarget = 1;
    // Both buffers come from the video pool and are handed back at the end of every call,
    // including the failure path.
    krTexture* target = video->AcquireTexBuffer(desc);
    const int32_t size[2] = {virtualWidth_, virtualHeight_};
    krTexture* depth = video->AcquireDSBuffer(size, 12, true, 0, 0);
    if (target == nullptr || depth == nullptr)
    {
        video->ReleaseBuffer(target);
        video->ReleaseBuffer(depth);
        return;
    }
    video->PushRenderTarget(target, 0);
    video->PushDepthStencil(depth, 0);
    const krColor clear{0.0f, 0.0f, 0.0f, 0.0f};
    // The target is cleared to transparent black, so the stretch shows only what was drawn.
    video->Clear(krClearColor | krClearDepth | krClearStencil, &clear, 1.0f, 0);
    SetMenuView(*sprites, float(virtualWidth_), float(virtualHeight_));
    // When not enabled, the cleared target is still stretched over the screen.
    if (enabled)
    {
        krGameMenuRenderData record;
        record.stack = &stack;
        record.originX = offset[0];
        record.originY = offset[1];
        const krMenuDispatch dispatch;
        krSendMessage<krGameMenuRender>(*stack.back(), record);
    }
    // The view is set again because drawing the dialogs may have changed the clip rectangle.
    SetMenuView(*sprites, float(virtualWidth_), float(virtualHeight_));
    if (enabled && hasCursors_) DrawCursor();
    video->PopRenderTarget();
    video->PopDepthStencil();
    // The view switches to screen size for the stretch. An 800 by 600 target on a 1920 by 1080
    // screen scales by 2.4 horizontally and 1.8 vertically.
    SetMenuView(*sprites, float(video->Width), float(video->Height));
    const float source[4] = {0.0f, 0.0f, float(virtualWidth_), float(virtualHeight_)};
    const float screen[4] = {0.0f, 0.0f, float(video->Width), float(video->Height)};
    sprites->DrawImageScaled(target, source, screen, krColor{1.0f, 1.0f, 1.0f, alpha},
                             alphaCopyShader_.get());
    video->ReleaseBuffer(target);
    video->ReleaseBuffer(depth);
}

void krMenu::DrawCursor()
{
    krEngine& engine = krEngine::Global();
    krInput* input = engine.GetInput();
    if (input == nullptr || !input->IsCursorInWindow(0)) return;
    // Only mouse 0 is drawn, in its normal form while it is the active mouse and otherwise in its
    // disabled form.
    krTexture* cursor = (ActiveMouseIndex() == 0 ? cursors_[0] : disabledCursors_[0]).Get();
    if (cursor == nullptr) return;
    const krCursorPosition mouse = input->GetCursorPosition(0);
    const krTextureSize size = cursor->GetSize();
    const float source[4] = {0.0f, 0.0f, size.Width, size.Height};
    const float position[2] = {float(mouse.x), float(mouse.y)};
    engine.GetSpriteRenderer()->DrawImage(cursor, source, position, krColor::White,
                                          engine.GetSpriteRenderer()->GetShader(krSpriteShader::Alpha));
}
