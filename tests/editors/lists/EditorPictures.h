#pragma once
// Pictures of an editor for a person to look at, and the fit every editor must keep: the window
// at 800×600 and at its default size, with 10 pt and 12 pt application fonts, in the appearance
// of the caller's ScopedAppearance. Each picture is saved to the test-output folder; in each, the
// labels, buttons and fields of the given area stand inside it from left to right and show their
// text whole.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "DesktopAppearance.h"
#include "TestSupport.h"

namespace EditorPictures {

// Where `area` cuts a control of its own short, described; empty when nothing is.
inline QString Cut(const QWidget* area) {
  QStringList cut;
  const auto controls = area->findChildren<QWidget*>();
  for (const QWidget* control : controls) {
    if (!control->isVisibleTo(area) || control->width() <= 0) continue;
    const bool text = qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) ||
                      qobject_cast<const QLineEdit*>(control);
    if (!text) continue;
    const int left = control->mapTo(area, QPoint(0, 0)).x();
    const QString name = control->accessibleName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                             : control->accessibleName();
    if (left < 0 || left + control->width() > area->width())
      cut << name + QStringLiteral(" outside (%1..%2 of %3)").arg(left).arg(left + control->width()).arg(area->width());
    const auto* label = qobject_cast<const QLabel*>(control);
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if ((label && !label->text().isEmpty() && !label->wordWrap()) || (button && !button->text().isEmpty())) {
      if (control->width() < control->minimumSizeHint().width())
        cut << name + QStringLiteral(" narrower than its text (%1 < %2)")
                          .arg(control->width())
                          .arg(control->minimumSizeHint().width());
    }
  }
  return cut.join(QStringLiteral("; "));
}

// Shoots `window` at each size and font; `settle` runs after each change (waits for the editor to
// lay out again); `areas` gives the areas whose controls must fit.
inline void Shoot(QWidget* window, const QString& name, bool dark, const QSize& defaultSize,
                  const std::function<QList<QWidget*>()>& areas, const std::function<void()>& settle = {}) {
  const QFont original = QApplication::font();
  QDir().mkpath(TestSupport::OutputDir());
  for (const QSize& size : {QSize(800, 600), defaultSize}) {
    for (const int points : {10, 12}) {
      QFont font = original;
      font.setPointSize(points);
      QApplication::setFont(font);
      window->resize(size);
      QCoreApplication::processEvents();
      if (settle) settle();
      QTest::qWait(30);
      const QImage image = window->grab().toImage();
      image.save(TestSupport::OutputDir() + QStringLiteral("/%1-%2-%3x%4-%5pt.png")
                                                .arg(name, DesktopAppearance::Name(dark))
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(points));
      for (QWidget* area : areas()) {
        const QString cut = Cut(area);
        QVERIFY2(
            cut.isEmpty(),
            qPrintable(QStringLiteral("%1 %2x%3 %4pt: ").arg(name).arg(size.width()).arg(size.height()).arg(points) +
                       cut));
      }
    }
  }
  QApplication::setFont(original);
}
}  // namespace EditorPictures
