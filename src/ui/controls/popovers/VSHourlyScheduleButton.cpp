#include "popovers/VSHourlyScheduleButton.h"

#include <QPainter>

#include "popovers/HourlySchedule.h"
#include "popovers/PillDrawing.h"
#include "popovers/VSHourlyScheduleWindow.h"

namespace {
// The pill is a pale orange that deepens while pressed; an empty schedule pales it further.
constexpr double kHourlyHue = 0.0833;

QColor Hsv(double hue, double saturation, double value) { return QColor::fromHsvF(hue, saturation, value); }
}  // namespace

VSHourlyScheduleButton::VSHourlyScheduleButton(QWidget* parent) : PopoverButton(parent) {}

VSHourlyScheduleWindow* VSHourlyScheduleButton::scheduleWindow() const { return mScheduleWindow; }

bool VSHourlyScheduleButton::EditorOpen() const { return mScheduleWindow; }

void VSHourlyScheduleButton::setSchedule(const QList<qint16>& values) {
  mSchedule = values;
  update();
}

void VSHourlyScheduleButton::OpenScheduleEditor() {
  if (mScheduleWindow) {
    mScheduleWindow->ShowPopover();
    return;
  }
  mScheduleWindow = new VSHourlyScheduleWindow(this, mSchedule);
  connect(mScheduleWindow, &VSHourlyScheduleWindow::Closing, this,
          &VSHourlyScheduleButton::ScheduleEditorClosingHandler);
  connect(mScheduleWindow, &VSHourlyScheduleWindow::ChangeSchedule, this,
          &VSHourlyScheduleButton::ChangeScheduleHandler);
  mScheduleWindow->ShowPopover();
}

void VSHourlyScheduleButton::OpenEditor(int) { OpenScheduleEditor(); }

void VSHourlyScheduleButton::ChangeScheduleHandler(const QList<qint16>& values) {
  mSchedule = values;
  update();
  emit UserChanged();
}

void VSHourlyScheduleButton::ScheduleEditorClosingHandler() {
  mScheduleWindow = nullptr;
  EditorClosed();
}

void VSHourlyScheduleButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QFont font = g.font();
  const bool empty = mSchedule.isEmpty();
  const QString text = empty ? QStringLiteral("None") : HourlySchedule::Summary(mSchedule);
  font.setItalic(empty);
  g.setFont(font);
  const double k = empty ? 0.25 : 1;
  const int w = PillDrawing::PillWidth(g, text, width());
  setPreferredWidth(w);
  const bool enabled = isEnabled();
  const double saturation = (highlighted() ? 0.6 : 0.15) * k;
  const QColor fill = enabled ? Hsv(kHourlyHue, saturation, 1.0) : Hsv(0, 0, 0.9);
  const QColor border = enabled ? Hsv(kHourlyHue, saturation, 0.7) : Hsv(0, 0, 0.8);
  PillDrawing::DrawPill(g, w, height(), 16, fill, border);
  // The placeholder is dimmer than a schedule, yet dark enough to read on the pale pill.
  QColor colour = Hsv(0, 0, 0.7);
  if (enabled) colour = empty ? Hsv(kHourlyHue, 0.15, 0.45) : Hsv(kHourlyHue, 1.0, 0.2);
  PillDrawing::DrawPillText(g, text, w, height(), colour);
}
