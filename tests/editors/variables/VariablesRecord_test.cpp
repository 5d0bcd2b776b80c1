// The live variables record read as a controller sends it: padding, the separator of the
// non-volatile part, the empty name that ends the list, and records whose length field or
// entries would lead outside the bytes received.
#include <QTest>
#include <QtEndian>

#include "TestRegistry.h"
#include "VariablesRecord.h"

namespace {
QByteArray VariablesRecordOf(const QByteArray& list, qint64 lengthDelta = 0) {
  QByteArray record("VARL\0\0\0\0\0\0\0\0", 12);
  qToBigEndian<quint32>(quint32(12 + list.size() + lengthDelta), record.data() + 4);
  return record + list;
}
using Variables = QList<LiveVariable>;
}  // namespace
Q_DECLARE_METATYPE(LiveVariable)

class VariablesRecordTest : public QObject {
  Q_OBJECT
 private slots:
  void reads_data();
  void reads();
  void refusesLengthsOutsideTheRecord_data();
  void refusesLengthsOutsideTheRecord();
};

void VariablesRecordTest::reads_data() {
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<Variables>("expected");
  // Entries start at 0, 4, 12 and 16: "ab" "cd" is followed by two padding bytes.
  QTest::newRow("volatile, padding, non-volatile")
      << QByteArray(
             "x\0"
             "5\0"
             "ab\0"
             "cd\0\0\0"
             "*\0*\0"
             "n\0"
             "7\0"
             "\0",
             21)
      << Variables{{"x", "5", false}, {"ab", "cd", false}, {"n", "7", true}};
  // "abc" NUL "def" NUL fills eight bytes: the next entry follows at once.
  QTest::newRow("no padding after a full word") << QByteArray(
                                                       "abc\0def\0"
                                                       "q\0r\0"
                                                       "\0",
                                                       13)
                                                << Variables{{"abc", "def", false}, {"q", "r", false}};
  QTest::newRow("empty value") << QByteArray(
                                      "v\0\0\0"
                                      "\0",
                                      5)
                               << Variables{{"v", "", false}};
  QTest::newRow("star with another value is a variable") << QByteArray(
                                                                "*\0"
                                                                "1\0"
                                                                "\0",
                                                                5)
                                                         << Variables{{"*", "1", false}};
  QTest::newRow("empty list") << QByteArray() << Variables{};
  QTest::newRow("list opens with the end") << QByteArray("\0a\0b\0", 5) << Variables{};
  QTest::newRow("name without end") << QByteArray(
                                           "x\0"
                                           "5\0"
                                           "name",
                                           8)
                                    << Variables{{"x", "5", false}};
  // A value cut short is not the variable's value: the list ends before it.
  QTest::newRow("value without end") << QByteArray(
                                            "x\0"
                                            "5\0"
                                            "name\0val",
                                            12)
                                     << Variables{{"x", "5", false}};
  QTest::newRow("UTF-8 names") << QByteArray(
                                      "F\xC3\xBCr\0"
                                      "\xE2\x82\xAC\0"
                                      "\0",
                                      10)
                               << Variables{{QStringLiteral("Für"), QStringLiteral("€"), false}};
}

void VariablesRecordTest::reads() {
  QFETCH(QByteArray, list);
  QFETCH(Variables, expected);
  const std::optional<Variables> read = VariablesRecord::Read(VariablesRecordOf(list));
  QVERIFY(read);
  QCOMPARE(*read, expected);
}

void VariablesRecordTest::refusesLengthsOutsideTheRecord_data() {
  QTest::addColumn<QByteArray>("record");
  QTest::addColumn<bool>("read");
  const QByteArray list(
      "a\0"
      "1\0",
      4);
  QTest::newRow("whole") << VariablesRecordOf(list) << true;
  QTest::newRow("length below the header") << VariablesRecordOf(list, -list.size() - 1) << false;
  QTest::newRow("length beyond the bytes") << VariablesRecordOf(list, 1) << false;
  QTest::newRow("header cut") << QByteArray("VARL\0\0", 6) << false;
  // Bytes after the length are not the list's: only "a" = "1" is read.
  QTest::newRow("trailing bytes") << VariablesRecordOf(list) + QByteArray(
                                                                   "b\0"
                                                                   "2\0",
                                                                   4)
                                  << true;
}

void VariablesRecordTest::refusesLengthsOutsideTheRecord() {
  QFETCH(QByteArray, record);
  QFETCH(bool, read);
  const std::optional<Variables> variables = VariablesRecord::Read(record);
  QCOMPARE(bool(variables), read);
  if (read) QCOMPARE(*variables, (Variables{{"a", "1", false}}));
}

VS_TEST(VariablesRecordTest)
#include "VariablesRecord_test.moc"
