// The command-context strip: contexts as the CTXD records leave them, turned into the strip's
// texts and colours.
#include <QTest>

#include "CommandContextView.h"
#include "TestRegistry.h"
#include "base/VestroUIHelpers.h"

using CommandContextTexts::Field;

namespace {
void SetBit(QByteArray& mask, int n) { mask[n / 8] = char(quint8(mask[n / 8]) | (0x80 >> (n % 8))); }

LiveRecords::CmdContext BaseContext() {
  LiveRecords::CmdContext context;
  context.playback = 2;  // playback 3
  context.liveIndex = 4;
  context.targetType = 1;
  context.page = -1;
  context.stationAt = -1;
  return context;
}

QStringList Values(const QList<Field>& fields) {
  QStringList values;
  for (const Field& field : fields) values << (field.placeholder ? u'(' + field.value + u')' : field.value);
  return values;
}
}  // namespace

class CommandContextViewTest : public QObject {
  Q_OBJECT
 private slots:
  void texts_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("nothing selected") << ""
                                      << QStringList({"3", "(None)", "Channel ", "(Default)", "(None)", "", "(None)"});
    QTest::newRow("channels and filter") << "channels"
                                         << QStringList({"3", "(None)", "Channel 1-3 (Pan)", "(Default)", "(None)", "",
                                                         "(None)"});
    QTest::newRow("live playback") << "live"
                                   << QStringList({"Live", "(None)", "Channel ", "(Default)", "(None)", "", "(None)"});
    QTest::newRow("target none") << "kind0"
                                 << QStringList({"3", "(None)", "(None)", "(Default)", "(None)", "", "(None)"});
    QTest::newRow("playbacks with live") << "playbacks"
                                         << QStringList({"3", "(None)", "Playback 1-3, Live", "(Default)", "(None)", "",
                                                         "(None)"});
    QTest::newRow("only live playback") << "onlylive"
                                        << QStringList({"3", "(None)", "Live", "(Default)", "(None)", "", "(None)"});
    QTest::newRow("fixtures starred") << "fixtures*"
                                      << QStringList(
                                             {"3", "(None)", "Fixture* 2", "(Default)", "(None)", "", "(None)"});
    QTest::newRow("names, stations, page")
        << "names" << QStringList({"3", "1/2", "Channel ", "Main", "Stage", "1-3 @ 2", "0"});
    QTest::newRow("station 0 only") << "station0"
                                    << QStringList(
                                           {"3", "(None)", "Channel ", "(Default)", "(None)", "(Default)", "(None)"});
  }
  void texts() {
    QFETCH(QString, change);
    QFETCH(QStringList, values);
    LiveRecords::CmdContext context = BaseContext();
    if (change == "channels") {
      for (int n : {0, 1, 2}) SetBit(context.selectBuf, n);
      context.filterStr = "Pan";
    } else if (change == "live") {
      context.playback = 4;
    } else if (change == "kind0") {
      context.targetType = 0;
      SetBit(context.selectBuf, 4);
    } else if (change == "playbacks") {
      context.targetType = 8;
      for (int n : {0, 1, 2, 4}) SetBit(context.selectBuf, n);
    } else if (change == "onlylive") {
      context.targetType = 8;
      SetBit(context.selectBuf, 4);
    } else if (change == "fixtures*") {
      context.targetType = 17;
      SetBit(context.fixtureBuf, 1);
    } else if (change == "names") {
      context.fadeTimes = {1, 0, 2, 0};
      context.stackName = QByteArray("Main").leftJustified(16, '\0');
      context.zoneName = QByteArray("Stage").leftJustified(16, '\0');
      for (int n : {1, 2, 3}) SetBit(context.stationBuf, n);
      context.stationAt = 2;
      context.page = 0;
    } else if (change == "station0") {
      SetBit(context.stationBuf, 0);
    }
    const QList<Field> fields = CommandContextTexts::Fields(context);
    QCOMPARE(fields.size(), 7);
    QCOMPARE(Values(fields), values);
  }

  void colours() {
    LiveRecords::CmdContext context = BaseContext();
    QList<Field> fields = CommandContextTexts::Fields(context);
    QCOMPARE(fields[0].colour, VestroUIHelpers::GetSourceColor(3));
    QCOMPARE(fields[2].colour, VestroUIHelpers::GetSourceColor(3));
    context.playback = 4;  // the live playback: white
    fields = CommandContextTexts::Fields(context);
    QCOMPARE(fields[0].colour, QColor(Qt::white));
    QCOMPARE(fields[4].colour, QColor(Qt::white));
    context.playback = 255;  // playback 0: its own colour, target and stack white
    context.targetType = 1;
    fields = CommandContextTexts::Fields(context);
    QCOMPARE(fields[0].value, QStringLiteral("0"));
    QCOMPARE(fields[0].colour, QColor(Qt::white));
    QCOMPARE(fields[4].colour, VestroUIHelpers::GetSourceColor(0));
    QCOMPARE(fields[2].colour, QColor(Qt::white));
  }

  void longTargetIsCut() {
    LiveRecords::CmdContext context = BaseContext();
    for (int n = 0; n < 400; n += 2) SetBit(context.selectBuf, n);
    const QString target = CommandContextTexts::Fields(context)[2].value;
    QCOMPARE(target.size(), 65);
    QVERIFY(target.endsWith(u'…'));
  }
};

VS_TEST(CommandContextViewTest)
#include "CommandContextView_test.moc"
