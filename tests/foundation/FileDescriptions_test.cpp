#include <QTest>
#include <limits>

#include "FileDescriptions.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"

class FileDescriptionTest : public QObject {
  Q_OBJECT
 private slots:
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
    const ScopedLocale scope{QLocale(locale)};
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

#include "FileDescriptions_test.moc"
