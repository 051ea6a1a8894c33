// A page of the main window: green, bound to the Workbench's cells and stage boxes. A page
// follows the Workbench's layout only from Attach on, once every member it syncs exists. A page
// builds its boxes and cells when first shown: until then it is an empty green page that nothing
// reads, since the Worksheet holds every text it would show.
#pragma once

#include <QGridLayout>
#include <QWidget>
#include <functional>
#include <vector>

#include "flow/workbench.h"
#include "ui/pages/box.h"
#include "ui/pages/cell_binder.h"

namespace karbex::ui {

class BoundPage : public QWidget, public karbex::WorkbenchObserver {
 public:
  BoundPage(karbex::Workbench& wb, const QString& name, QWidget* parent);
  ~BoundPage() override;

  void OnLayoutChanged() override { Sync(); }

  // Builds the contents now, if they are still waiting for the first show.
  void Build();
  bool built() const { return attached_; }
  // Runs `use` once the contents exist (at once when they already do).
  void WhenBuilt(std::function<void()> use);
  // Shown: the contents first, so they appear with the page.
  void setVisible(bool visible) override;

 protected:
  // Shows the boxes as the Workbench has them.
  virtual void Sync() {}
  // The boxes and cells; calls Attach last.
  virtual void BuildContents() = 0;
  // Syncs and starts following the Workbench.
  void Attach();

  karbex::Workbench& wb_;
  CellBinder cells_;

 private:
  bool attached_ = false;
  bool building_ = false;
  std::vector<std::function<void()>> builtUsers_;
};

// The grid of a box's contents, below its caption.
QGridLayout* BoxGrid(Box* box);

}  // namespace karbex::ui
