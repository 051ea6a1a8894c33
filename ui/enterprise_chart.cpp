#include "ui/enterprise_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace karbex::ui {

namespace {

// Legend entries shown; the rest are named by their count.
constexpr int kLegendEntries = 12;

QString AxisText(double value) {
  if (value == 0) return QStringLiteral("0");
  const double magnitude = std::abs(value);
  if (magnitude >= 0.01 && magnitude < 10000)
    return QString::number(value, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
  // A decade as the summary writes small values: "1E-6".
  return QStringLiteral("1E%1").arg(static_cast<int>(std::lround(std::log10(magnitude))));
}

}  // namespace

QColor DepotColour(int index) {
  // Hues a golden angle apart, so that neighbours differ however many depots there are.
  const int hue = static_cast<int>(std::fmod(index * 137.508, 360.0));
  return QColor::fromHsv(hue, 150 + (index % 3) * 35, 215 - (index % 2) * 45);
}

EnterpriseChart::EnterpriseChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EnterpriseChart"));
  setMinimumSize(420, 260);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void EnterpriseChart::SetData(QStringList codes, QStringList depots,
                              std::vector<std::vector<double>> tonnes) {
  codes_ = std::move(codes);
  depots_ = std::move(depots);
  tonnes_ = std::move(tonnes);
  update();
}

void EnterpriseChart::SetLogarithmic(bool on) {
  logarithmic_ = on;
  update();
}

double EnterpriseChart::Total(int code) const {
  double sum = 0;
  for (const auto& depot : tonnes_)
    if (code < static_cast<int>(depot.size())) sum += depot[static_cast<std::size_t>(code)];
  return sum;
}

void EnterpriseChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = fontMetrics();
  const int lineHeight = fm.height();
  const int legendRows = std::min<int>(static_cast<int>(depots_.size()), kLegendEntries) +
                         (depots_.size() > kLegendEntries ? 1 : 0);
  const int legendWidth = depots_.isEmpty() ? 0 : std::min(width() / 3, 14 * lineHeight);
  const QRect plot(fm.horizontalAdvance(QStringLiteral("1e-10")) + 14, lineHeight * 2,
                   width() - legendWidth - fm.horizontalAdvance(QStringLiteral("1e-10")) - 30,
                   height() - lineHeight * 4);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(0, 0, width(), lineHeight * 2 - 4), Qt::AlignCenter,
             logarithmic_ ? QStringLiteral("т/год по веществам (логарифмическая шкала)")
                          : QStringLiteral("т/год по веществам"));
  if (plot.width() < 40 || plot.height() < 40) return;

  double top = 0, bottom = 0;
  double smallest = 0;
  for (int c = 0; c < codes_.size(); ++c) {
    top = std::max(top, Total(c));
    for (const auto& depot : tonnes_) {
      const double v = c < static_cast<int>(depot.size()) ? depot[static_cast<std::size_t>(c)] : 0;
      if (v > 0 && (smallest == 0 || v < smallest)) smallest = v;
    }
  }
  if (top <= 0) top = 1;
  // The axis: linear from 0, or whole decades around every positive value.
  if (logarithmic_) {
    bottom = std::floor(std::log10(smallest > 0 ? smallest : top / 10));
    top = std::ceil(std::log10(top));
    if (top <= bottom) top = bottom + 1;
  } else {
    const double step = std::pow(10, std::floor(std::log10(top)));
    top = std::ceil(top / step) * step;
  }
  const auto y = [&](double value) {
    double position;
    if (logarithmic_) {
      position = value > 0 ? (std::log10(value) - bottom) / (top - bottom) : 0;
    } else {
      position = value / top;
    }
    position = std::clamp(position, 0.0, 1.0);
    return plot.bottom() - position * plot.height();
  };

  // Grid and its labels.
  p.setPen(QPen(QColor(220, 220, 220), 1));
  const int ticks = logarithmic_ ? static_cast<int>(top - bottom) : 5;
  for (int i = 0; i <= ticks; ++i) {
    const double value = logarithmic_ ? std::pow(10, bottom + i) : top * i / ticks;
    const double at = y(logarithmic_ && i == 0 ? std::pow(10, bottom) : value);
    p.setPen(QPen(QColor(220, 220, 220), 1));
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(0, at - lineHeight / 2.0, plot.left() - 4, lineHeight),
               Qt::AlignRight | Qt::AlignVCenter, AxisText(value));
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());

  // The bars: each depot's part stacked on the ones before it.
  const int n = std::max<int>(1, static_cast<int>(codes_.size()));
  const double slot = static_cast<double>(plot.width()) / n;
  const double barWidth = slot * 0.7;
  for (int c = 0; c < codes_.size(); ++c) {
    const double left = plot.left() + slot * c + (slot - barWidth) / 2;
    double below = 0;
    for (std::size_t d = 0; d < tonnes_.size(); ++d) {
      const double v =
          c < static_cast<int>(tonnes_[d].size()) ? tonnes_[d][static_cast<std::size_t>(c)] : 0;
      if (v <= 0) continue;
      const double from = below > 0 ? y(below) : plot.bottom();
      const double to = y(below + v);
      below += v;
      if (from - to < 0.2) continue;
      p.fillRect(QRectF(left, to, barWidth, from - to), DepotColour(static_cast<int>(d)));
    }
    p.drawText(QRectF(plot.left() + slot * c, plot.bottom() + 2, slot, lineHeight),
               Qt::AlignHCenter | Qt::AlignTop, codes_[c]);
  }
  p.drawText(QRectF(plot.left(), plot.bottom() + lineHeight + 2, plot.width(), lineHeight),
             Qt::AlignCenter, QStringLiteral("код вещества"));

  // The legend.
  if (legendWidth == 0) return;
  const int x = width() - legendWidth;
  int row = 0;
  for (; row < std::min<int>(static_cast<int>(depots_.size()), kLegendEntries); ++row) {
    const int rowTop = lineHeight * 2 + row * lineHeight;
    p.fillRect(QRect(x, rowTop + 2, lineHeight - 4, lineHeight - 4), DepotColour(row));
    p.drawText(QRect(x + lineHeight, rowTop, legendWidth - lineHeight - 4, lineHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(depots_[row], Qt::ElideRight, legendWidth - lineHeight - 4));
  }
  if (legendRows > row)
    p.drawText(QRect(x, lineHeight * 2 + row * lineHeight, legendWidth, lineHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("и ещё %1").arg(depots_.size() - kLegendEntries));
}

}  // namespace karbex::ui
