/*
 * Routes error boxes through one atomic function pointer, which starts at a writer that prints
 * "[caption] text" to standard error and can be swapped from any thread.
 */
#include "platform/os/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace os
{
namespace
{

void WriteToStandardError(std::string_view caption, std::string_view text)
{
    std::string box;
    box.reserve(caption.size() + text.size() + 4);
    box.append("[").append(caption).append("] ").append(text).append("\n");
    std::fwrite(box.data(), 1, box.size(), stderr);
    std::fflush(stderr);
}

std::atomic<MessageBoxPresenter> s_presenter{&WriteToStandardError};

} // namespace

void ShowErrorBox(std::string_view caption, std::string_view text)
{
    s_presenter.load(std::memory_order_acquire)(caption, text);
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    // Null is replaced by the default, so the stored pointer is never null.
    return s_presenter.exchange(presenter ? presenter : &WriteToStandardError, std::memory_order_acq_rel);
}

} // namespace os
