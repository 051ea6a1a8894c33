#include "ui/program.h"

#include <QFileInfo>

#include "ui/export_actions.h"
#include "ui/title_bar.h"

namespace karbex::ui {

Program::Program(Messenger& messenger, char decimalSeparator,
                 std::unique_ptr<WordProcessor> processor)
    : workbench_(messenger, decimalSeparator),
      form1_(std::make_unique<TForm1>(workbench_)),
      form2_(std::make_unique<TForm2>()),
      form3_(std::make_unique<TForm3>(workbench_)),
      form4_(std::make_unique<TForm4>(workbench_)),
      form5_(std::make_unique<TForm5>(messenger, decimalSeparator)) {
  form1_->SetMethodsDialog(form2_.get());
  form1_->AddForm(form3_.get());
  form1_->AddForm(form4_.get());
  form1_->ReturnFocusFrom(form4_.get());
  form1_->AddForm(form5_.get());
  form1_->ReturnFocusFrom(form5_.get());
  QObject::connect(form1_->titleBar()->enterpriseButton(), &QToolButton::clicked, form5_.get(),
                   &TForm5::ShowEnterprise);
  QObject::connect(form1_->titleBar()->detailsButton(), &QToolButton::clicked, form4_.get(),
                   &TForm4::ShowDetails);
  depotActions_ = new DepotActions(workbench_, *form1_, form1_.get());
  QObject::connect(form1_->titleBar()->saveButton(), &QToolButton::clicked, depotActions_,
                   &DepotActions::Save);
  QObject::connect(form1_->titleBar()->openButton(), &QToolButton::clicked, depotActions_,
                   &DepotActions::Open);
  QObject::connect(form1_.get(), &TForm1::saveAsRequested, depotActions_, &DepotActions::SaveAs);
  QObject::connect(form4_.get(), &TForm4::detailsEdited, depotActions_,
                   &DepotActions::DetailsEdited);
  QObject::connect(depotActions_, &DepotActions::saved, form5_.get(), &TForm5::DepotSaved);
  QObject::connect(form5_.get(), &TForm5::openDepotRequested, depotActions_,
                   [this](const QString& path) {
                     if (!depotActions_->ConfirmDiscard()) return;
                     if (depotActions_->OpenFrom(path)) {
                       form1_->raise();
                       form1_->activateWindow();
                     }
                   });
  form1_->SetCloseGuard(
      [this] { return depotActions_->ConfirmDiscard() && form5_->ConfirmClose(); });
  if (!processor) return;
  processor_ = std::move(processor);
  // A lock an earlier run left on a document's views goes as soon as the instance answers; on
  // a thread of its own, so the first paint never waits for it.
  processor_->LiftLeftLocks();
  form1_->WhenPagesBuilt([this](const PageSet& pages) {
    if (!pages.summary) return;
    auto* actions =
        InstallExportActions(workbench_, *form1_, *pages.summary, *form3_, std::move(processor_));
    actions->SetCloseButton(form1_->titleBar()->closeButton());
  });
}

void Program::OpenAtStart(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (IsEnterprisePath(absolute.toStdString())) {
    QObject::connect(
        form1_.get(), &TForm1::activated, form5_.get(),
        [this, absolute] {
          form5_->ShowEnterprise();
          form5_->OpenFrom(absolute);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return;
  }
  QObject::connect(
      form1_.get(), &TForm1::activated, depotActions_,
      [this, absolute] { depotActions_->OpenFrom(absolute); },
      static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

}  // namespace karbex::ui
