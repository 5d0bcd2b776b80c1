#include "popovers/ColorPropertyButton.h"

#include <QPainter>

#include "ColorExtensions.h"
#include "base/VestroUIHelpers.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/FlashClock.h"
#include "popovers/IndicatorColorWord.h"
#include "popovers/PillDrawing.h"

ColorPropertyButton::ColorPropertyButton(QWidget* parent) : PopoverButton(parent) {}

ColorPropertyWindow* ColorPropertyButton::colorWindow() const { return mColorWindow; }

bool ColorPropertyButton::EditorOpen() const { return mColorWindowVisible; }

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
  for (int i = 0; i < colours.size(); ++i) {
    const bool dark = !FlashPatterns::Lit(IndicatorColorWord::FlashCode(colours[i]), mFlashStep);
    if (dark == mBlink[i]) continue;
    mBlink[i] = dark;
    if (mColorWindowVisible && mColorWindow) mColorWindow->IndicatorUpdate(i, dark);
    // Only the swatches of that colour change; before the first paint the whole button.
    bool drawn = false;
    for (int row = 0; row < mSwatches.size(); ++row)
      if (propertyIndices.value(row, -1) == i && !mSwatches[row].isNull()) {
        update(mSwatches[row].adjusted(-1, -1, 1, 1));
        drawn = true;
      }
    if (!drawn && mSwatches.isEmpty()) update();
  }
}

ColorPropertyButton::Look ColorPropertyButton::CurrentLook() const {
  Look look;
  look.names = propertyNames;
  for (int row = 0; row < propertyNames.size(); ++row) look.drawn << IndicatorColorWord::HasColor(ColorOfRow(row));
  look.size = size();
  look.pressed = highlighted();
  look.font = font();
  look.dark = ColorExtensions::IsDarkAppearance();
  look.text = ColorExtensions::UIColor(13).rgb();
  look.ratio = devicePixelRatioF();
  return look;
}

void ColorPropertyButton::LayOut(const Look& look) {
  mLook = look;
  const int h = look.size.height();
  const int d = h - 6;
  const QFontMetrics metrics(look.font);
  mXOrigin = QList<int>(look.names.size() + 1, 0);
  mSwatches = QList<QRect>(look.names.size());

  int w = 0;
  for (int row = 0; row < look.names.size(); ++row)
    if (look.drawn[row]) w += int(metrics.horizontalAdvance(look.names[row]) + d + 16);
  w = w == 0 ? metrics.horizontalAdvance(QStringLiteral("Default")) + 20 : w + 5;
  setPreferredWidth(w);

  // The pill and the names: everything but the swatches, which flash. A row longer than the
  // button ends, inside it, with "…" after the last state that fits; pressing there opens the
  // editor on the first state left out.
  const int available = look.size.width();
  const bool overflows = w > available;
  const QString ellipsis = QStringLiteral("…");
  const int ellipsisRoom = metrics.horizontalAdvance(ellipsis) + 10;
  mBackdrop = QPixmap(look.size * look.ratio);
  mBackdrop.setDevicePixelRatio(look.ratio);
  mBackdrop.fill(Qt::transparent);
  QPainter g(&mBackdrop);
  g.setRenderHint(QPainter::Antialiasing);
  g.setFont(look.font);
  // In italics, but as readable as a name.
  const QString placeholder = QStringLiteral("Default");
  const VestroUIHelpers::PillColors colors = VestroUIHelpers::GetPillColors(-1, true, look.pressed, placeholder);
  PillDrawing::DrawPill(g, overflows ? available : w, h, h, colors.fill, colors.border);
  const int baseline = int((h + metrics.ascent() - metrics.descent()) / 2.0);
  int x = 5;
  bool drawn = false;
  int leftOut = -1;
  for (int row = 0; row < look.names.size(); ++row) {
    if (leftOut >= 0) {
      mXOrigin[row] = available + 1;
      continue;
    }
    mXOrigin[row] = x > 10 ? x : -1;
    if (!look.drawn[row]) continue;
    const int nameWidth = metrics.horizontalAdvance(look.names[row]);
    if (overflows && x + d + 4 + nameWidth + ellipsisRoom > available) {
      leftOut = row;
      mXOrigin[row] = x;
      continue;
    }
    mSwatches[row] = QRect(x, 3, d, d);
    g.setPen(ColorExtensions::UIColor(look.pressed ? 15 : 13));
    g.drawText(x + d + 4, baseline, look.names[row]);
    x += d + 4 + nameWidth + 12;
    drawn = true;
  }
  if (leftOut >= 0) {
    g.setPen(ColorExtensions::UIColor(look.pressed ? 15 : 13));
    g.drawText(x, baseline, ellipsis);
    w = available;
  }
  mXOrigin[look.names.size()] = w;
  if (drawn) return;
  QFont italic = look.font;
  italic.setItalic(true);
  g.setFont(italic);
  g.setPen(colors.text);
  g.drawText(9, baseline, placeholder);
  mXOrigin[0] = look.size.width();
}

void ColorPropertyButton::paintEvent(QPaintEvent*) {
  mBlink.resize(propertyColors->size(), false);
  const Look look = CurrentLook();
  if (!(look == mLook) || mBackdrop.isNull()) LayOut(look);
  QPainter g(this);
  g.drawPixmap(0, 0, mBackdrop);
  g.setRenderHint(QPainter::Antialiasing);
  for (int row = 0; row < mSwatches.size(); ++row) {
    if (mSwatches[row].isNull()) continue;
    const quint32 word = ColorOfRow(row);
    const QColor swatch = blinkState(int(propertyIndices[row])) ? offColor : IndicatorColorWord::DrawColor(word);
    g.setPen(IndicatorColorWord::OutlineColor(swatch));
    g.setBrush(swatch);
    g.drawEllipse(QRectF(mSwatches[row]).adjusted(0.5, 0.5, -0.5, -0.5));
  }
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
  mColorWindow =
      new ColorPropertyWindow(this, propertyNames, propertyColors, propertyIndices, allowsDefault, disableFlash);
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
