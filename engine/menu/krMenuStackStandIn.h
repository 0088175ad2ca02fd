#pragma once
// What stands for a menu function on a menu's stack while the function takes
// the menu's input (a text field being edited, a key binding waiting for its
// key): an item that passes the stack's messages to the function, which
// passes the update and the drawing on to the entry below it. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/menu/krGameMenuItem.h"

class krMenuStackStandIn : public krGameMenuItem
{
    KR_CLASS(krMenuStackStandIn, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuStackStandIn>& messages)
    {
        messages.Handle<krGameMenuInput, &krMenuStackStandIn::OnInput>();
        messages.Handle<krGameMenuUpdate, &krMenuStackStandIn::OnUpdate>();
        messages.Handle<krGameMenuRender, &krMenuStackStandIn::OnRender>();
        messages.Handle<krMenuActivate, &krMenuStackStandIn::OnActivate>();
        messages.Handle<krMenuDeactivate, &krMenuStackStandIn::OnDeactivate>();
    }

    explicit krMenuStackStandIn(krMessageReceiver& function) : function_(function) {}
    // Leaves the stack of a live menu it was pushed on last.
    ~krMenuStackStandIn() override;
    krMenuStackStandIn(const krMenuStackStandIn&) = delete;
    krMenuStackStandIn& operator=(const krMenuStackStandIn&) = delete;

    virtual void OnInput(krGameMenuInputData& record);
    void OnUpdate(krGameMenuUpdateData& record) override;
    void OnRender(krGameMenuRenderData& record);
    void OnActivate(krMenuCallData& record) override;
    void OnDeactivate(krMenuCallData& record) override;

    // Its place on the stack; -1 when it is not there.
    int32_t FindOn(const krMenuElementStack* stack) const;
    // On top of the stack, when it is not on it yet.
    void PushOn(krMenuElementStack* stack);
    // Off the stack; nothing when it is not there.
    void LeaveStack(krMenuElementStack* stack);
    // To the entry below the stand-in; nothing when it is at the bottom or
    // not on the record's stack.
    void PassBelow(krGameMenuUpdateData& record) const;
    void PassBelow(krGameMenuRenderData& record) const;

private:
    krGameMenuItem* EntryBelow(const krMenuElementStack* stack) const;

    krMessageReceiver& function_;
    // The stack it was pushed on last, which a live menu may still hold.
    krMenuElementStack* pushedOn_ = nullptr;
};
