// Page 0: the title picture with its light switch, the version, the maker's addresses and
// the two invisible labels of the activation reaction.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace karbex::ui {

// The maker's texts.
inline constexpr char kMakerEmail[] = "info@eco.test";
inline constexpr char kMakerWeb[] = "www.eco.test";
inline constexpr char kMakerWebUrl[] = "http://www.eco.test/";
inline constexpr char kContactLine[] =
    "Разработка: группа экологических расчётов, г. Примерный, тел. (000) 000-00-00";

inline constexpr char kFontProbeText[] =
    "kjhkjhkjhlkjhlkjhlkjhlkjhlkjhlkjhkljhlkjhkljhkjhlkjhlkjhkljhkljhlkjhlkjhkljh";
// Width of kFontProbeText in WindowFont() at 96 dots per inch: the metrics the layout was
// made for.
inline constexpr int kFontProbeWidth = 320;

class TitlePage : public QWidget {
  Q_OBJECT
 public:
  explicit TitlePage(QWidget* parent);

  QLabel* titlePicture() const { return picture_; }
  QToolButton* lightOffButton() const { return lightOff_; }
  QToolButton* lightOnButton() const { return lightOn_; }
  QLabel* versionLabel() const { return version_; }
  QPushButton* emailButton() const { return email_; }
  QPushButton* webButton() const { return web_; }
  QLabel* contactLine() const { return contact_; }
  QLabel* activationCount() const { return activationCount_; }
  QLabel* fontProbe() const { return fontProbe_; }

  // Decodes the title picture for the screen's device pixel ratio (again when that changed); it is
  // hidden at start, so this waits until after the first paint.
  void LoadPicture();
  // The picture, the light switch and the contact line appear (TitleRevealTimer).
  void Reveal();
  // Lit: LightOffButton and the picture shown; dark: LightOnButton shown, picture hidden.
  void SetLit(bool lit);
  // Whether FontProbe, sized to its text in the current metrics, has the layout's width.
  bool FontProbeFits() const;

 private:
  QLabel* picture_;
  QToolButton* lightOff_;
  QToolButton* lightOn_;
  QLabel* version_;
  QPushButton* email_;
  QPushButton* web_;
  QLabel* contact_;
  QLabel* activationCount_;
  QLabel* fontProbe_;
};

}  // namespace karbex::ui
