#include "ui/program.h"

#include "ui/export_actions.h"

namespace karbex::ui {

Program::Program(Messenger& messenger, char decimalSeparator,
                 std::unique_ptr<WordProcessor> processor)
    : workbench_(messenger, decimalSeparator),
      form1_(std::make_unique<TForm1>(workbench_)),
      form2_(std::make_unique<TForm2>()),
      form3_(std::make_unique<TForm3>(workbench_)) {
  form1_->SetMethodsDialog(form2_.get());
  form1_->AddForm(form3_.get());
  if (!processor) return;
  processor_ = std::move(processor);
  form1_->WhenPagesBuilt([this](const PageSet& pages) {
    if (pages.summary)
      InstallExportActions(workbench_, *form1_, *pages.summary, *form3_, std::move(processor_));
  });
}

}  // namespace karbex::ui
