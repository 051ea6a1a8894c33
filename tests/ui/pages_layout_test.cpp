// What the pages look like: the boxes where the window has them with their captions, every text
// fully visible and no cell over another, at each stage. With KARBEX_SCREENSHOTS set to a folder,
// the test also leaves a picture of every page at every stage there.
#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <set>

#include "ui/pages/box.h"
#include "ui_test_fixture.h"

namespace karbex::test {
namespace {

class PagesLayoutTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
    Form1().pageSet();  // the cells of the pages not shown too, which come when first shown
    Bench().Forward();
    ProcessEvents();
  }

  std::vector<QWidget*> Pages() {
    std::vector<QWidget*> pages;
    for (int i = 1; i < Form1().pages()->count(); ++i) pages.push_back(Form1().pages()->widget(i));
    return pages;
  }

  std::set<std::string> LabelsOf(const char* page) {
    std::set<std::string> texts;
    for (auto* label : Find(page)->findChildren<QLabel*>())
      texts.insert(label->text().toStdString());
    return texts;
  }

  // Shows each page in turn and checks what is on the screen.
  void CheckEveryPage(const std::string& stage) {
    for (QWidget* page : Pages()) {
      Form1().pages()->setCurrentWidget(page);
      ProcessEvents();
      SCOPED_TRACE(stage + " " + page->objectName().toStdString());
      CheckFits(page);
      CheckNoOverlap(page);
      if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        Form1().grab().save(QStringLiteral("%1/%2_%3.png")
                                .arg(QString::fromLocal8Bit(dir), QString::fromStdString(stage),
                                     page->objectName()));
      }
    }
  }

  static bool Shown(QWidget* w) { return w->isVisible(); }

  // Every text in full, and every visible widget inside its page.
  static void CheckFits(QWidget* page) {
    const QRect area = page->rect();
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!Shown(w)) continue;
      const QRect onPage(w->mapTo(page, QPoint(0, 0)), w->size());
      EXPECT_TRUE(area.contains(onPage)) << Describe(w);
      if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << Describe(w);
        EXPECT_GE(label->height(), label->sizeHint().height()) << Describe(w);
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        const int needed = qobject_cast<QRadioButton*>(w) ? text + 18 : text + 4;
        EXPECT_GE(button->width(), needed) << Describe(w);
      } else if (auto* box = dynamic_cast<ui::Box*>(w)) {
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title()) + 16)
            << Describe(w);
        if (const QLayout* layout = box->layout()) {
          EXPECT_LE(layout->minimumSize().width(), box->width()) << Describe(w);
          EXPECT_LE(layout->minimumSize().height(), box->height()) << Describe(w);
        }
      }
    }
  }

  // No two visible cells, labels or buttons of a box share a pixel.
  static void CheckNoOverlap(QWidget* page) {
    std::vector<QWidget*> items;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!Shown(w) || dynamic_cast<ui::Box*>(w)) continue;
      if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
          (qobject_cast<QLineEdit*>(w) && !w->parentWidget()->inherits("QComboBox")) ||
          w->inherits("QComboBox")) {
        if (!w->parentWidget()->inherits("QComboBox")) items.push_back(w);
      }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      const QRect a(items[i]->mapTo(page, QPoint(0, 0)), items[i]->size());
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        const QRect b(items[j]->mapTo(page, QPoint(0, 0)), items[j]->size());
        EXPECT_FALSE(a.intersects(b)) << Describe(items[i]) << " overlaps " << Describe(items[j]);
      }
    }
  }

  static std::string Describe(QWidget* w) {
    QString text = w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) text = "label \"" + label->text() + "\"";
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && text.isEmpty())
      text = "button \"" + button->text() + "\"";
    const QRect r = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
  }
};

TEST_F(PagesLayoutTest, BoxesStandWhereTheWindowHasThemWithTheirCaptions) {
  struct Row {
    const char* box;
    QRect geometry;
    const char* caption;
  };
  const Row rows[] = {
      {"CountsBox", {5, 4, 686, 254}, " Количество автомобилей, хранящихся в гараже "},
      {"DrivingTimeBox",
       {5, 262, 686, 208},
       " Определение годового времени  внутригаражных разъездов и типов перевозок "},
      {"FuelBox", {4, 5, 689, 467}, " Определение количества израсходованного топлива "},
      {"SummaryBox", {5, 4, 686, 342}, " Количество выбросов загрязняющих веществ в атмосферу "},
      {"ExportBox", {5, 352, 686, 105}, " Экспорт результатов расчета в Microsoft Word "},
      {"TemplateChoiceBox", {10, 12, 327, 82}, " Выбор шаблона "},
      {"HeavyMetalsBox",
       {5, 4, 686, 254},
       " Определение количества выбросов тяжёлых металлов в выбросах загрязняющих веществ "},
      {"SheetBox[CO]", {5, 4, 686, 466}, " Определение количества выбросов оксида углерода СО "},
      {"SheetBox[CmHm]", {5, 4, 686, 466}, " Определение количества выбросов углеводородов СmHm "},
      {"SheetBox[NOx]", {5, 4, 686, 466}, " Определение количества выбросов оксидов азота NOx  "},
      {"SheetBox[Soot]", {5, 4, 686, 466}, " Определение количества выбросов сажи С "},
      {"SheetBox[SO2]", {5, 4, 686, 466}, " Определение количества выбросов диоксида серы SO2 "},
      {"SheetBox[Pb]", {5, 4, 686, 466}, " Определение количества выбросов свинца Pb "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    auto* box = Find<ui::Box>(row.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), row.geometry);
    EXPECT_EQ(box->title().toStdString(), row.caption);
  }
  EXPECT_EQ(Form1().pages()->geometry(), QRect(2, 30, 698, 474));
}

TEST_F(PagesLayoutTest, SheetBlocksCarryTheirPollutantsTitles) {
  struct Row {
    const char* page;
    const char* specific;
    const char* emission;
  };
  // The С of СО, СmHm and сажи С is Cyrillic; the C of CmHm in the first title is Latin.
  const Row rows[] = {
      {"SheetPage[CO]", "Средние удельные выбросы оксида углерода СО, кг/тонн топлива",
       "Количество выбросов оксида углерода СО, т/год"},
      {"SheetPage[CmHm]", "Средние удельные выбросы углеводородов CmHm, кг/тонн топлива",
       "Количество выбросов углеводородов СmHm, т/год"},
      {"SheetPage[NOx]", "Средние удельные выбросы оксидов азота NOx, кг/тонн топлива ",
       "Количество выбросов оксидов азота NOx, т/год"},
      {"SheetPage[Soot]", "Средние удельные выбросы сажи С, кг/тонн топлива",
       "Количество выбросов сажи С, т/год"},
      {"SheetPage[SO2]", "Средние удельные выбросы диоксида серы SO2, кг/тонн топлива",
       "Количество выбросов диоксида серы SO2, т/год"},
      {"SheetPage[Pb]", "Средние удельные выбросы свинца Pb, кг/тонн топлива",
       "Количество выбросов свинца Pb, т/год"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    const auto labels = LabelsOf(row.page);
    for (const char* text :
         {row.specific, row.emission,
          "Коэффициенты влияния технического состояния автомобилей на удельные выбросы",
          "Всего т/год", "Всего г/с", "Группы автомобилей", "Бензин\nнеэтилирован.",
          "Бензин\nэтилированный", "Дизельное\nтопливо", "Газ\nсжиженный", "Газ\nсжатый",
          "Специальные автомобили нелегковые"}) {
      EXPECT_TRUE(labels.count(text)) << text;
    }
  }
}

TEST_F(PagesLayoutTest, PagesCarryTheirHeadings) {
  struct Row {
    const char* page;
    std::vector<const char*> texts;
  };
  const Row rows[] = {
      {"CountsPage",
       {"Количество автомобилей, хранящихся в гараже, шт", "Всего  по типам топлив",
        "Всего автомобилей на бензине и д.т.", "Всего автомобилей", "Бензин", "Газ\nсжатый",
        "Коэффициент выпуска автомобилей",
        "Годовое время внутригаражных разъездов для автомобилей, работающих на бензине и д.т. "
        "час/год"}},
      {"FuelPage",
       {"Тип топлива", "Годовой расход топлива", "Ед.изм.", "Количество", "Плотность,\nкг/м.куб",
        "Часть топлива,\nиспользуемая на\nвнутригаражные \nразъезды, %",
        "Кол-во топлива на\nвнутригаражные\nразъезды для од-\nного автомобиля, т",
        "Бензин неэтилированный",
        "Количество топлива, израсходованного на внутригаражные разъезды, т",
        "Всего бензина и дизельного топлива, т"}},
      {"SummaryPage",
       {"Загрязняющее вещество", "Код", "Наименование загрязняющего вещества", "г/с", "т/год",
        "2754", "Углеводороды предельные С12-С19",
        "Свинец и его неорганические соединения (в пересчете на свинец)"}},
      {"HeavyMetalsPage",
       {"Годовой расход топлива, т/год", "Количество автомобилей, шт.",
        "Годовое время работы, час/год", "Наименование ЗВ", "Кадмий", "Цинк",
        "Фактор эмиссии, мг/кг", "т/год", "г/с"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    const auto labels = LabelsOf(row.page);
    for (const char* text : row.texts) EXPECT_TRUE(labels.count(text)) << text;
  }
}

TEST_F(PagesLayoutTest, ExportBoxAndDialogFollowTheirPixelLayout) {
  struct Row {
    QWidget* widget;
    QRect geometry;
    const char* text;
  };
  auto* summary = Form1().pageSet().summary;
  const Row rows[] = {
      {Find("TemplateChoice[1]"), {13, 16, 76, 17}, "1 гараж"},
      {Find("TemplateChoice[3]"), {13, 58, 76, 17}, "3 гаража"},
      {Find("TemplateChoice[4]"), {104, 16, 76, 17}, "4 гаража"},
      {Find("TemplateChoice[5]"), {104, 37, 76, 17}, "5 гаражей"},
      {summary->openTemplateButton(), {200, 15, 105, 55}, "Открыть шаблон"},
      {summary->exportDialogButton(), {385, 27, 168, 55}, "Экспорт в открытый шаблон"},
      {summary->exitButton(), {607, 27, 60, 55}, "Выход"},
      {Form3().applicationNumberEdit(), {152, 17, 31, 21}, "1"},
      {Form3().sourceNumberEdit(), {141, 17, 42, 21}, "0001"},
      {Form3().exportApplicationNumberButton(), {17, 48, 170, 25}, "Экспорт номера приложения"},
      {Form3().exportResultsButton(), {24, 48, 170, 25}, "Экспорт данных"},
  };
  for (const Row& row : rows) {
    ASSERT_NE(row.widget, nullptr) << row.text;
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.widget->geometry().topLeft(), row.geometry.topLeft());
    EXPECT_GE(row.widget->width(), row.geometry.width());
    EXPECT_EQ(row.widget->height(), row.geometry.height());
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(row.widget)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(row.widget)) text = edit->text();
    EXPECT_EQ(text.toStdString(), row.text);
  }

  EXPECT_EQ(Form3().windowTitle(), "Karbex 2004");
  EXPECT_EQ(Form3().size(), QSize(446, 115));
  EXPECT_FALSE(Form3().isModal());
  std::set<std::string> titles;
  for (auto* group : Form3().findChildren<QGroupBox*>())
    titles.insert(group->title().toStdString());
  EXPECT_EQ(titles, (std::set<std::string>{" Экспорт номера приложения ",
                                           " Экспорт результатов расчета "}));
  std::set<std::string> labels;
  for (auto* label : Form3().findChildren<QLabel*>()) labels.insert(label->text().toStdString());
  EXPECT_EQ(labels, (std::set<std::string>{"Номер приложения", "Номер источника "}));
  // Tab order: the left box before the right one, each field before its button.
  QWidget* order[] = {Form3().applicationNumberEdit(), Form3().exportApplicationNumberButton(),
                      Form3().sourceNumberEdit(), Form3().exportResultsButton()};
  for (int i = 0; i + 1 < 4; ++i) {
    QWidget* next = order[i]->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, order[i + 1]) << i;
  }
}

TEST_F(PagesLayoutTest, BoxButtonsAreTheLastTabStopsOfTheirBoxes) {
  struct Row {
    const char* box;
    std::vector<const char*> last;
  };
  const Row rows[] = {
      {"CountsBox", {"ConfirmCounts", "ReopenCounts"}},
      {"DrivingTimeBox", {"ConfirmDrivingTime", "ReopenDrivingTime"}},
      {"FuelBox", {"ConfirmFuel", "ReopenFuel"}},
      {"SummaryBox", {"ConfirmSummary", "ReopenSummary"}},
      {"SheetBox[SO2]", {"ReturnToSummary"}},
      {"HeavyMetalsBox", {"ReturnToSummary"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    QWidget* box = Find(row.box);
    ASSERT_NE(box, nullptr);
    std::vector<std::string> stops;
    for (QWidget* w = Form1().nextInFocusChain(); w != &Form1(); w = w->nextInFocusChain()) {
      if (box->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
        stops.push_back(w->objectName().toStdString());
    }
    ASSERT_GT(stops.size(), row.last.size());
    const std::vector<std::string> tail(stops.end() - row.last.size(), stops.end());
    EXPECT_EQ(tail, std::vector<std::string>(row.last.begin(), row.last.end()));
  }
}

TEST_F(PagesLayoutTest, EveryTextFitsAndNoCellCoversAnotherAtEachStage) {
  CheckEveryPage("0_start");
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "30");
  Sheet().SetText(field::VehicleCount(VehicleGroup::SpecialNonCar, CountFuel::CompressedGas), "7");
  const char* stages[] = {"1_counts", "2_driving_time", "3_fuel", "4_summary"};
  for (Stage stage : kAllStages) {
    // Long result texts: the widest a value column has to show.
    if (stage == Stage::Fuel)
      Sheet().SetText(field::FuelQuantity(FuelKind::PetrolUnleaded), "123456789000");
    Bench().Confirm(stage);
    CheckEveryPage(stages[Index(stage)]);
  }
  Form3().show();
  ProcessEvents();
  CheckFits(&Form3());
  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty())
    Form3().grab().save(QString::fromLocal8Bit(dir) + "/TForm3.png");
}

}  // namespace
}  // namespace karbex::test
