// A page of the main window: green, bound to the Workbench's cells and stage boxes. A page
// follows the Workbench's layout only from Attach on, once every member it syncs exists. A page
// that few users open builds its cells when first shown: until then it is an empty green page
// that nothing reads, since the Worksheet holds every text it would show.
#pragma once

#include <QGridLayout>
#include <QWidget>

#include "flow/workbench.h"
#include "ui/pages/box.h"
#include "ui/pages/cell_binder.h"

namespace karbex::ui {

class BoundPage : public QWidget, public karbex::WorkbenchObserver {
 public:
  BoundPage(karbex::Workbench& wb, const QString& name, QWidget* parent);
  ~BoundPage() override;

  void OnLayoutChanged() override { Sync(); }

  // Builds the contents now where they wait for the first show.
  void Build();
  bool built() const { return attached_; }
  // Shown: the contents first, so they appear with the page.
  void setVisible(bool visible) override;

 protected:
  // Shows the boxes as the Workbench has them.
  virtual void Sync() {}
  // The contents of a page built when first shown; it calls Attach last. A page whose
  // constructor builds them has none here.
  virtual void BuildContents() {}
  // Syncs and starts following the Workbench; the page's constructor (or BuildContents) calls it
  // last.
  void Attach();

  karbex::Workbench& wb_;
  CellBinder cells_;

 private:
  bool attached_ = false;
  bool building_ = false;
};

// The grid of a box's contents, below its caption.
QGridLayout* BoxGrid(Box* box);

}  // namespace karbex::ui
