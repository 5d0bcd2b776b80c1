#include <QTest>

#include "ShowConfig.h"
#include "TestRegistry.h"
#include "VSShowConfig.h"

namespace {
// A show with `count` DMX ports and `count` universes, as a large controller has them.
QByteArray LargeShow(int count) {
  QByteArray ports;
  QByteArray universes;
  for (int i = 0; i < count; ++i) {
    const QByteArray comma = i + 1 < count ? ",\n" : "\n";
    ports += "        {\n            type = 10;\n            direction = 2;\n            universe = " +
             QByteArray::number(i) + ";\n        }" + comma;
    universes += "        {\n            name = \"U" + QByteArray::number(i) +
                 "\";\n            channels = 512;\n        }" + comma;
  }
  return "preferredModel = 8208;\ndmx = {\n    universeCount = " + QByteArray::number(count) + ";\n    ports = (\n" +
         ports + "    );\n    universes = (\n" + universes + "    );\n};\n";
}
}  // namespace

class ShowConfigBench : public QObject {
  Q_OBJECT

 private slots:
  void portWarningsAllPorts_data() {
    QTest::addColumn<int>("ports");
    QTest::newRow("8 ports") << 8;
    QTest::newRow("64 ports") << 64;
  }

  void portWarningsAllPorts() {
    QFETCH(int, ports);
    ShowConfig config;
    QVERIFY(config.AddDataToConfig(LargeShow(ports)));
    const QList<quint8> modules(ports, quint8(1));
    quint32 warnings = 0;
    QBENCHMARK { warnings |= config.PortWarnings(-1, modules); }
    QCOMPARE(warnings, quint32(0));
  }

  void universeQueries() {
    VSShowConfig show(nullptr, QString(), QString());
    QVERIFY(show.UpdateConfigData(LargeShow(64)));
    qsizetype total = 0;
    QBENCHMARK { total += show.UniverseChannels().size() + show.UniverseNames().size(); }
    QVERIFY(total > 0);
  }
};

VS_TEST(ShowConfigBench)
#include "ShowConfig_bench.moc"
