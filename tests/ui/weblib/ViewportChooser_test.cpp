#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../controls/DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "ViewportChooserWindow.h"
#include "ViewportTable.h"
#include "base/SuperListBox.h"
#include "base/SuperRadioButton.h"

namespace {
QStringList Column(const SuperListBox& list, int column) {
  QStringList texts;
  for (qint64 row = 0; row < list.RowCount(); ++row) texts << list.CellText(row, column);
  return texts;
}

void Store(qint64 portrait, qint64 fraction) {
  PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("ViewportChooserPortrait"), portrait);
  PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("ViewportChooserFraction"), fraction);
}
}  // namespace

class ViewportChooserTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PreferencesModule::Initialize(QStringLiteral("Vestro Studio Viewport Test")); }
  void init() { Store(0, 0); }

  void tableHelpers() {
    QCOMPARE(ViewportTable::SwapOrientation("1024x768, 2048x1536 and 12x34"), QStringLiteral("768x1024, 1536x2048 and 12x34"));
    QCOMPARE(ViewportTable::RatioText("1.778"), QStringLiteral("16:9"));
    QCOMPARE(ViewportTable::RatioText("1.7"), QStringLiteral("1.7"));
    QCOMPARE(ViewportTable::ParseViewport("785x393"), std::make_optional(std::make_pair(785, 393)));
    QVERIFY(!ViewportTable::ParseViewport("78x39"));
  }

  void opensLandscapeWithRatios() {
    ViewportChooserWindow dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Viewport Chooser"));
    QCOMPARE(dialog.List->RowCount(), 7);
    QVERIFY(dialog.OrientationLandscapeOption->isChecked());
    QVERIFY(dialog.AspectRatioOption->isChecked());
    QVERIFY(!dialog.ChooseButton->isEnabled());
    QCOMPARE(Column(*dialog.List, 2).at(4), QStringLiteral("785x393"));
  }

  void portraitSwapsViewportsAndResolutions() {
    Store(1, 0);
    ViewportChooserWindow dialog;
    QVERIFY(dialog.OrientationPortraitOption->isChecked());
    QCOMPARE(dialog.List->CellText(0, 2), QStringLiteral("384x512"));
    QCOMPARE(dialog.List->CellText(0, 3), QStringLiteral("768x1024, 1536x2048, 1668x2224, 2048x2732"));
    QCOMPARE(dialog.List->CellText(0, 0), QStringLiteral("1.333"));
    // Back and forth restores every cell.
    const QStringList before = Column(*dialog.List, 3);
    dialog.OrientationLandscapeOption->click();
    dialog.OrientationPortraitOption->click();
    dialog.OrientationPortraitOption->click();
    QCOMPARE(Column(*dialog.List, 3), before);
  }

  void searchNarrowsTheRows_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QStringList>("aspects");
    QTest::newRow("ipad") << "iPAD" << false << QStringList{"1.333"};
    QTest::newRow("surface") << "surface" << false << QStringList{"1.5", "1.778"};
    QTest::newRow("1440") << "1440" << false << QStringList{"1.5", "1.778", "2", "2.056"};
    QTest::newRow("ratio text") << "16:9" << false << QStringList{};
    QTest::newRow("portrait text") << "384x512" << true << QStringList{};
    QTest::newRow("cleared") << "" << false << QStringList{"1.333", "1.5", "1.6", "1.778", "2", "2.056", "2.167"};
  }
  void searchNarrowsTheRows() {
    QFETCH(QString, search);
    QFETCH(bool, portrait);
    QFETCH(QStringList, aspects);
    Store(portrait ? 1 : 0, 0);
    ViewportChooserWindow dialog;
    dialog.List->setSelectedRow(0);
    dialog.FilterField->setText(QStringLiteral("x"));
    dialog.FilterField->setText(search);
    QCOMPARE(Column(*dialog.List, 0), aspects);
    QVERIFY(!dialog.ChooseButton->isEnabled());
  }

  void choosingHandsOverTheViewport_data() {
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<bool>("fraction");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("landscape") << false << false << 785 << 393;
    QTest::newRow("portrait fraction") << true << true << 393 << 785;
  }
  void choosingHandsOverTheViewport() {
    QFETCH(bool, portrait);
    QFETCH(bool, fraction);
    QFETCH(int, width);
    QFETCH(int, height);
    ViewportChooserWindow dialog;
    if (portrait) dialog.OrientationPortraitOption->click();
    if (fraction) dialog.AspectFractionOption->click();
    dialog.FilterField->setText(QStringLiteral("pixel 2"));
    QSignalSpy chosen(&dialog, &ViewportChooserWindow::SetViewport);
    dialog.List->setSelectedRow(0);
    emit dialog.List->UserChanged();
    QVERIFY(dialog.ChooseButton->isEnabled());
    dialog.ChooseButton->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toInt(), width);
    QCOMPARE(chosen[0][1].toInt(), height);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue("ViewportChooserPortrait", -1), portrait ? 1 : 0);
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue("ViewportChooserFraction", -1), fraction ? 1 : 0);
  }

  void cancelRemembersNothing() {
    ViewportChooserWindow dialog;
    dialog.OrientationPortraitOption->click();
    dialog.AspectFractionOption->click();
    QSignalSpy chosen(&dialog, &ViewportChooserWindow::SetViewport);
    dialog.CancelButton->click();
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue("ViewportChooserPortrait", -1), 0);
    // A double click without a selected row is ignored.
    ViewportChooserWindow other;
    emit other.List->DoublePressed();
    QCOMPARE(other.result(), 0);
  }

  void screenshots_data() { DrawnControlTest::AppearanceRows(); }
  void screenshots() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    ViewportChooserWindow dialog;
    dialog.List->setSelectedRow(3);
    dialog.show();
    QVERIFY(EventLoopWait::WindowExposed(&dialog));
    DrawnControlTest::Keep(DrawnControlTest::Grab(dialog), QStringLiteral("weblib-viewport-chooser-") + (dark ? "dark" : "light"));
  }
};

VS_TEST(ViewportChooserTest)
#include "ViewportChooser_test.moc"
