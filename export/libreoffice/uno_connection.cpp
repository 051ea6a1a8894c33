#include "export/libreoffice/uno_connection.h"

#include <signal.h>

#include <map>
#include <mutex>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "export/libreoffice/messages.h"
#include "export/libreoffice/pipe_guard.h"
#include "export/word_session.h"

namespace karbex::uno {

namespace {

css::uno::Reference<css::uno::XComponentContext> LocalContext() {
  // Left alive until the process ends: tearing the runtime down from a static destructor races
  // with the bridges' threads.
  static auto* const context = [] {
    // Writing to a pipe whose peer went away raises SIGPIPE: that must cost an error, not the
    // program. A handler the program installed itself stays.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      signal(SIGPIPE, SIG_IGN);
    rtl::OUString given;
    if (!rtl::Bootstrap::get("URE_BOOTSTRAP", given)) {
      rtl::Bootstrap::set("URE_BOOTSTRAP",
                          "vnd.sun.star.pathname:" KARBEX_LO_PROGRAM_DIR "/fundamentalrc");
    }
    return new css::uno::Reference<css::uno::XComponentContext>(
        cppu::defaultBootstrap_InitialComponentContext());
  }();
  return *context;
}

}  // namespace

rtl::OUString ToOUString(std::string_view utf8) {
  return rtl::OStringToOUString(rtl::OString(utf8.data(), static_cast<sal_Int32>(utf8.size())),
                                RTL_TEXTENCODING_UTF8);
}

std::string ToUtf8(const rtl::OUString& text) {
  const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
  return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

namespace {

// Left alive until the process ends, like the runtime itself.
std::mutex connectionsMutex;
auto* const connections =
    new std::map<std::string, css::uno::Reference<css::uno::XComponentContext>, std::less<>>();

bool Answers(const css::uno::Reference<css::uno::XComponentContext>& remote) {
  try {
    return remote->getServiceManager().is();
  } catch (const css::uno::RuntimeException&) {
    return false;
  }
}

css::uno::Reference<css::uno::XComponentContext> Resolve(std::string_view pipeName) {
  switch (CheckPipe(pipeName)) {
    case PipeState::Absent:
      return {};
    case PipeState::Foreign:
      throw WordError(ForeignPipeMessage(pipeName));
    case PipeState::Ours:
      break;
  }
  return Guarded([&] {
    const auto resolver = css::bridge::UnoUrlResolver::create(LocalContext());
    try {
      const auto remote = resolver->resolve("uno:pipe,name=" + ToOUString(pipeName) +
                                            ";urp;StarOffice.ComponentContext");
      return css::uno::Reference<css::uno::XComponentContext>(remote, css::uno::UNO_QUERY_THROW);
    } catch (const css::connection::NoConnectException&) {
      return css::uno::Reference<css::uno::XComponentContext>();
    }
  });
}

}  // namespace

css::uno::Reference<css::uno::XComponentContext> Connect(std::string_view pipeName) {
  std::lock_guard lock(connectionsMutex);
  if (const auto known = connections->find(pipeName); known != connections->end()) {
    if (Answers(known->second)) return known->second;
    connections->erase(known);
  }
  auto remote = Resolve(pipeName);
  if (remote.is()) connections->emplace(std::string(pipeName), remote);
  return remote;
}

void Disconnect(std::string_view pipeName) {
  std::lock_guard lock(connectionsMutex);
  if (const auto known = connections->find(pipeName); known != connections->end())
    connections->erase(known);
}

void RethrowAsWordError() {
  try {
    throw;
  } catch (const css::lang::DisposedException&) {
    throw WordError(std::string(kConnectionLost));
  } catch (const css::uno::Exception& e) {
    throw WordError(RejectedMessage(ToUtf8(e.Message)));
  } catch (const cppu::BootstrapException& e) {
    throw WordError(RejectedMessage(ToUtf8(e.getMessage())));
  }
}

}  // namespace karbex::uno
