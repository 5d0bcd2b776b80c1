#include "popovers/VSFadeWindow.h"

#include <QLabel>

#include "PlatformFonts.h"
#include "ResourcePictures.h"
#include "base/SuperTextField.h"
#include "decorations/DrawnDecorations.h"

namespace {
// The text of one value, as the fade-time text writes a single value ("2", "2.5", "0").
QString ValueText(float value) {
  ResourceExtensions::FadeTimes single;
  single.upTime = single.downTime = value;
  return StringConversions::FadeTimeString(single);
}

float ValueOf(const SuperTextField& field) { return float(StringConversions::LeadingNumber(field.text())); }

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& frame, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setGeometry(frame);
  return label;
}

void AddArrow(QWidget* parent, const QString& picture, int left, int top) {
  auto* arrow = new DarkModeCanvas(parent);
  arrow->backdrop = QPixmap::fromImage(ResourcePictures::Picture(picture));
  arrow->darkModeBackgrop = QPixmap::fromImage(ResourcePictures::Picture(picture + QStringLiteral("_Dark")));
  arrow->setGeometry(left, top, 16, 16);
}
}  // namespace

VSFadeWindow::VSFadeWindow(QWidget* anchor, const ResourceExtensions::FadeTimes& fadeTimes) : Popover(anchor) {
  setWindowTitle(QStringLiteral("Fade Times"));
  setFixedSize(306, 115);
  QFont bold = font();
  bold.setBold(true);
  const QFont small = PlatformFonts::SmallSystem();
  AddLabel(this, QStringLiteral("Fade Times"), QRect(8, 8, 128, 20), bold);
  AddLabel(this, QStringLiteral("Delay"), QRect(142, 19, 60, 20), small);
  AddLabel(this, QStringLiteral("Fade"), QRect(234, 19, 60, 20), small);
  AddLabel(this, QStringLiteral("Rising Channels:"), QRect(28, 40, 108, 20), font());
  // Created in focus order: up delay, up time, down delay, down time.
  mUpDelayField = AddField(142, 39);
  AddArrow(this, QStringLiteral("Fade_Up"), 210, 41);
  mUpTimeField = AddField(234, 39);
  AddLabel(this, QStringLiteral("Falling Channels:"), QRect(28, 74, 108, 20), font());
  mDownDelayField = AddField(142, 73);
  AddArrow(this, QStringLiteral("Fade_Down"), 210, 75);
  mDownTimeField = AddField(234, 73);
  PlaceNextToAnchor(0, anchor ? anchor->height() : 0);
  SetFadeTimes(fadeTimes);
}

SuperTextField* VSFadeWindow::AddField(int left, int top) {
  auto* field = new SuperTextField(this);
  field->setGeometry(left, top, 60, 22);
  field->allowNumbersOnly = true;
  field->allowDecimals = true;
  field->selectAllOnFocus = true;
  connect(field, &SuperTextField::TextChanged, this, &VSFadeWindow::UpdateFadeTimes);
  return field;
}

void VSFadeWindow::SetFadeTimes(const ResourceExtensions::FadeTimes& fadeTimes) {
  mUpTimeField->setText(ValueText(fadeTimes.upTime));
  mUpDelayField->setText(ValueText(fadeTimes.upDelay));
  mDownTimeField->setText(ValueText(fadeTimes.downTime));
  mDownDelayField->setText(ValueText(fadeTimes.downDelay));
  mFadeTimes = fadeTimes;
}

ResourceExtensions::FadeTimes VSFadeWindow::GetFadeTimes() const {
  ResourceExtensions::FadeTimes times;
  times.upTime = ValueOf(*mUpTimeField);
  times.upDelay = ValueOf(*mUpDelayField);
  times.downTime = ValueOf(*mDownTimeField);
  times.downDelay = ValueOf(*mDownDelayField);
  return times;
}

void VSFadeWindow::UpdateFadeTimes() {
  const ResourceExtensions::FadeTimes times = GetFadeTimes();
  if (ResourceExtensions::FadeTimesEqual(times, mFadeTimes)) return;
  mFadeTimes = times;
  emit ChangeFadeTimes(this, times);
}
