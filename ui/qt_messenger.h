// Message boxes of the window: the plain box, the error box and the word-processor warning.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/messenger.h"

namespace karbex::ui {

class QtMessenger : public Messenger {
 public:
  explicit QtMessenger(QWidget* parent = nullptr) : parent_(parent) {}
  // The window the boxes are centred on.
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Show(MessageKind kind, const std::string& text) override;

  // The least width of a box titled `title`: a window manager cuts a title that does not fit
  // between the frame's icon and buttons ("Ka…04" over a short message).
  static int MinimumWidthFor(const QString& title);

 private:
  QPointer<QWidget> parent_;
};

}  // namespace karbex::ui
