#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "CueContentData.h"
#include "CueResource.h"
#include "TestRegistry.h"
#include "ZoneResource.h"

using namespace CueContentData;

namespace {
QJsonObject Object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
QString B64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }
}  // namespace

class CueContentDataTest : public QObject {
  Q_OBJECT
 private slots:
  void cueDataInOrder() {
    CueResource cue(100);
    cue.channels = 16;
    cue.mask = QByteArray("\x80\x01", 2);
    cue.levels = QByteArray(16, '\x10');
    QCOMPARE(EditCueData(&cue, nullptr, 0),
             QStringLiteral("{\"levels\":\"%1\",\"mask\":\"gAE=\",\"type\":\"0\"}").arg(B64(cue.levels)));
    cue.effectStr = QStringLiteral("type = 3");
    QCOMPARE(EditCueData(&cue, nullptr, 0),
             QStringLiteral("{\"levels\":\"%1\",\"mask\":\"gAE=\",\"type\":\"0\",\"effects\":\"type = 3\"}")
                 .arg(B64(cue.levels)));
  }

  // The show's channels go with a cue or preset, so that the page offers no channel the show does
  // not have; a show of no channels sends none, and the page shows what the record holds.
  void showChannelsGoWithLevels_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("showChannels");
    QTest::addColumn<QJsonValue>("sent");  // undefined: not sent
    QTest::newRow("cue of a 512-channel show") << int(CueResource::kCue) << qint64(512) << QJsonValue(512);
    QTest::newRow("preset of a 4096-channel show") << int(CueResource::kPreset) << qint64(4096) << QJsonValue(4096);
    QTest::newRow("show of no channels") << int(CueResource::kCue) << qint64(0) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("stream cue") << int(CueResource::kStreamCue) << qint64(512) << QJsonValue(QJsonValue::Undefined);
  }
  void showChannelsGoWithLevels() {
    QFETCH(int, type);
    QFETCH(qint64, showChannels);
    QFETCH(QJsonValue, sent);
    CueResource record(100);
    record.type = type;
    const QJsonObject object = Object(EditCueData(&record, nullptr, showChannels)->toUtf8());
    QCOMPARE(object.value("showChannels"), sent);
  }

  void presetCarriesTheZoneMask() {
    CueResource preset(4);
    preset.type = CueResource::kPreset;
    ZoneResource zone(0);
    zone.mask[0] = char(0xF0);
    const QJsonObject withZone = Object(EditCueData(&preset, &zone, 0)->toUtf8());
    QCOMPARE(withZone.keys(), (QStringList{"levels", "mask", "type", "zoneMask"}));
    QCOMPARE(withZone.value("type").toString(), QStringLiteral("2"));
    QCOMPARE(QByteArray::fromBase64(withZone.value("zoneMask").toString().toLatin1()), zone.mask);
    // Before the zone has arrived the preset goes without it.
    QVERIFY(!Object(EditCueData(&preset, nullptr, 0)->toUtf8()).contains("zoneMask"));
  }

  void streamAndNothing() {
    CueResource stream(100);
    stream.type = CueResource::kStreamCue;
    stream.streamDuration = 4000;
    QCOMPARE(EditCueData(&stream, nullptr, 512), QStringLiteral("{\"streamDuration\":4000}"));
    QCOMPARE(EditCueData(nullptr, nullptr, 512), QStringLiteral("{}"));
    CueResource odd(100);
    odd.type = 7;
    QCOMPARE(EditCueData(&odd, nullptr, 512), std::nullopt);
  }

  void currentCueData_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    const QString mask64 = B64(QByteArray(64, '\xFF'));
    const QString levels512 = B64(QByteArray(512, '\x7F'));
    QTest::newRow("512 and 64") << QStringLiteral("{\"mask\":\"%1\",\"levels\":\"%2\",\"effects\":\"type = 1\"}")
                                       .arg(mask64, levels512).toUtf8()
                                << "";
    QTest::newRow("512 and 63") << QStringLiteral("{\"mask\":\"%1\",\"levels\":\"%2\"}")
                                       .arg(B64(QByteArray(63, '\xFF')), levels512).toUtf8()
                                << "Sizes don't make sense";
    QTest::newRow("empty levels") << QByteArray("{\"mask\":\"\",\"levels\":\"\"}") << "No channel levels";
    QTest::newRow("no levels") << QStringLiteral("{\"mask\":\"%1\"}").arg(mask64).toUtf8()
                               << "Required JSON properties not present";
    QTest::newRow("no object") << QByteArray("[]") << "Required JSON properties not present";
    QTest::newRow("not Base64") << QStringLiteral("{\"mask\":\"%%%%\",\"levels\":\"%1\"}").arg(levels512).toUtf8()
                                << "Cue data are not Base64 text";
    QTest::newRow("numbers") << QByteArray("{\"mask\":1,\"levels\":8}") << "Cue data are not Base64 text";
    QTest::newRow("too many channels") << QStringLiteral("{\"mask\":\"%1\",\"levels\":\"%2\"}")
                                              .arg(B64(QByteArray(8192, 0)), B64(QByteArray(65536, 0)))
                                              .toUtf8()
                                       << "Too many channels";
  }
  void currentCueData() {
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    const QJsonValue data = QJsonDocument::fromJson(json).isObject() ? QJsonValue(Object(json)) : QJsonValue();
    const std::variant<Contents, QString> read = ReadCurrentCueData(data);
    if (!problem.isEmpty()) {
      QCOMPARE(std::get<QString>(read), problem);
      return;
    }
    CueResource cue(100);
    cue.effectStr = QStringLiteral("old");
    Apply(std::get<Contents>(read), cue);
    QCOMPARE(cue.channels, qint64(512));
    QCOMPARE(cue.levels, QByteArray(512, '\x7F'));
    QCOMPARE(cue.mask, QByteArray(64, '\xFF'));
    QCOMPARE(cue.effectStr, QStringLiteral("type = 1"));
  }

  void missingEffectsClearTheCue() {
    const QJsonObject data = Object(QStringLiteral("{\"mask\":\"AA==\",\"levels\":\"%1\"}")
                                        .arg(B64(QByteArray(8, 0)))
                                        .toUtf8());
    CueResource cue(100);
    cue.effectStr = QStringLiteral("type = 3");
    Apply(std::get<Contents>(ReadCurrentCueData(data)), cue);
    QCOMPARE(cue.effectStr, QString());
  }

  void touched_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("touched");
    QTest::newRow("true") << QByteArray("{\"value\":true}") << true;
    QTest::newRow("string true") << QByteArray("{\"value\":\"true\"}") << true;
    QTest::newRow("string TRUE") << QByteArray("{\"value\":\"TRUE\"}") << true;
    QTest::newRow("false") << QByteArray("{\"value\":false}") << false;
    QTest::newRow("string false") << QByteArray("{\"value\":\"false\"}") << false;
    QTest::newRow("one") << QByteArray("{\"value\":1}") << false;
    QTest::newRow("missing") << QByteArray("{}") << false;
  }
  void touched() {
    QFETCH(QByteArray, json);
    QFETCH(bool, touched);
    QCOMPARE(TouchedValue(Object(json)), touched);
  }
};
VS_TEST(CueContentDataTest)
#include "CueContentData_test.moc"
