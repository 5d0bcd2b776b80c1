#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "HelpTestSupport.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "help/HelpPages.h"
#include "help/HelpPopover.h"
#include "help/HelpRegionControl.h"
#include "panels/PanelTitle.h"

using namespace DrawnControlTest;
using namespace HelpTest;

namespace {
// Takes the place of the system browser for every scheme a help page could hand on, so nothing
// is really opened and each address that reached the browser is listed.
class BrowserRecorder : public QObject {
  Q_OBJECT
 public:
  BrowserRecorder() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
  }
  ~BrowserRecorder() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }

 private:
  static constexpr const char* kSchemes[] = {"http", "https", "file", "about", "javascript", "mailto", "data", "ftp"};
};

// A help icon that counts the closing notices it gets, in a counter that outlives it.
class CountingRegion : public HelpRegionControl {
 public:
  CountingRegion(QWidget* parent, int& closings) : HelpRegionControl(parent), mClosings(closings) {}
  void HandlePopoverClosing() override {
    ++mClosings;
    HelpRegionControl::HandlePopoverClosing();
  }

 private:
  int& mClosings;
};

// A window with two help icons, placed where a popover fits on either side of them.
struct PopoverPanel {
  PopoverPanel() {
    window.setGeometry(320, 200, 160, 80);
    first = new CountingRegion(&window, closings);
    first->setGeometry(10, 10, 40, 20);
    first->setUri(QStringLiteral("known"));
    second = new CountingRegion(&window, closings);
    second->setGeometry(100, 40, 40, 20);
    second->setUri(QStringLiteral("other"));
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("panel not exposed");
  }
  QRect Global(const QWidget& region) const { return QRect(region.mapToGlobal(QPoint(0, 0)), region.size()); }

  int closings = 0;
  QWidget window;
  QPointer<CountingRegion> first;
  QPointer<CountingRegion> second;
};

// Opens the help of an icon and waits for its popover.
HelpPopover* Open(HelpRegionControl& region, DisplaySide side = DisplaySide::Right) {
  HelpPopover::ShowHelpPopover(region.uri(), &region, side);
  Settle();
  return OpenPopovers().isEmpty() ? nullptr : OpenPopovers().constLast();
}

// The rows of an image that hold anything but the given colour.
QPair<int, int> InkRows(const QImage& image, QRgb background) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Pixel(image, x, y) != background) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return {top, bottom};
}

// Whether some pixel is within a few steps of the colour in every channel.
bool HasInk(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor seen(Pixel(image, x, y));
      if (qAbs(seen.red() - colour.red()) <= 24 && qAbs(seen.green() - colour.green()) <= 24 &&
          qAbs(seen.blue() - colour.blue()) <= 24)
        return true;
    }
  return false;
}

// The colour the help page template gives after the text before it, as "#RRGGBB".
QString TemplateColour(const QString& before) {
  const QString page = HelpExtensions::HelpTextTemplate(QString());
  const qsizetype at = page.indexOf(before);
  return at < 0 ? QString() : page.mid(at + before.size(), 7);
}

QString Lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1 of the help text.").arg(i);
  return lines.join(QStringLiteral("<br>"));
}

const QString kLinkTopic = QStringLiteral(
    "links\tCreate an <a href=about:blank#new-item>example item</a> or read on. <b>Bold</b> "
    "<code>Cue 1 Go</code>\texample.com/manual:Manual\texample.org/faq:Questions");

const QStringList kTopics = {QStringLiteral("known\tA topic that exists."),
                             QStringLiteral("other\tAnother topic that exists."),
                             kLinkTopic,
                             QStringLiteral("one\t") + Lines(1),
                             QStringLiteral("two\t") + Lines(2),
                             QStringLiteral("eight\t") + Lines(8),
                             QStringLiteral("prose\t") + QStringLiteral("Help text that runs on. ").repeated(30)};
}  // namespace

class HelpPopoverTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { CloseAll(); }

  void page_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("expected");
    const QString before = QStringLiteral(
        "<html><head><style>body,table{font-family:-apple-system,sans-serif;font-size:10pt}</style>"
        "<style>html{overscroll-behavior:none;-webkit-user-select:none}</style>"
        "<style>body{overflow:hidden; background-color:");
    const QString after = QStringLiteral(
        ";font-family:Monaco,monospace}</style><style>li{margin-bottom:6px;margin-left:-10px}</style>"
        "</head><body><div class=wrapper>A <b>text</b> & more</div></body></html>");
    QTest::newRow("light") << false << before + "#E5E7E8; color:#232627}</style><style>a{color:%1}</style>"
                                                "<style>div{padding:10px}</style><style>code{color:%2" + after;
    QTest::newRow("dark") << true << before + "#2B2C2E; color:#FCFCFC}</style><style>a{color:%1}</style>"
                                              "<style>div{padding:10px}</style><style>code{color:%2" + after;
  }
  void page() {
    QFETCH(bool, dark);
    QFETCH(QString, expected);
    ScopedAppearance appearance(dark);
    // Links and code are in the colours of the help pages, which are checked to be readable there.
    QCOMPARE(HelpExtensions::HelpPopoverPage(QStringLiteral("A <b>text</b> & more")),
             expected.arg(TemplateColour(QStringLiteral("a { color:")), TemplateColour(QStringLiteral("code { color:"))));
  }

  // The popover's page is 300 wide and as high as the wrapper measured in the helper at its width,
  // plus 20; its edge lies around it.
  void sizeFromText_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("helperWidth");
    for (const char* topic : {"known", "one", "two", "eight", "prose", "links", "missing"}) {
      QTest::addRow("%s", topic) << QString::fromLatin1(topic) << 300;
      QTest::addRow("%s, helper 180 wide", topic) << QString::fromLatin1(topic) << 180;
    }
  }
  void sizeFromText() {
    QFETCH(QString, topic);
    QFETCH(int, helperWidth);
    ScopedHelpTable table(kTopics);
    ScopedAppearance appearance(false);
    HelpPopoverHelper::Instance().resize(helperWidth, 800);
    PopoverPanel panel;
    panel.first->setUri(topic);
    HelpPopover* popover = Open(*panel.first);
    QVERIFY(popover);

    QTextDocument wrapper;
    wrapper.setHtml(HelpExtensions::HelpPopoverPage(
        HelpExtensions::HelpTextDatabase().value(topic, QStringLiteral("No help topic found for \u201C%1\u201D").arg(topic))));
    wrapper.setDocumentMargin(10);
    wrapper.setTextWidth(helperWidth);
    QCOMPARE(popover->HTMLView()->size(), QSize(300, qCeil(wrapper.size().height()) + 20));
    QCOMPARE(popover->size(), popover->HTMLView()->size() + QSize(2, 2));

    if (helperWidth == 300) {
      // Shown at the width it was measured at, the text fills the page with 20 pixels above and
      // below and nothing cut off.
      QCOMPARE(qCeil(popover->HTMLView()->document()->size().height()), popover->HTMLView()->height());
      const QImage image = Grab(*popover->HTMLView());
      const QPair<int, int> ink = InkRows(image, ColorExtensions::UIColor(25).rgb());
      QVERIFY2(ink.first >= 20 && ink.first < 30, qPrintable(QString::number(ink.first)));
      QVERIFY2(ink.second < image.height() - 20 && ink.second > image.height() - 30,
               qPrintable(QString::number(ink.second)));
      Keep(Grab(*popover), QStringLiteral("HelpPopover-") + topic);
    }
  }

  // More lines make the popover taller by the same step each.
  void heightGrowsWithLines() {
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    QList<int> heights;
    for (const char* topic : {"one", "two", "eight"}) {
      panel.first->setUri(QString::fromLatin1(topic));
      HelpPopover* popover = Open(*panel.first);
      QVERIFY(popover);
      heights << popover->height();
      popover->close();
    }
    const int line = heights[1] - heights[0];
    QVERIFY(line > 8);
    QVERIFY(qAbs(heights[2] - heights[0] - 7 * line) <= 7);
  }

  void pageColours_data() {
    AppearanceRows();
  }
  void pageColours() {
    QFETCH(bool, dark);
    ScopedHelpTable table(kTopics);
    ScopedAppearance appearance(dark);
    PopoverPanel panel;
    panel.first->setUri(QStringLiteral("links"));
    HelpPopover* popover = Open(*panel.first);
    QVERIFY(popover);
    const QImage image = Grab(*popover);
    const QRgb background = ColorExtensions::UIColor(25).rgb();
    QCOMPARE(Pixel(image, 1, 1), background);
    QCOMPARE(Pixel(image, image.width() - 2, image.height() - 2), background);
    QCOMPARE(Pixel(image, 5, image.height() / 2), background);
    // An edge all round that stands out against the window beneath.
    const QColor page = QApplication::palette().color(QPalette::Window);
    for (const QPoint& at :
         {QPoint(0, 0), QPoint(image.width() / 2, 0), QPoint(0, image.height() / 2),
          QPoint(image.width() - 1, image.height() - 1), QPoint(image.width() / 2, image.height() - 1)})
      QVERIFY2(ColorExtensions::ContrastRatio(QColor(Pixel(image, at.x(), at.y())), page) >=
                   ColorExtensions::kGraphicContrast,
               qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    QVERIFY(HasInk(image, ColorExtensions::UIColor(22)));
    QVERIFY(HasInk(image, QColor(TemplateColour(QStringLiteral("a { color:")))));
    QVERIFY(HasInk(image, QColor(TemplateColour(QStringLiteral("code { color:")))));
    Keep(image, QStringLiteral("HelpPopover-links-") + (dark ? "dark" : "light"));
  }

  // A topic without help text is named in quotes, shown as it is even where it looks like markup.
  void missingTopic_data() {
    QTest::addColumn<QString>("topic");
    QTest::newRow("plain") << "no-such-topic";
    QTest::newRow("looks like markup") << "<b>bold</b> & more";
  }
  void missingTopic() {
    QFETCH(QString, topic);
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    panel.first->setUri(topic);
    HelpPopover* popover = Open(*panel.first);
    QVERIFY(popover);
    QCOMPARE(popover->HTMLView()->toPlainText().trimmed(),
             QStringLiteral("No help topic found for \u201C%1\u201D").arg(topic));
  }

  // Below its icon, so the row of the caption it explains stays in view: reaching right from the
  // icon for the right-hand side, left for the left-hand one, centred for the bottom; above it
  // for the top, and where the screen has no room below; always inside the screen.
  void opensBelowItsIcon_data() {
    QTest::addColumn<DisplaySide>("side");
    QTest::addColumn<QPoint>("window");
    QTest::addColumn<bool>("below");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("right") << DisplaySide::Right << QPoint(320, 200) << true;
    QTest::newRow("left") << DisplaySide::Left << QPoint(320, 200) << true;
    QTest::newRow("bottom") << DisplaySide::Bottom << QPoint(320, 200) << true;
    QTest::newRow("top") << DisplaySide::Top << QPoint(320, 200) << false;
    QTest::newRow("right, at the screen's right edge")
        << DisplaySide::Right << QPoint(screen.right() - 100, 200) << true;
    QTest::newRow("right, at the screen's bottom") << DisplaySide::Right << QPoint(320, screen.bottom() - 60) << false;
  }
  void opensBelowItsIcon() {
    QFETCH(DisplaySide, side);
    QFETCH(QPoint, window);
    QFETCH(bool, below);
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    panel.window.move(window);
    QCoreApplication::processEvents();
    panel.first->setUri(QStringLiteral("eight"));
    HelpPopover* popover = Open(*panel.first, side);
    QVERIFY(popover);
    const QRect icon(panel.first->mapToGlobal(panel.first->iconRect().topLeft()), panel.first->iconRect().size());
    const QRect row(panel.first->mapToGlobal(QPoint(0, 0)), panel.first->size());
    const QRect shown = popover->frameGeometry();
    QVERIFY2(!shown.intersects(row), qPrintable(QStringLiteral("%1 over the icon's row").arg(shown.y())));
    QCOMPARE(shown.top() > icon.bottom(), below);
    QVERIFY(popover->screen()->availableGeometry().contains(shown));
    if (window.x() == 320) {
      if (side == DisplaySide::Right) QCOMPARE(shown.left(), icon.left());
      if (side == DisplaySide::Left) QCOMPARE(shown.right(), icon.right());
      if (side == DisplaySide::Bottom || side == DisplaySide::Top)
        QVERIFY(qAbs(shown.center().x() - icon.center().x()) <= 1);
    }
  }

  // A page's title with its help icon and a heading below: the popover of the title's icon opens
  // over neither, inside the screen; left in the test output as the screen shows it, light and dark.
  void popoverBesideItsPage_data() { AppearanceRows(); }
  void popoverBesideItsPage() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ScopedHelpTable table(kTopics);
    QWidget page;
    page.setGeometry(60, 60, 640, 360);
    auto* layout = new QVBoxLayout(&page);
    QLabel* title = PanelTitle::Add(layout, &page, QStringLiteral("System Status"), QStringLiteral("prose"));
    auto* heading = new QLabel(QStringLiteral("CPU Info:"), &page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addStretch(1);
    page.show();
    QVERIFY(EventLoopWait::WindowExposed(&page));
    auto* region = page.findChild<HelpRegionControl*>();
    QVERIFY(region);
    HelpPopover* popover = Open(*region);
    QVERIFY(popover);
    const QRect shown = popover->frameGeometry();
    const QRect titleRow(title->mapToGlobal(QPoint(0, 0)), QSize(page.width(), title->height()));
    QVERIFY2(!shown.intersects(titleRow), "the popover covers the title's row");
    QVERIFY(popover->screen()->availableGeometry().contains(shown));
    const QRect both = shown.united(page.frameGeometry());
    const QImage screen = popover->screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height()).toImage();
    if (!screen.isNull()) Keep(screen, QStringLiteral("HelpPopover-over-page-%1").arg(dark ? "dark" : "light"));
  }

  // The second request before the first page has rendered wins: one popover, its text, its side.
  void latestRequestWins() {
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    HelpPopover::ShowHelpPopover(QStringLiteral("known"), panel.first, DisplaySide::Right);
    HelpPopover::ShowHelpPopover(QStringLiteral("other"), panel.second, DisplaySide::Left);
    // The first icon's request is over: it is told so at once and leaves its pressed look.
    QCOMPARE(panel.closings, 1);
    Settle();
    QCOMPARE(OpenPopovers().size(), 1);
    HelpPopover* popover = OpenPopovers().constFirst();
    QVERIFY(popover->HTMLView()->toPlainText().contains(QStringLiteral("Another topic")));
    const QRect icon = panel.second->iconRect().translated(panel.Global(*panel.second).topLeft());
    QCOMPARE(popover->frameGeometry().right(), icon.right());
    QVERIFY(popover->frameGeometry().top() > icon.bottom());
    popover->close();
    QCOMPARE(panel.closings, 2);
  }

  // A page the helper completes with no help request pending opens nothing.
  void completionWithoutRequest() {
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    QVERIFY(Open(*panel.first));
    HelpPopoverHelper::Instance().LoadPage(QStringLiteral("<p>A page of the web library</p>"));
    Settle();
    QCOMPARE(OpenPopovers().size(), 1);
  }

  // Neither a page's text handed over by the web library nor a topic's text (measured, then shown
  // in its popover) reads a file it names; both show their words.
  void hostileTextsReadNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void hostileTextsReadNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    const QString hostile = MarkupProbe::Page(page, folder.path());
    HelpPopoverHelper& helper = HelpPopoverHelper::Instance();
    helper.LoadPage(HelpExtensions::HelpTextTemplate(hostile));
    helper.show();
    QVERIFY(EventLoopWait::WindowExposed(&helper));
    helper.grab();
    QCOMPARE(folder.opened(), QStringList());
    QVERIFY(helper.HTMLView()->toPlainText().contains(QStringLiteral("Notes")));
    helper.close();

    ScopedHelpTable table({QStringLiteral("hostile\t") + hostile});
    PopoverPanel panel;
    panel.first->setUri(QStringLiteral("hostile"));
    HelpPopover* popover = Open(*panel.first);
    QVERIFY(popover);
    popover->grab();
    QCOMPARE(folder.opened(), QStringList());
    QVERIFY(popover->HTMLView()->toPlainText().contains(QStringLiteral("Notes")));
  }

  // A closed helper is replaced at the next request; a live one keeps a single completion handler,
  // so each request opens exactly one popover.
  void helperWindow() {
    ScopedHelpTable table(kTopics);
    PopoverPanel panel;
    QPointer<HelpPopoverHelper> helper = &HelpPopoverHelper::Instance();
    QCOMPARE(&HelpPopoverHelper::Instance(), helper.data());
    QCOMPARE(helper->size(), QSize(300, 800));
    QCOMPARE(helper->minimumSize(), QSize(64, 64));
    QCOMPARE(helper->windowTitle(), QStringLiteral("Untitled"));
    QVERIFY(!helper->isVisible());
    for (int request = 1; request <= 3; ++request) {
      QVERIFY(Open(*panel.first));
      QCOMPARE(OpenPopovers().size(), request);
    }
    CloseAll();
    QCOMPARE(panel.closings, 3);

    helper = &HelpPopoverHelper::Instance();
    QSignalSpy closed(helper.data(), &HelpPopoverHelper::DidClose);
    helper->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(&HelpPopoverHelper::Instance() != helper.data() || helper.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(helper.isNull());
    QVERIFY(Open(*panel.second));
    QVERIFY(Open(*panel.second));
    QCOMPARE(OpenPopovers().size(), 2);
  }

  // Followed links: offered to the icon's owner, else web addresses go to the browser; the page
  // never navigates and the popover closes.
  void followedLinks_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("owner");  // -1 no handler, 0 declines, 1 handles
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("opened");
    const QString none;
    QTest::newRow("the page itself") << "about:blank" << 0 << false << none << none;
    QTest::newRow("the page itself, in capitals") << "ABOUT:BLANK" << 0 << false << none << none;
    QTest::newRow("data address") << "data:text/html,<p>x</p>" << 0 << false << none << none;
    QTest::newRow("data address, mixed case") << "DaTa:image/png;base64,AAAA" << 1 << false << none << none;
    QTest::newRow("in-page anchor, handled") << "about:blank#new-item" << 1 << true << "about:blank#new-item" << none;
    QTest::newRow("in-page anchor, declined, not a web address")
        << "about:blank#new-item" << 0 << true << "about:blank#new-item" << none;
    QTest::newRow("web address, no handler")
        << "https://example.com/manual" << -1 << true << "https://example.com/manual"
        << "https://example.com/manual";
    QTest::newRow("web address, declined") << "http://example.org/faq" << 0 << true << "http://example.org/faq"
                                           << "http://example.org/faq";
    QTest::newRow("web address, handled")
        << "https://example.com/manual" << 1 << true << "https://example.com/manual" << none;
    QTest::newRow("web address in capitals") << "HTTPS://Example.com/x" << 0 << true << "HTTPS://Example.com/x"
                                             << "https://example.com/x";
    QTest::newRow("local file refused") << "file:///etc/passwd" << 0 << true << "file:///etc/passwd" << none;
    QTest::newRow("script refused") << "javascript:alert(1)" << -1 << true << "" << none;
    QTest::newRow("mail refused") << "mailto:someone@example.com" << 0 << true << "mailto:someone@example.com" << none;
    QTest::newRow("web scheme without host refused") << "https:///nohost" << 0 << true << "https:///nohost" << none;
  }
  void followedLinks() {
    QFETCH(QString, url);
    QFETCH(int, owner);
    QFETCH(bool, cancelled);
    QFETCH(QString, offered);
    QFETCH(QString, opened);
    ScopedHelpTable table(kTopics);
    BrowserRecorder browser;
    PopoverPanel panel;
    QStringList seen;
    if (owner >= 0)
      panel.first->InternalLink = [&seen, owner](const QString& link) {
        seen << link;
        return owner == 1;
      };
    QPointer<HelpPopover> popover = Open(*panel.first);
    QVERIFY(popover);
    QCOMPARE(popover->HTMLView_CancelLoad(url), cancelled);
    QCOMPARE(seen, owner >= 0 && !offered.isEmpty() ? QStringList{offered} : QStringList{});
    QCOMPARE(browser.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(OpenPopovers().isEmpty(), cancelled);
    QCOMPARE(panel.closings, cancelled ? 1 : 0);
    if (cancelled) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(popover.isNull());
    }
  }

  // A real click on a link in the page takes the same way.
  void clickedLink_data() {
    QTest::addColumn<QString>("anchorText");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("opened");
    QTest::newRow("in-page link") << "example item"
                                  << "about:blank#new-item"
                                  << "";
    QTest::newRow("manual link") << "Manual"
                                 << "https://example.com/manual"
                                 << "https://example.com/manual";
  }
  void clickedLink() {
    QFETCH(QString, anchorText);
    QFETCH(QString, offered);
    QFETCH(QString, opened);
    ScopedHelpTable table(kTopics);
    BrowserRecorder browser;
    PopoverPanel panel;
    QStringList seen;
    panel.first->InternalLink = [&seen](const QString& link) {
      seen << link;
      return false;
    };
    panel.first->setUri(QStringLiteral("links"));
    HelpPopover* popover = Open(*panel.first);
    QVERIFY(popover);
    QTextBrowser* view = popover->HTMLView();
    const QTextCursor found = view->document()->find(anchorText);
    QVERIFY(!found.isNull());
    QTextCursor middle(view->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = view->cursorRect(middle).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(seen, QStringList{offered});
    QCOMPARE(browser.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QVERIFY(OpenPopovers().isEmpty());
    QCOMPARE(panel.closings, 1);
  }

  void scriptRequest_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("opened");
    QTest::newRow("empty method") << ""
                                  << "";
    QTest::newRow("web address") << "https://example.com/store"
                                 << "https://example.com/store";
    QTest::newRow("local file refused") << "file:///tmp/x"
                                        << "";
    QTest::newRow("not an address") << "openSettings"
                                    << "";
  }
  void scriptRequest() {
    QFETCH(QString, method);
    QFETCH(QString, opened);
    BrowserRecorder browser;
    const QString reply = HelpPopoverHelper::Instance().HTMLView_JavaScriptRequest(method, {QStringLiteral("p")});
    QVERIFY(reply.isEmpty());
    QCOMPARE(browser.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
  }

  // The icon goes away while its help is on the way or on screen: nothing opens or stays open,
  // and nothing is called on the icon that is gone.
  void anchorGone_data() {
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<bool>("withWindow");
    QTest::newRow("pending, icon deleted") << false << false;
    QTest::newRow("pending, window deleted") << false << true;
    QTest::newRow("open, icon deleted") << true << false;
    QTest::newRow("open, window deleted") << true << true;
  }
  void anchorGone() {
    QFETCH(bool, whileOpen);
    QFETCH(bool, withWindow);
    ScopedHelpTable table(kTopics);
    int closings = 0;
    auto* window = new QWidget;
    window->setGeometry(320, 200, 160, 80);
    QPointer<CountingRegion> region = new CountingRegion(window, closings);
    region->setGeometry(10, 10, 40, 20);
    region->setUri(QStringLiteral("known"));
    window->show();
    QVERIFY(EventLoopWait::WindowExposed(window));
    HelpPopover::ShowHelpPopover(region->uri(), region, DisplaySide::Right);
    QPointer<HelpPopover> popover;
    if (whileOpen) {
      Settle();
      QCOMPARE(OpenPopovers().size(), 1);
      popover = OpenPopovers().constFirst();
    }
    if (withWindow)
      delete window;
    else
      delete region.data();
    QVERIFY(region.isNull());
    Settle();
    QVERIFY(OpenPopovers().isEmpty());
    QCOMPARE(closings, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popover.isNull());
    if (!withWindow) delete window;
    // The next request works as before.
    PopoverPanel panel;
    QVERIFY(Open(*panel.first));
  }
};

VS_TEST(HelpPopoverTest)
#include "HelpPopover_test.moc"
