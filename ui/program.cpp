#include "ui/program.h"

#include <QFileInfo>

#include "ui/export_actions.h"
#include "ui/title_bar.h"

namespace karbex::ui {

Program::Program(Messenger& messenger, char decimalSeparator,
                 std::unique_ptr<WordProcessor> processor)
    : messenger_(messenger),
      decimalSeparator_(decimalSeparator),
      workbench_(messenger, decimalSeparator),
      form1_(std::make_unique<TForm1>(workbench_)) {
  form1_->SetMethodsDialog([this]() -> TForm2& { return form2(); });
  QObject::connect(form1_->titleBar()->enterpriseButton(), &QToolButton::clicked, form1_.get(),
                   [this] { form5().ShowEnterprise(); });
  QObject::connect(form1_->titleBar()->detailsButton(), &QToolButton::clicked, form1_.get(),
                   [this] { form4().ShowDetails(); });
  depotActions_ = new DepotActions(workbench_, *form1_, form1_.get());
  QObject::connect(form1_->titleBar()->saveButton(), &QToolButton::clicked, depotActions_,
                   &DepotActions::Save);
  QObject::connect(form1_->titleBar()->openButton(), &QToolButton::clicked, depotActions_,
                   &DepotActions::Open);
  QObject::connect(form1_.get(), &TForm1::saveAsRequested, depotActions_, &DepotActions::SaveAs);
  // An enterprise dialog never opened holds no depot to replay.
  QObject::connect(depotActions_, &DepotActions::saved, depotActions_, [this](const QString& path) {
    if (form5_) form5_->DepotSaved(path);
  });
  form1_->SetCloseGuard(
      [this] { return depotActions_->ConfirmDiscard() && (!form5_ || form5_->ConfirmClose()); });
  if (!processor) return;
  processor_ = std::move(processor);
  // A lock an earlier run left on a document's views goes as soon as the instance answers; on
  // a thread of its own, so the first paint never waits for it.
  processor_->LiftLeftLocks();
  form1_->WhenPagesBuilt([this](const PageSet& pages) {
    SummaryPage* summary = pages.summary;
    if (!summary) return;
    summary->WhenBuilt([this, summary] {
      auto* actions =
          InstallExportActions(workbench_, *form1_, *summary, form3(), std::move(processor_));
      actions->SetCloseButton(form1_->titleBar()->closeButton());
    });
  });
}

TForm2& Program::form2() {
  if (!form2_) {
    form2_ = std::make_unique<TForm2>();
    form1_->AddForm(form2_.get());
    form1_->ReturnFocusFrom(form2_.get());
  }
  return *form2_;
}

TForm3& Program::form3() {
  if (!form3_) {
    form3_ = std::make_unique<TForm3>(workbench_);
    form1_->AddForm(form3_.get());
  }
  return *form3_;
}

TForm4& Program::form4() {
  if (!form4_) {
    form4_ = std::make_unique<TForm4>(workbench_);
    form1_->AddForm(form4_.get());
    form1_->ReturnFocusFrom(form4_.get());
    QObject::connect(form4_.get(), &TForm4::detailsEdited, depotActions_,
                     &DepotActions::DetailsEdited);
  }
  return *form4_;
}

TForm5& Program::form5() {
  if (!form5_) {
    form5_ = std::make_unique<TForm5>(messenger_, decimalSeparator_);
    form1_->AddForm(form5_.get());
    form1_->ReturnFocusFrom(form5_.get());
    QObject::connect(form5_.get(), &TForm5::openDepotRequested, depotActions_,
                     [this](const QString& path) {
                       if (!depotActions_->ConfirmDiscard()) return;
                       if (depotActions_->OpenFrom(path)) {
                         form1_->raise();
                         form1_->activateWindow();
                       }
                     });
  }
  return *form5_;
}

void Program::OpenAtStart(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (IsEnterprisePath(absolute.toStdString())) {
    QObject::connect(
        form1_.get(), &TForm1::activated, form1_.get(),
        [this, absolute] {
          form5().ShowEnterprise();
          form5().OpenFrom(absolute);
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
