// The two readers of what a controller sends back in a show transfer: the processing log of an
// upload and the headers of a download.
#include <QTest>

#include "TestRegistry.h"
#include "bundle/BundleHeaders.h"
#include "bundle/ProcessingLogScanner.h"

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
Q_DECLARE_METATYPE(HeaderList)

class BundleProtocolTest : public QObject {
  Q_OBJECT

 private slots:
  // Pieces of one log, "|" between pieces; per piece: D (done ends here), E (error ends here),
  // . (text without a marker) or _ (empty).
  void processingLog_data() {
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("seen");
    QTest::newRow("done") << "Unpacking\n|[Done]\n"
                          << ".D";
    QTest::newRow("error") << "Unpacking\n|[Error] no space\n"
                           << ".E";
    QTest::newRow("letter case") << "[DONE]|[error]"
                                 << "DE";
    QTest::newRow("both in one piece") << "[Done] with [Error]"
                                       << "(DE)";
    QTest::newRow("done split") << "Writing\n[Do|ne]\n"
                                << ".D";
    QTest::newRow("error split at every place") << "[|E|r|r|o|r|]"
                                                << "......E";
    QTest::newRow("error split after its first byte") << "x[|Error]"
                                                      << ".E";
    QTest::newRow("counted once") << "[Done]|x|y"
                                  << "D..";
    QTest::newRow("empty piece") << "a||b"
                                 << "._.";
    QTest::newRow("brackets only") << "[]|[Dune]"
                                   << "..";
    QTest::newRow("marker across three pieces") << "[Er|ro|r]"
                                                << "..E";
  }
  void processingLog() {
    QFETCH(QString, pieces);
    QFETCH(QString, seen);
    ProcessingLogScanner scanner;
    QString got;
    for (const QString& piece : pieces.split(u'|')) {
      const ProcessingLogScanner::Piece result = scanner.Feed(piece.toUtf8());
      if (result.done && result.error) {
        got += QStringLiteral("(DE)");
      } else if (result.done) {
        got += u'D';
      } else if (result.error) {
        got += u'E';
      } else {
        got += result.empty ? u'_' : u'.';
      }
    }
    QCOMPARE(got, seen);
    QCOMPARE(scanner.sawDone(), seen.contains(u'D'));
    QCOMPARE(scanner.sawError(), seen.contains(u'E'));
  }

  void downloadHeaders_data() {
    QTest::addColumn<HeaderList>("headers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    const QPair<QByteArray, QByteArray> type{"Content-type", "application/x-vestro-package; 123456"};
    const QPair<QByteArray, QByteArray> name{"Content-Disposition", "attachment; filename=\"Gala.vs2\""};
    QTest::newRow("size, then name") << HeaderList{type, name} << "Gala.vs2" << qint64(123456);
    QTest::newRow("name ends the walk") << HeaderList{name, type} << "Gala.vs2" << qint64(0);
    QTest::newRow("names compared without case")
        << HeaderList{{"content-TYPE", "x; 77"}, {"CONTENT-disposition", "a=\"b.vs2\""}} << "b.vs2" << qint64(77);
    QTest::newRow("fraction dropped") << HeaderList{{"Content-type", "x; 99.9"}} << "" << qint64(99);
    QTest::newRow("blanks before the number") << HeaderList{{"Content-type", "x;    42 bytes"}} << "" << qint64(42);
    QTest::newRow("no semicolon") << HeaderList{{"Content-type", "application/x-vestro-package"}} << "" << qint64(0);
    QTest::newRow("semicolon first") << HeaderList{{"Content-type", "; 500"}} << "" << qint64(0);
    QTest::newRow("no number") << HeaderList{{"Content-type", "x; many"}} << "" << qint64(0);
    QTest::newRow("negative") << HeaderList{{"Content-type", "x; -5"}} << "" << qint64(0);
    QTest::newRow("absurd") << HeaderList{{"Content-type", "x; 99999999999999999999"}} << "" << qint64(0);
    QTest::newRow("one quote only: the walk goes on")
        << HeaderList{{"Content-Disposition", "filename=\"broken"}, type} << "" << qint64(123456);
    QTest::newRow("name reduced to a plain name")
        << HeaderList{{"Content-Disposition", "attachment; filename=\"../../evil.vs2\""}} << "evil.vs2" << qint64(0);
    QTest::newRow("name of control characters")
        << HeaderList{{"Content-Disposition", "filename=\"a\rb.vs2\""}} << "ab.vs2" << qint64(0);
    QTest::newRow("nothing") << HeaderList{} << "" << qint64(0);
  }
  void downloadHeaders() {
    QFETCH(HeaderList, headers);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    const BundleHeaders read = BundleHeaders::Read(headers);
    QCOMPARE(read.downloadName, name);
    QCOMPARE(read.approxSize, size);
  }
};
VS_TEST(BundleProtocolTest)

#include "BundleProtocol_test.moc"
