// The UNO side of the bridge: the local runtime, the connection to an instance's pipe, and the
// translation of UNO failures into WordError. Only this folder's UNO translation units use it.
#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>
#include <string>
#include <string_view>

namespace karbex::uno {

namespace css = ::com::sun::star;

rtl::OUString ToOUString(std::string_view utf8);
std::string ToUtf8(const rtl::OUString& text);

// The component context of the instance on the pipe; empty when nothing answers there. Throws
// WordError when the socket is not this user's or the peer does not speak UNO. One connection
// per pipe serves the whole program while it lasts: a second bridge to the same instance would
// receive the same object ids, and the proxies of a bridge being torn down would answer for it.
// A connect that waited for another thread's connection fails as lost when the pipe's
// connections were dropped meanwhile.
css::uno::Reference<css::uno::XComponentContext> Connect(std::string_view pipeName);
// Ends the connection to the pipe's instance: calls in progress on it, on any thread, throw
// DisposedException. For an instance that was told to end or that does not answer.
void Disconnect(std::string_view pipeName) noexcept;

// Inside a catch block: rethrows the current exception, a UNO one as WordError.
[[noreturn]] void RethrowAsWordError();

// Runs a block of UNO calls; a lost connection or a rejected call becomes WordError. No bound
// on time: calls into an instance go through WriterState::Bounded, which also translates.
template <typename F>
auto TranslatingUnoErrors(F&& calls) -> decltype(calls()) {
  try {
    return calls();
  } catch (...) {
    RethrowAsWordError();
  }
}

}  // namespace karbex::uno
