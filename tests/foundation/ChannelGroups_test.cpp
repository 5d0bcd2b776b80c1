#include <QLocale>
#include <QTest>

#include "ChannelGroups.h"
#include "TestRegistry.h"

namespace {
// The channel mask that holds exactly these members, sized as the group text reader sizes it.
QByteArray MaskOf(const QList<int>& members, int size) {
  QByteArray mask(size, '\0');
  for (int m : members)
    mask[(m - 1) / 8] = static_cast<char>(static_cast<quint8>(mask[(m - 1) / 8]) | (0x80 >> ((m - 1) % 8)));
  return mask;
}

QList<int> Range(int from, int through) {
  QList<int> members;
  for (int m = from; m <= through; ++m) members << m;
  return members;
}

const QString kWeekdays = QStringLiteral("Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday");
}  // namespace

class ChannelGroupTextTest : public QObject {
  Q_OBJECT
 private slots:
  void groupFromString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("members");
    QTest::addColumn<int>("size");
    QTest::newRow("1-10, 12") << "1-10, 12" << Range(1, 10) + QList<int>{12} << 2;
    QTest::newRow("5") << "5" << QList<int>{5} << 1;
    QTest::newRow("1+3>5") << "1+3>5" << QList<int>{1, 3, 4, 5} << 1;
    QTest::newRow("1-3 5") << "1-3 5" << Range(1, 5) << 1;
    QTest::newRow("1-3-5") << "1-3-5" << Range(1, 5) << 1;
    QTest::newRow("1-3, 5") << "1-3, 5" << QList<int>{1, 2, 3, 5} << 1;
    QTest::newRow("10-5") << "10-5" << QList<int>{10} << 2;
    QTest::newRow("-4") << "-4" << Range(1, 4) << 1;
    QTest::newRow("3, -6") << "3, -6" << Range(3, 6) << 1;
    QTest::newRow("0, 20000, 7") << "0, 20000, 7" << QList<int>{7} << 1;
    QTest::newRow("1, 2; 9") << "1, 2; 9" << QList<int>{1, 2} << 1;
    QTest::newRow("16384") << "16384" << QList<int>{16384} << 2048;
    QTest::newRow("empty") << "" << QList<int>{} << 1;
    QTest::newRow("1,2,3") << "1,2,3" << Range(1, 3) << 1;
    QTest::newRow("007") << "007" << QList<int>{7} << 1;
    QTest::newRow("1 0") << "1 0" << QList<int>{1} << 1;
    QTest::newRow("9") << "9" << QList<int>{9} << 2;
    QTest::newRow("16385 skipped") << "16385" << QList<int>{} << 1;
    QTest::newRow("long digit string skipped") << "99999999999999999999999, 4" << QList<int>{4} << 1;
    QTest::newRow("skipped number keeps the range") << "2-0-4" << Range(2, 4) << 1;
    QTest::newRow("whole range") << "1-16384" << Range(1, 16384) << 2048;
    QTest::newRow("range from the start") << "-" << QList<int>{} << 1;
    QTest::newRow("tabs and line breaks") << "\t1\r\n-\n3 " << Range(1, 3) << 1;
    QTest::newRow("highest not last") << "17, 2" << QList<int>{2, 17} << 3;
    QTest::newRow("letter stops") << "4, x5" << QList<int>{4} << 1;
    QTest::newRow("non-ASCII digit stops") << QStringLiteral("4, \u0665") << QList<int>{4} << 1;
  }
  void groupFromString() {
    QFETCH(QString, text);
    QFETCH(QList<int>, members);
    QFETCH(int, size);
    QCOMPARE(StringConversions::GroupFromString(text), MaskOf(members, size));
  }

  void groupString_data() {
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runs") << MaskOf(Range(1, 10) + QList<int>{12} + Range(15, 20), 3) << "1-10, 12, 15-20";
    QTest::newRow("two adjacent") << MaskOf({5, 6}, 1) << "5-6";
    QTest::newRow("FF") << QByteArray::fromHex("FF") << "1-8";
    QTest::newRow("81") << QByteArray::fromHex("81") << "1, 8";
    QTest::newRow("run across bytes") << QByteArray::fromHex("0180") << "8-9";
    QTest::newRow("last member alone") << MaskOf({16384}, 2048) << "16384";
    QTest::newRow("run to the last bit") << QByteArray::fromHex("0003") << "15-16";
    QTest::newRow("no set bit") << QByteArray(4, '\0') << "";
    QTest::newRow("empty mask") << QByteArray() << "";
    QTest::newRow("no mask") << QByteArray() << "";
    QTest::newRow("all 8192 bytes") << QByteArray(8192, '\xFF') << "1-65536";
    QTest::newRow("bytes past 8192 not read") << QByteArray(8192, '\0') + QByteArray::fromHex("FF") << "";
    QTest::newRow("run stops at 8192 bytes") << QByteArray(8193, '\xFF') << "1-65536";
  }
  void groupString() {
    QFETCH(QByteArray, mask);
    QFETCH(QString, expected);
    QCOMPARE(StringConversions::GroupString(mask, 1), expected);
  }

  void groupStringFromAnotherFirst() {
    QCOMPARE(StringConversions::GroupString(QByteArray::fromHex("C1"), 0), QStringLiteral("0-1, 7"));
    QCOMPARE(StringConversions::GroupString(QByteArray::fromHex("C1"), 101), QStringLiteral("101-102, 108"));
  }

  void writtenBackAs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("1,2,3") << "1,2,3"
                           << "1-3";
    QTest::newRow("1, 3") << "1, 3"
                          << "1, 3";
    QTest::newRow("mixed separators") << " 20>22 + 1 , 2 "
                                      << "1-2, 20-22";
    QTest::newRow("highest member") << "16380-16384"
                                    << "16380-16384";
  }
  void writtenBackAs() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    const QByteArray mask = StringConversions::GroupFromString(text);
    QCOMPARE(StringConversions::GroupString(mask, 1), written);
    QCOMPARE(StringConversions::GroupFromString(written), mask);
  }
};
VS_TEST(ChannelGroupTextTest)

class RangeStringTest : public QObject {
  Q_OBJECT
 private slots:
  void makeRangeString_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("names");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("firstBit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("weekdays 0x74") << qint64(0x74) << kWeekdays << qint64(7) << qint64(24)
                                   << "Monday-Wednesday, Friday";
    QTest::newRow("no weekday") << qint64(0) << kWeekdays << qint64(7) << qint64(24) << "Unknown (0)";
    QTest::newRow("all weekdays") << qint64(0xFE) << kWeekdays << qint64(7) << qint64(24) << "Sunday-Saturday";
    QTest::newRow("two weekdays") << qint64(0x82) << kWeekdays << qint64(7) << qint64(24) << "Sunday, Saturday";
    QTest::newRow("pair is a run") << qint64(0xC0) << kWeekdays << qint64(7) << qint64(24) << "Sunday-Monday";
    QTest::newRow("bit outside the items") << qint64(0x01) << kWeekdays << qint64(7) << qint64(24) << "Unknown (1)";
    QTest::newRow("high bits ignored") << (qint64(1) << 32) << kWeekdays << qint64(7) << qint64(24)
                                       << "Unknown (4294967296)";
    QTest::newRow("negative value") << qint64(-1) << kWeekdays << qint64(2) << qint64(0) << "Sunday-Monday";
    QTest::newRow("missing line") << qint64(0x20000000) << "a\nb" << qint64(4) << qint64(0) << "";
    QTest::newRow("missing lines in a run") << qint64(0x30000000) << "a\nb" << qint64(4) << qint64(0) << "-";
    QTest::newRow("empty name first") << qint64(0xA0000000) << "\nb\nc" << qint64(3) << qint64(0) << ", c";
    QTest::newRow("missing lines, mixed") << qint64(0xA0000000) << "a\nb" << qint64(4) << qint64(0) << "a, ";
    QTest::newRow("days 1 and 31") << qint64(0x80000002)
                                   << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n"
                                      "17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n31"
                                   << qint64(31) << qint64(0) << "1, 31";
    QTest::newRow("items past bit 31") << qint64(0x3) << "a\nb\nc\nd" << qint64(4) << qint64(30) << "a-b";
    QTest::newRow("negative first bit") << qint64(0x80000000) << "a\nb\nc" << qint64(3) << qint64(-1) << "b";
    QTest::newRow("no items") << qint64(-1) << kWeekdays << qint64(0) << qint64(0) << "Unknown (-1)";
    QTest::newRow("negative count") << qint64(5) << kWeekdays << qint64(-3) << qint64(0) << "Unknown (5)";
    QTest::newRow("huge count") << qint64(1) << kWeekdays << std::numeric_limits<qint64>::max() << qint64(31)
                                << "Sunday";
    QTest::newRow("lowest first bit") << qint64(-1) << kWeekdays << std::numeric_limits<qint64>::max()
                                      << std::numeric_limits<qint64>::min() << "Unknown (-1)";
    QTest::newRow("highest first bit") << qint64(-1) << kWeekdays << qint64(7) << std::numeric_limits<qint64>::max()
                                       << "Unknown (-1)";
  }
  void makeRangeString() {
    QFETCH(qint64, value);
    QFETCH(QString, names);
    QFETCH(qint64, count);
    QFETCH(qint64, firstBit);
    QFETCH(QString, expected);
    QCOMPARE(StringConversions::MakeRangeString(value, names, count, firstBit), expected);
  }
};
VS_TEST(RangeStringTest)

class FileDescriptionTest : public QObject {
  Q_OBJECT
  QLocale mLocale;

 private slots:
  void init() { mLocale = QLocale(); }
  void cleanup() { QLocale::setDefault(mLocale); }

  void fileSizeString_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "C"
                       << "0 bytes";
    QTest::newRow("1") << qint64(1) << "C"
                       << "1 bytes";
    QTest::newRow("999") << qint64(999) << "C"
                         << "999 bytes";
    QTest::newRow("negative") << qint64(-5000) << "C"
                              << "-5000 bytes";
    QTest::newRow("1000") << qint64(1000) << "C"
                          << "1.0KB";
    QTest::newRow("1536") << qint64(1536) << "C"
                          << "1.5KB";
    QTest::newRow("999,999") << qint64(999999) << "C"
                             << "1000.0KB";
    QTest::newRow("1,000,000") << qint64(1000000) << "C"
                               << "1.0MB";
    QTest::newRow("2,500,000") << qint64(2500000) << "C"
                               << "2.5MB";
    QTest::newRow("1,000,000,000") << qint64(1000000000) << "C"
                                   << "1.0GB";
    QTest::newRow("terabytes in GB") << qint64(5000000000000) << "C"
                                     << "5000.0GB";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "C"
                             << "9223372036.9GB";
    QTest::newRow("decimal comma") << qint64(1536) << "de_DE"
                                   << "1,5KB";
    QTest::newRow("decimal comma, bytes") << qint64(999) << "de_DE"
                                          << "999 bytes";
  }
  void fileSizeString() {
    QFETCH(qint64, bytes);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(StringConversions::FileSizeString(bytes), expected);
  }

  void fileTypeFromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "music/"
                            << "Folder";
    QTest::newRow("folder, backslash") << "music\\"
                                       << "Folder";
    QTest::newRow("folder with extension") << "a.png/"
                                           << "Folder";
    QTest::newRow("no extension") << "README"
                                  << "Document";
    QTest::newRow("dot in folder name") << "a.d/file"
                                        << "Document";
    QTest::newRow("trailing dot") << "file."
                                  << "Document";
    QTest::newRow("gif") << "a.gif"
                         << "GIF Image";
    QTest::newRow("jpg") << "a.jpg"
                         << "JPEG Image";
    QTest::newRow("JPEG") << "a.JPEG"
                          << "JPEG Image";
    QTest::newRow("js") << "lib/x.js"
                        << "JavaScript";
    QTest::newRow("log") << "a.log"
                         << "Log File";
    QTest::newRow("mp3") << "a.mp3"
                         << "MP3 Audio";
    QTest::newRow("pl") << "a.pl"
                        << "Perl Script";
    QTest::newRow("PNG") << "Logo.PNG"
                         << "PNG Image";
    QTest::newRow("py") << "a.py"
                        << "Python Script";
    QTest::newRow("rb") << "a.rb"
                        << "Ruby Script";
    QTest::newRow("rtf") << "a.rtf"
                         << "Rich Text";
    QTest::newRow("swf") << "a.swf"
                         << "Flash Document";
    QTest::newRow("svg") << "a.svg"
                         << "SVG Image";
    QTest::newRow("txt") << "a.txt"
                         << "Plain Text";
    QTest::newRow("wav") << "a.wav"
                         << "WAV Audio";
    QTest::newRow("zip") << "a.zip"
                         << "ZIP Archive";
    QTest::newRow("other") << "show.cfg"
                           << "CFG Document";
    QTest::newRow("other, mixed case") << "patch.Cfg"
                                       << "CFG Document";
    QTest::newRow("last extension") << "a/b.tar.gz"
                                    << "GZ Document";
    QTest::newRow("hidden file") << ".cfg"
                                 << "CFG Document";
  }
  void fileTypeFromPath() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(StringConversions::FileTypeFromPath(path), expected);
  }
};
VS_TEST(FileDescriptionTest)

#include "ChannelGroups_test.moc"
