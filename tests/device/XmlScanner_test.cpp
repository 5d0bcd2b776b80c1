#include <QTest>
#include <algorithm>

#include "TestRegistry.h"
#include "ProcessorTime.h"
#include "transport/XmlScanner.h"

namespace {
// The token as one line (see Tokens); empty for NeedMore.
QString TokenLine(XmlScanner::Token token, const XmlScanner& xml) {
  const QString name =
      QStringLiteral("{%1}%2").arg(QString::fromUtf8(xml.namespaceUri()), QString::fromUtf8(xml.localName()));
  switch (token) {
    case XmlScanner::Token::StartElement:
      return "<" + name;
    case XmlScanner::Token::EndElement:
      return ">" + name;
    case XmlScanner::Token::Text:
      return "'" + QString::fromUtf8(xml.text()) + "'";
    case XmlScanner::Token::EndOfDocument:
      return QStringLiteral("END");
    case XmlScanner::Token::Error:
      return QStringLiteral("ERROR ") + QString::fromLatin1(xml.error());
    case XmlScanner::Token::NeedMore:
      break;
  }
  return QString();
}

// Tokens of the document as it arrives `size` bytes at a time: each NeedMore is answered with
// the next piece. Text split by NeedMore is joined, as a reader gathers it.
QStringList TokensInPieces(const QByteArray& document, qsizetype size) {
  XmlScanner xml(QByteArrayView(), false);
  QList<QByteArray> pieces;
  qsizetype fed = 0;
  bool complete = false;
  QStringList lines;
  for (int guard = 0; guard < 100000; ++guard) {
    const XmlScanner::Token token = xml.Next();
    if (token == XmlScanner::Token::NeedMore) {
      if (complete) return lines << QStringLiteral("NeedMore after the end");
      const qsizetype count = std::min(size, document.size() - fed);
      pieces.append(xml.unread().toByteArray() + document.mid(fed, count));
      fed += count;
      complete = fed == document.size();
      xml.Continue(pieces.constLast(), complete);
      continue;
    }
    lines << TokenLine(token, xml);
    if (token == XmlScanner::Token::EndOfDocument || token == XmlScanner::Token::Error) return lines;
  }
  return lines << QStringLiteral("no end");
}

// Every token of the document as one line: "<{namespace}name", ">{namespace}name", "'text'",
// "END", or "ERROR why" (the last line then).
QStringList Tokens(const QByteArray& document) {
  XmlScanner xml(document);
  QStringList lines;
  for (int guard = 0; guard < 1000; ++guard) {
    const XmlScanner::Token token = xml.Next();
    if (token == XmlScanner::Token::NeedMore) return lines << QStringLiteral("NeedMore of a whole document");
    lines << TokenLine(token, xml);
    if (token == XmlScanner::Token::EndOfDocument || token == XmlScanner::Token::Error) return lines;
  }
  return lines << QStringLiteral("no end");
}
}  // namespace

class XmlScannerTest : public QObject {
  Q_OBJECT

 private slots:
  void documents_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("prefixed namespace") << QByteArray("<?xml version=\"1.0\"?>\n<D:a xmlns:D=\"DAV:\"><D:b/>x</D:a>\n")
                                        << QStringList{"<{DAV:}a", "<{DAV:}b", ">{DAV:}b", "'x'", ">{DAV:}a", "END"};
    QTest::newRow("default namespace, redeclared and undone")
        << QByteArray("<a xmlns=\"u1\"><b xmlns='u2'><c/></b><c/></a>")
        << QStringList{"<{u1}a", "<{u2}b", "<{u2}c", ">{u2}c", ">{u2}b", "<{u1}c", ">{u1}c", ">{u1}a", "END"};
    QTest::newRow("no namespace") << QByteArray("<a  x = 'y'\n></a >") << QStringList{"<{}a", ">{}a", "END"};
    QTest::newRow("references") << QByteArray("<a>&lt;&amp;&#65;&#x20AC;&gt;&quot;&apos;</a>")
                                << QStringList{"<{}a", "'<&A€>\"''", ">{}a", "END"};
    QTest::newRow("namespace written with a reference")
        << QByteArray("<p:a xmlns:p=\"&#68;AV:\"/>") << QStringList{"<{DAV:}a", ">{DAV:}a", "END"};
    QTest::newRow("comments, instructions and CDATA")
        << QByteArray("\xEF\xBB\xBF<!-- c --><?pi x?><a><![CDATA[<&>]]><!-- <b> --></a><!-- end -->")
        << QStringList{"<{}a", "'<&>'", ">{}a", "END"};
    QTest::newRow("xml prefix") << QByteArray("<xml:a/>")
                                << QStringList{"<{http://www.w3.org/XML/1998/namespace}a",
                                               ">{http://www.w3.org/XML/1998/namespace}a", "END"};
    QTest::newRow("document type declaration")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << QStringList{"ERROR a document type declaration"};
    QTest::newRow("undefined entity") << QByteArray("<a>&e;</a>")
                                      << QStringList{"<{}a", "ERROR an undefined or malformed reference"};
    QTest::newRow("reference without end")
        << QByteArray("<a>&amp</a>") << QStringList{"<{}a", "ERROR an undefined or malformed reference"};
    QTest::newRow("reference to no character")
        << QByteArray("<a>&#0;</a>") << QStringList{"<{}a", "ERROR an undefined or malformed reference"};
    QTest::newRow("undeclared prefix") << QByteArray("<D:a/>") << QStringList{"ERROR an undeclared prefix"};
    QTest::newRow("crossing tags") << QByteArray("<a><b></a></b>")
                                   << QStringList{"<{}a", "<{}b", "ERROR an end tag that does not match"};
    QTest::newRow("two roots") << QByteArray("<a/><b/>") << QStringList{"<{}a", ">{}a", "ERROR a second root element"};
    QTest::newRow("text outside") << QByteArray("<a/>x")
                                  << QStringList{"<{}a", ">{}a", "ERROR text outside the root element"};
    QTest::newRow("cut short") << QByteArray("<a><b>") << QStringList{"<{}a", "<{}b", "ERROR the document ends early"};
    QTest::newRow("empty") << QByteArray() << QStringList{"ERROR the document ends early"};
    QTest::newRow("attribute without quotes")
        << QByteArray("<a x=y/>") << QStringList{"ERROR an attribute value without quotes"};
    QTest::newRow("attributes run together") << QByteArray("<a x='1'y='2'/>") << QStringList{"ERROR a malformed tag"};
    QTest::newRow("'<' in a value") << QByteArray("<a x='<'/>") << QStringList{"ERROR a '<' in an attribute value"};
    QTest::newRow("name starting with a digit") << QByteArray("<1a/>") << QStringList{"ERROR a malformed element name"};
    QTest::newRow("prefix bound to nothing")
        << QByteArray("<p:a xmlns:p=''/>") << QStringList{"ERROR a prefix bound to no namespace"};
    QTest::newRow("unterminated comment")
        << QByteArray("<a><!-- x</a>") << QStringList{"<{}a", "ERROR an unterminated comment"};
  }

  void documents() {
    QFETCH(QByteArray, document);
    QFETCH(QStringList, tokens);
    QCOMPARE(Tokens(document), tokens);
  }

  // A document read as it arrives gives the tokens it gives read whole, wherever its pieces end.
  void documentsAsTheyArrive_data() { documents_data(); }
  void documentsAsTheyArrive() {
    QFETCH(QByteArray, document);
    QFETCH(QStringList, tokens);
    for (qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(64)})
      QCOMPARE(TokensInPieces(document, size), tokens);
  }

  // Text is read in place: without a reference in it, it views the document itself.
  void plainTextIsNotCopied() {
    const QByteArray document = "<a>plain text</a>";
    XmlScanner xml(document);
    QCOMPARE(xml.Next(), XmlScanner::Token::StartElement);
    QCOMPARE(xml.Next(), XmlScanner::Token::Text);
    QCOMPARE(xml.text().data(), document.constData() + 3);
  }

  // Open elements take memory, so nesting has a bound; a document up to it reads whole.
  void nestingIsBounded_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("last");
    QTest::newRow("at the bound") << XmlScanner::kMaxDepth << "END";
    QTest::newRow("one deeper") << XmlScanner::kMaxDepth + 1 << "ERROR elements nested too deeply";
    QTest::newRow("a million deep") << 1000000 << "ERROR elements nested too deeply";
  }
  void nestingIsBounded() {
    QFETCH(int, depth);
    QFETCH(QString, last);
    const QStringList tokens =
        Tokens("<D:a xmlns:D='DAV:'>" + QByteArray("<D:a>").repeated(depth - 1) + QByteArray("</D:a>").repeated(depth));
    QCOMPARE(tokens.last(), last);
  }

  // A prefix resolves at the same cost however many are declared: 20,000 elements take about as
  // much processor time under 20,000 declarations as under one (a search through them once took a
  // minute).
  void manyPrefixesReadFast() {
    constexpr int kCount = 20000;
    const auto readMs = [](int prefixes) {
      QByteArray document = "<D:multistatus xmlns:D='DAV:'";
      for (int i = 0; i < prefixes; ++i)
        document += " xmlns:p" + QByteArray::number(i) + "='u" + QByteArray::number(i) + "'";
      document += '>';
      for (int i = 0; i < kCount; ++i) document += "<D:response/><p" + QByteArray::number(i % prefixes) + ":x/>";
      document += "</D:multistatus>";
      int elements = 0;
      XmlScanner::Token token;
      const qint64 spent = ProcessorTime::ThreadMsOf([&] {
        XmlScanner xml(document);
        while ((token = xml.Next()) != XmlScanner::Token::EndOfDocument && token != XmlScanner::Token::Error) {
          if (token == XmlScanner::Token::StartElement && xml.localName() == "x" &&
              xml.namespaceUri() == "u" + QByteArray::number(elements % prefixes))
            ++elements;
        }
      });
      return token == XmlScanner::Token::EndOfDocument && elements == kCount ? spent : -1;
    };
    const qint64 one = readMs(1);
    const qint64 many = readMs(kCount);
    QVERIFY(one >= 0 && many >= 0);
    QVERIFY2(many < 5 * one + 500, qPrintable(QStringLiteral("%1 ms, %2 ms with one prefix").arg(many).arg(one)));
  }

  void endsStayEnded() {
    XmlScanner good("<a/>");
    while (good.Next() != XmlScanner::Token::EndOfDocument) {
    }
    QCOMPARE(good.Next(), XmlScanner::Token::EndOfDocument);
    XmlScanner bad("<a>");
    QCOMPARE(bad.Next(), XmlScanner::Token::StartElement);
    QCOMPARE(bad.Next(), XmlScanner::Token::Error);
    QCOMPARE(bad.Next(), XmlScanner::Token::Error);
  }
};
VS_TEST(XmlScannerTest)

#include "XmlScanner_test.moc"
