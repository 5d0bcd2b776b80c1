#include <QTest>

#include "NumberNotations.h"
#include "ShowValueNotations.h"
#include "TestRegistry.h"

// The notations are read and written for every row a cue list or device list shows.
class ValueNotationsBench : public QObject {
  Q_OBJECT
 private slots:
  void fadeTimeRoundTrip() {
    const QString text = QStringLiteral("1.5-2.25/0.1-3");
    QString written;
    QBENCHMARK { written = StringConversions::FadeTimeString(StringConversions::FadeTimesFromString(text)); }
    QCOMPARE(written, text);
  }

  void cueNumber() {
    QString text;
    QBENCHMARK {
      for (qint32 id = 0; id < 1000; ++id) text = StringConversions::CueNumberFromID(id * 5);
    }
    QCOMPARE(text, QStringLiteral("49.95"));
  }

  void percent() {
    qsizetype total = 0;
    QBENCHMARK {
      total = 0;
      for (int level = 0; level < 256; ++level) total += StringConversions::ValueToPercent(quint8(level)).size();
    }
    QVERIFY(total > 0);
  }

  void versionNumber() {
    quint64 number = 0;
    QBENCHMARK { number = StringConversions::VersionStringToNumber(u"5.2.4b3"); }
    QCOMPARE(number, quint64(5'020'420'003));
  }

  void colour() {
    std::optional<Color> colour;
    QBENCHMARK { colour = StringConversions::StringToColor(u"FF800080"); }
    QVERIFY(colour && colour->alpha == 0x80);
  }
};

VS_TEST(ValueNotationsBench)
#include "ValueNotations_bench.moc"
