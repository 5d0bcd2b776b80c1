// The live views against the fake controller: what each asks for and when, what its replies and
// live records show, and that nothing reaches a view after it closed.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "LCDView.h"
#include "LEDIndicator.h"
#include "LiveRecordBytes.h"
#include "LiveViewTestSupport.h"
#include "MapLinkButton.h"
#include "ModifierKeyDetector.h"
#include "PeakMemory.h"
#include "RecordingPresenter.h"
#include "ScopedLocale.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "../device/RecordingWindows.h"
#include "base/ElidingLabel.h"
#include "base/SuperListBox.h"
#include "base/TouchscreenView.h"
#include "graphs/BarGraph.h"
#include "live/LiveRecords.h"
#include "records/LogTextReader.h"
#include "records/StatusReading.h"
#include "records/VariableReply.h"
#include "transport/VSHTTPSocket.h"
#include "views/CPUInfoViewPanel.h"
#include "views/ClockViewPanel.h"
#include "views/LogViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"

namespace {
// Pictures of a view showing what the controller sent, in both palettes.
void SaveLivePictures(QWidget& view, const QString& name) {
  for (const bool dark : {false, true}) {
    const DesktopAppearance::ScopedAppearance appearance(dark);
    QCoreApplication::processEvents();
    WindowFit::SavePicture(view, name + QLatin1Char('-') + DesktopAppearance::Name(dark));
  }
}

// A view bound to the controller, shown and opened as a host shows it.
template <typename View>
std::unique_ptr<View> Hosted(Vestro* vestro) {
  auto view = std::make_unique<View>();
  view->setVestro(vestro);
  view->resize(620, 520);
  view->setVisible(false);
  view->EmbedWithin(nullptr);
  view->setVisible(true);
  view->show();
  return view;
}
}  // namespace

class ClockViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start()); }
  void init() {
    mController.peer.Command(QStringLiteral("live ts clear"));
    mController.peer.Clear();
  }

  void pollsEverySecondAndShowsPeers() {
    const ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(mController.peer.Command(QStringLiteral("live ts record ntpq-pn.txt")));
    auto view = Hosted<ClockViewPanel>(mController.vestro.get());
    QCOMPARE(view->timer()->interval(), 1000);
    view->ActivatePanel();
    // The first request goes out at once, not with the poll a second later: with the poll held
    // off, it still comes.
    view->timer()->stop();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GET req=ts"), 10000));
    view->timer()->start();
    QTRY_COMPARE(view->TimeField()->text(), QStringLiteral("12:34:56"));
    QCOMPARE(view->TimeZoneField()->text(), QStringLiteral("Europe/Berlin (CET)"));
    QCOMPARE(view->OffsetField()->text(), QStringLiteral("1.0 Hour"));
    QVERIFY(view->ShowOnMapButton()->isEnabled());
    QVERIFY(view->showsSun());
    QCOMPARE(view->NTPStatusField()->text(), QStringLiteral("Synchronized"));
    QCOMPARE(view->NTPServerList()->topLevelItemCount(), 5);
    QCOMPARE(view->NTPServerList()->topLevelItem(1)->text(4), QStringLiteral("Unicast"));
    QCOMPARE(view->NTPServerList()->topLevelItem(3)->text(0), QStringLiteral("-"));
    // The tally colours the row, kept legible on the list's background.
    const QColor star = view->NTPServerList()->topLevelItem(1)->foreground(3).color();
    QVERIFY(star.green() > star.red() && star.green() > star.blue());
    // The next poll brings the same text: the rows stay as they are, not rebuilt.
    view->NTPServerList()->topLevelItem(0)->setData(0, Qt::UserRole, 7);
    view->TimeField()->setText(QString());
    QTRY_COMPARE(view->TimeField()->text(), QStringLiteral("12:34:56"));
    QCOMPARE(view->NTPServerList()->topLevelItem(0)->data(0, Qt::UserRole), QVariant(7));
    view->NTPServerTriangle()->setChecked(true);
    SaveLivePictures(*view, QStringLiteral("live-clock-peers"));
    view->DeactivatePanel();
    QVERIFY(!view->timer()->isActive());
  }

  void failuresAreShownNeverZeros_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("short record") << "short"
                                  << "Incomplete Reply (75 of 76 Bytes)";
    QTest::newRow("error page") << "errorpage"
                                << "An Unknown Error Occurred";
    QTest::newRow("server error") << "fail"
                                  << "An HTTP Error 500 Has Occurred";
  }
  void failuresAreShownNeverZeros() {
    QFETCH(QString, mode);
    QVERIFY(mController.peer.Command(QStringLiteral("live ts record timedatectl.txt")));
    auto view = Hosted<ClockViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_VERIFY(view->ShowOnMapButton()->isEnabled());
    QCOMPARE(view->NTPServerList()->columnCount(), 1);
    QVERIFY(mController.peer.Command(QStringLiteral("live ts ") + mode));
    QFETCH(QString, text);
    QTRY_COMPARE_WITH_TIMEOUT(view->TimeField()->text(), text, 10000);
    QVERIFY(view->DateField()->text().isEmpty());
    QVERIFY(view->SunriseField()->text().isEmpty());
    QVERIFY(!view->ShowOnMapButton()->isEnabled());
    QCOMPARE(view->NTPServerList()->topLevelItemCount(), 0);
    view->DeactivatePanel();
  }

  // A press on the caption opens and closes the list as the triangle does.
  void captionWorksTheTriangle() {
    ClockViewPanel view;
    view.show();
    const bool shown = view.NTPServerTriangle()->isChecked();
    QTest::mouseClick(view.NTPServerLabel(), Qt::LeftButton);
    QCOMPARE(view.NTPServerTriangle()->isChecked(), !shown);
    QCOMPARE(view.NTPServerList()->isVisible(), !shown);
    QTest::mouseClick(view.NTPServerLabel(), Qt::LeftButton);
    QCOMPARE(view.NTPServerList()->isVisible(), shown);
  }

  // A time zone named as markup is shown as its text: no picture, no file read.
  void hostileZoneNameShowsAsText() {
    ClockViewPanel view;
    LiveRecordBytes::TimeStatusFields fields;
    fields.name = "<img src=/dev/zero>";
    view.HTTP_ReceiveResponse(LiveRecordBytes::TimeStatus(fields), Vestro::kRequestTimeStatus, QVariant(), 0);
    QCOMPARE(view.TimeZoneField()->fullText(), QStringLiteral("<img src=/dev/zero> (CET)"));
    for (const QLabel* label : view.findChildren<QLabel*>())
      if (label->text().contains(QLatin1Char('<'))) QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  // The map button names what a click opens, a map site in the web browser, and opens the
  // position the controller told there: Google Maps while Alt is held, the first site again when
  // the view is shown anew.
  void mapButtonOpensThePositionOnTheSiteItNames() {
    RecordingWindows windows;
    ClockViewPanel view;
    view.show();
    QCOMPARE(view.ShowOnMapButton()->text(), QStringLiteral("Show on a Map"));
    QVERIFY(!view.ShowOnMapButton()->isEnabled());
    LiveRecordBytes::TimeStatusFields fields;
    fields.latitude = -33.8688f;
    fields.longitude = 151.2093f;
    view.HTTP_ReceiveResponse(LiveRecordBytes::TimeStatus(fields), Vestro::kRequestTimeStatus, QVariant(), 0);
    QVERIFY(view.ShowOnMapButton()->isEnabled());
    QTest::mouseClick(view.ShowOnMapButton(), Qt::LeftButton);
    QCOMPARE(windows.urls, QList<QUrl>{QUrl("http://maps.apple.com/?ll=-33.8688,151.2093&q=-33.8688,151.2093")});
    auto* keys = view.ShowOnMapButton()->findChild<ModifierKeyDetector*>();
    QVERIFY(keys);
    emit keys->OptionDown();
    QCOMPARE(view.ShowOnMapButton()->text(), QStringLiteral("Show in Google Maps"));
    QTest::mouseClick(view.ShowOnMapButton(), Qt::LeftButton);
    QCOMPARE(windows.urls.value(1), QUrl("http://maps.google.com/maps?q=-33.8688,151.2093"));
    view.ActivatePanel();
    QCOMPARE(view.ShowOnMapButton()->text(), QStringLiteral("Show on a Map"));
    view.DeactivatePanel();
  }

  void replyAfterCloseChangesNothing() {
    QVERIFY(mController.peer.Command(QStringLiteral("live ts late 300")));
    auto view = Hosted<ClockViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GET req=ts")));
    view->close();
    // The late reply has come and gone once no request's connection is left.
    QVERIFY(EventLoopWait::Until(
        [&] { return mController.vestro->findChildren<VSHTTPSocket*>(QString(), Qt::FindDirectChildrenOnly).isEmpty(); },
        10000));
    QVERIFY(EventLoopWait::Turn());
    QCOMPARE(view->TimeField()->text(), QStringLiteral("-"));
    // Closed, it asks for nothing more: a tick of its poll after the close starts no request.
    if (view->timer()->isActive()) {
      QSignalSpy ticks(view->timer(), &QTimer::timeout);
      QVERIFY(EventLoopWait::Signalled(ticks, 10000));
      QVERIFY(mController.vestro->findChildren<VSHTTPSocket*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    }
    QVERIFY(mController.Printed(QStringLiteral("GET req=ts")).isEmpty());
  }
};
VS_TEST(ClockViewTest)

class CPUInfoViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start(0x2001)); }
  void init() {
    mController.peer.Command(QStringLiteral("live cpu clear"));
    mController.peer.Clear();
  }

  void showsTheRecordAndTheProcessLights() {
    auto view = Hosted<CPUInfoViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    // At once, not with the next poll: with the poll held off, the request still comes.
    view->timer()->stop();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GET req=cpu"), 10000));
    view->timer()->start();
    QTRY_COMPARE(view->UptimeLabel()->text(), QStringLiteral("1 hour, 0 minutes"));
    QCOMPARE(view->LoadLabel(0)->text(), QStringLiteral("25.0%"));
    QCOMPARE(view->MemoryLabel()->text(), QStringLiteral("7.7%"));
    QVERIFY(view->CPUTempValue()->isVisible());
    QCOMPARE(view->ValueLabel(QStringLiteral("CPUCoresValue"))->text(), QStringLiteral("Quad Core"));
    QCOMPARE(view->ValueLabel(QStringLiteral("RevisionValue"))->text(), QStringLiteral("A"));

    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x2001 0 0 0 0x1FDB 0x3FFB")));
    QTRY_COMPARE(view->ProcessLight(5)->onColor, QColor(0xFF0022));
    QCOMPARE(view->ProcessLight(0)->onColor, QColor(0x00FF44));
    QCOMPARE(view->ProcessLight(2)->onColor, QColor(0xFF0022));  // the GUI on bit 13, stopped
    QCOMPARE(view->ProcessLabel(2)->text(), QStringLiteral("GUI Application"));
    QVERIFY(!view->ProcessLabel(6)->isVisible());
    SaveLivePictures(*view, QStringLiteral("live-cpu-lights"));
    view->DeactivatePanel();
  }

  // The figures, then the process lights, then the versions, at the design's width and on a narrow
  // page, where the sections reflow to its width rather than reach past its edge.
  void sectionsInOrderAndWithinTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("design width") << 620;
    QTest::newRow("narrow page") << 330;
  }
  void sectionsInOrderAndWithinTheWidth() {
    QFETCH(int, width);
    CPUInfoViewPanel view;
    LiveRecordBytes::CPUFields fields;
    fields.uptime = 100 * 86400 + 23 * 3600 + 59 * 60;
    fields.core = "core-5.12.40-rc2";
    view.HTTP_ReceiveResponse(LiveRecordBytes::CPUInfo(fields), Vestro::kRequestCPUInfo, QVariant(), 0);
    view.resize(width, 900);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QCoreApplication::processEvents();
    const auto top = [&view](const QWidget* widget) { return widget->mapTo(&view, QPoint(0, 0)).y(); };
    const auto heading = [&](const char* text) -> const QLabel* {
      for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->text() == QLatin1String(text)) return label;
      return nullptr;
    };
    const QLabel* cpu = heading("CPU Info:");
    const QLabel* processes = heading("Process Status:");
    const QLabel* versions = heading("Additonal Information:");
    QVERIFY(cpu && processes && versions);
    QVERIFY(top(cpu) < top(view.MemoryBar()));
    QVERIFY(top(view.MemoryBar()) < top(processes));
    for (int row = 0; row < StatusReading::kProcessCount; ++row) {
      QVERIFY(top(view.ProcessLight(row)) > top(processes));
      QVERIFY(top(view.ProcessLight(row)) < top(versions));
    }
    for (const char* name : {"VersionStudioValue", "ModelValue", "CoreVersionValue", "IOPSpeedValue"})
      QVERIFY2(top(view.ValueLabel(QLatin1String(name))) > top(versions), name);
    for (const QWidget* child : view.findChildren<QWidget*>()) {
      if (!child->isVisible()) continue;
      const int right = child->mapTo(&view, QPoint(child->width(), 0)).x();
      QVERIFY2(right <= view.width(), qPrintable(child->objectName() + QLatin1Char(' ') + QString::number(right)));
    }
  }

  // Versions named as markup are shown as their text.
  void hostileReplyShowsAsText() {
    CPUInfoViewPanel view;
    LiveRecordBytes::CPUFields fields;
    fields.iop = "<img src=/dev/zero>";
    fields.core = "<img src=/dev/zero>";
    fields.webLib = "<b>bold</b>";
    view.HTTP_ReceiveResponse(LiveRecordBytes::CPUInfo(fields), Vestro::kRequestCPUInfo, QVariant(), 0);
    int marked = 0;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
      if (!label->text().contains(QLatin1Char('<'))) continue;
      ++marked;
      QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(marked, 3);
  }

  void aShortRecordIsAnError() {
    QVERIFY(mController.peer.Command(QStringLiteral("live cpu short")));
    auto view = Hosted<CPUInfoViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_VERIFY(view->ErrorLabel()->isVisible());
    QCOMPARE(view->ErrorLabel()->text(), QStringLiteral("Incomplete reply (143 of 144 bytes)"));
    QCOMPARE(view->UptimeLabel()->text(), QStringLiteral("-"));
    QCOMPARE(view->LoadBar(0)->value(), 0.0f);
    QVERIFY(!view->LoadIndicator()->isVisible());
    view->DeactivatePanel();
  }

  void aServerErrorBlanksTheFigures() {
    auto view = Hosted<CPUInfoViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_COMPARE(view->LoadLabel(0)->text(), QStringLiteral("25.0%"));
    QVERIFY(mController.peer.Command(QStringLiteral("live cpu errorpage")));
    view->timer()->setInterval(50);
    QTRY_COMPARE(view->LoadLabel(0)->text(), QStringLiteral("-"));
    QCOMPARE(view->MemoryBar()->value(), 0.0f);
    QVERIFY(!view->CPUTempBar()->isVisible());
    view->DeactivatePanel();
  }
};
VS_TEST(CPUInfoViewTest)

class VariableViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start()); }
  void init() {
    mController.peer.Command(QStringLiteral("live var clear"));
    mController.peer.Clear();
  }

  void rowsInNameOrderNonVolatileMarked() {
    auto view = Hosted<VariableViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    // Nothing is asked before the controller announces a change.
    QVERIFY(mController.Told(QStringLiteral("GET req=var")).isEmpty());
    QVERIFY(mController.peer.Command(QStringLiteral("push notice VARC")));
    QTRY_COMPARE(view->VariableTable()->RowCount(), qint64(3));
    SuperListBox* table = view->VariableTable();
    QCOMPARE(table->CellText(0, 0) + table->CellText(1, 0) + table->CellText(2, 0), QStringLiteral("abn"));
    QCOMPARE(table->RowTag(2).toInt(), 1);
    QVERIFY(table->topLevelItem(2)->font(0).bold());
    QVERIFY(!table->topLevelItem(0)->font(0).bold());
    SaveLivePictures(*view, QStringLiteral("live-variables"));
    QVERIFY(!view->LoadIndicator()->isVisible());
    view->DeactivatePanel();
  }

  // A burst of notices while a request is out: one request at a time, and one more after it.
  void oneRequestInFlight() {
    QVERIFY(mController.peer.Command(QStringLiteral("live var late 400")));
    QVERIFY(mController.peer.Command(QStringLiteral("livemax")));
    auto view = Hosted<VariableViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    // Written without waiting for the peer's answer, which would take the requests' lines with it.
    mController.peer.WriteLine(QStringLiteral("push notice VARC + notice VARC + notice VARC + notice VARC"));
    QTRY_VERIFY(view->requestOutstanding());
    mController.peer.WriteLine(QStringLiteral("push notice VARC"));
    QTRY_VERIFY_WITH_TIMEOUT(!view->requestOutstanding() && view->VariableTable()->RowCount() == 3, 10000);
    // The peer prints each request before it answers it, and the answer to a later command after
    // every line it printed before: none is left out of those before it.
    mController.peer.WriteLine(QStringLiteral("livemax"));
    QStringList before;
    QVERIFY(mController.peer.LinesBefore(QStringLiteral("LIVEMAX 1"), before));
    QCOMPARE(before.filter(QStringLiteral("GET req=var")).size(), 2);
    view->DeactivatePanel();
  }

  // A reply of a million variables, then one of a value of megabytes: the table holds the bound,
  // and the line under it says what was left out; a reply within the bounds takes the line away.
  void hugeRepliesBoundedAndSaidSo() {
    auto view = Hosted<VariableViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QVERIFY(!view->LeftOutNote()->isVisible());
    StallProbe probe;
    QVERIFY(mController.peer.Command(QStringLiteral("live var many 1000000")));
    probe.Start();
    mController.peer.WriteLine(QStringLiteral("push notice VARC"));
    QVERIFY(probe.RunUntil([&] { return view->LeftOutNote()->isVisible(); }, 60000));
    probe.Stop();
    qInfo("a reply of 1,000,000 variables: longest stall %lld ms", probe.LongestGapMs());
    SuperListBox* table = view->VariableTable();
    QCOMPARE(table->RowCount(), VariableReplyRows::kMaximumRows);
    QCOMPARE(view->LeftOutNote()->text(), QStringLiteral("998000 more variables are not shown."));
    QCOMPARE(table->CellText(0, 0), QStringLiteral("v0000000"));
    QCOMPARE(table->CellText(1999, 1), QStringLiteral("1999"));

    QVERIFY(mController.peer.Command(QStringLiteral("live var long 28600000")));
    probe.Start();
    mController.peer.WriteLine(QStringLiteral("push notice VARC"));
    QVERIFY(probe.RunUntil([&] { return table->RowCount() == 2; }, 60000));
    probe.Stop();
    qInfo("a reply with a value of 28.6 MB: longest stall %lld ms", probe.LongestGapMs());
    QCOMPARE(table->CellText(0, 1), QString(VariableReplyRows::kMaximumTextLength, QLatin1Char('x')) + QChar(0x2026));
    QCOMPARE(table->CellText(1, 1), QStringLiteral("2"));
    QCOMPARE(view->LeftOutNote()->text(), QStringLiteral("Names and values longer than 256 bytes are shortened."));
    QVERIFY(view->LeftOutNote()->isVisible());

    QVERIFY(mController.peer.Command(QStringLiteral("live var clear")));
    mController.peer.WriteLine(QStringLiteral("push notice VARC"));
    QVERIFY(probe.RunUntil([&] { return table->RowCount() == 3; }, 10000));
    QVERIFY(!view->LeftOutNote()->isVisible());
    view->DeactivatePanel();
  }

  void noticeAfterCloseAsksNothing() {
    auto view = Hosted<VariableViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    view->close();
    // Told after the view, had it stayed subscribed: once it has the notice the view had it too.
    LiveRecordsSeen notices(*mController.vestro, LiveRecords::kVARC);
    mController.peer.WriteLine(QStringLiteral("push notice VARC"));
    QVERIFY(EventLoopWait::Until([&] { return notices.seen == 1; }, 10000));
    QVERIFY(mController.Told(QStringLiteral("GET req=var")).isEmpty());
  }
};
VS_TEST(VariableViewTest)

// The log view with its records handed in as they arrive.
class LogViewProbe : public LogViewPanel {
 public:
  using LogViewPanel::Record;
};

class LogViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() {
    QVERIFY(mController.Start());
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 0 0 0xFFF 0")));
  }
  void init() { mController.peer.Clear(); }

  // A new log session replaces the text, the same session appends, and a record nobody asked for
  // or one whose length field lies changes nothing.
  void liveRecords() {
    auto view = Hosted<LogViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    // The replayed status record asks for the whole log.
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=")));
    QVERIFY(!view->timer()->isActive());
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 4 pos-1 one\\ntwo\\n")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("one\ntwo\n"));
    QVERIFY(!view->logRequested());
    // Unsolicited: ignored.
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 4 pos-x stray")));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0x301 1 1 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=pos-1")));
    QCOMPARE(view->DebugButton()->text(), QStringLiteral("Debugging Mode (3)"));
    QVERIFY(view->ClearButton()->isEnabled());
    // A length field beyond the bytes sent: not read.
    const QByteArray lying = QByteArray("LOGR") + QByteArray::fromHex("00000200") + QByteArray(264, '\0') + "xyz";
    QVERIFY(mController.peer.Command(QStringLiteral("hex ") + QString::fromLatin1(lying.toHex())));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 4 pos-2 three\\n")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("one\ntwo\nthree\n"));
    SaveLivePictures(*view, QStringLiteral("live-log"));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 2 0 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=pos-2")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 5 pos-1 fresh")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("fresh"));
    QVERIFY(!view->ClearButton()->isEnabled());
    // A marker of zero and high bytes goes back byte for byte, its zero padding included.
    const QByteArray marker = QByteArray::fromHex("00ff41c3002880") + QByteArray(248, '\0') + char(0x7F);
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 3 0 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=pos-1")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 5 hex:") + QString::fromLatin1(marker.toHex()) +
                                     QStringLiteral(" \\nmore")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("fresh\nmore"));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 4 0 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG hex=") + QString::fromLatin1(marker.toHex())));
    view->DeactivatePanel();
  }

  // A record of the session shown with more lines than the field holds takes the field's place:
  // the line left open before goes with the lines before it, never joined to the first one kept.
  void continuedPastTheField() {
    auto view = Hosted<LogViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 8 pos-1 open")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("open"));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 8 0 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=pos-1")));
    QStringList lines;
    for (int i = 0; i <= LogViewPanel::kMaximumLines; ++i) lines << QStringLiteral("line%1").arg(i);
    lines << QStringLiteral("tail");
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 8 pos-2 ") + lines.join(QStringLiteral("\\n"))));
    QTRY_VERIFY(view->LogField()->toPlainText().endsWith(QLatin1String("\ntail")));
    QCOMPARE(view->LogField()->toPlainText(), lines.mid(2).join(QLatin1Char('\n')));
    QCOMPARE(view->LeftOutNote()->text(), QStringLiteral("Only the last 5000 lines of the log are shown."));
    view->DeactivatePanel();
  }

  // A live record of megabytes is read and goes into the field a slice a turn, as a fetched log
  // does, whether it starts a session or continues the one shown: no turn reads more of the log
  // than a slice's bytes (the turn the record came in reads none) or puts more than a slice's
  // characters into the field, whatever the record's lines; once in, the field holds its last
  // lines.
  void liveRecordSliced_data() {
    QTest::addColumn<bool>("continues");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    constexpr qsizetype k16MB = 16 * 1024 * 1024;
    const QString open = QStringLiteral("open\n");
    // 4,000 lines of 4,000 bytes, all shown: 16 MB.
    const QByteArray lines = (QByteArray(3999, 'x') + '\n').repeated(4000);
    QTest::newRow("new session, 4,000 lines of 4,000 bytes") << false << lines << QString::fromLatin1(lines);
    QTest::newRow("same session, 4,000 lines of 4,000 bytes") << true << lines << open + QString::fromLatin1(lines);
    const QString cut = QString(LogTextReader::kMaximumLineLength, QLatin1Char('l')) + QChar(0x2026);
    QTest::newRow("new session, one line of 16 MB") << false << QByteArray(k16MB, 'l') << cut;
    QTest::newRow("same session, one line of 16 MB") << true << QByteArray(k16MB, 'l') << open + cut;
    const QByteArray shortLines = QByteArray("ab\n").repeated(k16MB / 3);
    // The field's last line is the empty one after the last line feed.
    QTest::newRow("same session, 16 MB of short lines")
        << true << shortLines << QStringLiteral("ab\n").repeated(LogViewPanel::kMaximumLines - 1);
  }
  void liveRecordSliced() {
    QFETCH(bool, continues);
    QFETCH(QByteArray, text);
    auto view = Hosted<LogViewProbe>(mController.vestro.get());
    // A status record of a new log revision asks for what follows.
    LiveRecordBytes::StatusFields status;
    const auto askForTheLog = [&] {
      ++status.revision;
      view->Record(LiveRecords::kSTAT, LiveRecordBytes::Status(status));
      QVERIFY(view->logRequested());
    };
    if (continues) {
      askForTheLog();
      view->Record(LiveRecords::kLOGR, LiveRecordBytes::LogRecord(3, "pos-1", "open\n"));
      QTRY_VERIFY(!view->filling());
      QCOMPARE(view->LogField()->toPlainText(), QStringLiteral("open\n"));
    }
    askForTheLog();
    // What the field holds more, and the bytes of the log read, in each turn: the turn the record
    // came in, then each that follows until it is all in.
    const QTextDocument* field = view->LogField()->document();
    qsizetype held = field->characterCount();
    qint64 read = view->logBytesRead();
    qsizetype mostInOneTurn = 0;
    qint64 mostReadInOneTurn = 0;
    const auto countTurn = [&] {
      mostInOneTurn = qMax(mostInOneTurn, field->characterCount() - held);
      held = field->characterCount();
      mostReadInOneTurn = qMax(mostReadInOneTurn, view->logBytesRead() - read);
      read = view->logBytesRead();
    };
    view->Record(LiveRecords::kLOGR, LiveRecordBytes::LogRecord(3, "pos-2", text));
    QCOMPARE(view->logBytesRead(), read);
    QVERIFY(view->filling());
    while (view->filling()) {
      QCoreApplication::processEvents();
      countTurn();
    }
    QVERIFY2(mostInOneTurn <= LogViewPanel::kFillSliceCharacters,
             qPrintable(QStringLiteral("%1 characters in one turn").arg(mostInOneTurn)));
    // A slice that would cut a character in two takes it whole.
    QVERIFY2(mostReadInOneTurn <= LogViewPanel::kFillSliceBytes + 3,
             qPrintable(QStringLiteral("%1 bytes read in one turn").arg(mostReadInOneTurn)));
    QTEST(view->LogField()->toPlainText(), "shown");
  }

  // Copy while a record of megabytes is still going in waits for its slices, each turn reading no
  // more than a slice, and then copies the log as the field shows it; the clipboard never gets
  // text the field does not hold.
  void copyWhileFillingTakesTheSlices_data() {
    QTest::addColumn<QByteArray>("text");
    constexpr qsizetype k16MB = 16 * 1024 * 1024;
    QTest::newRow("one line of 16 MB") << QByteArray(k16MB, 'l');
    QTest::newRow("16 MB of short lines") << QByteArray("ab\n").repeated(k16MB / 3);
    QTest::newRow("4,000 lines of 4,000 bytes") << (QByteArray(3999, 'x') + '\n').repeated(4000);
  }
  void copyWhileFillingTakesTheSlices() {
    QFETCH(QByteArray, text);
    auto view = Hosted<LogViewProbe>(mController.vestro.get());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    LiveRecordBytes::StatusFields status;
    ++status.revision;
    view->Record(LiveRecords::kSTAT, LiveRecordBytes::Status(status));
    QVERIFY(view->logRequested());
    view->Record(LiveRecords::kLOGR, LiveRecordBytes::LogRecord(3, "pos-1", text));
    QVERIFY(view->filling());
    // Each time the clipboard changes: whether the field was all in and held what it got.
    QStringList copies;
    connect(clipboard, &QClipboard::dataChanged, this, [&] {
      copies << (!view->filling() && clipboard->text() == view->LogField()->toPlainText() ? "shown" : "other");
    });
    const auto disconnect = qScopeGuard([&] { clipboard->disconnect(this); });
    qint64 read = view->logBytesRead();
    qint64 mostReadInOneTurn = 0;
    view->CopyToClipboard();
    do {
      QCoreApplication::processEvents();
      mostReadInOneTurn = qMax(mostReadInOneTurn, view->logBytesRead() - read);
      read = view->logBytesRead();
    } while (view->filling());
    QVERIFY2(mostReadInOneTurn <= LogViewPanel::kFillSliceBytes + 3,
             qPrintable(QStringLiteral("%1 bytes read in one turn").arg(mostReadInOneTurn)));
    QCOMPARE(copies, QStringList{"shown"});
    QCOMPARE(clipboard->text(), view->LogField()->toPlainText());
  }

  // A record that continues the log while the fetched one is still going in: what the field would
  // drop goes in no more, so the characters put in are at most what it keeps and the slice that
  // was in before the record came.
  void recordDuringFillKeepsTheFieldsPart() {
    auto view = Hosted<LogViewProbe>(mController.vestro.get());
    LiveRecordBytes::StatusFields status;
    const auto askForTheLog = [&] {
      ++status.revision;
      view->Record(LiveRecords::kSTAT, LiveRecordBytes::Status(status));
      QVERIFY(view->logRequested());
    };
    const QTextDocument* field = view->LogField()->document();
    qsizetype added = 0;
    // A field cleared tells of its one empty line going in, which is no text.
    connect(field, &QTextDocument::contentsChange, this, [&](int, int, int charsAdded) {
      if (!field->isEmpty()) added += charsAdded;
    });
    const QByteArray line = QByteArray(199, 'x') + '\n';
    askForTheLog();
    view->Record(LiveRecords::kLOGR, LiveRecordBytes::LogRecord(3, "pos-1", line.repeated(LogViewPanel::kMaximumLines)));
    QVERIFY(view->filling());
    // As many lines as the field keeps, the last one left open: all of the fetched log goes.
    const QByteArray more = (QByteArray(199, 'y') + '\n').repeated(LogViewPanel::kMaximumLines - 1) + "last";
    askForTheLog();
    view->Record(LiveRecords::kLOGR, LiveRecordBytes::LogRecord(3, "pos-2", more));
    while (view->filling()) QCoreApplication::processEvents();
    QCOMPARE(view->LogField()->toPlainText(), QString::fromLatin1(more));
    QVERIFY(view->LeftOutNote()->isVisible());
    QVERIFY(view->LeftOutNote()->text().contains(QString::number(LogViewPanel::kMaximumLines)));
    const qsizetype kept = view->LogField()->toPlainText().size();
    QVERIFY2(added <= kept + LogViewPanel::kFillSliceCharacters,
             qPrintable(QStringLiteral("%1 characters put in, %2 kept").arg(added).arg(kept)));
  }

  // A controller that leaves the request unanswered: the view says so in time and asks again on
  // Try Again; the answer then clears the note.
  void unansweredRequestSaysSo() {
    auto view = Hosted<LogViewPanel>(mController.vestro.get());
    view->answerTimeoutMs = 300;
    view->ActivatePanel();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=")));
    QVERIFY(view->LoadIndicator()->isVisible());
    QTRY_VERIFY(view->NoAnswerLabel()->isVisible());
    QVERIFY(view->RetryButton()->isVisible());
    QVERIFY(!view->LoadIndicator()->isVisible());
    SaveLivePictures(*view, QStringLiteral("live-log-unanswered"));
    view->RetryButton()->click();
    QVERIFY(!view->NoAnswerLabel()->isVisible());
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 9 pos-9 answered")));
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("answered"));
    // Well after the watch started on Try Again, however coarse that one is: a watch the answer
    // left running has had its turn.
    QVERIFY(EventLoopWait::TimersDueWithin(2 * view->answerTimeoutMs));
    QVERIFY(!view->NoAnswerLabel()->isVisible());
    view->DeactivatePanel();
  }

  // The simulated controller answers the log request itself.
  void answeringControllerFillsTheLog() {
    QVERIFY(mController.peer.Command(QStringLiteral("livelog on")));
    auto view = Hosted<LogViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_COMPARE(view->LogField()->toPlainText(), QStringLiteral("line one\nline two\n"));
    QVERIFY(!view->LoadIndicator()->isVisible());
    QVERIFY(mController.peer.Command(QStringLiteral("livelog off")));
    view->DeactivatePanel();
  }

  void commands() {
    RecordingPresenter presenter;
    auto view = Hosted<LogViewPanel>(mController.vestro.get());
    QVERIFY(view->AddLogText(QStringLiteral("say \"hi\"\nLOG RESET")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOG \"say \\\"hi\\\"\\nLOG RESET\"")));
    // Too long for one log line: refused, nothing sent.
    QVERIFY(!view->AddLogText(QString(201, QLatin1Char('x'))));
    view->AddMark();
    QVERIFY(mController.peer.WaitFor(
        QStringLiteral("EXE usr=-1 cmd=LOG \"------------------------------------------------\"")));
    presenter.answers << DialogPresenter::Button::Cancel << DialogPresenter::Button::Action;
    view->ResetLog();
    view->ResetLog();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOG RESET")));
    QCOMPARE(presenter.shown.size(), 2);
    QCOMPARE(presenter.shown[0].title, QStringLiteral("Confirm Log Reset"));
    QCOMPARE(mController.Told(QStringLiteral("EXE")), QStringList());
    view->ClearIndicator();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOG CLEAR")));
  }

  // One line of 16 MB on the poll route: cut, the lines around it whole, and the view says so;
  // a line that grows over live records is cut once and what follows it is shown.
  void longLinesShortened() {
    LiveController older;
    QVERIFY(older.Start(100, false));
    QVERIFY(older.peer.Command(QStringLiteral("live log long 16000000")));
    auto view = Hosted<LogViewPanel>(older.vestro.get());
    const PeakMemory memory;
    StallProbe probe;
    probe.Start();
    view->ActivatePanel();
    QVERIFY(probe.RunUntil([&] { return view->LeftOutNote()->isVisible() && !view->filling(); }, 60000));
    probe.Stop();
    qInfo("a log line of 16 MB: longest stall %lld ms, memory grew %lld MB", probe.LongestGapMs(),
          memory.GrowthBytes() / (1024 * 1024));
    const QString cut = QString(LogTextReader::kMaximumLineLength, QLatin1Char('x')) + QChar(0x2026);
    QCOMPARE(view->LogField()->toPlainText(), "first\n" + cut + "\nlast\n");
    QCOMPARE(view->LeftOutNote()->text(), QStringLiteral("Lines longer than 4096 bytes are shortened."));
    view->DeactivatePanel();
    view.reset();

    auto live = Hosted<LogViewPanel>(mController.vestro.get());
    live->ActivatePanel();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 6 pos-1 one\\n") + QString(4000, QLatin1Char('a'))));
    QTRY_VERIFY(live->LogField()->toPlainText().endsWith(QLatin1String("aaa")));
    QVERIFY(!live->LeftOutNote()->isVisible());
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 7 0 0xFFF 0")));
    QVERIFY(mController.peer.WaitFor(QStringLiteral("RLOG text=pos-1")));
    QVERIFY(mController.peer.Command(QStringLiteral("push LOGREC 6 pos-2 ") + QString(200, QLatin1Char('b')) +
                                     QStringLiteral("\\ntwo\\n")));
    QTRY_VERIFY(live->LogField()->toPlainText().endsWith(QLatin1String("two\n")));
    QCOMPARE(live->LogField()->toPlainText(),
             "one\n" + QString(4000, QLatin1Char('a')) + QString(96, QLatin1Char('b')) + QChar(0x2026) + "\ntwo\n");
    QCOMPARE(live->LeftOutNote()->text(), QStringLiteral("Lines longer than 4096 bytes are shortened."));
    live->DeactivatePanel();
  }

  void pollRoute() {
    LiveController older;
    QVERIFY(older.Start(100, false));
    QVERIFY(older.peer.Command(QStringLiteral("live log size 3000")));
    auto view = Hosted<LogViewPanel>(older.vestro.get());
    view->ActivatePanel();
    QVERIFY(view->timer()->isActive());
    // At once, not with the next poll: with the poll held off, the request still comes.
    view->timer()->stop();
    QVERIFY(older.peer.WaitFor(QStringLiteral("GET req=log"), 10000));
    view->timer()->start();
    QTRY_COMPARE(view->LogField()->toPlainText().size(), 3000);
    view->CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text().size(), 3000);
    // A log of more lines than the field keeps: its last lines, ending where the log ends.
    QVERIFY(older.peer.Command(QStringLiteral("live log size 505601")));
    view->timer()->setInterval(50);
    // It goes into the field a slice a turn; once in, the field holds exactly the last lines.
    QTRY_VERIFY(view->LogField()->toPlainText().size() > 3000 && !view->filling());
    const QString kept = view->LogField()->toPlainText();
    QCOMPARE(view->LogField()->document()->blockCount(), LogViewPanel::kMaximumLines);
    QCOMPARE(view->LeftOutNote()->text(), QStringLiteral("Only the last 5000 lines of the log are shown."));
    QVERIFY(kept.startsWith(QLatin1String("Dec 17")));
    QVERIFY(kept.endsWith(QLatin1String("\nD")));
    view->DeactivatePanel();
    QVERIFY(!view->timer()->isActive());
  }
};
VS_TEST(LogViewTest)

class TimecodeViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start()); }
  void init() {
    mController.peer.Command(QStringLiteral("live smpte clear"));
    mController.peer.Clear();
  }

  void showsTheTimecodePaced() {
    auto view = Hosted<TimecodeViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_COMPARE(view->TimecodeDisplay()->text(), QStringLiteral("01:02:03:04"));
    QVERIFY(view->SourceAudio()->isChecked());
    QVERIFY(view->AudioLabel()->isVisible());
    QVERIFY(view->AudioLabel()->text().endsWith(QLatin1String(" dBFS")));
    SaveLivePictures(*view, QStringLiteral("live-timecode"));
    // Back to back: each reply brings the next request, with no poll between them.
    mController.peer.Clear();
    QElapsedTimer since;
    since.start();
    qsizetype asked = 0;
    QVERIFY(EventLoopWait::Until(
        [&] {
          asked += mController.Printed(QStringLiteral("GET req=smpte")).size();
          mController.peer.Clear();
          return asked >= 3;
        },
        10000));
    // Never more than once a frame: a busy or paused machine only spaces them further, so the
    // count can pass what the time allows only if the pace is gone (two requests on their way
    // before the count began are allowed for).
    const qint64 frames = since.elapsed() / TimecodeViewPanel::kMinimumGapMs;
    QVERIFY2(asked <= frames + 3, qPrintable(QStringLiteral("%1 requests in %2 frames").arg(asked).arg(frames)));
    view->StopButton()->click();
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=SMPTE STOP")));
    view->DeactivatePanel();
  }

  // A source other than the two leaves both buttons unchosen.
  void otherSourceChoosesNeither() {
    TimecodeViewPanel view;
    const auto reply = [&](quint8 source) {
      view.HTTP_ReceiveResponse(LiveRecordBytes::SMPTE(0x01020304, source, 1, 200, 72, true),
                                Vestro::kRequestSMPTEInfo, QVariant(), 0);
    };
    reply(1);
    QVERIFY(view.SourceAudio()->isChecked());
    reply(2);
    QVERIFY(!view.SourceAudio()->isChecked());
    QVERIFY(!view.SourceInternal()->isChecked());
    reply(0);
    QVERIFY(view.SourceInternal()->isChecked());
    QVERIFY(!view.SourceAudio()->isChecked());
  }

  void errors_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("display");
    QTest::newRow("short") << "short"
                           << "   Error   ";
    QTest::newRow("page") << "errorpage"
                          << "   Error   ";
    QTest::newRow("server error") << "fail"
                                  << "HTTP: 500";
  }
  void errors() {
    QFETCH(QString, mode);
    QVERIFY(mController.peer.Command(QStringLiteral("live smpte ") + mode));
    auto view = Hosted<TimecodeViewPanel>(mController.vestro.get());
    view->ActivatePanel();
    QTRY_VERIFY(!view->TimecodeDisplay()->text().isEmpty());
    QTEST(view->TimecodeDisplay()->text(), "display");
    QCOMPARE(view->SourceLED()->onColor, QColor(0x804000));
    view->close();
  }
};
VS_TEST(TimecodeViewTest)

class FrontPanelViewTest : public QObject {
  Q_OBJECT
  LiveController mController;

  // Pushes a front panel record (two ports, the text on the display) after what was pushed before
  // and waits until the view's display holds its text, hidden or not: the earlier records have been read
  // by then, and what their reading queued has run.
  bool Marked(StatusViewPanel& view, const QString& text) {
    return mController.peer.Command(QStringLiteral("push FPANEL 150 2 ") + text) &&
           EventLoopWait::Until([&] { return view.LCDDisplay()->text().contains(text); }, 10000) && EventLoopWait::Turn();
  }

 private slots:
  void initTestCase() { QVERIFY(mController.Start(0x2001)); }
  void init() { mController.peer.Clear(); }

  void picturesOnlyWhileShown() {
    auto view = Hosted<StatusViewPanel>(mController.vestro.get());
    QVERIFY(view->hasTouchscreen());
    QCOMPARE(view->LCDDisplayLabel()->text(), QStringLiteral("Touchscreen:"));
    view->hide();
    view->ActivatePanel(true);
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GSUB flags=00C000C0")));
    QVERIFY(mController.peer.Command(QStringLiteral("push FBUF good")));
    QVERIFY(mController.peer.Command(QStringLiteral("push FBUF good")));
    QVERIFY(Marked(*view, QStringLiteral("HIDDEN")));
    QCOMPARE(view->picturesDecoded(), 0);
    view->show();
    // Only the last picture is decoded once the view shows.
    QCOMPARE(view->picturesDecoded(), 1);
    QVERIFY(!view->TouchscreenDisplay()->grab().toImage().isNull());
    const QImage before = view->TouchscreenDisplay()->grab().toImage();
    QVERIFY(mController.peer.Command(QStringLiteral("push FBUF bad")));
    QTRY_COMPARE(view->picturesDecoded(), 2);
    QCOMPARE(view->TouchscreenDisplay()->grab().toImage(), before);
    // Of many pictures in one message only the last is decoded.
    QStringList pictures;
    for (int i = 0; i < 300; ++i) pictures << QStringLiteral("FBUF good");
    QVERIFY(mController.peer.Command(QStringLiteral("push ") + pictures.join(QStringLiteral(" + "))));
    QTRY_COMPARE(view->picturesDecoded(), 3);
    QVERIFY(Marked(*view, QStringLiteral("SHOWN")));
    QCOMPARE(view->picturesDecoded(), 3);

    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x20E1 0 0 0 0 0 + FPANEL 200 5 HELLO")));
    QTRY_COMPARE(view->LightLabel(4)->text(), QStringLiteral("DMX Input 1"));
    QCOMPARE(view->LightLabel(8)->text(), QStringLiteral("Module E"));
    QVERIFY(view->Light(8)->isVisible());
    QVERIFY(!view->Light(9)->isVisible());
    QCOMPARE(view->LCDDisplay()->backlight(), qint64(200));
    SaveLivePictures(*view, QStringLiteral("live-front-panel"));
    view->ActivatePanel(false);
  }
};
VS_TEST(FrontPanelViewTest)

#include "LiveViews_test.moc"
