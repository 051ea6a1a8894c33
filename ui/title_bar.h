// The main window's own title bar: the band, the organisation and the depot file held, saving and
// opening depot files, the enterprise, the depot's details, navigation, methods, minimise and
// close. A press of any mouse button on the band or its labels drags the window.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QToolButton>
#include <QWidget>

namespace karbex::ui {

inline constexpr int kTitleBarHeight = 29;

class TitleBar : public QWidget {
  Q_OBJECT
 public:
  explicit TitleBar(QWidget* parent);

  QLabel* band() const { return band_; }
  QLabel* organisationLabel() const { return organisation_; }
  // The depot file the window holds and its change mark, after the organisation.
  QLabel* fileLabel() const { return file_; }
  // "garage.karbex" and whether the inputs differ from it; an empty name: no file yet. A name
  // too long for the room left of the buttons is shortened in its middle.
  void ShowFile(const QString& name, bool modified);
  QToolButton* saveButton() const { return save_; }
  QToolButton* openButton() const { return open_; }
  QToolButton* detailsButton() const { return details_; }
  QToolButton* enterpriseButton() const { return enterprise_; }
  QToolButton* backButton() const { return back_; }
  QLabel* pageNumberLabel() const { return pageNumber_; }
  QLabel* pageWord() const { return pageWord_; }
  QToolButton* forwardButton() const { return forward_; }
  QToolButton* methodsButton() const { return methods_; }
  QToolButton* minimiseButton() const { return minimise_; }
  QToolButton* closeButton() const { return close_; }

  // Draws the band for the screen the window is on (its device pixel ratio).
  void ShowPictures();

  // Back, forward, PageNumberLabel and the page word, which the detail pages hide.
  void SetNavigationVisible(bool visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddButton(const QString& picture, const QString& hint, QRect geometry);
  QLabel* AddWhiteLabel(const QString& text, QPoint at, const QString& objectName);

  QLabel* band_;
  QLabel* organisation_;
  QLabel* file_;
  QToolButton* save_;
  QToolButton* open_;
  QToolButton* details_;
  QToolButton* enterprise_;
  QToolButton* back_;
  QLabel* pageNumber_;
  QLabel* pageWord_;
  QToolButton* forward_;
  QToolButton* methods_;
  QToolButton* minimise_;
  QToolButton* close_;
  Qt::MouseButton dragButton_ = Qt::NoButton;  // of a drag this bar moves itself
  QPoint dragOffset_;
};

}  // namespace karbex::ui
