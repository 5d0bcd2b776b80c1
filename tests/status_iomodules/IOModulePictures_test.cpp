// The I/O module view with each port function's page (and the message logs with dated messages),
// light and dark, with 10 and 12 point fonts, at its design size and at 800×600: nothing outside
// the view and no caption cut. The pictures are left in the test-output folder to be looked at.
#include <QDateTime>
#include <QFontMetrics>
#include <QTimeZone>
#include <QTest>
#include <algorithm>

#include "DesktopAppearance.h"
#include "IOModuleViewPanel.h"
#include "ModuleRecordBuilder.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"

using namespace ModuleRecordBuilder;
using namespace LiveRecords;

namespace {
QByteArray PageRecord(const QString& page) {
  const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
  if (page == QLatin1String("dmx")) {
    QByteArray packet(520, '\0');
    PutLE16(packet, 0, 513);
    for (int i = 4; i < 520; ++i) packet[i] = char(i * 7);
    return ModuleRecord(kPortDMXOut, QByteArray::fromHex("0000010087D61200") + packet);
  }
  if (page == QLatin1String("io8")) {
    QByteArray body(8 + 8 * 20, '\0');
    body[0] = 120;
    for (int n = 0; n < 8; ++n) {
      body[8 + 20 * n] = char(n % 2);
      body[8 + 20 * n + 3] = char(20 * n);
      PutLE32(body, 8 + 20 * n + 4, n ? now - 86400 * n : 0);
    }
    return ModuleRecord(kPortIO8, body);
  }
  if (page == QLatin1String("relay")) {
    QByteArray body(8 + 4 * 12, '\0');
    body[8] = 1;
    PutLE32(body, 8 + 4, now);
    return ModuleRecord(kPortRelay, body);
  }
  if (page.startsWith(QLatin1String("midi")) || page.startsWith(QLatin1String("serial"))) {
    QByteArray body = LogBody(123456, 98765, 3, 0, 6);
    // Every message of today, whatever the clock: one of an earlier day shows its date too, and
    // the picture would change with the hour the test runs at. The controller's clock shows the
    // user's own time, and its seconds count that time as they stand.
    const QDateTime local = QDateTime::currentDateTime();
    const auto onClock = [](const QDate& date, const QTime& time) {
      return quint32(QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch());
    };
    const quint32 midnight = onClock(local.date(), QTime(0, 0));
    quint32 latest = std::max(onClock(local.date(), local.time()), midnight + 600);
    // The dated log's messages are of a day long gone: each shows its date beside its time.
    if (page.endsWith(QLatin1String("dated"))) latest = onClock(QDate(2023, 11, 14), QTime(22, 13, 20));
    const QList<QByteArray> messages = {"904064", "804000", "B00740", "C507", "F8", "F07E7F0901F7"};
    const bool midi = page.startsWith(QLatin1String("midi"));
    for (int slot = 0; slot < 6; ++slot) {
      const QByteArray message = midi ? QByteArray::fromHex(messages[slot]) : "GO 12\r\n";
      PutLogEntry(body, slot, latest - slot * 60, slot % 2, slot == 3 ? 0 : quint16(message.size()), message);
    }
    return ModuleRecord(midi ? kPortMIDI : kPortSerialA, body);
  }
  QByteArray body = StationBody();
  PutStation(body, 1, {.buttons = 8, .lastButton = 3, .type = 10150, .pressTime = now, .seenTime = now,
                       .calHigh = 2700, .calLow = 1200});
  PutStation(body, 2, {.flags = 0x02, .type = 10124, .errors = 4, .errorTime = now, .seenTime = now - 3600,
                       .calHigh = 2500, .calLow = 1500});
  PutStation(body, 3, {.buttons = 6, .type = 10199, .seenTime = now, .calHigh = 0, .calLow = 4095});
  return ModuleRecord(kPortStation, body);
}
}  // namespace

class IOModulePicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void pages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("points");
    for (const char* page : {"dmx", "io8", "relay", "midi", "serial", "midi-dated", "serial-dated", "station"})
      for (bool dark : {false, true})
        for (int points : {10, 12})
          QTest::addRow("%s %s %d", page, qPrintable(DesktopAppearance::Name(dark)), points) << page << dark << points;
  }

  void pages() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    // Dates as a user in the United States reads them: "11/14/23 10:13:20 PM".
    const ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    IOModuleViewPanel view;
    view.SelectSubpanel(QStringLiteral("1"));
    view.HandlePortStatusMessage(PageRecord(page));
    QVERIFY(view.Subpanel());
    for (const QSize size : {QSize(620, 511), QSize(800, 600)}) {
      const QString name = QStringLiteral("iomodules-%1-%2x%3-%4-%5pt")
                               .arg(page)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(DesktopAppearance::Name(dark))
                               .arg(points);
      QStringList problems;
      {
        const WindowFit::ScopedFontSize font(points);
        problems = WindowFit::ShowAndCheck(view, size);
        WindowFit::SavePicture(view, name);
        // A log's times are whole, dates and all, wherever the columns that stretch can give
        // them the room: the messages' own columns are cut first.
        if (const auto* list = view.Subpanel()->findChild<const SuperListBox*>(); list && page.contains(u'-')) {
          const QFontMetrics metrics(list->font());
          for (qint64 row = 0; row < list->RowCount(); ++row) {
            const QString time = list->CellText(row, 0);
            const int needed = metrics.horizontalAdvance(time) + 2 * int(SuperListBox::kTextInset);
            if (needed > list->columnWidth(0))
              problems << QStringLiteral("the time '%1' needs %2 px, its column is %3 wide")
                              .arg(time)
                              .arg(needed)
                              .arg(list->columnWidth(0));
          }
        }
      }
      QVERIFY2(problems.isEmpty(), qPrintable(name + u'\n' + problems.join(u'\n')));
    }
  }
};
VS_TEST(IOModulePicturesTest)

#include "IOModulePictures_test.moc"
