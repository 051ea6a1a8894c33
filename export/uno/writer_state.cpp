#include "export/uno/writer_state.h"

#include "export/process/messages.h"
#include "export/uno/uno_connection.h"

namespace karbex::uno {

WriterState::WriterState(Setup setup, OwnInstance instance)
    : setup_(std::move(setup)), instance_(std::move(instance)) {}

void WriterState::GiveUp() noexcept {
  Disconnect(setup_.pipeName);
  if (setup_.ownInstance && instance_.kill) instance_.kill();
}

void WriterState::NotAnswering(std::string_view what, std::chrono::milliseconds limit) const {
  const bool killed = setup_.ownInstance && instance_.started && instance_.started();
  throw WordError(NotAnsweringMessage(what, limit, killed));
}

}  // namespace karbex::uno
