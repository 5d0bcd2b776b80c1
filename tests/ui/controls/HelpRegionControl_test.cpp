#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "DebugExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "HelpTestSupport.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "help/HelpRegionControl.h"

using namespace DrawnControlTest;
using namespace HelpTest;

namespace {
constexpr int kIcon = 16;  // the size of the shipped "Help_Normal"

// A panel with one control and a help region laid over it, shown and painted once.
struct RegionPanel {
  RegionPanel(QWidget* explained, QRect controlRect, QRect regionRect, bool helpIcon, const QString& uri) {
    window.resize(400, 200);
    control = explained;
    control->setParent(&window);
    control->setGeometry(controlRect);
    region = new HelpRegionControl(&window);
    region->setGeometry(regionRect);
    region->helpIcon = helpIcon;
    region->setUri(uri);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("panel not exposed");
    // The pointer starts in a corner away from the region, whatever an earlier test left.
    QTest::mouseMove(&window, QPoint(390, 190));
    Settle();
  }
  // Region coordinates to the panel's, for pointer events that must cross the region's edge.
  QPoint At(QPoint inRegion) const { return region->geometry().topLeft() + inRegion; }
  // The explained control and the region, enlarged four times for a person to look at.
  void Keep(const QString& name) {
    const QRect area = (control->geometry() | region->geometry()).adjusted(-6, -6, 6, 6);
    const QImage shot = Grab(window).copy(area);
    DrawnControlTest::Keep(shot.scaled(shot.size() * 4), QStringLiteral("HelpRegionControl-") + name);
  }

  QWidget window;
  QWidget* control = nullptr;
  HelpRegionControl* region = nullptr;
};

// The region alone on a transparent picture: only its icon shows.
QImage Drawn(HelpRegionControl& region) {
  QImage image(region.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  region.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Bounding box of everything drawn; empty when nothing is.
QRect DrawnBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) box |= QRect(x, y, 1, 1);
  return box;
}

// The picture drawn at the icon box, or empty text when nothing or something else is drawn.
QString DrawnPicture(HelpRegionControl& region) {
  const QImage image = Drawn(region);
  const QRect box = DrawnBox(image);
  if (box.isEmpty()) return {};
  for (const char* name : {"Help_Normal", "Help_Normal_Dark", "Help_Hover", "Help_Pressed", "Info_Normal",
                           "Info_Normal_Dark", "Info_Hover", "Info_Pressed", "Bullet_Exclamation"}) {
    const QImage picture = ResourcePictures::Picture(QString::fromLatin1(name));
    if (box.size() == picture.size() && image.copy(box) == picture) return QString::fromLatin1(name);
  }
  return QStringLiteral("(unknown picture)");
}

QFrame* PlainControl() { return new QFrame; }

const QStringList kRegionTopics = {QStringLiteral("known\tA topic that exists."),
                                   QStringLiteral("other\tAnother topic that exists.")};
}  // namespace

class HelpRegionControlTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(!ResourcePictures::Picture(QStringLiteral("Help_Normal")).isNull());
    QCOMPARE(ResourcePictures::Picture(QStringLiteral("Help_Normal")).size(), QSize(kIcon, kIcon));
  }
  void cleanup() { CloseAll(); }

  void pictures_data() {
    QTest::addColumn<bool>("helpIcon");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("picture");
    const QString known = QStringLiteral("known");
    const QString missing = QStringLiteral("no-such-topic");
    QTest::newRow("help, untouched") << true << false << known << "none"
                                     << "Help_Normal";
    QTest::newRow("help, untouched, dark") << true << true << known << "none"
                                           << "Help_Normal_Dark";
    QTest::newRow("info, untouched") << false << false << known << "none"
                                     << "";
    QTest::newRow("info, pointer in region") << false << false << known << "enter"
                                             << "Info_Normal";
    QTest::newRow("info, pointer in region, dark") << false << true << known << "enter"
                                                   << "Info_Normal_Dark";
    QTest::newRow("info, pointer left region") << false << false << known << "leave"
                                               << "";
    QTest::newRow("help, over icon") << true << false << known << "hover"
                                     << "Help_Hover";
    QTest::newRow("info, over icon, dark") << false << true << known << "hover"
                                           << "Info_Hover";
    QTest::newRow("help, pressed") << true << false << known << "press"
                                   << "Help_Pressed";
    QTest::newRow("info, pressed") << false << false << known << "press"
                                   << "Info_Pressed";
    QTest::newRow("info, pressed and dragged off") << false << false << known << "dragoff"
                                                   << "Info_Hover";
    QTest::newRow("info, popover open, pointer gone") << false << false << known << "open+leave"
                                                      << "Info_Pressed";
    QTest::newRow("help, popover open, dark") << true << true << known << "open"
                                              << "Help_Pressed";
    QTest::newRow("help, missing topic") << true << false << missing << "none"
                                         << "Bullet_Exclamation";
    QTest::newRow("info, missing topic") << false << false << missing << "none"
                                         << "Bullet_Exclamation";
    QTest::newRow("info, missing topic, pressed") << false << true << missing << "press"
                                                  << "Bullet_Exclamation";
  }
  void pictures() {
    QFETCH(bool, helpIcon);
    QFETCH(bool, dark);
    QFETCH(QString, uri);
    QFETCH(QString, pointer);
    QFETCH(QString, picture);
    ScopedHelpTable table(kRegionTopics);
    ScopedAppearance appearance(dark);
    // Control 20..120; the icon starts 4 pixels after it: region x 114..130.
    RegionPanel panel(PlainControl(), QRect(20, 40, 100, 20), QRect(10, 40, 140, 20), helpIcon, uri);
    const QPoint offIcon(5, 10);
    const QPoint onIcon(114 + kIcon / 2, 10);
    if (pointer != QLatin1String("none")) QTest::mouseMove(&panel.window, panel.At(offIcon));
    if (pointer == QLatin1String("leave")) QTest::mouseMove(&panel.window, QPoint(390, 190));
    if (pointer != QLatin1String("none") && pointer != QLatin1String("enter") && pointer != QLatin1String("leave"))
      QTest::mouseMove(panel.region, onIcon);
    if (pointer == QLatin1String("press") || pointer == QLatin1String("dragoff") || pointer.startsWith("open"))
      QTest::mousePress(panel.region, Qt::LeftButton, {}, onIcon);
    if (pointer == QLatin1String("dragoff")) QTest::mouseMove(panel.region, offIcon);
    if (pointer.startsWith(QLatin1String("open"))) {
      QTest::mouseRelease(panel.region, Qt::LeftButton, {}, onIcon);
      Settle();
      QCOMPARE(OpenPopovers().size(), 1);
      // The popover takes the pointer; what the region sees next is the pointer leaving.
      if (pointer.endsWith(QLatin1String("leave"))) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(panel.region, &leave);
      }
    }
    const QString drawn = DrawnPicture(*panel.region);
    const QRect box = DrawnBox(Drawn(*panel.region));
    if (helpIcon || pointer != QLatin1String("none")) panel.Keep(QString::fromLatin1(QTest::currentDataTag()));
    // A button still held would keep the pointer captured for the next test.
    if (pointer == QLatin1String("press") || pointer == QLatin1String("dragoff"))
      QTest::mouseRelease(panel.region, Qt::LeftButton, {}, offIcon);
    QCOMPARE(drawn, picture);
    if (!picture.isEmpty()) QCOMPARE(box, QRect(114, 2, kIcon, kIcon));
  }

  // Closing the popover ends the pressed look; the icon goes back to what the pointer shows.
  void popoverClosing() {
    ScopedHelpTable table(kRegionTopics);
    ScopedAppearance appearance(false);
    RegionPanel panel(PlainControl(), QRect(20, 40, 100, 20), QRect(10, 40, 140, 20), true, QStringLiteral("known"));
    const QPoint onIcon(122, 10);
    QTest::mouseMove(panel.region, onIcon);
    QTest::mousePress(panel.region, Qt::LeftButton, {}, onIcon);
    QTest::mouseRelease(panel.region, Qt::LeftButton, {}, onIcon);
    Settle();
    QCOMPARE(OpenPopovers().size(), 1);
    Keep(Grab(*OpenPopovers().constFirst()), QStringLiteral("HelpRegionControl-popover"));
    OpenPopovers().constFirst()->close();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel.region, &leave);
    QCOMPARE(DrawnPicture(*panel.region), QStringLiteral("Help_Normal"));
  }

  void releaseAwayOpensNothing_data() {
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::newRow("pressed on icon, released off it") << QPoint(122, 10) << QPoint(5, 10);
    QTest::newRow("pressed off icon, released on it") << QPoint(5, 10) << QPoint(122, 10);
  }
  void releaseAwayOpensNothing() {
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    ScopedHelpTable table(kRegionTopics);
    RegionPanel panel(PlainControl(), QRect(20, 40, 100, 20), QRect(10, 40, 140, 20), true, QStringLiteral("known"));
    QTest::mouseMove(panel.region, pressAt);
    QTest::mousePress(panel.region, Qt::LeftButton, {}, pressAt);
    QTest::mouseMove(panel.region, releaseAt);
    QTest::mouseRelease(panel.region, Qt::LeftButton, {}, releaseAt);
    Settle();
    QVERIFY(OpenPopovers().isEmpty());
    QCOMPARE(DrawnPicture(*panel.region), releaseAt == QPoint(122, 10) ? "Help_Hover" : "Help_Normal");
  }

  // Where the icon goes beside plain controls, and the side the popover opens on.
  void placement_data() {
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<int>("iconX");
    QTest::addColumn<bool>("opensLeft");
    QTest::addColumn<bool>("found");
    QTest::newRow("icon after the control") << QRect(20, 40, 100, 20) << QRect(10, 40, 140, 20) << 114 << false << true;
    QTest::newRow("icon before the control") << QRect(100, 40, 60, 22) << QRect(60, 40, 80, 20) << 20 << true << true;
    QTest::newRow("centre on the region's right edge is outside")
        << QRect(80, 40, 40, 20) << QRect(10, 40, 90, 20) << 74 << false << false;
    QTest::newRow("centre on the region's left edge is inside")
        << QRect(0, 40, 20, 20) << QRect(10, 40, 90, 20) << 14 << false << true;
    QTest::newRow("centre below the region")
        << QRect(20, 50, 100, 22) << QRect(10, 40, 140, 20) << 124 << false << false;
  }
  void placement() {
    QFETCH(QRect, control);
    QFETCH(QRect, region);
    QFETCH(int, iconX);
    QFETCH(bool, opensLeft);
    QFETCH(bool, found);
    ScopedHelpTable table(kRegionTopics);
    QStringList log;
    const auto previous = DebugExtensions::SetLogSink([&log](const QString& line) { log << line; });
    RegionPanel panel(PlainControl(), control, region, true, QStringLiteral("known"));
    DebugExtensions::SetLogSink(previous);
    QCOMPARE(DrawnBox(Drawn(*panel.region)), QRect(iconX, 2, kIcon, kIcon));
    QCOMPARE(log.contains(QStringLiteral("WARNING: Control Not Found")), !found);
    QCOMPARE(panel.control->geometry(), control);
    QCOMPARE(panel.region->geometry(), region);

    // The popover opens below the icon, reaching away from the control: right from the icon when
    // it sits after the control, left when before it.
    panel.window.move(300, 100);
    Settle();
    const QPoint onIcon(iconX + kIcon / 2, 10);
    QTest::mouseMove(panel.region, onIcon);
    QTest::mousePress(panel.region, Qt::LeftButton, {}, onIcon);
    QTest::mouseRelease(panel.region, Qt::LeftButton, {}, onIcon);
    Settle();
    QCOMPARE(OpenPopovers().size(), 1);
    const QRect popover = OpenPopovers().constFirst()->frameGeometry();
    const QRect icon = panel.region->iconRect().translated(panel.region->mapToGlobal(QPoint(0, 0)));
    QVERIFY(popover.top() > icon.bottom());
    if (opensLeft)
      QCOMPARE(popover.right(), icon.right());
    else
      QCOMPARE(popover.left(), icon.left());
  }

  // A label or check box is fitted to its text and the icon goes right after the text.
  void fittedToText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<int>("controlExtra");
    QTest::addColumn<int>("regionExtra");
    QTest::addColumn<int>("iconAfterText");
    QTest::newRow("label") << "label"
                           << "Fade time"
                           << "Fade time" << 1 << 24 << 4;
    // A label shows "&&" as it is; only one with a buddy reads it as a plain "&".
    QTest::newRow("label with a doubled ampersand") << "label"
                                                    << "Fade && Delay"
                                                    << "Fade && Delay" << 1 << 24 << 4;
    QTest::newRow("label with a buddy") << "label with buddy"
                                        << "Fade && &Delay"
                                        << "Fade & Delay" << 1 << 24 << 4;
    QTest::newRow("check box") << "checkbox"
                               << "Loop playback"
                               << "Loop playback" << 26 << 20 << 26;
    QTest::newRow("check box keeps a doubled ampersand") << "checkbox"
                                                         << "In && Out"
                                                         << "In && Out" << 26 << 20 << 26;
  }
  void fittedToText() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, measured);
    QFETCH(int, controlExtra);
    QFETCH(int, regionExtra);
    QFETCH(int, iconAfterText);
    ScopedHelpTable table(kRegionTopics);
    QWidget* control = kind.startsWith(QLatin1String("label")) ? static_cast<QWidget*>(new QLabel(text))
                                                               : static_cast<QWidget*>(new QCheckBox(text));
    QLineEdit buddy;
    if (kind == QLatin1String("label with buddy")) static_cast<QLabel*>(control)->setBuddy(&buddy);
    control->setFont(QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold));
    RegionPanel panel(control, QRect(20, 40, 150, 20), QRect(20, 40, 180, 20), false, QStringLiteral("known"));
    const int textWidth = int(QFontMetricsF(control->font(), panel.region).horizontalAdvance(measured));
    QVERIFY(textWidth > 20);
    QCOMPARE(panel.control->geometry(), QRect(20, 40, textWidth + controlExtra, 20));
    QCOMPARE(panel.region->geometry(), QRect(20, 40, textWidth + controlExtra + regionExtra, 20));
    QTest::mouseMove(&panel.window, panel.At(QPoint(2, 10)));
    QCOMPARE(DrawnBox(Drawn(*panel.region)), QRect(textWidth + iconAfterText, 2, kIcon, kIcon));
    panel.Keep(QStringLiteral("fitted-") + QTest::currentDataTag());
  }

  // The first control in the panel's order whose centre lies in the region is explained;
  // hidden controls do not count.
  void explainsFirstVisibleControl_data() {
    QTest::addColumn<bool>("hideFirst");
    QTest::addColumn<int>("iconX");
    QTest::newRow("first in order") << false << 54;
    QTest::newRow("first hidden") << true << 74;
  }
  void explainsFirstVisibleControl() {
    QFETCH(bool, hideFirst);
    QFETCH(int, iconX);
    ScopedHelpTable table(kRegionTopics);
    QWidget window;
    window.resize(300, 100);
    auto* first = new QFrame(&window);
    first->setGeometry(10, 10, 50, 20);
    first->setVisible(!hideFirst);
    auto* second = new QFrame(&window);
    second->setGeometry(10, 10, 70, 20);
    auto* region = new HelpRegionControl(&window);
    region->setGeometry(10, 10, 120, 20);
    region->helpIcon = true;
    region->setUri(QStringLiteral("known"));
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    QCOMPARE(DrawnBox(Drawn(*region)), QRect(iconX, 2, kIcon, kIcon));
  }

  // A new topic id shows after the deferred redraw, with the icon placed anew.
  void changingTopic_data() {
    QTest::addColumn<bool>("helpIcon");
    QTest::addColumn<QString>("picture");
    QTest::newRow("help icon") << true << "Help_Normal";
    QTest::newRow("information icon") << false << "";
  }
  void changingTopic() {
    QFETCH(bool, helpIcon);
    QFETCH(QString, picture);
    ScopedHelpTable table(kRegionTopics);
    ScopedAppearance appearance(false);
    RegionPanel panel(PlainControl(), QRect(20, 40, 100, 20), QRect(10, 40, 140, 20), helpIcon,
                      QStringLiteral("no-such-topic"));
    QCOMPARE(DrawnPicture(*panel.region), QStringLiteral("Bullet_Exclamation"));
    panel.region->setUri(QStringLiteral("known"));
    QCOMPARE(panel.region->uri(), QStringLiteral("known"));
    QTRY_COMPARE(DrawnPicture(*panel.region), picture);
    panel.region->setUri(QStringLiteral("still-missing"));
    QTRY_COMPARE(DrawnPicture(*panel.region), QStringLiteral("Bullet_Exclamation"));
  }

  void internalLinkGoesToOwner_data() {
    QTest::addColumn<int>("owner");  // -1 no handler, 0 declines, 1 handles
    QTest::addColumn<bool>("result");
    QTest::newRow("no handler") << -1 << false;
    QTest::newRow("declined") << 0 << false;
    QTest::newRow("handled") << 1 << true;
  }
  void internalLinkGoesToOwner() {
    QFETCH(int, owner);
    QFETCH(bool, result);
    HelpRegionControl region;
    QStringList seen;
    if (owner >= 0)
      region.InternalLink = [&seen, owner](const QString& url) {
        seen << url;
        return owner == 1;
      };
    QCOMPARE(region.HandleInternalLinkEvent(QStringLiteral("about:blank#new-cue")), result);
    QCOMPARE(seen, owner >= 0 ? QStringList{QStringLiteral("about:blank#new-cue")} : QStringList{});
  }
};

VS_TEST(HelpRegionControlTest)
#include "HelpRegionControl_test.moc"
