#include "export/open_template.h"

#include <exception>
#include <memory>
#include <string>

#include "export/template_paths.h"

namespace karbex {

namespace {

// Any failure of the probe means no usable instance runs.
std::unique_ptr<WordSession> ProbeRunning(WordProcessor& processor) {
  try {
    return processor.AttachRunning();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

void OpenTemplate(WordProcessor& processor, const Worksheet& worksheet, Messenger& messenger) {
  if (auto running = ProbeRunning(processor)) {
    messenger.Show(MessageKind::Warning, std::string(kWordRunningWarning));
    return;
  }
  const auto session = processor.StartNew();
  session->FileNew(std::string(TemplatePath(worksheet)));
  session->AppMaximize();
  session->AppShow();
  session->StartOfDocument();
}

}  // namespace karbex
