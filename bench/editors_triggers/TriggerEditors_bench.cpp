// The timecode events and MIDI triggers editors on a controller that answers every request 10 ms
// late (Apache behind the delaying proxy): the time from selecting the item to a list of every
// record loaded (1,000 timecode events, 500 MIDI triggers), then the time one repaint of the whole
// list area takes. Waits run the event loop freely.
#include <QElapsedTimer>
#include <QTest>

#include "../../tests/editors/triggers/TriggersEditorTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"

namespace {
constexpr int kDelay = 10;

QList<std::pair<QString, QByteArray>> Files(bool timecode, int count) {
  QList<std::pair<QString, QByteArray>> files;
  for (int i = 1; i <= count; ++i) {
    if (timecode) {
      // One event a second from 01:00:00:00 on.
      const qint64 id = 1000000 + (i / 3600) * 1000000 + (i / 60 % 60) * 10000 + (i % 60) * 100;
      TimecodeResource event;
      event.resID = id;
      event.name = QStringLiteral("Event %1").arg(i);
      event.action = QStringLiteral("Playback 1; Cue %1 Go").arg(i);
      files.append({QStringLiteral("timecode/") + event.FileName(), event.StringValue()});
    } else {
      MIDIResource trigger;
      trigger.resID = i;
      trigger.name = QStringLiteral("Note %1").arg(i);
      trigger.data1 = quint8(i % 128);
      trigger.channel = quint8(i % 17);
      trigger.disabled = i % 7 == 0;
      trigger.action = QStringLiteral("Button %1 On").arg(i);
      files.append({QStringLiteral("midi/%1.midi").arg(i), trigger.StringValue()});
    }
  }
  return files;
}
}  // namespace

class TriggerEditorsBench : public QObject {
  Q_OBJECT
 private slots:
  void loading_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("count");
    QTest::newRow("timecode") << QStringLiteral("Timecode") << 1000;
    QTest::newRow("MIDI") << QStringLiteral("MIDI") << 500;
  }
  void loading() {
    QFETCH(QString, item);
    QFETCH(int, count);
    TriggersEditorTest::Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start(Files(item == QStringLiteral("Timecode"), count)));
    QElapsedTimer clock;
    clock.start();
    show.window->SelectItemByName(item, QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return TriggersEditorTest::Show::AllLoaded(panel, count); }, 120000));
    const qint64 loaded = clock.elapsed();
    QWidget* rows = panel->ObjectList()->viewport();
    constexpr int kRepaints = 50;
    clock.restart();
    for (int i = 0; i < kRepaints; ++i) rows->repaint();
    const double repaint = double(clock.nsecsElapsed()) / 1e6 / kRepaints;
    qInfo("%d %s records loaded with %d ms per reply: %lld ms (goal 5000 ms); a repaint of the list (%dx%d): %.2f ms",
          count, qPrintable(item), kDelay, loaded, rows->width(), rows->height(), repaint);
  }
};

VS_TEST(TriggerEditorsBench)
#include "TriggerEditors_bench.moc"
