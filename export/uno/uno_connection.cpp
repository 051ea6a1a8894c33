#include "export/uno/uno_connection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "export/process/messages.h"
#include "export/process/pipe_guard.h"
#include "export/word_session.h"

namespace karbex::uno {

namespace {

css::uno::Reference<css::uno::XComponentContext> LocalContext() {
  // Left alive until the process ends: tearing the runtime down from a static destructor races
  // with the bridges' threads.
  static auto* const context = [] {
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

// One bridge to an instance. Registered before its first call, so Dispose can end that call.
struct Link {
  std::string pipeName;
  css::uno::Reference<css::lang::XComponent> bridge;
  css::uno::Reference<css::uno::XComponentContext> remote;  // empty while being made
};

// Left alive until the process ends, like the runtime itself. linksMutex guards the list only
// and is never held over a remote call, so a disposal always gets through; connectMutex keeps
// two threads from making two bridges to one instance.
std::mutex linksMutex;
std::mutex connectMutex;
auto* const links = new std::vector<std::shared_ptr<Link>>();
// How often each pipe's connections were dropped (under linksMutex): a connect that waited for
// another thread's while a deadline dropped that one was past its deadline too, and must not
// start a wait of its own that nothing would end.
auto* const drops = new std::map<std::string, std::uint64_t, std::less<>>();

std::uint64_t DropsOf(std::string_view pipeName) {
  std::lock_guard lock(linksMutex);
  const auto found = drops->find(pipeName);
  return found == drops->end() ? 0 : found->second;
}

bool Answers(const css::uno::Reference<css::uno::XComponentContext>& remote) {
  try {
    return remote->getServiceManager().is();
  } catch (const css::uno::RuntimeException&) {
    return false;
  }
}

void DisposeBridges(const std::vector<std::shared_ptr<Link>>& ended) {
  for (const auto& link : ended) {
    try {
      link->bridge->dispose();
    } catch (...) {
      // Already gone.
    }
  }
}

// Takes the links of the pipe (or just `only`) out of the list.
std::vector<std::shared_ptr<Link>> Unlink(std::string_view pipeName, const Link* only = nullptr) {
  std::vector<std::shared_ptr<Link>> ended;
  std::lock_guard lock(linksMutex);
  std::erase_if(*links, [&](const std::shared_ptr<Link>& link) {
    const bool match = only != nullptr ? link.get() == only : link->pipeName == pipeName;
    if (match) ended.push_back(link);
    return match;
  });
  return ended;
}

std::shared_ptr<Link> Known(std::string_view pipeName) {
  std::lock_guard lock(linksMutex);
  for (const auto& link : *links) {
    if (link->pipeName == pipeName && link->remote.is()) return link;
  }
  return nullptr;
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
  return TranslatingUnoErrors([&] {
    const auto local = LocalContext();
    css::uno::Reference<css::connection::XConnection> connection;
    try {
      connection =
          css::connection::Connector::create(local)->connect("pipe,name=" + ToOUString(pipeName));
    } catch (const css::connection::NoConnectException&) {
      return css::uno::Reference<css::uno::XComponentContext>();
    }
    const auto bridge = css::bridge::BridgeFactory::create(local)->createBridge(
        rtl::OUString(), "urp", connection, nullptr);
    auto link = std::make_shared<Link>();
    link->pipeName = std::string(pipeName);
    link->bridge.set(bridge, css::uno::UNO_QUERY_THROW);
    {
      std::lock_guard lock(linksMutex);
      links->push_back(link);
    }
    try {
      css::uno::Reference<css::uno::XComponentContext> remote(
          bridge->getInstance("StarOffice.ComponentContext"), css::uno::UNO_QUERY_THROW);
      std::lock_guard lock(linksMutex);
      link->remote = remote;
      return remote;
    } catch (...) {
      DisposeBridges(Unlink(pipeName, link.get()));
      throw;
    }
  });
}

}  // namespace

css::uno::Reference<css::uno::XComponentContext> Connect(std::string_view pipeName) {
  const auto dropsBefore = DropsOf(pipeName);
  std::lock_guard lock(connectMutex);
  if (DropsOf(pipeName) != dropsBefore) throw WordError(std::string(kConnectionLost));
  if (const auto known = Known(pipeName)) {
    if (Answers(known->remote)) return known->remote;
    DisposeBridges(Unlink(pipeName, known.get()));
  }
  return Resolve(pipeName);
}

void Disconnect(std::string_view pipeName) noexcept {
  try {
    std::lock_guard lock(linksMutex);
    ++(*drops)[std::string(pipeName)];
  } catch (...) {
    // Out of memory: the drop itself matters more.
  }
  DisposeBridges(Unlink(pipeName));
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
