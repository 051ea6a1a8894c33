// A page of the main window: green, bound to the Workbench's cells and stage boxes. A page
// follows the Workbench's layout only from Attach on, once every member it syncs exists.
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

 protected:
  // Shows the boxes as the Workbench has them.
  virtual void Sync() {}
  // Syncs and starts following the Workbench; the page's constructor calls it last.
  void Attach();

  karbex::Workbench& wb_;
  CellBinder cells_;
};

// The grid of a box's contents, below its caption.
QGridLayout* BoxGrid(Box* box);

}  // namespace karbex::ui
