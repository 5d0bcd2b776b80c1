#include "popovers/VSDateButton.h"

#include <QPainter>

#include "base/VestroUIHelpers.h"
#include "popovers/DatePattern.h"
#include "popovers/PillDrawing.h"
#include "popovers/VSDateWindow.h"

namespace {
// Blue for a pattern, red for one that cannot be named.
constexpr double kHue = 0.6;
constexpr double kUnknownHue = 0;
}  // namespace

VSDateButton::VSDateButton(QWidget* parent) : PopoverButton(parent) {}

VSDateWindow* VSDateButton::dateWindow() const { return mDateWindow; }

bool VSDateButton::EditorOpen() const { return mDateWindow; }

void VSDateButton::setDate(qint64 value) {
  mDate = value;
  update();
}

QString VSDateButton::GetDateString() const { return DatePattern::Text(dateType, mDate); }

void VSDateButton::OpenDateEditor() {
  if (mDateWindow) return;
  mDateWindow = new VSDateWindow(this, dateType, quint32(mDate));
  connect(mDateWindow, &VSDateWindow::Closing, this, &VSDateButton::DateWindowClosingCallback);
  connect(mDateWindow, &VSDateWindow::ChangeDate, this, &VSDateButton::ChangeDateCallback);
  mDateWindow->ShowPopover();
}

void VSDateButton::OpenEditor(int) { OpenDateEditor(); }

void VSDateButton::ChangeDateCallback(quint32 value) {
  setDate(qint64(value));
  emit UserChanged();
  update();
}

void VSDateButton::DateWindowClosingCallback() {
  mDateWindow = nullptr;
  EditorClosed();
}

void VSDateButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QString text = GetDateString();
  QString shown = text;
  double hue = text.startsWith(QLatin1String("Unknown")) ? kUnknownHue : kHue;
  if (text.isEmpty()) {
    shown = DatePattern::AnyText(dateType);
    QFont font = g.font();
    font.setItalic(true);
    g.setFont(font);
  }
  const int w = PillDrawing::PillWidth(g, shown, width());
  setPreferredWidth(w);
  const bool enabled = isEnabled();
  const bool pressed = highlighted();
  const VestroUIHelpers::PillColors colors = VestroUIHelpers::GetPillColors(hue, enabled, pressed, shown);
  PillDrawing::DrawPill(g, w, height(), 16, colors.fill, colors.border);
  // "Any …" stands apart by its italics; its colour is a label's, so that it reads as well.
  PillDrawing::DrawPillText(g, shown, w, height(), colors.text);
}
