#pragma once
// The warning strip of a settings window or property panel: the warning bullet and one of the
// window's current warnings beside it, with "(2 of 3)" when it holds several. It steps to the next
// warning every 3 seconds and at every click, wrapping to the first. Blank while it holds none.
//
// It never decides what a warning is: the warning icons of its window add their tooltips while
// shown and take them out again when hidden (WarningIconCanvas). Texts are compared exactly; an
// equal text is listed once.
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "base/WarningList.h"

class WarningListCanvas : public QWidget, public WarningList {
  Q_OBJECT
 public:
  // The period of the stepping.
  static constexpr int kStepMilliseconds = 3000;
  // The text starts this far from the left edge, beside the bullet.
  static constexpr int kTextLeft = 20;

  explicit WarningListCanvas(QWidget* parent = nullptr);

  // Both work before the strip is shown; the stepping starts when it is first shown.
  void AddWarning(const QString& text) override;
  void RemoveWarning(const QString& text) override;

  const QStringList& warnings() const { return mWarnings; }
  qint64 shownIndex() const { return mIndex; }
  // The text drawn for the shown warning, count included; empty while none is held.
  QString ShownText() const;
  // The lines drawn for a warning and its count (" (2 of 3)", or empty) wrapped at `width` in the
  // font: between words, and inside a word too long for a line. At most as many lines as fit
  // `height` (the first always); when the text runs on beyond them, the last one ends the warning
  // in "…" and still shows the whole count, when the count leaves room for that.
  static QStringList Lines(const QString& warning, const QString& count, const QFont& font, int width, int height);
  // The colour the text is drawn in on `background`: the strip's amber, shaded to be read there.
  static QColor TextColor(const QColor& background);
  bool stepping() const { return mTimer.isActive(); }
  // How long the shown warning stays before the next step, in milliseconds; -1 while not stepping.
  int msToNextStep() const { return mTimer.remainingTime(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The count shown after the warning at mIndex: empty for a single warning.
  QString CountText() const;
  void AdvanceDisplayedWarning();
  // Restarts the period, so that what is shown now stays a full period (only while stepping).
  void ResetTimer();

  QStringList mWarnings;
  qint64 mIndex = 0;
  QTimer mTimer;
};
