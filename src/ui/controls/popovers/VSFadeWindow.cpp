#include "popovers/VSFadeWindow.h"

#include <QGridLayout>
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

QLabel* AddLabel(QWidget* parent, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  return label;
}

QWidget* AddArrow(QWidget* parent, const QString& picture) {
  auto* arrow = new DarkModeCanvas(parent);
  arrow->backdrop = QPixmap::fromImage(ResourcePictures::Picture(picture));
  arrow->darkModeBackgrop = QPixmap::fromImage(ResourcePictures::Picture(picture + QStringLiteral("_Dark")));
  arrow->setFixedSize(16, 16);
  return arrow;
}
}  // namespace

VSFadeWindow::VSFadeWindow(QWidget* anchor, const ResourceExtensions::FadeTimes& fadeTimes) : Popover(anchor) {
  setWindowTitle(QStringLiteral("Fade Times"));
  QFont bold = font();
  bold.setBold(true);
  const QFont small = PlatformFonts::SmallSystem();
  // A grid of the design's columns: captions, delay, arrow, fade.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 12, 12);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(8);
  grid->addWidget(AddLabel(this, QStringLiteral("Fade Times"), bold), 0, 0, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(AddLabel(this, QStringLiteral("Delay"), small), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(AddLabel(this, QStringLiteral("Fade"), small), 0, 3, Qt::AlignLeft | Qt::AlignBottom);
  QLabel* rising = AddLabel(this, QStringLiteral("Rising Channels:"), font());
  QLabel* falling = AddLabel(this, QStringLiteral("Falling Channels:"), font());
  // Created in focus order: up delay, up time, down delay, down time.
  mUpDelayField = AddField();
  QWidget* up = AddArrow(this, QStringLiteral("Fade_Up"));
  mUpTimeField = AddField();
  mDownDelayField = AddField();
  QWidget* down = AddArrow(this, QStringLiteral("Fade_Down"));
  mDownTimeField = AddField();
  grid->addWidget(rising, 1, 0);
  grid->addWidget(mUpDelayField, 1, 1);
  grid->addWidget(up, 1, 2);
  grid->addWidget(mUpTimeField, 1, 3);
  grid->addWidget(falling, 2, 0);
  grid->addWidget(mDownDelayField, 2, 1);
  grid->addWidget(down, 2, 2);
  grid->addWidget(mDownTimeField, 2, 3);
  grid->setColumnMinimumWidth(0, 128);
  FitToContents(QSize(306, 115));
  PlaceNextToAnchor(0, anchor ? anchor->height() : 0);
  SetFadeTimes(fadeTimes);
}

SuperTextField* VSFadeWindow::AddField() {
  auto* field = new SuperTextField(this);
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 16);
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
