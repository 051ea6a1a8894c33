#include "export/open_template.h"

#include <string>

#include "export/template_paths.h"

namespace karbex {

void OpenTemplate(WordProcessor& processor, const Worksheet& worksheet, Messenger& messenger) {
  const std::string path(TemplatePath(worksheet));
  std::unique_ptr<WordSession> session;
  // A pipe held by someone else throws here: nothing is started then.
  if (processor.InstanceRunning()) {
    // The instance the exports reach takes the new document: a refused export asks for the
    // template anew, and there is no other way to it. A Writer of the user's that no export
    // reaches only gets the warning.
    try {
      session = processor.AttachRunning();
    } catch (const WordError&) {
      messenger.Show(MessageKind::Warning, std::string(kWordRunningWarning));
      return;
    }
  } else {
    // A template that would be refused starts nothing: no instance is left behind to block
    // the next click.
    processor.CheckCanOpen(path);
    session = processor.StartNew();
  }
  session->FileNew(path);
  session->AppMaximize();
  session->AppShow();
  session->StartOfDocument();
}

}  // namespace karbex
