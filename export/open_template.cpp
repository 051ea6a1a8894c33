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
  const std::string path(TemplatePath(worksheet));
  // A template that would be refused starts nothing: no instance is left behind to block the
  // next click.
  processor.CheckCanOpen(path);
  const auto session = processor.StartNew();
  session->FileNew(path);
  session->AppMaximize();
  session->AppShow();
  session->StartOfDocument();
}

}  // namespace karbex
