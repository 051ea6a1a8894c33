#include "ui/program.h"

#include "ui/export_actions.h"

namespace karbex::ui {

Program::Program(Messenger& messenger, char decimalSeparator,
                 std::unique_ptr<WordProcessor> processor)
    : form1_(std::make_unique<TForm1>(messenger, decimalSeparator)),
      form2_(new TForm2(form1_.get())),
      form3_(new TForm3(form1_->workbench(), form1_.get())) {
  form1_->SetMethodsDialog(form2_);
  form2_->hide();
  form3_->hide();
  if (!processor) return;
  processor_ = std::move(processor);
  form1_->WhenPagesBuilt([this](const PageSet& pages) {
    if (pages.summary)
      InstallExportActions(form1_->workbench(), *form1_, *pages.summary, *form3_,
                           std::move(processor_));
  });
}

}  // namespace karbex::ui
