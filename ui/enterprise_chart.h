// The chart of the enterprise dialog: t/year per pollutant, one bar per code stacked by depot,
// on a linear or a logarithmic axis (the metals are millionths of the carbon monoxide). Drawn
// with QPainter.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace karbex::ui {

class EnterpriseChart : public QWidget {
  Q_OBJECT
 public:
  explicit EnterpriseChart(QWidget* parent = nullptr);

  // `tonnes[d][c]`: depot d's t/year of code c; `codes` label the bars, `depots` the legend.
  void SetData(QStringList codes, QStringList depots, std::vector<std::vector<double>> tonnes);
  void SetLogarithmic(bool on);
  bool logarithmic() const { return logarithmic_; }
  // The stacked total of code c (for the tests and the tooltips).
  double Total(int code) const;

  QSize sizeHint() const override { return {640, 360}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList codes_;
  QStringList depots_;
  std::vector<std::vector<double>> tonnes_;
  bool logarithmic_ = false;
};

// The colour of depot `index` of `count`, the same in the chart and its legend.
QColor DepotColour(int index);

}  // namespace karbex::ui
