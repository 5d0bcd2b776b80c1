#pragma once
// The rows of the fit table: each window or panel at 800×600 and at its default size, with a 10
// and a 12 point application font, in the light and the dark palette. A file of the fit area
// lists its windows with FitRows::Add in its _data() function and checks them with
// FitRows::Check():
//
//   void fits_data() {
//     FitRows::Columns();
//     FitRows::Add("preferences", [] { return FitRows::Made(new PreferencesWindow); });
//   }
//   void fits() { FitRows::Check(); }
//
// A picture of every row is left in the test-output folder, named after the row.
#include <QPointer>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <functional>

#include "DesktopAppearance.h"
#include "WindowFit.h"

namespace FitRows {

// What a maker made: the window to check, and what to delete afterwards (the window itself, or
// the window a popover belongs to). Deleting `owner` must delete `window` too.
struct Made {
  explicit Made(QWidget* shown) : owner(shown), window(shown) {}
  Made(QWidget* ownerWidget, QWidget* shown) : owner(ownerWidget), window(shown) {}
  QPointer<QWidget> owner;
  QPointer<QWidget> window;
};
using Maker = std::function<Made()>;
}  // namespace FitRows

Q_DECLARE_METATYPE(FitRows::Maker)

namespace FitRows {

// The sizes every window is run at: 800×600, and an empty size for the size it takes itself.
inline QList<QSize> Sizes() { return {QSize(800, 600), QSize()}; }

inline void Columns() {
  QTest::addColumn<Maker>("maker");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qreal>("points");
  QTest::addColumn<bool>("dark");
}

// The application font sizes every window is run with.
inline QList<qreal> PointSizes() { return {10.0, 12.0}; }

// One window in every size, font and palette; `sizes` narrows the sizes (a popover has one) and
// `pointSizes` the fonts.
inline void Add(const QString& name, const Maker& maker, const QList<QSize>& sizes = Sizes(),
                const QList<qreal>& pointSizes = PointSizes()) {
  for (const QSize& size : sizes) {
    const QString sizeName =
        size.isEmpty() ? QStringLiteral("default") : QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    for (const qreal points : pointSizes) {
      for (const bool dark : {false, true}) {
        const QString row =
            QStringLiteral("%1-%2-%3pt-%4").arg(name, sizeName).arg(points).arg(DesktopAppearance::Name(dark));
        QTest::newRow(qPrintable(row)) << maker << size << points << dark;
      }
    }
  }
}

// Makes the row's window in its palette and font, shows it as the program shows it and checks it
// stands on its screen, shows it at its size, leaves its picture and fails with the list of what
// does not fit.
inline void Check() {
  QFETCH(Maker, maker);
  QFETCH(QSize, size);
  QFETCH(qreal, points);
  QFETCH(bool, dark);
  const DesktopAppearance::ScopedAppearance appearance(dark);
  const WindowFit::ScopedFontSize font(points);
  Made made = maker();
  QVERIFY(made.window);
  if (!made.window->isVisible()) made.window->show();
  WindowFit::Settle(*made.window);
  const QStringList problems = WindowFit::OnScreenProblems(*made.window) + WindowFit::ShowAndCheck(*made.window, size);
  WindowFit::SavePicture(*made.window, QStringLiteral("fit-") + QString::fromLatin1(QTest::currentDataTag()));
  delete made.owner.data();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

}  // namespace FitRows
