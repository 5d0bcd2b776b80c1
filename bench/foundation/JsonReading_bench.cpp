// The bounded JSON readers on large and wide texts: Qt's reader through ParseDocument beside Qt's
// reader alone and the shape scan alone on documents of 5 and 50 MB (what ParseDocument adds), and
// the three readers on an object of 100,000 and 300,000 members and on a list of 1,000 objects of
// 1,000 members each. Each figure is the fastest of a few runs, in milliseconds.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <functional>

#include "JsonReading.h"
#include "TestRegistry.h"

namespace {
// The fastest of `runs` runs of `work`, in milliseconds.
double JsonReadingBenchFastest(int runs, const std::function<void()>& work) {
  double fastest = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    work();
    fastest = std::min(fastest, clock.nsecsElapsed() / 1e6);
  }
  return fastest;
}

// A realistic document of about `bytes`: a list of fixture-like objects.
QByteArray JsonReadingBenchDocument(qsizetype bytes) {
  QByteArray text = "[";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i) text += ',';
    text += "{\"name\":\"Channel " + QByteArray::number(i) +
            "\",\"attribute\":\"Dimmer\",\"size\":1,\"default\":0,\"functions\":[{\"valueFrom\":0,"
            "\"name\":\"Dim\",\"ranges\":[1,2,3]}]}";
  }
  return text + "]";
}

// An object of `members` members "k0" … with small numbers.
QByteArray JsonReadingBenchWide(int members) {
  QByteArray text = "{";
  for (int i = 0; i < members; ++i) {
    if (i) text += ',';
    text += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i % 10);
  }
  return text + "}";
}
}  // namespace

class JsonReadingBench : public QObject {
  Q_OBJECT
 private slots:
  void parseDocument_data() {
    QTest::addColumn<int>("megabytes");
    QTest::newRow("5 MB") << 5;
    QTest::newRow("50 MB") << 50;
  }
  void parseDocument() {
    QFETCH(int, megabytes);
    const QByteArray text = JsonReadingBenchDocument(qsizetype(megabytes) << 20);
    const int runs = megabytes > 10 ? 3 : 7;
    bool parsed = false;
    const double qt = JsonReadingBenchFastest(runs, [&] { parsed = QJsonDocument::fromJson(text).isArray(); });
    QVERIFY(parsed);
    QString error;
    const double ours =
        JsonReadingBenchFastest(runs, [&] { parsed = JsonReading::ParseDocument(text, &error).isArray(); });
    QVERIFY2(parsed, qPrintable(error));
    const double scan = JsonReadingBenchFastest(runs, [&] { parsed = JsonReading::ShapeError(text).isEmpty(); });
    qInfo("ParseDocument of %d MB: %.1f ms, Qt's reader alone %.1f ms (%+.1f%%), the shape scan alone %.1f ms", megabytes,
          ours, qt, (ours / qt - 1) * 100, scan);
  }

  void wideObject_data() {
    QTest::addColumn<int>("members");
    QTest::newRow("100,000 members") << 100000;
    QTest::newRow("300,000 members") << 300000;
  }
  void wideObject() {
    QFETCH(int, members);
    const QByteArray text = JsonReadingBenchWide(members);
    QString error;
    const double ordered = JsonReadingBenchFastest(1, [&] { (void)JsonReading::ParseOrdered(text, &error); });
    const double plain = JsonReadingBenchFastest(1, [&] { (void)JsonReading::Parse(text, &error); });
    const double document = JsonReadingBenchFastest(1, [&] { (void)JsonReading::ParseDocument(text, &error); });
    qInfo("object of %d members (%.1f MB): ParseOrdered %.1f ms, Parse %.1f ms, ParseDocument %.1f ms (%s)", members,
          text.size() / 1048576.0, ordered, plain, document, error.isEmpty() ? "read" : qPrintable(error));
  }

  // Objects each as wide as a reader takes, side by side: a member search per member costs the
  // square of each object's width, whatever the one object's bound.
  void manyWideObjects() {
    const QByteArray object = JsonReadingBenchWide(1000);
    QByteArray text = "[" + object;
    for (int i = 1; i < 1000; ++i) text += "," + object;
    text += "]";
    QString error;
    const double ordered = JsonReadingBenchFastest(1, [&] { (void)JsonReading::ParseOrdered(text, &error); });
    qInfo("1,000 objects of 1,000 members (%.1f MB): ParseOrdered %.1f ms (%s)", text.size() / 1048576.0, ordered,
          error.isEmpty() ? "read" : qPrintable(error));
  }
};

VS_TEST(JsonReadingBench)
#include "JsonReading_bench.moc"
