// The event handlers list with 1,000 handlers under 50 plugins: the time the list takes to drop
// one removed handler (the manager's removal notice, handled at once).
#include <QElapsedTimer>
#include <QTest>

#include "../../../tests/editors/functions/FunctionsEditorTestSupport.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"

class HandlerListBench : public QObject {
  Q_OBJECT
 private slots:
  void removeOneOfThousand() {
    PreferencesModule::Initialize(QStringLiteral("VestroStudioFunctionsBench"));
    constexpr int kPlugins = 50;
    constexpr int kHandlers = 1000;
    QList<std::pair<QString, QByteArray>> files;
    for (int p = 0; p < kPlugins; ++p)
      files.append(
          {QStringLiteral("plugins/P%1/meta.json").arg(p), QStringLiteral(R"({"class":"c%1"})").arg(p).toUtf8()});
    for (int h = 0; h < kHandlers; ++h) {
      const QString className = QStringLiteral("c%1").arg(h % kPlugins);
      const QString name = QStringLiteral("on%1").arg(h);
      files.append({QStringLiteral("handlers/%1.%2.code").arg(className, name),
                    FunctionsEditorTest::FunctionFile(className, name, QStringLiteral("// x"))});
    }
    FunctionsEditorTest::Show show;
    QVERIFY(show.Start(files));
    QVERIFY(show.PluginsLoaded(kPlugins));
    QElapsedTimer loading;
    loading.start();
    show.window->SelectItemByName(QStringLiteral("Event Handlers"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<FunctionsEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return panel->List()->RowCount() == kPlugins + kHandlers; }, 600000));
    qInfo() << "listed" << kHandlers << "handlers in" << loading.elapsed() << "ms";
    QList<qint64> times;
    for (int i = 0; i < 5; ++i) {
      const std::shared_ptr<Resource> handler = show.window->handlers()->List().at(i * 100);
      QElapsedTimer clock;
      clock.start();
      show.window->handlers()->RemoveResource(handler);
      times << clock.nsecsElapsed() / 1000;
    }
    QCOMPARE(panel->List()->RowCount(), kPlugins + kHandlers - 5);
    qInfo() << "removing one handler of" << kHandlers << "under" << kPlugins << "plugins (us):" << times;
  }
};

VS_TEST(HandlerListBench)
#include "HandlerList_bench.moc"
