// The cue editor with 4,096 channels (8 universes): how long from launching the page to the first
// paint of the cue's channels, and from a typed level change to the page's "touchedChanged"
// reaching the host (goal: under 50 ms). Each figure is the median of several runs.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <cstdio>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibViewer.h"

namespace {
constexpr int kChannels = 4096;
constexpr int kTimeout = 30000;

QString CueText(char level) {
  QByteArray levels(kChannels, level);
  QByteArray mask(kChannels / 8, char(0xFF));
  return QString::fromUtf8(QJsonDocument(QJsonObject{{"levels", QString::fromLatin1(levels.toBase64())},
                                                      {"mask", QString::fromLatin1(mask.toBase64())},
                                                      {"type", "0"}})
                               .toJson(QJsonDocument::Compact));
}

// Reports to the host, two frames after the channel grid was filled, that it has been painted.
QWebEngineScript PaintProbe() {
  QWebEngineScript script;
  script.setName(QStringLiteral("paint probe"));
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setSourceCode(QStringLiteral(
      "new MutationObserver((changes, observer) => {"
      "  if (document.querySelectorAll('.ch').length < 512) return;"
      "  observer.disconnect();"
      "  requestAnimationFrame(() => requestAnimationFrame(() => vestroBridge.request('benchPainted', {})));"
      "}).observe(document.body, {childList: true, subtree: true});"));
  return script;
}

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

bool WaitForMessage(QSignalSpy& spy, const QString& name, int from) {
  return EventLoopWait::Until([&] {
    for (int i = from; i < spy.size(); ++i)
      if (spy.at(i).at(0).toString() == name) return true;
    return false;
  }, kTimeout);
}
}  // namespace

class CueEditorBench : public QObject {
  Q_OBJECT
 private slots:
  void loadToFirstPaint() {
    QVERIFY(WebEngineTest::kSandboxOff);
    QList<double> runs;
    for (int run = 0; run < 5; ++run) {
      WebLibViewer viewer;
      viewer.resize(1000, 640);
      viewer.show();
      viewer.page()->scripts().insert(PaintProbe());
      QSignalSpy messages(&viewer, &WebLibViewer::WebLibMessage);
      QElapsedTimer timer;
      timer.start();
      viewer.Launch(QStringLiteral("10.0.0.5"), QStringLiteral("cue-editor"));
      viewer.SendMessage(QStringLiteral("editCueData"), {CueText(char(128))});
      QVERIFY(WaitForMessage(messages, QStringLiteral("benchPainted"), 0));
      runs << double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("cue editor, %d channels: launch to first paint %.1f ms (median of %lld)\n", kChannels, Median(runs),
                qint64(runs.size()));
  }

  void levelChangeToTouched_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("one channel") << "1 @ 50";
    QTest::newRow("every channel") << "1 thru 4096 @ 50";
  }
  void levelChangeToTouched() {
    QFETCH(QString, command);
    WebLibViewer viewer;
    viewer.resize(1000, 640);
    viewer.show();
    QSignalSpy ready(&viewer, &WebLibViewer::PageReady);
    viewer.Launch(QStringLiteral("10.0.0.5"), QStringLiteral("cue-editor"));
    QVERIFY(EventLoopWait::Until([&] { return !ready.isEmpty(); }, kTimeout));
    QSignalSpy messages(&viewer, &WebLibViewer::WebLibMessage);
    QList<double> runs;
    const QString script = QStringLiteral("{ const c = document.querySelector('.command-input'); c.value = '%1';"
                                          "c.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'})); }")
                               .arg(command);
    for (int run = 0; run < 15; ++run) {
      // A fresh, untouched cue each time, so that the change turns the page's state.
      viewer.SendMessage(QStringLiteral("editCueData"), {CueText(char(run % 2 ? 10 : 20))});
      EventLoopWait::Pause(150);
      const int from = messages.size();
      QElapsedTimer timer;
      timer.start();
      viewer.page()->runJavaScript(script);
      QVERIFY(WaitForMessage(messages, QStringLiteral("touchedChanged"), from));
      runs << double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("cue editor, %d channels, \"%s\": level change to touchedChanged %.1f ms (median of %lld)\n",
                kChannels, qPrintable(command), Median(runs), qint64(runs.size()));
  }
};

VS_TEST(CueEditorBench)
#include "CueEditor_bench.moc"
