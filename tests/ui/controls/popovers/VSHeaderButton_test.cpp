#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "popovers/HeaderMask.h"
#include "popovers/VSHeaderButton.h"
#include "popovers/VSHeaderWindow.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// A corner's button of the touchscreen settings (116 x 100) with its popover open.
struct HeaderFixture {
  explicit HeaderFixture(quint32 mask) {
    button.setHeaderMask(mask);
    reports = std::make_unique<QSignalSpy>(&button, &VSHeaderButton::UserChanged);
    host.Click(50, 50);
    window = button.headerWindow();
    QObject::connect(window, &VSHeaderWindow::ChangeHeaderMask, &button, [this](quint32 value) { masks << value; });
  }
  QStringList Checked() const {
    QStringList names;
    if (window->DateTimeCheckbox()->selected()) names << QStringLiteral("Date/Time:");
    for (SuperCheckbox* box : window->itemCheckboxes())
      if (box->selected()) names << box->text();
    return names;
  }
  SuperCheckbox* Box(const QString& caption) const {
    if (caption == QLatin1String("Date/Time:")) return window->DateTimeCheckbox();
    for (SuperCheckbox* box : window->itemCheckboxes())
      if (box->text() == caption) return box;
    return nullptr;
  }
  void Pick(const QString& form) { ChooseRow(window->DateTimePopupMenu(), form); }
  ManualCloseTrigger trigger;
  Host<VSHeaderButton> host{QRect(20, 20, 116, 100)};
  VSHeaderButton& button = *host.widget;
  std::unique_ptr<QSignalSpy> reports;
  QList<quint32> masks;
  QPointer<VSHeaderWindow> window;
};

// The colours in the column through the control's middle.
QSet<QRgb> MiddleColumn(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 1; y < image.height() - 1; ++y) colours.insert(Pixel(image, image.width() / 2, y));
  return colours;
}
}  // namespace

class VSHeaderButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void rows_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("none") << 0u << QStringList{};
    QTest::newRow("device name") << 1u << QStringList{"Device Name"};
    QTest::newRow("date and address") << 1026u << QStringList{"Long Date + Time", "IP Address"};
    QTest::newRow("a repeated form") << 10u << QStringList{"Long Date + Time", "Long Date + Time"};
    QTest::newRow("time twice") << 384u << QStringList{"Time", "Time"};
    QTest::newRow("high bits draw nothing") << 0xFFFF0000u << QStringList{};
    QTest::newRow("show name") << 32768u << QStringList{"Show Name"};
  }
  void rows() {
    QFETCH(quint32, mask);
    QFETCH(QStringList, rows);
    QCOMPARE(HeaderMask::Rows(mask), rows);
  }

  // A mask without rows draws the background and the outline alone; a separator triangle
  // stands between rows, under the first row's baseline of 12.
  void drawing_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<bool>("ink");
    QTest::addColumn<bool>("triangle");
    QTest::newRow("none") << 0u << false << false;
    QTest::newRow("high bits") << 65536u << false << false;
    QTest::newRow("one row") << 1u << true << false;
    QTest::newRow("two rows") << 1026u << true << true;
  }
  void drawing() {
    QFETCH(quint32, mask);
    QFETCH(bool, ink);
    QFETCH(bool, triangle);
    ScopedAppearance appearance(false);
    Host<VSHeaderButton> host(QRect(20, 20, 116, 100));
    host.widget->setHeaderMask(mask);
    const QImage image = Grab(*host.widget);
    const QRgb background = ColorExtensions::UIColor(2).rgb();
    const QRgb text = ColorExtensions::UIColor(22).rgb();
    QCOMPARE(MiddleColumn(image).size() > 1, ink);
    // The triangle's point: (58, 20), its wide end at y 14.
    QCOMPARE(Pixel(image, 58, 18) == text, triangle);
    QCOMPARE(Pixel(image, 58, 18) == background, !triangle);
    QCOMPARE(Pixel(image, 0, 50), ColorExtensions::UIColor(42).rgb());
  }

  void disabledGreys() {
    ScopedAppearance appearance(false);
    Host<VSHeaderButton> host(QRect(20, 20, 116, 100));
    host.widget->setHeaderMask(1026);
    host.widget->setEnabled(false);
    const QImage image = Grab(*host.widget);
    QCOMPARE(Pixel(image, 3, 90), 0xFFF9F9F9u);
    QCOMPARE(Pixel(image, 0, 50), 0xFFD9D9D9u);
    QCOMPARE(Pixel(image, 58, 18), 0xFF909090u);
  }

  void settingRedrawsWithoutReporting() {
    Host<VSHeaderButton> host(QRect(20, 20, 116, 100));
    QSignalSpy reports(host.widget, &VSHeaderButton::UserChanged);
    host.widget->setHeaderMask(0xFFFFFFFFu);
    QCOMPARE(host.widget->headerMask(), 0xFFFFFFFFu);
    QCOMPARE(reports.size(), 0);
  }

  void pressLeavingOpensNothing() {
    ManualCloseTrigger trigger;
    Host<VSHeaderButton> host(QRect(20, 20, 116, 100));
    QTest::mousePress(host.widget, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(host.widget->highlighted());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(host.widget, &leave);
    QVERIFY(!host.widget->highlighted());
    QTest::mouseRelease(host.widget, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!host.widget->headerWindow());
  }

  void opening_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("menuEnabled");
    QTest::addColumn<QString>("form");
    QTest::newRow("empty") << 0u << QStringList{} << false << "Long + Time";
    QTest::newRow("date and address") << 1026u << QStringList{"Date/Time:", "IP Address"} << true << "Long + Time";
    QTest::newRow("repeated long form") << 8u << QStringList{"Date/Time:"} << true << "Long + Time";
    QTest::newRow("repeated time") << 256u << QStringList{"Date/Time:"} << true << "Time Only";
    QTest::newRow("several forms") << 34u << QStringList{"Date/Time:"} << true << "";
    QTest::newRow("high bit and name") << 65537u << QStringList{"Device Name"} << false << "Long + Time";
  }
  void opening() {
    QFETCH(quint32, mask);
    QFETCH(QStringList, checked);
    QFETCH(bool, menuEnabled);
    QFETCH(QString, form);
    HeaderFixture f(mask);
    QVERIFY(f.window);
    QCOMPARE(f.window->pos(), f.host.Global(118, 1));
    QCOMPARE(f.Checked(), checked);
    QCOMPARE(f.window->DateTimePopupMenu()->isEnabled(), menuEnabled);
    QCOMPARE(f.window->DateTimePopupMenu()->currentText(), form);
    QCOMPARE(f.reports->size(), 0);
  }

  // What the user does and the masks reported, the last one when the popover loses activation.
  void editing_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<quint32>>("reported");
    QTest::newRow("close untouched") << 8u << QStringList{} << QList<quint32>{8};
    QTest::newRow("form over a repeat") << 8u << QStringList{"Long Date"} << QList<quint32>{32, 32};
    QTest::newRow("short date over time") << 256u << QStringList{"Short Date"} << QList<quint32>{64, 64};
    QTest::newRow("date off and on") << 1026u << QStringList{"Date/Time:", "Date/Time:"}
                                     << QList<quint32>{1024, 1026, 1026};
    QTest::newRow("another form") << 1026u << QStringList{"Short Date"} << QList<quint32>{1088, 1088};
    QTest::newRow("device name") << 0u << QStringList{"Device Name", "Device Name"} << QList<quint32>{1, 0, 0};
    QTest::newRow("high bits survive") << 65537u << QStringList{"Device Name"} << QList<quint32>{65536, 65536};
    QTest::newRow("several forms kept") << 34u << QStringList{"Show Name"} << QList<quint32>{32802, 32802};
    QTest::newRow("several forms, date off and on") << 34u << QStringList{"Date/Time:", "Date/Time:"}
                                                    << QList<quint32>{0, 2, 2};
    QTest::newRow("every item") << 0u
                                << QStringList{"User String", "IP Address", "Timecode", "IO Status", "CPU Load",
                                               "Show Path", "Show Name"}
                                << QList<quint32>{512, 1536, 3584, 7680, 15872, 32256, 65024, 65024};
  }
  void editing() {
    QFETCH(quint32, mask);
    QFETCH(QStringList, actions);
    QFETCH(QList<quint32>, reported);
    HeaderFixture f(mask);
    for (const QString& action : actions) {
      if (SuperCheckbox* box = f.Box(action))
        box->click();
      else
        f.Pick(action);
    }
    f.trigger.Fire();
    QVERIFY(!f.window);
    QCOMPARE(f.masks, reported);
    QCOMPARE(f.reports->size(), reported.size());
    QCOMPARE(f.button.headerMask(), reported.last());
    QVERIFY(!f.button.highlighted());
  }
};

VS_TEST(VSHeaderButtonTest)
#include "VSHeaderButton_test.moc"
