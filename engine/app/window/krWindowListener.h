#pragma once
// A window-message hook of another subsystem (typed characters, moves, the close
// request, ...). The window procedure gives a message to the first listener in
// WindowListeners that claims its id, and returns that listener's result in
// place of its own handling. The owner adds the listener and removes it before
// destroying it; the window never creates or deletes listeners.
#include <cstdint>
#include <initializer_list>
#include <vector>

class krWindow;

class krWindowListener
{
public:
    krWindowListener() = default;
    explicit krWindowListener(std::initializer_list<uint32_t> messageIds) : messageIds_(messageIds) {}
    virtual ~krWindowListener() = default;

    virtual intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam) = 0;

    void AddMessageId(uint32_t message) { messageIds_.push_back(message); }
    bool ClaimsMessage(uint32_t message) const;
    const std::vector<uint32_t>& GetMessageIds() const { return messageIds_; }

private:
    std::vector<uint32_t> messageIds_;
};

// The program's listeners in registration order.
std::vector<krWindowListener*>& WindowListeners();
void AddWindowListener(krWindowListener* listener);
// Removes the listener's first entry; unknown listeners are ignored.
void RemoveWindowListener(krWindowListener* listener);
