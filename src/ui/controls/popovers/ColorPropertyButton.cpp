#include "popovers/ColorPropertyButton.h"

#include <QPainter>

#include "ColorExtensions.h"
#include "base/VestroUIHelpers.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/FlashClock.h"
#include "popovers/IndicatorColorWord.h"
#include "popovers/PillDrawing.h"

ColorPropertyButton::ColorPropertyButton(QWidget* parent) : PopoverButton(parent) {}

ColorPropertyButton::~ColorPropertyButton() { FlashClock::Instance().Leave(this); }

void ColorPropertyButton::showEvent(QShowEvent* event) {
  PopoverButton::showEvent(event);
  if (!useInternalTimer) return;
  FlashClock& clock = FlashClock::Instance();
  // Joining at the clock's phase keeps every button of the form in step.
  mFlashStep = clock.step();
  clock.Join(this, [this] { IndicatorUpdateAction(); });
}

void ColorPropertyButton::hideEvent(QHideEvent* event) {
  FlashClock::Instance().Leave(this);
  PopoverButton::hideEvent(event);
}

quint32 ColorPropertyButton::ColorOfRow(int row) const {
  const qint64 position = row < propertyIndices.size() ? propertyIndices[row] : -1;
  return position >= 0 && position < propertyColors->size() ? propertyColors->at(position)
                                                            : IndicatorColorWord::kNoColor;
}

void ColorPropertyButton::IndicatorUpdateAction() {
  mFlashStep = (mFlashStep + 1) % FlashPatterns::kSteps;
  const QList<quint32>& colours = *propertyColors;
  mBlink.resize(colours.size(), false);
  bool changed = false;
  for (int i = 0; i < colours.size(); ++i) {
    const bool dark = !FlashPatterns::Lit(IndicatorColorWord::FlashCode(colours[i]), mFlashStep);
    if (dark == mBlink[i]) continue;
    mBlink[i] = dark;
    if (mColorWindowVisible && mColorWindow) mColorWindow->IndicatorUpdate(i, dark);
    changed = true;
  }
  if (changed) update();
}

void ColorPropertyButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const int h = height();
  const int d = h - 6;
  mBlink.resize(propertyColors->size(), false);
  mXOrigin.resize(propertyNames.size() + 1, 0);
  const QFontMetrics metrics = g.fontMetrics();

  int w = 0;
  for (int row = 0; row < propertyNames.size(); ++row)
    if (IndicatorColorWord::HasColor(ColorOfRow(row))) w += int(metrics.horizontalAdvance(propertyNames[row]) + d + 16);
  w = w == 0 ? metrics.horizontalAdvance(QStringLiteral("Default")) + 20 : w + 5;
  setPreferredWidth(w);

  using VestroUIHelpers::GetPopupButtonColor;
  const bool pressed = highlighted();
  PillDrawing::DrawPill(g, w, h, h, GetPopupButtonColor(0, -1, true, pressed, QString()),
                        GetPopupButtonColor(1, -1, true, pressed, QString()));

  const int baseline = int((h + metrics.ascent() - metrics.descent()) / 2.0);
  int x = 5;
  bool drawn = false;
  for (int row = 0; row < propertyNames.size(); ++row) {
    mXOrigin[row] = x > 10 ? x : -1;
    const quint32 word = ColorOfRow(row);
    if (!IndicatorColorWord::HasColor(word)) continue;
    const qint64 position = propertyIndices[row];
    const QColor swatch = blinkState(int(position)) ? offColor : IndicatorColorWord::DrawColor(word);
    g.setPen(IndicatorColorWord::OutlineColor(swatch));
    g.setBrush(swatch);
    g.drawEllipse(QRectF(x + 0.5, 3.5, d - 1, d - 1));
    g.setPen(ColorExtensions::UIColor(pressed ? 15 : 13));
    g.drawText(x + d + 4, baseline, propertyNames[row]);
    x += d + 4 + metrics.horizontalAdvance(propertyNames[row]) + 12;
    drawn = true;
  }
  mXOrigin[propertyNames.size()] = w;
  if (drawn) return;
  QFont italic = g.font();
  italic.setItalic(true);
  g.setFont(italic);
  // In italics, but as readable as a name.
  const QString placeholder = QStringLiteral("Default");
  g.setPen(GetPopupButtonColor(2, -1, true, pressed, placeholder));
  g.drawText(9, baseline, placeholder);
  if (!mXOrigin.isEmpty()) mXOrigin[0] = width();
}

void ColorPropertyButton::OpenEditor(int x) {
  int row = 0;
  for (int i = 0; i < mXOrigin.size(); ++i)
    if (mXOrigin[i] > x) {
      row = qMax(0, i - 1);
      break;
    }
  OpenColorEditor(row);
}

void ColorPropertyButton::OpenColorEditor(int row) {
  if (mColorWindowVisible) return;
  mColorWindow = new ColorPropertyWindow(this, propertyNames, propertyColors, propertyIndices, allowsDefault,
                                         disableFlash);
  connect(mColorWindow, &ColorPropertyWindow::ChangeColors, this, &ColorPropertyButton::ChangeColorsHandler);
  connect(mColorWindow, &QDialog::finished, this, &ColorPropertyButton::ColorEditorClosed);
  mColorWindow->SelectProperty(row);
  mColorWindow->offColor = offColor;
  mColorWindowVisible = true;
  mColorWindow->open();
}

void ColorPropertyButton::ChangeColorsHandler() {
  update();
  emit UserChanged();
}

void ColorPropertyButton::ColorEditorClosed() {
  mColorWindowVisible = false;
  EditorClosed();
}
