// The Information tab's readme: the HTML matches what discount's own "markdown" command makes with
// the same options, and a hostile readme can neither run script nor load anything nor navigate
// the viewer.
#include <sys/resource.h>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <atomic>
#include <memory>
#include <optional>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "PluginReadme.h"
#include "PluginTabPanels.h"
#include "TestRegistry.h"

namespace {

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
  if (!process.waitForStarted(5000)) return QStringLiteral("<markdown did not start>");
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
  void sameAsDiscount() {
    QFETCH(QString, markdown);
    const std::optional<QString> html = PluginReadme::BodyHtml(markdown);
    QVERIFY(html);
    QCOMPARE(html->trimmed(), Reference(markdown).trimmed());
  }

  // A readme of a megabyte made of fences that all need cleaning reads in one pass, not one copy
  // of the text per fence. (The converter's own time on so many blocks is no part of it: under the
  // address sanitizer that alone takes seconds.)
  void manyFencesReadInOnePass() {
    const QString markdown = QStringLiteral("~~~ \"<b>\n").repeated(40000);
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> text = PluginReadme::ConverterText(markdown);
    QVERIFY(text);
    QVERIFY(!text->contains(QStringLiteral("<b>")));
    QCOMPARE(text->count(QStringLiteral("~~~ b\n")), 40000);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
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
    QTest::newRow("quotes") << QStringLiteral("> ");
    QTest::newRow("bullets") << QStringLiteral("* ");
    QTest::newRow("numbers") << QStringLiteral("1. ");
    QTest::newRow("letters") << QStringLiteral("a. ");
    QTest::newRow("capitals") << QStringLiteral("Z. ");
    QTest::newRow("letters and numbers") << QStringLiteral("b. 7. ");
    QTest::newRow("every marker") << QStringLiteral("> a. 1. - * + >> i. 22. ");
  }
  void deepNestingConvertsOnASmallStack() {
    QFETCH(QString, markers);
    const QString markdown = markers.repeated(5000) + QStringLiteral("end");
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
      if (!shown.wait(10000)) return qreal(-1);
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
    QVERIFY(QTest::qWaitForWindowExposed(&view));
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
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, ReadmeBlueIcon());
    QVERIFY(shown.wait(20000));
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
    QVERIFY(shown.wait(10000));
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Fast The second."));
    QTest::qWait(1000);  // the first conversion ends meanwhile and changes nothing
    QCOMPARE(shown.size(), 1);
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Fast The second."));

    // A long readme reaches the viewer in parts, its beginning first: whole and in order in the end.
    const QString sections = ReadmeSections(60000);
    QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
    view.ShowReadme(sections, QByteArray());
    QVERIFY(shown.wait(20000));
    QCOMPARE(started.size(), 1);
    QTextDocument expected;
    expected.setHtml(*PluginReadme::Page(sections));
    QCOMPARE(view.toPlainText(), expected.toPlainText());

    view.ShowReadme(QString(PluginReadme::kLongestReadme + 1, u'x'), QByteArray());
    QVERIFY(shown.wait(10000));
    QCOMPARE(view.toPlainText(), QStringLiteral("The readme of this plugin cannot be shown."));
    view.ShowReadme(QStringLiteral("Back"), QByteArray());
    QVERIFY(shown.wait(10000));
    QCOMPARE(view.toPlainText().simplified(), QStringLiteral("Back"));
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
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy shown(view.get(), &ReadmeView::ReadmeShown);
    view->ShowReadme(markdown, QByteArray());
    // Some parts are in, far from all.
    QVERIFY(EventLoopWait::Until([&] { return view->document()->characterCount() > 2 * ReadmeView::kStreamPartLength; },
                                 20000));
    QVERIFY(view->converting());
    QCOMPARE(shown.size(), 0);
    if (viewerGoes) {
      view.reset();
      EventLoopWait::Pause(100);
      return;
    }
    view->ShowReadme(QStringLiteral("Back"), QByteArray());
    QVERIFY(shown.wait(10000));
    EventLoopWait::Pause(300);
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
    QVERIFY(shown.wait(20000));
  }

  // The program ends at once though a readme is still being converted: run as a program of its
  // own, this test shows the beginning of a readme whose whole takes the converter minutes under
  // the address sanitizer, and ends; the leak checker and the sanitizers see the end too.
  void quitLeavesTheConversion() {
    if (qEnvironmentVariableIsSet("VS_README_QUIT_RUN")) {
      ReadmeView view;
      QSignalSpy started(&view, &ReadmeView::ReadmeStarted);
      QString markdown;
      for (int i = 0; markdown.size() < PluginReadme::kLongestReadme / 2; ++i)
        markdown += QStringLiteral("Line %1.\n\n").arg(i);
      view.ShowReadme(markdown, QByteArray());
      QVERIFY(started.wait(60000));
      QVERIFY(view.converting());
      return;
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VS_README_QUIT_RUN"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), QStringLiteral("PluginReadmeTest"),
                                                        QStringLiteral("quitLeavesTheConversion")});
    QVERIFY(run.waitForStarted(10000));
    const bool ended = run.waitForFinished(60000);
    if (!ended) run.kill();
    QVERIFY2(ended, "the program waited for the conversion");
    const QByteArray output = run.readAllStandardOutput();
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : PluginReadmeTest::quitLeavesTheConversion()"), output.constData());
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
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
    const QString page = *PluginReadme::Page(QString());
    QVERIFY(page.startsWith(QStringLiteral("<html><head><style>body { font-family:")));
    QVERIFY(page.contains(QStringLiteral("h1, h2 { color:#0074bc }")));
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
    view.setHtml(*PluginReadme::Page(QString::fromLatin1(kHostile)));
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
