// The Information tab's readme: the HTML matches what discount's own "markdown" command makes with
// the same options, and a hostile readme can neither run script nor load anything nor navigate
// the viewer.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "PeakMemory.h"
#include "ProcessorTime.h"
#include "PluginReadme.h"
#include "PluginReadmeConversion.h"
#include "PluginReadmePage.h"
#include "PluginTabPanels.h"
#include "ReadmePageNesting.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "UnwaitedWork.h"
#include "WaitGuard.h"
#include "WindowFit.h"

namespace {
// How long a readme may take to be shown before the test calls it hung: its converter is a process
// of its own, which a busy machine under the sanitizers may start late.
constexpr int kShownWithin = 120000;

// The processor time of this process's children that have ended, in milliseconds.
qint64 ReadmeChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// discount's command-line converter, given the same option bits; `cpuMs`, where asked, gets the
// processor time it took, which other work on the machine does not stretch.
QString Reference(const QString& markdown, qint64* cpuMs = nullptr, int waitMs = 5000) {
  const qint64 before = ReadmeChildrenCpuMs();
  QProcess process;
  process.start(QStringLiteral("markdown"),
                {QStringLiteral("-F"), QStringLiteral("0x%1").arg(PluginReadme::ConversionFlags(), 0, 16)});
  if (!process.waitForStarted(WaitGuard::kGuardMs)) return QStringLiteral("<markdown did not start>");
  process.write(markdown.toUtf8());
  process.closeWriteChannel();
  if (!process.waitForFinished(waitMs)) return QStringLiteral("<markdown did not finish>");
  if (cpuMs) *cpuMs = ReadmeChildrenCpuMs() - before;
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A readme of sections (a heading, a paragraph with emphasis and code, a list) of at least
// `length` characters. Its paragraphs are long: under the address sanitizer the converter's time
// grows with its blocks times its output (each block it ends copies the output so far), and 50 KB
// of short paragraphs take it seconds.
QString ReadmeSections(qsizetype length) {
  QString markdown;
  for (int i = 0; markdown.size() < length; ++i)
    markdown +=
        QStringLiteral("## Part %1\n\n").arg(i) +
        QStringLiteral("Words of part %1, *a line* of them and `code` to make the page long. ").arg(i).repeated(10) +
        QStringLiteral("\n\n- one\n- two\n\n");
  return markdown;
}

const char kHostile[] =
    "# Hello\n\n<script>document.title='owned'</script>\n\n"
    "<img src=\"x\" onerror=\"document.title='owned'\">\n\n"
    "[click](javascript:document.title='owned')\n\n"
    "<style>body { display:none }</style>\n\n"
    "![local](file:///etc/passwd)\n\n"
    "~~~ \"><script>\nx\n~~~\n\n"
    "~~~~ x\"><style>body { display:none }</style>\ncode\n~~~~\n\n"
    "> ~~~ \"><iframe src=\"x\">\n> x\n> ~~~\n\n"
    "1. `\x01\x01`` \"><iframe src=\"y\">\n   x\n   ```\n";

// The check sum of a PNG chunk (CRC-32 over its type and data).
quint32 PngChunkCrc(const QByteArray& bytes) {
  quint32 crc = 0xffffffffu;
  for (const char byte : bytes) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

// A small blue PNG, as a plugin's own icon.
QByteArray ReadmeBlueIcon() {
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

// Whether the viewer, drawn as on screen, shows the blue of that icon anywhere.
bool ReadmeShowsBlue(QWidget& view) {
  const QImage shown = view.grab().toImage();
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixelColor(x, y) == QColor(Qt::blue)) return true;
  return false;
}

// The readme's body as the converter program makes it in its child process; none when it fails.
std::optional<QString> ReadmeByProgram(const QString& markdown) {
  bool ended = false;
  std::optional<QString> body;
  QObject owner;  // frees the conversion, and ends its child, should it outlive the wait
  new PluginReadmeConversion(
      markdown, ReadmeView::kConversionLimitMs,
      [&](std::optional<QString> made) {
        ended = true;
        body = std::move(made);
      },
      &owner);
  if (!EventLoopWait::Until([&] { return ended; }, 2 * ReadmeView::kConversionLimitMs))
    return QStringLiteral("<no end>");
  return body;
}

// The texts of a page's blocks, without the blanks that end them: a blank that ends the last
// paragraph of a part the page came in is left out there, as at the end of any page.
QStringList ReadmeBlockTexts(const QTextDocument& page) {
  QStringList texts;
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    QString text = block.text();
    while (text.endsWith(u' ')) text.chop(1);
    texts.append(text);
  }
  return texts;
}

// Whether no conversion and no page building is left under way in `view`, and what they posted
// has been handled: nothing more can come of the readmes it was given.
bool ReadmeWorkEnded(const ReadmeView& view) {
  return EventLoopWait::Until(
             [&] {
               return view.findChildren<PluginReadmeConversion*>().isEmpty() &&
                      view.findChildren<QFutureWatcherBase*>().isEmpty();
             },
             60000) &&
         EventLoopWait::PostedHandled();
}

// A stand-in for the converter program: a shell script of `body` in `folder`.
QString ReadmeStandIn(const QTemporaryDir& folder, const QString& body) {
  const QString path = folder.filePath(QStringLiteral("converter"));
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return QString();
  script.write("#!/bin/sh\n" + body.toUtf8() + '\n');
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// The stand-in's line that leaves `pid` (a shell expression) in the file beside it, written whole
// before the file is there: a test that waits for the file to be there then reads a number, never
// a file the shell has made but not yet written (the stand-in may be ended between the two).
QString ReadmeWritesPid(const QString& pid) {
  return QStringLiteral("echo %1 >\"$0.pid.new\" && mv \"$0.pid.new\" \"$0.pid\"").arg(pid);
}

// Whether the process `pid` is gone: ended, or ended and not yet reaped.
bool ReadmeProcessGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray fields = stat.readAll();
  return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

}  // namespace

class PluginReadmeTest : public QObject {
  Q_OBJECT

 private slots:
  void sameAsDiscount_data() {
    QTest::addColumn<QString>("markdown");
    QTest::newRow("headings and emphasis") << "# Weather\n\nShows **today** and _tomorrow_.\n";
    QTest::newRow("bare address") << "See https://example.com/docs for more.\n";
    QTest::newRow("fenced code") << "```\nvar x = 1;\n```\n";
    QTest::newRow("fenced code with its language") << "~~~ javascript\nvar x = 1;\n~~~\n";
    QTest::newRow("footnote") << "Text[^1].\n\n[^1]: The note.\n";
    QTest::newRow("tab stop") << "\tindented code\n";
    QTest::newRow("raw html is text") << "<b>bold</b> <div onclick=\"x()\">d</div>\n";
    QTest::newRow("javascript link") << "[x](javascript:alert(1))\n";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße – ✓\n");
  }
  // As converted in process and by the converter program in its child process alike.
  void sameAsDiscount() {
    QFETCH(QString, markdown);
    const std::optional<QString> html = PluginReadme::BodyHtml(markdown);
    QVERIFY(html);
    QCOMPARE(html->trimmed(), Reference(markdown).trimmed());
    QCOMPARE(ReadmeByProgram(markdown), html);
  }

  // A readme of a megabyte made of fences that all need cleaning reads in one pass, not one copy
  // of the text per fence (40,000 copies of a megabyte: minutes of processor time). (The
  // converter's own time on so many blocks is no part of it: under the address sanitizer that
  // alone takes seconds.)
  void manyFencesReadInOnePass() {
    const QString markdown = QStringLiteral("~~~ \"<b>\n").repeated(40000);
    std::optional<QString> text;
    const qint64 spent = ProcessorTime::ThreadMsOf([&] { text = PluginReadme::ConverterText(markdown); });
    QVERIFY(text);
    QVERIFY(!text->contains(QStringLiteral("<b>")));
    QCOMPARE(text->count(QStringLiteral("~~~ b\n")), 40000);
    QVERIFY2(spent < 10000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
  }

  // Quotes and lists nested without end ran the converter out of stack or, nested by indentation,
  // made it read each line again at every level, and long runs of what opens a link, a code span
  // or a tag, or long words, made it look ahead from each letter to the paragraph's or word's end
  // (each row took 4 s to minutes): what each of these readmes gives the converter converts in
  // time, and keeps its text. The time is the processor's, which other work on the machine does
  // not stretch, of the converter as the program runs it: outside the address sanitizer, whose
  // allocator copies the converter's buffers at each of their many small growths (seconds for the
  // rows here, and more the busier the machine).
  void hostileShapesConvertInTime_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QChar>("kept");  // a character the page still shows as often as the readme has it,
    QTest::addColumn<int>("drawn");   // but for those drawn as the nesting they make
    QTest::newRow("nested quotes") << QStringLiteral("> ").repeated(50000) << QChar(u'>') << 16;
    QTest::newRow("nested quotes without blanks") << QStringLiteral(">").repeated(100000) << QChar(u'>') << 16;
    QTest::newRow("nested lists") << QStringLiteral("* ").repeated(50000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("nested dashes") << QStringLiteral("- ").repeated(50000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("nested pluses") << QStringLiteral("+ ").repeated(50000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("quotes in lists") << QStringLiteral("> * ").repeated(25000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("nested numbers") << QStringLiteral("1. ").repeated(30000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("nested letters") << QStringLiteral("a. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("nested capitals") << QStringLiteral("B. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("a letter, then numbers")
        << QStringLiteral("a. ") + QStringLiteral("1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("every marker mixed") << QStringLiteral("> a. 1. - * + >> i. 22. ").repeated(8000) + u'x'
                                        << QChar(u'x') << 0;
    // Numbers as the converter reads them: with a sign, of any length.
    QTest::newRow("ten digits, then numbers")
        << QStringLiteral("1234567890. ") + QStringLiteral("1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("negative numbers") << QStringLiteral("-1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("positive numbers") << QStringLiteral("+1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("letters and negative numbers")
        << QStringLiteral("a. -1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("numbers of twenty digits")
        << QStringLiteral("-00000000000000000001. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("numbers before tabs") << QStringLiteral("+7.\t").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("task boxes") << QStringLiteral("- [ ] ").repeated(40000) + u'x' << QChar(u'x') << 0;
    // A footnote's text is read as a readme of its own.
    QTest::newRow("quotes in a footnote")
        << QStringLiteral("x[^1]\n\n[^1]: ") + QStringLiteral("> ").repeated(50000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("numbers in a footnote")
        << QStringLiteral("x[^a b]\n\n[^a b]:") + QStringLiteral("-1. ").repeated(40000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("brackets") << QStringLiteral("[").repeated(100000) << QChar(u'[') << 0;
    QTest::newRow("brackets with text") << QStringLiteral("[a").repeated(50000) << QChar(u'[') << 0;
    QTest::newRow("pictures") << QStringLiteral("![").repeated(50000) << QChar(u'[') << 0;
    QTest::newRow("backticks") << u'x' + QStringLiteral("`").repeated(100000) + u'x' << QChar(u'x') << 0;
    QTest::newRow("angle brackets") << QStringLiteral("<").repeated(50000) << QChar(u'<') << 0;
    QTest::newRow("tags") << QStringLiteral("<a ").repeated(50000) << QChar(u'a') << 0;
    QTest::newRow("long word") << QStringLiteral("a").repeated(100000) << QChar(u'a') << 0;
    QTest::newRow("escaped brackets") << QStringLiteral("\\[a").repeated(50000) << QChar(u'[') << 0;
    QTest::newRow("brackets over lines") << QStringLiteral("[ x\n").repeated(50000) << QChar(u'[') << 0;
    // Nested by indentation, one more tab a line, as deep as the longest readme shown allows.
    const auto indented = [](const QString& line, const QString& prefix = QString()) {
      QString text;
      for (int depth = 0; text.size() + prefix.size() + depth + line.size() <= PluginReadme::kLongestReadme; ++depth)
        text += prefix + QString(depth, u'\t') + line;
      return text;
    };
    QTest::newRow("lists by indentation") << indented(QStringLiteral("* x\n")) << QChar(u'x') << 0;
    QTest::newRow("numbers by indentation") << indented(QStringLiteral("1. x\n")) << QChar(u'x') << 0;
    QTest::newRow("negative numbers by indentation") << indented(QStringLiteral("-1. x\n")) << QChar(u'x') << 0;
    QTest::newRow("long numbers by indentation") << indented(QStringLiteral("1234567890. x\n")) << QChar(u'x') << 0;
    // A line the converter reads as going on in the deepest item ends none of them.
    QTest::newRow("lists by indentation between dotted words")
        << indented(QStringLiteral("* x\nab. y\n")) << QChar(u'x') << 0;
    QTest::newRow("lists apart by indentation") << indented(QStringLiteral("+ x\n\n")) << QChar(u'x') << 0;
    QTest::newRow("letters by indentation") << indented(QStringLiteral("a. x\n")) << QChar(u'x') << 0;
    QTest::newRow("markers ending lines by indentation") << indented(QStringLiteral("1.\n")) << QChar(u'x') << 0;
    QTest::newRow("mixed markers by indentation") << indented(QStringLiteral("> a. 1. * x\n")) << QChar(u'x') << 0;
    QTest::newRow("definition lists by indentation") << indented(QStringLiteral("=x=\n")) << QChar(u'x') << 0;
    QTest::newRow("lists in a quote by indentation")
        << indented(QStringLiteral("* x\n"), QStringLiteral(">")) << QChar(u'x') << 0;
  }
  void hostileShapesConvertInTime() {
    QFETCH(QString, markdown);
    QFETCH(QChar, kept);
    QFETCH(int, drawn);
    const std::optional<QString> text = PluginReadme::ConverterText(markdown);
    QVERIFY(text);
    qint64 took = -1;
    const QString html = Reference(*text, &took, 60000);
    QVERIFY2(took >= 0 && took < 4000, qPrintable(QString::number(took)));
    QTextDocument page;
    page.setHtml(html);
    QCOMPARE(page.toPlainText().count(kept), markdown.count(kept) - drawn);
  }

  // Markers nested on one line made the converter descend once per marker until the worker's stack
  // ran out: converted on a thread with a small stack, each of these ends with the readme's text.
  void deepNestingConvertsOnASmallStack_data() {
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QString>("before");
    QTest::newRow("quotes") << QStringLiteral("> ") << QString();
    QTest::newRow("bullets") << QStringLiteral("* ") << QString();
    QTest::newRow("numbers") << QStringLiteral("1. ") << QString();
    QTest::newRow("letters") << QStringLiteral("a. ") << QString();
    QTest::newRow("capitals") << QStringLiteral("Z. ") << QString();
    QTest::newRow("letters and numbers") << QStringLiteral("b. 7. ") << QString();
    QTest::newRow("every marker") << QStringLiteral("> a. 1. - * + >> i. 22. ") << QString();
    QTest::newRow("negative numbers") << QStringLiteral("-1. ") << QString();
    QTest::newRow("positive numbers") << QStringLiteral("+1. ") << QString();
    QTest::newRow("ten digits") << QStringLiteral("1234567890. ") << QString();
    QTest::newRow("letters and negative numbers") << QStringLiteral("a. -1. ") << QString();
    QTest::newRow("quotes in a footnote") << QStringLiteral("> ") << QStringLiteral("x[^1]\n\n[^1]: ");
    QTest::newRow("task boxes") << QStringLiteral("- [X] ") << QString();
  }
  void deepNestingConvertsOnASmallStack() {
    QFETCH(QString, markers);
    QFETCH(QString, before);
    const QString markdown = before + markers.repeated(5000) + QStringLiteral("end");
    std::optional<QString> html;
    std::unique_ptr<QThread> worker(QThread::create([&] { html = PluginReadme::BodyHtml(markdown); }));
    worker->setStackSize(1024 * 1024);
    worker->start();
    QVERIFY(worker->wait(60000));
    QVERIFY(html);
    QVERIFY2(html->contains(QStringLiteral("end</")), qPrintable(html->right(200)));
  }

  // Nesting up to the limit is drawn as nesting; deeper markers show as text. A readme within the
  // bounds converts as it always did.
  void nestingLimit() {
    const QString html = *PluginReadme::BodyHtml(QStringLiteral("> ").repeated(20) + u'x');
    QCOMPARE(html.count(QStringLiteral("<blockquote>")), 16);
    QVERIFY2(html.contains(QStringLiteral("<p>> > > > x</p>")), qPrintable(html));
    const QString lists = *PluginReadme::BodyHtml(QStringLiteral("* ").repeated(20) + u'x');
    QCOMPARE(lists.count(QStringLiteral("<ul>")), 16);
    // The same over lines nested by indentation, one more tab a line, in a quote or not: the lines
    // beyond read as text in the deepest list.
    for (const QString& quote : {QString(), QStringLiteral("> ")}) {
      QString indented;
      for (int depth = 0; depth < 20; ++depth)
        indented += quote + QString(depth, u'\t') + QStringLiteral("* item %1\n").arg(depth);
      const QString deep = *PluginReadme::BodyHtml(indented);
      QCOMPARE(deep.count(QStringLiteral("<ul>")) + deep.count(QStringLiteral("<blockquote>")), 16);
      const int deepest = quote.isEmpty() ? 15 : 14;  // a quote is one of the levels
      QVERIFY2(deep.contains(QStringLiteral("<li>item %1").arg(deepest)), qPrintable(deep));
      QVERIFY2(deep.contains(QStringLiteral("* item %1").arg(deepest + 1)), qPrintable(deep));
      QVERIFY2(deep.contains(QStringLiteral("* item 19")), qPrintable(deep));
    }
    const QString shallow = QStringLiteral(
        "> > > quoted\n\n1. one\n2. two\n\n\\[not a link](x)\n\n* a\n\t* b\n\t\t1. c\n\t\t\t> d\n  * e\n\n"
        "> * f\n>\t* g\n>\t\t* h\n\ntext\n\n    code\n");
    QCOMPARE(PluginReadme::BodyHtml(shallow)->trimmed(), Reference(shallow).trimmed());
  }

  // The shapes that ran the converter out of stack on the readme's worker thread and so ended the
  // program (signed numbers, numbers of ten digits, footnotes), and emphasis marks over megabytes,
  // which took it 790 MB: shown through the converter program, each arrives soon, the program's
  // own memory stays far below that, and the one cut at the child's memory limit shows as plain
  // text under the note.
  void hostileReadmesShown_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<bool>("plain");
    QTest::newRow("ten digits, then numbers")
        << QStringLiteral("1234567890. ") + QStringLiteral("1. ").repeated(40000) + u'x' << false;
    QTest::newRow("negative numbers") << QStringLiteral("-1. ").repeated(40000) + u'x' << false;
    QTest::newRow("positive numbers") << QStringLiteral("+1. ").repeated(40000) + u'x' << false;
    QTest::newRow("letters and negative numbers") << QStringLiteral("a. -1. ").repeated(40000) + u'x' << false;
    QTest::newRow("quotes in a footnote")
        << QStringLiteral("x[^1]\n\n[^1]: ") + QStringLiteral("> ").repeated(50000) + u'x' << false;
    // One more tab a line, as deep as the longest readme shown allows: 21 s in the converter.
    QString indented;
    for (int depth = 0; indented.size() + depth + 6 <= PluginReadme::kLongestReadme; ++depth)
      indented += QString(depth, u'\t') + QStringLiteral("-1. x\n");
    QTest::newRow("negative numbers by indentation") << indented << false;
    QTest::newRow("emphasis marks") << QStringLiteral("*_").repeated(PluginReadme::kLongestReadme / 2) << true;
  }
  void hostileReadmesShown() {
    QFETCH(QString, markdown);
    QFETCH(bool, plain);
    ReadmeView view;
    view.resize(600, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    const PeakMemory memory;
    const qint64 before = ProcessorTime::ThreadMs();
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 60000));
    // What the interface thread did itself while the readme was read and shown.
    const qint64 spent = ProcessorTime::ThreadMs() - before;
    QVERIFY2(spent < 20000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    QVERIFY2(memory.GrowthBytes() < 400LL * 1024 * 1024, qPrintable(QString::number(memory.GrowthBytes())));
    QCOMPARE(view.toPlainText().startsWith(PluginReadme::kPlainNote), plain);
    // All of the readme's text, its marks too when it is plain, or as much as the page holds and
    // then the note that the rest is left out.
    const QString readme = view.toPlainText().sliced(plain ? PluginReadme::kPlainNote.size() : 0);
    if (readme.trimmed().endsWith(PluginReadmePage::kPageCut)) {
      // Cut where the page holds as many blocks as it may, or as many characters.
      const int blocks = view.document()->blockCount();
      QVERIFY2(blocks >= PluginReadmePage::kMostBlocks / PluginReadmePage::kCellBlocks ||
                   readme.size() >= PluginReadmePage::kMostCharacters,
               qPrintable(QStringLiteral("%1 blocks, %2 characters").arg(blocks).arg(readme.size())));
      return;
    }
    QCOMPARE(readme.count(u'x'), markdown.count(u'x'));
    QCOMPARE(readme.count(u'*'), plain ? markdown.count(u'*') : 0);
  }

  // A converter program that crashes, fails, hangs, floods its output, takes more memory than the
  // child may, or is not there: the readme shows as plain text under the note, at once (a hung one
  // at the time limit, and then ended), and the next readme is converted again.
  void failedConversionShowsPlainText_data() {
    QTest::addColumn<QString>("script");  // the stand-in program's shell script; none: no program
    QTest::addColumn<QString>("logged");
    QTest::newRow("crashes") << QStringLiteral("kill -SEGV $$") << QStringLiteral("crashed");
    QTest::newRow("fails") << QStringLiteral("cat >/dev/null; exit 3") << QStringLiteral("ended with code 3");
    QTest::newRow("hangs") << ReadmeWritesPid(QStringLiteral("$$")) + QStringLiteral("; exec sleep 600")
                           << QStringLiteral("took longer than 10000 ms");
    QTest::newRow("floods its output") << QStringLiteral("exec yes '<p>x</p>'")
                                       << QStringLiteral("wrote more than 33554432 bytes");
    QTest::newRow("takes memory") << QStringLiteral(
                                         "exec python3 -c \"b = bytearray(1 << 30); print('<p>x</p>')\" 2>/dev/null")
                                  << QStringLiteral("ended with code 1");
    QTest::newRow("missing") << QString() << QStringLiteral("could not be started");
  }
  void failedConversionShowsPlainText() {
    QFETCH(QString, script);
    QFETCH(QString, logged);
    QTemporaryDir folder;
    const QString program = script.isEmpty() ? folder.filePath(QStringLiteral("none")) : ReadmeStandIn(folder, script);
    PluginReadmeConversion::SetProgram(program);
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    ScopedLog log;
    ReadmeView view;
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    const QString markdown = QStringLiteral("# Notes\n\nThe *first* line, <b>as written</b>.\n");
    QElapsedTimer clock;
    clock.start();
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, ReadmeView::kConversionLimitMs + 30000));
    const qint64 took = clock.elapsed();
    const bool hangs = script.contains(QStringLiteral("sleep"));
    // A hung converter has its whole time (a timer of seconds keeps to 5 %); the others are told
    // by what they did, which the log below says, not by the time limit.
    if (hangs)
      QVERIFY2(took >= ReadmeView::kConversionLimitMs * 95 / 100, qPrintable(QString::number(took)));
    QCOMPARE(view.toPlainText().trimmed(), PluginReadme::kPlainNote + u'\n' + markdown.trimmed());
    QVERIFY2(log.all().contains(QStringLiteral("The readme converter ") + logged), qPrintable(log.all()));
    if (hangs) {
      QFile pid(program + QStringLiteral(".pid"));
      QVERIFY(pid.open(QIODevice::ReadOnly));
      const qint64 standIn = pid.readAll().trimmed().toLongLong();
      QVERIFY(EventLoopWait::Until([&] { return ReadmeProcessGone(standIn); }, 2000));
    }
    PluginReadmeConversion::SetProgram(QString());
    view.ShowReadme(QStringLiteral("*Back*"), QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    QCOMPARE(view.toPlainText().trimmed(), QStringLiteral("Back"));
  }

  // A converter that descends deeper than the child's stack is ended there, though the program's
  // own stack, raised for this, would let it through: the child's is set, not inherited. The
  // stand-in nests a list 300,000 deep and writes it out, which takes it about 40 MB of stack.
  void converterEndsAtItsStack() {
    rlimit own{};
    QVERIFY(getrlimit(RLIMIT_STACK, &own) == 0);
    const rlimit raised{std::min<rlim_t>(rlim_t(64) << 20, own.rlim_max), own.rlim_max};
    QVERIFY(raised.rlim_cur > rlim_t(PluginReadmeConversion::kStackLimitBytes) * 4);
    QVERIFY(setrlimit(RLIMIT_STACK, &raised) == 0);
    const auto lower = qScopeGuard([&] { setrlimit(RLIMIT_STACK, &own); });
    QTemporaryDir folder;
    PluginReadmeConversion::SetProgram(ReadmeStandIn(
        folder, QStringLiteral("exec python3 -c \"import sys, json\nsys.setrecursionlimit(10**7)\na = []\n"
                               "for i in range(300000): a = [a]\nprint('<p>' + str(len(json.dumps(a))) + '</p>')\"")));
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    ScopedLog log;
    QCOMPARE(ReadmeByProgram(QStringLiteral("x")), std::nullopt);
    QVERIFY2(log.all().contains(QStringLiteral("The readme converter crashed")), qPrintable(log.all()));
  }

  // What a converter leaves running behind it (a process of its own, which neither its end nor the
  // program's takes along) is ended by the processor time the child may take, a second more than
  // the conversion's time.
  void converterLeavesNothingRunning() {
    QTemporaryDir folder;
    PluginReadmeConversion::SetProgram(
        ReadmeStandIn(folder, QStringLiteral("(while :; do :; done) & ") + ReadmeWritesPid(QStringLiteral("$!")) +
                                   QStringLiteral("; exec sleep 600")));
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    bool ended = false;
    QObject owner;
    new PluginReadmeConversion(
        QStringLiteral("x"), 1000,
        [&](std::optional<QString> body) {
          ended = true;
          QVERIFY(!body);
        },
        &owner);
    QVERIFY(EventLoopWait::Until([&] { return ended; }, 30000));
    QFile pid(folder.filePath(QStringLiteral("converter.pid")));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const qint64 spinner = pid.readAll().trimmed().toLongLong();
    QVERIFY(spinner > 0);
    const auto end = qScopeGuard([spinner] { kill(pid_t(spinner), SIGKILL); });
    // Two seconds of processor time, however long a busy machine takes to give them.
    QVERIFY2(EventLoopWait::Until([&] { return ReadmeProcessGone(spinner); }, 120000), "it runs on");
  }

  // Markers the bound did not know, or took for ends of what the converter keeps open, let the
  // page nest deeper than the limit (a readme only longer ran the converter out of stack): what
  // the converter makes of each nests no deeper, and keeps its text.
  void pageNestsNoDeeperThanTheLimit_data() {
    QTest::addColumn<QString>("markdown");
    const auto indented = [](const QString& line, int lines) {
      QString text;
      for (int depth = 0; depth < lines; ++depth) text += QString(depth, u'\t') + line;
      return text;
    };
    QTest::newRow("negative numbers") << QStringLiteral("-1. ").repeated(30) + u'x';
    QTest::newRow("positive numbers") << QStringLiteral("+1. ").repeated(30) + u'x';
    QTest::newRow("numbers of ten digits") << QStringLiteral("1234567890. ").repeated(30) + u'x';
    QTest::newRow("letters and negative numbers") << QStringLiteral("a. -1. ").repeated(15) + u'x';
    QTest::newRow("quotes in a footnote")
        << QStringLiteral("x[^1]\n\n[^1]: ") + QStringLiteral("> ").repeated(30) + u'x';
    QTest::newRow("numbers in a footnote, by indentation")
        << QStringLiteral("x[^1]\n\n[^1]: ") + indented(QStringLiteral("    -1. x\n"), 30);
    // A task's box begins an item's text, which goes on after it.
    QTest::newRow("task boxes") << QStringLiteral("* [X] ").repeated(30) + u'x';
    QTest::newRow("task boxes without blanks") << QStringLiteral("1. [ ]").repeated(30) + u'x';
    // A line goes on in an item 4 columns right of the item around it, however wide its marker.
    QTest::newRow("a line going on in wide markers")
        << indented(QStringLiteral("1. x\n"), 4) + QStringLiteral("567890. ") + QStringLiteral("1. ").repeated(9) +
               QStringLiteral("x\n") + QString(7, u'\t') + QStringLiteral("1. ").repeated(9) + u'x';
    // After a line left of them and a blank line, the lines go on in the levels with less
    // indentation than they had.
    QTest::newRow("a blank line after a line left of the levels")
        << QStringLiteral("1. ").repeated(15) + QStringLiteral("x\n h\n\n") + QString(24, u' ') +
               QStringLiteral("1. ").repeated(15) + u'x';
    // A quote goes on in the deepest item, whatever its column, and over the line after it.
    QTest::newRow("lists on the line after a quote")
        << QStringLiteral(">1. \n- ") + QStringLiteral("1. ").repeated(20) + u'x';
    QTest::newRow("quotes after lists by indentation")
        << indented(QStringLiteral("* x\n"), 20) + QStringLiteral(">").repeated(30) + u'x';
    QTest::newRow("lists by indentation between quotes")
        << indented(QStringLiteral("* x\n") + QStringLiteral(">\n"), 40);
    // A word that ends in a dot and is no marker goes on in the deepest item as text.
    QTest::newRow("lists by indentation between dotted words") << indented(QStringLiteral("* x\nab. y\n"), 40);
  }
  void pageNestsNoDeeperThanTheLimit() {
    QFETCH(QString, markdown);
    const std::optional<QString> html = PluginReadme::BodyHtml(markdown);
    QVERIFY(html);
    QVERIFY2(ReadmePageNesting(*html) <= PluginReadme::kDeepestNesting,
             qPrintable(QString::number(ReadmePageNesting(*html))));
    QTextDocument page;
    page.setHtml(*html);
    QCOMPARE(page.toPlainText().count(u'x'), markdown.count(u'x'));
  }

  // A readme shown as plain text, in both palettes and both fonts, for a person to look at: the
  // note reads on the page, and the readme's lines, long ones too, wrap within the viewer.
  void plainTextPictures_data() { WindowFit::AddPaletteAndFontRows(); }
  void plainTextPictures() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    WindowFit::ScopedFontSize font(points);
    QTemporaryDir folder;
    PluginReadmeConversion::SetProgram(ReadmeStandIn(folder, QStringLiteral("kill -SEGV $$")));
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(QStringLiteral("# Weather\n\nShows the **forecast** of a city on the stations.\n\n"
                                   "- `city`: the city\n- `units`: metric or imperial\n\n") +
                        QStringLiteral("A line too long for the viewer, ").repeated(8) + u'\n',
                    QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    WindowFit::Settle(view);
    QVERIFY(!WindowFit::SavePicture(
                 view, QStringLiteral("Readme-PlainText-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points))
                 .isEmpty());
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics(view.font());
    const QRect note(view.viewport()->rect().topLeft(), QSize(view.viewport()->width(), metrics.height() * 2));
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(view.viewport()->grab().toImage(), note);
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
  }

  // A converted readme, in both palettes and both fonts, for a person to look at: the page's style
  // sheet is in effect (headings and links in its blue, code in its red), on the light page it is
  // written for, its text readable; a code block's long line wraps within the viewer.
  void styledPictures_data() { WindowFit::AddPaletteAndFontRows(); }
  void styledPictures() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    WindowFit::ScopedFontSize font(points);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(QStringLiteral("# Weather\n\nShows the forecast of a city on the stations, as the "
                                   "[weather service](https://example.com/) gives it.\n\n---\n\n```\n") +
                        QStringLiteral("forecast(city, units) ").repeated(20) + QStringLiteral("\n```\n"),
                    QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    WindowFit::Settle(view);
    QVERIFY(!WindowFit::SavePicture(
                 view, QStringLiteral("Readme-Styled-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points))
                 .isEmpty());
    QTextDocument* page = view.document();
    const QTextBlock heading = page->begin();
    QCOMPARE(heading.text().trimmed(), QStringLiteral("Weather"));
    QCOMPARE(QTextCursor(heading).charFormat().foreground().color(), QColor(0x0074bc));
    const QTextBlock paragraph = heading.next();
    QTextCursor link(paragraph);
    link.setPosition(paragraph.position() + int(paragraph.text().indexOf(QStringLiteral("service"))));
    QVERIFY(link.charFormat().isAnchor());
    QCOMPARE(link.charFormat().foreground().color(), QColor(0x0074bc));
    QTextBlock code = paragraph;
    while (code.isValid() && !code.text().startsWith(QStringLiteral("forecast"))) code = code.next();
    QVERIFY(code.isValid());
    QCOMPARE(QTextCursor(code).charFormat().foreground().color(), QColor(0xdd1144));
    QVERIFY2(code.layout()->lineCount() > 1, qPrintable(QString::number(code.layout()->lineCount())));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    // The paragraph's text reads on the page.
    const QRect area = page->documentLayout()->blockBoundingRect(paragraph).toAlignedRect().translated(
        0, -view.verticalScrollBar()->value());
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(view.viewport()->grab().toImage(), area);
    QCOMPARE(seen.background, QColor(Qt::white));
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
  }

  // The viewer shows no picture but the plugin's own icon, and that only when it is a PNG of a
  // sensible size: a picture the page names by path, file address or data is never read, so
  // "/dev/zero" cannot hold the interface thread.
  void picturesOfTheReadme() {
    QTemporaryDir folder;
    QImage big(400, 400, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString bigPath = folder.filePath(QStringLiteral("big.png"));
    QVERIFY(big.save(bigPath));
    QImage small(120, 120, QImage::Format_RGB32);
    small.fill(Qt::blue);
    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(small.save(&buffer, "PNG"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // As the Information tab shows a readme: built off the interface thread.
    const auto height = [&](const QString& markdown, const QByteArray& ownIcon) {
      ReadmeView view;
      view.resize(580, 400);
      QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
      view.ShowReadme(markdown, ownIcon);
      if (!EventLoopWait::Signalled(shown, kShownWithin)) return qreal(-1);
      view.document()->setTextWidth(560);
      return view.document()->size().height();
    };
    for (const QString& source : {bigPath, QUrl::fromLocalFile(bigPath).toString(), QStringLiteral("big.png"),
                                  QStringLiteral("./big.png"), QStringLiteral("icon.png")}) {
      const qreal refused = height(QStringLiteral("![a](%1)").arg(source), QByteArray());
      QVERIFY2(refused >= 0 && refused < 200, qPrintable(source));
    }
    const qreal other = height(QStringLiteral("![a](big.png)"), icon);
    QVERIFY2(other >= 0 && other < 100, "only the icon's own name shows the icon");
    const qreal shown = height(QStringLiteral("![a](icon.png)"), icon);
    QVERIFY2(shown > 120, qPrintable(QString::number(shown)));
    QVERIFY(QDir::setCurrent(previous));

    // A PNG that declares a picture of gigabytes is refused from its header.
    QByteArray huge = icon;
    qToBigEndian<quint32>(100000, huge.data() + 16);
    qToBigEndian<quint32>(100000, huge.data() + 20);
    qToBigEndian<quint32>(PngChunkCrc(huge.mid(12, 17)), huge.data() + 29);  // the header's check sum kept valid
    QVERIFY(PluginPicture(huge).isNull());
    QCOMPARE(PluginPicture(icon).size(), QSize(120, 120));
  }

  // A readme's page naming files by each road a page has reads none of them; the plugin's own
  // icon still shows.
  void hostilePagesReadNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void hostilePagesReadNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    ReadmeView view;
    view.resize(400, 300);
    // As the viewer is handed a readme's page once it is built.
    auto* document = new ReadmeDocument(ReadmeBlueIcon(), &view);
    document->setHtml(QStringLiteral("<p><img src=icon.png></p>") + MarkupProbe::Page(page, folder.path()));
    view.setDocument(document);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QVERIFY(ReadmeShowsBlue(view));
    QCOMPARE(folder.opened(), QStringList());
    QCOMPARE(view.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(), QStringLiteral("Notes"));
  }

  // A long readme, handed to the viewer in parts, reads none of the files its pictures name
  // either; its own icon shows.
  void longReadmeReadsNoFile() {
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    QString markdown = QStringLiteral("![icon](icon.png)\n\n");
    for (int i = 0; markdown.size() < 100000; ++i)
      markdown += QStringLiteral(
                      "## Part %1\n\nWords of this part, a line of them to make the page long enough to "
                      "come in parts. ![a](probe.png) ![b](%2/probe.png) ![c](/dev/zero)\n\n")
                      .arg(i)
                      .arg(folder.path());
    ReadmeView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, ReadmeBlueIcon());
    QVERIFY(EventLoopWait::Signalled(shown, 20000));
    QCOMPARE(started.size(), 1);
    QVERIFY(ReadmeShowsBlue(view));
    QCOMPARE(folder.opened(), QStringList());
    QVERIFY(view.toPlainText().contains(QStringLiteral("Part 0")));
  }

  // The viewer shows the readme asked for last, whatever the order the conversions end in; one
  // it cannot show says so, and the next one shows again.
  void showReadme() {
    ReadmeView view;
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(ReadmeSections(20000), QByteArray());
    view.ShowReadme(QStringLiteral("# Fast\n\nThe *second*."), QByteArray());
    QVERIFY(view.converting());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Fast The second."));
    // The first conversion changes nothing.
    QVERIFY(ReadmeWorkEnded(view));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Fast The second."));

    // A long readme reaches the viewer in parts, its first part first: whole and in order in the end.
    const QString sections = ReadmeSections(60000);
    QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
    view.ShowReadme(sections, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 20000));
    QCOMPARE(started.size(), 1);
    QTextDocument expected;
    expected.setHtml(PluginReadme::PageOf(*PluginReadme::BodyHtml(sections)));
    QCOMPARE(ReadmeBlockTexts(*view.document()), ReadmeBlockTexts(expected));

    view.ShowReadme(QString(PluginReadme::kLongestReadme + 1, u'x'), QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    QCOMPARE(view.toPlainText(), QStringLiteral("The readme of this plugin cannot be shown."));
    view.ShowReadme(QStringLiteral("Back"), QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Back"));
  }

  // A readme is converted once and its page built once, however long: shown whole, and its
  // converter run one time. (Its beginning was converted and built beside the whole, and shown
  // first: a readme of 10 KB took the viewer 7 times as long as converting it here.)
  void convertedOnce_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("10 KB") << qsizetype(10 * 1024);
    QTest::newRow("60 KB") << qsizetype(60 * 1024);
  }
  void convertedOnce() {
    QFETCH(qsizetype, length);
    QTemporaryDir folder;
    const QString runs = folder.filePath(QStringLiteral("runs"));
    PluginReadmeConversion::SetProgram(ReadmeStandIn(
        folder, QStringLiteral("echo run >>\"%1\"; exec \"%2\"").arg(runs, PluginReadmeConversion::Program())));
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    const QString markdown = ReadmeSections(length);
    ReadmeView view;
    QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    QCOMPARE(started.size(), 1);
    QTextDocument expected;
    expected.setHtml(PluginReadme::PageOf(*PluginReadme::BodyHtml(markdown)));
    QCOMPARE(ReadmeBlockTexts(*view.document()), ReadmeBlockTexts(expected));
    QVERIFY(ReadmeWorkEnded(view));
    QFile ran(runs);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("run\n"));
  }

  // A readme's page goes when the next is shown: the viewer keeps one page, however many readmes
  // were looked at.
  void pagesShownBeforeGo() {
    ReadmeView view;
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    for (int i = 0; i < 4; ++i) {
      view.ShowReadme(ReadmeSections(20000 * (i + 1)), QByteArray());
      QVERIFY(EventLoopWait::Signalled(shown, 20000));
    }
    QCOMPARE(view.findChildren<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
  }

  // A viewer left while a long readme comes in by parts (another readme asked for, or the viewer
  // gone with its tab or with the Plugins page) takes no more of it, and the whole page it took
  // them from is freed (the leak check of the sanitizer build sees one that is not).
  void leftWhileComingInParts_data() {
    QTest::addColumn<bool>("viewerGoes");
    QTest::newRow("another readme") << false;
    QTest::newRow("viewer goes") << true;
  }
  void leftWhileComingInParts() {
    QFETCH(bool, viewerGoes);
    const QString markdown = ReadmeSections(80000);
    auto view = std::make_unique<ReadmeView>();
    view->resize(400, 300);
    view->show();
    QVERIFY(EventLoopWait::WindowExposed(view.get()));
    QSignalSpy shown(view.get(), &ReadmeView::ReadmeShown);
    view->ShowReadme(markdown, QByteArray());
    // Some parts are in, far from all.
    QVERIFY(EventLoopWait::Until([&] { return view->document()->characterCount() > 2 * ReadmeView::kStreamPartLength; },
                                 20000));
    QVERIFY(view->converting());
    QCOMPARE(shown.size(), 0);
    if (viewerGoes) {
      view.reset();
      // Its conversions ended with it. What it left on the readme's own pool (a part being built,
      // the parts it held being freed) has ended too, and what that posted has been handled:
      // none of it touched the viewer, or the sanitizers would say.
      QVERIFY(EventLoopWait::Until([] { return !UnwaitedWork::Busy(); }, 60000));
      QVERIFY(EventLoopWait::PostedHandled());
      return;
    }
    view->ShowReadme(QStringLiteral("Back"), QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, kShownWithin));
    // Nothing of the long readme comes after it.
    QVERIFY(ReadmeWorkEnded(*view));
    QCOMPARE(view->toPlainText().simplified(), QStringLiteral("Back"));
    QCOMPARE(shown.size(), 1);
    QVERIFY(!view->converting());
  }

  // A readme being converted keeps no task of the program's shared thread pool waiting: saving and
  // opening projects run there.
  void conversionLeavesTheSharedPoolFree() {
    QThreadPool* shared = QThreadPool::globalInstance();
    QVERIFY(shared->waitForDone(10000));
    const int threads = shared->maxThreadCount();
    const auto restore = qScopeGuard([&] { shared->setMaxThreadCount(threads); });
    shared->setMaxThreadCount(1);
    ReadmeView view;
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(ReadmeSections(60000), QByteArray());
    QCOMPARE(shared->activeThreadCount(), 0);
    std::atomic_bool ran = false;
    shared->start([&ran] { ran = true; });
    QVERIFY(shared->waitForDone(5000));
    QVERIFY(ran);
    QVERIFY(view.converting());
    QVERIFY(EventLoopWait::Signalled(shown, 20000));
  }

  // The program ends at once though a readme is still being converted, and its converter goes
  // with it: run as a program of its own, this test shows a readme and ends while it is converted,
  // the leak checker and the sanitizers seeing the end too. Its first part is shown while the rest
  // of the page is built; a converter that hangs is ended as the program quits, and also when the program
  // ends without a word (killed, or crashed), as a child the system ends with it.
  void quitLeavesTheConversion_data() {
    QTest::addColumn<bool>("hanging");
    QTest::addColumn<bool>("abrupt");
    QTest::addColumn<bool>("building");  // ends once the page is being built
    QTest::newRow("first part shown") << false << false << false;
    QTest::newRow("converter hangs") << true << false << false;
    QTest::newRow("program ends abruptly") << true << true << false;
    // A list of 100,000 items took minutes to build, and the program's end waited for it.
    QTest::newRow("page of a long list being built") << false << false << true;
  }
  void quitLeavesTheConversion() {
    QFETCH(bool, hanging);
    QFETCH(bool, abrupt);
    QFETCH(bool, building);
    if (qEnvironmentVariableIsSet("VS_README_QUIT_RUN")) {
      const QString standIn = qEnvironmentVariable("VS_README_QUIT_PROGRAM");
      if (hanging) PluginReadmeConversion::SetProgram(standIn);
      ReadmeView view;
      QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
      QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
      QString markdown;
      for (int i = 0; markdown.size() < PluginReadme::kLongestReadme / 2; ++i)
        markdown += QStringLiteral("Line %1.\n\n").arg(i);
      // Its first part, then the rest: a long list and many paragraphs after the mark.
      if (building)
        markdown = (QStringLiteral("Words of the beginning. ").repeated(20) + QStringLiteral("\n\n")).repeated(20) +
                   QStringLiteral("The whole page.\n\n") + QStringLiteral("- a\n").repeated(100000) +
                   QStringLiteral("\nA paragraph.\n\n").repeated(50000);
      view.ShowReadme(markdown, QByteArray());
      if (building) {
        // The whole page is coming in, and being built still.
        QVERIFY(EventLoopWait::Until([&] { return view.toPlainText().contains(QStringLiteral("The whole page.")); }, 60000));
        QVERIFY(shown.isEmpty());
        return;
      }
      if (!hanging) {
        QVERIFY(EventLoopWait::Signalled(started, 60000));
        QVERIFY(view.converting());
        return;
      }
      QVERIFY(EventLoopWait::Until([&] { return QFile::exists(standIn + QStringLiteral(".pid")); }, 10000));
      QVERIFY(view.converting());
      if (abrupt) _exit(0);
      return;
    }
    QTemporaryDir folder;
    const QString standIn =
        ReadmeStandIn(folder, ReadmeWritesPid(QStringLiteral("$$")) + QStringLiteral("; exec sleep 600"));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VS_README_QUIT_RUN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VS_README_QUIT_PROGRAM"), standIn);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString test = QStringLiteral("quitLeavesTheConversion:") + QString::fromLatin1(QTest::currentDataTag());
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("-class"), QStringLiteral("PluginReadmeTest"), test});
    QVERIFY(run.waitForStarted(WaitGuard::kGuardMs));
    const bool ended = run.waitForFinished(60000);
    if (!ended) run.kill();
    QVERIFY2(ended, "the program waited for the conversion");
    const QByteArray output = run.readAllStandardOutput();
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 0, output.constData());
    if (!abrupt) {
      QVERIFY2(output.contains("PASS   : PluginReadmeTest::quitLeavesTheConversion(" +
                               QByteArray(QTest::currentDataTag()) + ")"),
               output.constData());
    }
    if (!hanging) return;
    QFile pid(standIn + QStringLiteral(".pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const qint64 converter = pid.readAll().trimmed().toLongLong();
    QVERIFY(converter > 0);
    QVERIFY2(EventLoopWait::Until([&] { return ReadmeProcessGone(converter); }, 3000),
             "the converter outlived the program");
  }

  // CR LF and CR line endings read as LF.
  void lineEndings() {
    const QString lf = QStringLiteral("# A\n\nline one\nline two\n");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString cr = lf;
    cr.replace(u'\n', u'\r');
    QCOMPARE(PluginReadme::BodyHtml(crlf), PluginReadme::BodyHtml(lf));
    QCOMPARE(PluginReadme::BodyHtml(cr), PluginReadme::BodyHtml(lf));
  }

  void page() {
    const QString page = PluginReadme::PageOf(QString());
    QVERIFY(page.startsWith(QStringLiteral("<html><head><style>body { font-family:")));
    QVERIFY(page.contains(QStringLiteral("h1, h2, a { color:#0074bc }")));
    QVERIFY(page.contains(QStringLiteral("hr::before { right:calc(50% + (50px / 2)); width:100% }")));
    QVERIFY(page.endsWith(QStringLiteral("</style></head><body></body></html>")));
  }

  // The script, the handler, the style block and the javascript: link, also in a code fence's
  // language, arrive as text or not at all; the viewer loads no resource, and a followed link never changes what it
  // shows.
  void hostileReadme() {
    const QString html = *PluginReadme::BodyHtml(QString::fromLatin1(kHostile));
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("<img src=\"x\"")));
    QVERIFY(!html.contains(QStringLiteral("<style")));
    QVERIFY(!html.contains(QStringLiteral("<iframe")));
    QVERIFY(!html.contains(QStringLiteral("href=\"javascript:")));

    ReadmeView view;
    view.setHtml(PluginReadme::PageOf(*PluginReadme::BodyHtml(QString::fromLatin1(kHostile))));
    QVERIFY(view.toPlainText().contains(QStringLiteral("<script>")));  // shown as text
    QVERIFY(view.document()->metaInformation(QTextDocument::DocumentTitle).isEmpty());
    // Nothing, from the viewer and its document alike.
    const QUrl local(QStringLiteral("file:///etc/passwd"));
    QVERIFY(view.loadResource(QTextDocument::ImageResource, local).isNull());
    QVERIFY(view.document()->resource(QTextDocument::ImageResource, local).isNull());
    const QString before = view.toHtml();
    emit view.anchorClicked(QUrl(QStringLiteral("javascript:document.title='owned'")));
    emit view.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QCOMPARE(view.toHtml(), before);
    QVERIFY(view.source().isEmpty());
    QVERIFY(!ReadmeView::OpensOutside(QUrl(QStringLiteral("javascript:alert(1)"))));
    QVERIFY(!ReadmeView::OpensOutside(QUrl(QStringLiteral("file:///etc/passwd"))));
    QVERIFY(ReadmeView::OpensOutside(QUrl(QStringLiteral("https://example.com/"))));
    QVERIFY(ReadmeView::OpensOutside(QUrl(QStringLiteral("mailto:dev@example.com"))));
  }
};

VS_TEST(PluginReadmeTest)
#include "PluginReadme_test.moc"
