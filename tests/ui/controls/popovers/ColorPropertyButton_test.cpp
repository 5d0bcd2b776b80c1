#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/ColorPropertyPalette.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/FlashClock.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// Counts its paints, so a test can tell a redraw from none.
class CountingButton : public ColorPropertyButton {
 public:
  explicit CountingButton(QWidget* parent = nullptr) : ColorPropertyButton(parent) { useInternalTimer = false; }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    ColorPropertyButton::paintEvent(event);
  }
};

// A station's nine states in a button, as the station properties panel fills it.
void FillStation(ColorPropertyButton& button, const QList<quint32>& colours) {
  button.propertyNames = {"On", "Off", "Mixed", "Locked", "Recorded", "User 1", "User 2", "User 3", "User 4"};
  button.propertyIndices = {4, 5, 6, 7, 8, 0, 1, 2, 3};
  *button.propertyColors = colours;
  button.allowsDefault = true;
}

}  // namespace

class ColorPropertyButtonTest : public QObject {
  Q_OBJECT
 private slots:
  // The button redraws only when a colour turns lit or dark, so steady colours never repaint.
  void redrawsOnlyOnChange_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("redraws");
    QTest::newRow("slow") << 0x01FF0000u << "XXX....X" << 2;
    QTest::newRow("fast") << 0x03FF0000u << ".X.X.X.X" << 8;
    QTest::newRow("steady") << 0x00FF0000u << "XXXXXXXX" << 0;
    QTest::newRow("code without pattern") << 0x20FF0000u << "XXXXXXXX" << 0;
    QTest::newRow("no colour") << 0xFF000000u << "XXXXXXXX" << 0;
  }
  void redrawsOnlyOnChange() {
    QFETCH(quint32, colour);
    QFETCH(QString, steps);
    QFETCH(int, redraws);
    Host<CountingButton> host;
    host.widget->propertyNames = {"On"};
    host.widget->propertyIndices = {0};
    *host.widget->propertyColors = {colour};
    QCoreApplication::processEvents();
    const int before = host.widget->paints;
    QString seen;
    for (int i = 0; i < 8; ++i) {
      host.widget->IndicatorUpdateAction();
      QCoreApplication::processEvents();
      seen += host.widget->blinkState(0) ? '.' : 'X';
    }
    QCOMPARE(seen, steps);
    QCOMPARE(host.widget->paints - before, redraws);
  }

  void codeChangeWhileDark() {
    Host<CountingButton> host;
    host.widget->propertyNames = {"On"};
    host.widget->propertyIndices = {0};
    *host.widget->propertyColors = {0x01FF0000u};
    for (int i = 0; i < 4; ++i) host.widget->IndicatorUpdateAction();
    QVERIFY(host.widget->blinkState(0));
    QCoreApplication::processEvents();
    const int before = host.widget->paints;
    (*host.widget->propertyColors)[0] = 0x00FF0000u;
    host.widget->IndicatorUpdateAction();
    QCoreApplication::processEvents();
    QVERIFY(!host.widget->blinkState(0));
    QCOMPARE(host.widget->paints - before, 1);
  }

  void growingColoursStartLit() {
    CountingButton button;
    *button.propertyColors = {0x03FF0000u};
    button.IndicatorUpdateAction();
    QVERIFY(button.blinkState(0));
    button.propertyColors->append(0x01FF0000u);
    button.IndicatorUpdateAction();
    QVERIFY(!button.blinkState(1));
  }

  // Two buttons stepped by one owner stay in phase: a pattern and its partner alternate.
  void partnersOnOneOwnerTimerAlternate() {
    CountingButton slow, partner;
    *slow.propertyColors = {0x01FF0000u};
    *partner.propertyColors = {0x0C00FF00u};
    for (int i = 0; i < 16; ++i) {
      slow.IndicatorUpdateAction();
      partner.IndicatorUpdateAction();
      QVERIFY(slow.blinkState(0) != partner.blinkState(0));
    }
  }

  // Buttons that flash by themselves share one clock while shown and join it in its phase.
  void sharedFlashClock() {
    FlashClock& clock = FlashClock::Instance();
    QVERIFY(!clock.running());
    auto first = std::make_unique<Host<ColorPropertyButton>>();
    *first->widget->propertyColors = {0x03FF0000u};
    QVERIFY(clock.running());
    QTRY_VERIFY_WITH_TIMEOUT(clock.step() != 0, 10000);
    auto second = std::make_unique<Host<ColorPropertyButton>>();
    *second->widget->propertyColors = {0x0E00FF00u};
    QCOMPARE(second->widget->flashStep(), clock.step());
    const int seen = clock.step();
    QTRY_VERIFY_WITH_TIMEOUT(clock.step() != seen, 10000);
    QCOMPARE(first->widget->flashStep(), clock.step());
    QCOMPARE(second->widget->flashStep(), clock.step());
    // "Fast" and "Fast 2" flashed in one phase alternate.
    QVERIFY(first->widget->blinkState(0) != second->widget->blinkState(0));
    first->window.hide();
    QVERIFY(clock.running());
    second.reset();
    QVERIFY(!clock.running());
    first->window.show();
    QVERIFY(clock.running());
    first.reset();
    QVERIFY(!clock.running());
  }

  void pillAndPresses() {
    ManualCloseTrigger trigger;
    Host<CountingButton> host(QRect(20, 20, 400, 20));
    ColorPropertyButton& button = *host.widget;
    FillStation(button, QList<quint32>(9, 0xFF000000u));
    // Nothing coloured: "Default", and any press opens the first row.
    host.Click(200, 10);
    QVERIFY(!button.colorWindow());
    host.Click(5, 10);
    QVERIFY(button.colorWindow());
    QCOMPARE(button.colorWindow()->Source()->selectedRow(), qint64(0));
    button.colorWindow()->done(0);
    QVERIFY(!button.highlighted());
    // On (position 4) and Locked (position 7) coloured: a press on Locked's name opens on row 3.
    (*button.propertyColors)[4] = 0x00FF0000u;
    (*button.propertyColors)[7] = 0x0000FF00u;
    button.repaint();
    const int onWidth = button.fontMetrics().horizontalAdvance(QStringLiteral("On"));
    host.Click(5 + 14 + 4 + onWidth + 12 + 20, 10);
    QVERIFY(button.colorWindow());
    QCOMPARE(button.colorWindow()->Source()->selectedRow(), qint64(3));
    button.colorWindow()->done(0);
  }

  // Nine coloured states in a narrow button: the row ends with "…" inside the button, and a press
  // there opens the editor on the first state left out.
  void narrowRowEndsWithEllipsis() {
    ManualCloseTrigger trigger;
    Host<CountingButton> host(QRect(20, 20, 260, 20));
    ColorPropertyButton& button = *host.widget;
    FillStation(button, QList<quint32>(9, 0x00FF0000u));
    button.repaint();
    const QImage drawn = button.grab().toImage();
    // The pill's rounded end is inside the button: its last column is not the pill's fill.
    const QColor fill = drawn.pixelColor(button.width() / 2, 1);
    QVERIFY(drawn.pixelColor(button.width() - 1, 1) != fill);
    host.Click(button.width() - 6, 10);
    QVERIFY(button.colorWindow());
    const qint64 firstLeftOut = button.colorWindow()->Source()->selectedRow();
    QVERIFY2(firstLeftOut > 0 && firstLeftOut < 8, qPrintable(QString::number(firstLeftOut)));
    button.colorWindow()->done(0);
    // A press on the first state still opens the first row.
    host.Click(8, 10);
    QVERIFY(button.colorWindow());
    QCOMPARE(button.colorWindow()->Source()->selectedRow(), qint64(0));
    button.colorWindow()->done(0);
  }

  // The popover edits the button's own list: the change is in place and reported.
  void editsInPlace() {
    ManualCloseTrigger trigger;
    Host<ColorPropertyButton> host(QRect(20, 20, 400, 20));
    ColorPropertyButton& button = *host.widget;
    button.useInternalTimer = false;
    FillStation(button, QList<quint32>(9, 0x00FF0000u));
    QSignalSpy changed(&button, &ColorPropertyButton::UserChanged);
    host.Click(8, 10);
    ColorPropertyWindow* window = button.colorWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), host.Global(0, 20));
    QTest::mouseClick(window->Palette(), Qt::LeftButton, {}, QPoint(11 * 4 + 7, 11 * 3 + 7));
    QCOMPARE(button.propertyColors->at(4), 0x0000FF00u);
    QCOMPARE(changed.size(), 1);
    window->ChooseFlashPattern(3);
    QCOMPARE(button.propertyColors->at(4), 0x0300FF00u);
    QCOMPARE(changed.size(), 2);
    window->done(0);
    QVERIFY(!button.highlighted());
  }

  // With the popover open, the button's flash steps show in the popover's list in the same step.
  void popoverFlashesInPhase() {
    ScopedAppearance appearance(false);
    ManualCloseTrigger trigger;
    Host<ColorPropertyButton> host(QRect(20, 20, 400, 20));
    ColorPropertyButton& button = *host.widget;
    // The host showed the button on the shared flash clock: shown again without it, only the
    // steps below move it, however slowly the machine runs.
    button.useInternalTimer = false;
    button.hide();
    button.show();
    button.offColor = QColor(0, 0, 63);
    FillStation(button, QList<quint32>(9, 0x03FF0000u));
    host.Click(8, 10);
    ColorPropertyWindow* window = button.colorWindow();
    QVERIFY(window);
    SuperListBox* list = window->Source();
    auto swatch = [list] {
      QCoreApplication::processEvents();
      const QImage image = Grab(*list->viewport());
      return image.pixel(list->columnWidth(0) - 13, 9) | 0xFF000000u;
    };
    QCOMPARE(swatch(), 0xFFFF0000u);
    button.IndicatorUpdateAction();
    QVERIFY(button.blinkState(4));
    QCOMPARE(swatch(), 0xFF00003Fu);
    window->done(0);
  }
};

class ColorPropertyWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void oneStateHidesTheList() {
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u});
    ColorPropertyWindow window(nullptr, {"Off"}, colours, {0}, false, true);
    window.SelectProperty(0);
    window.show();
    QVERIFY(!window.Source()->isVisible());
    QCOMPARE(window.Palette()->x(), 4);
    QVERIFY(window.width() < window.Palette()->width() + 30);
    QCOMPARE(window.Source()->RowCount(), qint64(1));
    // "Off" never flashes.
    QVERIFY(!window.FlashButton()->isEnabled());
  }

  void flashButtonState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("coloured") << "On" << 0x00FF0000u << true;
    QTest::newRow("off") << "Off" << 0x00FF0000u << false;
    QTest::newRow("no colour") << "On" << 0xFF000000u << false;
  }
  void flashButtonState() {
    QFETCH(QString, name);
    QFETCH(quint32, colour);
    QFETCH(bool, enabled);
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{colour, 0x00FF0000u});
    // The constructor's flag gives way to the state selected.
    ColorPropertyWindow window(nullptr, {name, "Other"}, colours, {0, 1}, true, true);
    window.SelectProperty(0);
    QCOMPARE(window.FlashButton()->isEnabled(), enabled);
    QCOMPARE(window.FlashButton()->icon().isNull(), !enabled);
    if (colour == 0xFF000000u) {
      // A colour picked for a state without one starts steady, and then it may flash.
      QTest::mouseClick(window.Palette(), Qt::LeftButton, {}, QPoint(11 * 8 + 7, 11 * 3 + 7));
      QCOMPARE(colours->at(0), 0x000000FFu);
      QVERIFY(window.FlashButton()->isEnabled());
    }
  }

  void flashPatternMenu() {
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x05FF0000u});
    ColorPropertyWindow window(nullptr, {"On"}, colours, {0}, true, false);
    window.SelectProperty(0);
    QSignalSpy changes(&window, &ColorPropertyWindow::ChangeColors);
    const std::unique_ptr<QMenu> menu = window.FlashPatternMenu();
    QCOMPARE(menu->title(), QStringLiteral("Flash Patterns"));
    QCOMPARE(menu->actions().size(), 16);
    QCOMPARE(menu->actions().at(11)->text(), QStringLiteral("Long/Short"));
    for (QAction* item : menu->actions()) {
      QCOMPARE(item->isChecked(), item->data().toInt() == 5);
      QVERIFY(!item->icon().isNull());
    }
    // The checked pattern again still stores and reports.
    window.ChooseFlashPattern(5);
    QCOMPARE(colours->at(0), 0x05FF0000u);
    QCOMPARE(changes.size(), 1);
    window.ChooseFlashPattern(14);
    QCOMPARE(colours->at(0), 0x0EFF0000u);
    QCOMPARE(changes.size(), 2);
  }

  void tabMovesThroughRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << 3 << 0 << false << 1;
    QTest::newRow("last wraps") << 3 << 2 << false << 0;
    QTest::newRow("first wraps back") << 3 << 0 << true << 2;
    QTest::newRow("single row") << 1 << 0 << false << 0;
    QTest::newRow("single row back") << 1 << 0 << true << 0;
  }
  void tabMovesThroughRows() {
    QFETCH(int, rows);
    QFETCH(int, from);
    QFETCH(bool, shift);
    QFETCH(int, to);
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>(rows, 0x00FF0000u));
    QStringList names;
    QList<qint64> indices;
    for (int i = 0; i < rows; ++i) {
      names << QStringLiteral("State %1").arg(i);
      indices << i;
    }
    ColorPropertyWindow window(nullptr, names, colours, indices, true, false);
    window.SelectProperty(from);
    QTest::keyClick(window.Source(), shift ? Qt::Key_Backtab : Qt::Key_Tab, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(window.Source()->selectedRow(), qint64(to));
    QCOMPARE(window.selectedIndex(), to);
    QTest::keyClick(window.Source(), Qt::Key_Return);
    QCOMPARE(window.Source()->selectedRow(), qint64((to + 1) % rows));
  }

  void colourKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("r") << "r" << 0x00FF0000u;
    QTest::newRow("R") << "R" << 0x00FF0000u;
    QTest::newRow("space") << " " << 0x00000000u;
    QTest::newRow("5") << "5" << 0x00737373u;
    QTest::newRow("9") << "9" << 0x00D0D0D0u;
    QTest::newRow("e") << "e" << 0x00FF007Fu;
    QTest::newRow("s") << "s" << 0x00007FFFu;
    QTest::newRow("w") << "w" << 0x00FFFFFFu;
    QTest::newRow("unassigned") << "q" << 0x07123456u;
  }
  void colourKeys() {
    QFETCH(QString, key);
    QFETCH(quint32, colour);
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x07123456u});
    ColorPropertyWindow window(nullptr, {"On"}, colours, {0}, true, false);
    window.SelectProperty(0);
    QTest::keyClicks(window.Source(), key);
    // A colour chosen by key is steady: the flash pattern becomes "None".
    QCOMPARE(colours->at(0), colour);
    // Every key is the list's: nothing moved the selection.
    QCOMPARE(window.Source()->selectedRow(), qint64(0));
  }

  void arrowsMoveInThePalette() {
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x02FF0000u, 0x00FFFFFFu});
    ColorPropertyWindow window(nullptr, {"On", "Off"}, colours, {0, 1}, true, false);
    window.SelectProperty(0);
    QTest::keyClick(window.Source(), Qt::Key_Right);
    QCOMPARE(colours->at(0), 0x02FF7F00u);
    QTest::keyClick(window.Source(), Qt::Key_Down);
    QCOMPARE(colours->at(0), 0x02BF5F00u);
    QCOMPARE(window.Source()->selectedRow(), qint64(0));
    QTest::keyClick(window.Source(), Qt::Key_Delete);
    QCOMPARE(colours->at(0), 0xFF000000u);
  }

  // "Other…" opens the colour chooser, which takes the activation: the popover stays up for the
  // colour it brings back.
  void colourChooserKeepsThePopover() {
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u});
    QPointer<ColorPropertyWindow> window = new ColorPropertyWindow(nullptr, {"On"}, colours, {0}, true, false);
    window->SelectProperty(0);
    QSignalSpy finished(window.data(), &QDialog::finished);
    window->open();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    window->Palette()->ChooseColor = [&](const QColor&) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QApplication::sendEvent(window, &deactivate);
      return std::optional<QColor>(QColor(0x123456));
    };
    QTest::mousePress(window->Palette(), Qt::LeftButton, {}, QPoint(100, 96));
    QCOMPARE(finished.size(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(colours->at(0), 0x00123456u);
    // Once the chooser has gone, a click elsewhere closes the popover again.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window, &deactivate);
    QCOMPARE(finished.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
  }

  // The popover may be freed while its colour chooser is up (its window closes): the chooser's
  // answer then goes nowhere.
  void popoverFreedWhileChoosing() {
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u});
    QPointer<ColorPropertyWindow> window = new ColorPropertyWindow(nullptr, {"On"}, colours, {0}, true, false);
    window->SelectProperty(0);
    window->open();
    window->Palette()->ChooseColor = [&](const QColor&) {
      delete window;
      return std::optional<QColor>(QColor(0x123456));
    };
    QTest::mousePress(window->Palette(), Qt::LeftButton, {}, QPoint(100, 96));
    QVERIFY(!window);
    QCOMPARE(colours->at(0), 0x00FF0000u);
  }

  void closingKeepsTheChanges_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("enter") << int(Qt::Key_Enter);
  }
  void closingKeepsTheChanges() {
    QFETCH(int, key);
    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u});
    QPointer<ColorPropertyWindow> window = new ColorPropertyWindow(nullptr, {"On"}, colours, {0}, true, false);
    window->SelectProperty(0);
    QSignalSpy closing(window.data(), &ColorPropertyWindow::WillBeClosing);
    QSignalSpy finished(window.data(), &QDialog::finished);
    window->open();
    QTest::keyClick(window->Source(), 'g');
    QTest::keyClick(window->Source(), Qt::Key(key));
    QCOMPARE(closing.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(colours->at(0), 0x0000FF00u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
  }
};

VS_TEST(ColorPropertyButtonTest)
VS_TEST(ColorPropertyWindowTest)
#include "ColorPropertyButton_test.moc"
