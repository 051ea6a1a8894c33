#include "export/open_template.h"

#include <string>

#include "export/template_paths.h"

namespace karbex {

void OpenTemplate(WordProcessor& processor, const Worksheet& worksheet, Messenger& messenger) {
  // A pipe held by someone else throws here: nothing is started then.
  if (processor.InstanceRunning()) {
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
