// Every value button and popover of the property editors drawn in the light and the dark
// appearance, for a person to look at; each picture must also show its own content.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "EventLoopWait.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/NewCueStackWindow.h"
#include "popovers/VSDateButton.h"
#include "popovers/VSDateWindow.h"
#include "popovers/VSFadeWindow.h"
#include "popovers/VSHeaderButton.h"
#include "popovers/VSHeaderWindow.h"
#include "popovers/VSHomeImageWell.h"
#include "popovers/VSHourlyScheduleButton.h"
#include "popovers/VSHourlyScheduleWindow.h"
#include "popovers/VSKeycapButton.h"
#include "popovers/VSKeycapWindow.h"
#include "popovers/VSMenuButtonThumbnail.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
QString Name(const QString& what, bool dark) { return what + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")); }

// Shows a window, lets it lay out and paint, and keeps its picture.
QImage Shoot(QWidget& window, const QString& name) {
  window.show();
  if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
  QCoreApplication::processEvents();
  const QImage image = Grab(window);
  Keep(image, name);
  return image;
}

// A form of the given size with the window colour of the appearance.
std::unique_ptr<QWidget> Form(int width, int height) {
  auto form = std::make_unique<QWidget>();
  form->resize(width, height);
  form->move(40, 40);
  return form;
}

// Distinct colours in an image: a blank picture has one or two.
int Colours(const QImage& image) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
  return int(seen.size());
}
}  // namespace

class PopoverScreenshotsTest : public QObject {
  Q_OBJECT
 private slots:
  void buttons_data() { AppearanceRows(); }
  void buttons() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    auto form = Form(480, 330);
    int top = 10;
    auto place = [&](QWidget* control, int height, int width = 440) {
      control->setGeometry(10, top, width, height);
      top += height + 8;
    };
    auto* colours = new ColorPropertyButton(form.get());
    colours->useInternalTimer = false;
    colours->propertyNames = {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Mixed"),
                              QStringLiteral("Locked")};
    colours->propertyIndices = {0, 1, 2, 3};
    *colours->propertyColors = {0x00FF0000u, 0x030000FFu, 0xFF000000u, 0x0000C040u};
    colours->offColor = QColor(0, 0, 63);
    place(colours, 20);
    auto* noColours = new ColorPropertyButton(form.get());
    noColours->useInternalTimer = false;
    noColours->propertyNames = {QStringLiteral("User 1")};
    noColours->propertyIndices = {0};
    *noColours->propertyColors = {0xFF000000u};
    place(noColours, 20);
    const std::pair<qint64, qint64> dates[] = {{0, 380}, {1, 0xE800}, {2, 4294967294}, {3, 0}};
    for (const auto& [kind, value] : dates) {
      auto* date = new VSDateButton(form.get());
      date->dateType = kind;
      date->setDate(value);
      place(date, 20);
    }
    auto* hourly = new VSHourlyScheduleButton(form.get());
    hourly->setSchedule({90, 1800, 2700});
    place(hourly, 20);
    auto* noSchedule = new VSHourlyScheduleButton(form.get());
    place(noSchedule, 20);
    auto* header = new VSHeaderButton(form.get());
    header->setHeaderMask(1026 | 1 | 32768);
    header->setGeometry(10, top, 116, 100);
    auto* keycap = new VSKeycapButton(form.get());
    keycap->setKeycapStr(QStringLiteral("%icon:44%Play"));
    keycap->setGeometry(140, top, 120, 62);
    auto* pair = new VSKeycapButton(form.get());
    pair->setKeycapStr(QStringLiteral("Page\n3"));
    pair->setGeometry(270, top, 120, 62);
    auto* thumbnail = new VSMenuButtonThumbnail(form.get());
    thumbnail->borderColor = QColor(0, 136, 255);
    thumbnail->setGeometry(400, top, 16, 16);
    const QImage image = Shoot(*form, Name(QStringLiteral("popover_buttons"), dark));
    QVERIFY(Colours(image) > 20);
  }

  void popovers_data() { AppearanceRows(); }
  void popovers() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ManualCloseTrigger trigger;
    Host<QWidget> host(QRect(20, 20, 116, 20), QPoint(20, 20));

    ResourceExtensions::FadeTimes times;
    times.upTime = 2.5;
    times.downTime = 4;
    times.downDelay = 1;
    auto* fade = new VSFadeWindow(host.widget, times);
    QVERIFY(Colours(Shoot(*fade, Name(QStringLiteral("popover_fade"), dark))) > 10);
    fade->close();

    for (const auto& [kind, value] : {std::pair<qint64, quint32>{0, 380}, {1, 0xE800}, {2, 0xAAAAAAAA}, {3, 0x22222222}}) {
      auto* date = new VSDateWindow(host.widget, kind, value);
      QVERIFY(Colours(Shoot(*date, Name(QStringLiteral("popover_date_%1").arg(kind), dark))) > 10);
      date->close();
    }

    auto* header = new VSHeaderWindow(host.widget, 1026 | 32768);
    QVERIFY(Colours(Shoot(*header, Name(QStringLiteral("popover_header"), dark))) > 10);
    header->close();

    auto* hourly = new VSHourlyScheduleWindow(host.widget, {90, 1800, 2700});
    QVERIFY(Colours(Shoot(*hourly, Name(QStringLiteral("popover_hourly"), dark))) > 10);
    hourly->close();

    auto keycap = std::make_shared<VSKeycapString>();
    keycap->setStr(QStringLiteral("%size:3;icon:44;font:2%Play"));
    auto* keycapWindow = new VSKeycapWindow(host.widget, keycap);
    QVERIFY(Colours(Shoot(*keycapWindow, Name(QStringLiteral("popover_keycap"), dark))) > 10);
    keycapWindow->close();

    auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u, 0x030000FFu, 0xFF000000u});
    auto* colourWindow = new ColorPropertyWindow(host.widget, {QStringLiteral("On"), QStringLiteral("Off"),
                                                               QStringLiteral("Mixed")},
                                                 colours, {0, 1, 2}, true, false);
    colourWindow->SelectProperty(0);
    QVERIFY(Colours(Shoot(*colourWindow, Name(QStringLiteral("popover_colors"), dark))) > 50);
    colourWindow->close();

    auto* sheet = new NewCueStackWindow(true, &host.window);
    sheet->NameField()->setText(QStringLiteral("a/b"));
    QVERIFY(Colours(Shoot(*sheet, Name(QStringLiteral("popover_new_cue_stack"), dark))) > 5);
    sheet->close();

    auto well = Form(280, 90);
    auto* wellControl = new VSHomeImageWell(well.get());
    wellControl->setGeometry(12, 8, 256, 74);
    QImage splash(480, 128, QImage::Format_RGB32);
    splash.fill(QColor(20, 60, 120));
    QPainter painter(&splash);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(splash.rect(), Qt::AlignCenter, QStringLiteral("VESTRO"));
    painter.end();
    wellControl->setP(splash);
    QVERIFY(Colours(Shoot(*well, Name(QStringLiteral("popover_image_well"), dark))) > 5);
  }
};

VS_TEST(PopoverScreenshotsTest)
#include "PopoverScreenshots_test.moc"
