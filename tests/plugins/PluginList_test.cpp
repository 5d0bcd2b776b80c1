// The drawn rows of the plugin list: tall enough for their three lines at any font, a name too
// wide for the list ends in "…" inside the row, every other row has the alternating background,
// and the loading placard shows its busy wheel until the first listing ends.
#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "../show/ShowTestDoubles.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginsEditorPanel.h"
#include "ResourceManager.h"
#include "TestRegistry.h"
#include "WindowFit.h"

namespace {

std::shared_ptr<PluginResource> ListedPlugin(EditorWindow& window, const QString& name, const QString& brief) {
  auto plugin = std::make_shared<PluginResource>(window);
  plugin->name = name;
  plugin->brief = brief;
  plugin->author = QStringLiteral("Ada");
  plugin->version = QStringLiteral("1.0");
  return plugin;
}

// Whether a column of the image, between two rows, holds nothing but the given colour.
bool OnlyColour(const QImage& image, int x, int top, int bottom, QRgb colour) {
  for (int y = top; y <= bottom; ++y)
    if (image.pixel(x, y) != colour) return false;
  return true;
}

// A tool tip as Qt shows it: as rich text when it looks like markup. The document records what it
// is asked to load and loads nothing.
class PluginTipDocument : public QTextDocument {
 public:
  QList<QUrl> asked;

 protected:
  QVariant loadResource(int, const QUrl& name) override {
    asked << name;
    return QVariant::fromValue(QImage());
  }
};

}  // namespace

class PluginListTest : public QObject {
  Q_OBJECT

 private slots:
  void drawnRows_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("dark");
    for (const qreal points : {10.0, 12.0})
      for (const bool dark : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1pt-%2").arg(points).arg(DesktopAppearance::Name(dark))))
            << points << dark;
  }
  void drawnRows() {
    QFETCH(qreal, points);
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    NullEditorWindow window;
    PluginsEditorPanel panel;
    // Narrow enough that the list, which takes the width the tabs leave, cannot hold the long name.
    panel.resize(600, 500);
    panel.show();
    panel.ResourceListChanged(ResourceManager::kNotListedYet, {});
    QVERIFY(panel.LoadingPlacard()->isVisible());
    QVERIFY(panel.LoadingPlacard()->findChild<QProgressBar*>()->isVisible());
    panel.ResourceListChanged(
        ResourceManager::kAdded,
        {ListedPlugin(window, QStringLiteral("AVeryLongPluginNameThatCannotFitTheListAtAll"), QStringLiteral("Short")),
         ListedPlugin(window, QStringLiteral("Clock"), QStringLiteral("Ticks")),
         ListedPlugin(window, QStringLiteral("Weather"), QStringLiteral("Forecasts"))});
    QVERIFY(panel.LoadingPlacard()->isHidden());
    QListWidget* list = panel.List();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QTRY_VERIFY(list->visualItemRect(list->item(2)).bottom() > 0);  // laid out
    QCOMPARE(list->count(), 3);
    QVERIFY(list->viewport()->width() < 400);  // the long name cannot fit
    QFont name = list->font();
    name.setBold(true);
    name.setPointSizeF(name.pointSizeF() * 1.3);
    QFont small = list->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    const int lines = QFontMetrics(name).height() + 2 * QFontMetrics(small).height();
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = image.devicePixelRatio();
    const QRgb base = list->palette().color(QPalette::Base).rgb();
    const QRgb alternate = list->palette().color(QPalette::AlternateBase).rgb();
    QVERIFY(base != alternate);
    for (int i = 0; i < list->count(); ++i) {
      const QRect row = list->visualItemRect(list->item(i));
      QVERIFY2(row.height() >= std::max(60, lines), qPrintable(QString::number(row.height())));
      // The last pixels of each row hold only its background: no line runs out of the row.
      const QRgb background = i % 2 == 1 ? alternate : base;
      for (int x = row.right() - 6; x <= row.right() - 2; ++x)
        QVERIFY2(OnlyColour(image, int(x * scale), int((row.top() + 2) * scale), int((row.bottom() - 2) * scale),
                            background),
                 qPrintable(QStringLiteral("row %1 at x %2").arg(i).arg(x)));
    }
    // The long name is broken between the words it is written in, never inside one, each line
    // holding as many of them as the row has room for.
    const QRect first = list->visualItemRect(list->item(0));
    QStringList nameLines;
    qreal room = 0;
    for (const WindowFit::DrawnText& drawn : WindowFit::DrawnTexts(*list->viewport()))
      if (first.contains(drawn.box.center().toPoint()) && drawn.font.bold()) {
        nameLines << drawn.text;
        room = first.right() - drawn.box.left();
      }
    const QString whole = QStringLiteral("AVeryLongPluginNameThatCannotFitTheListAtAll");
    QVERIFY2(nameLines.size() >= 2 && nameLines.join(QString()) == whole, qPrintable(nameLines.join(u'|')));
    const QRegularExpression word(QStringLiteral("^[A-Z][a-z]*"));
    for (qsizetype line = 0; line + 1 < nameLines.size(); ++line) {
      QVERIFY2(nameLines.at(line + 1).front().isUpper(), qPrintable(nameLines.join(u'|')));
      const QString more = nameLines.at(line) + word.match(nameLines.at(line + 1)).captured();
      QVERIFY2(QFontMetricsF(name).horizontalAdvance(more) > room - 8, qPrintable(more));
    }
  }

  // A plugin's folder name and its "meta.json" version come from the controller or a package: the
  // row's tool tip and the Overview card show them as the characters they are and load nothing.
  void hostileNamesShowAsText() {
    NullEditorWindow window;
    const QString name = QStringLiteral("<img src=\"/dev/zero\"> <b>x</b>");
    const QString version = QStringLiteral("<img src=/dev/zero>");
    auto plugin = ListedPlugin(window, name, QStringLiteral("<i>brief</i>"));
    plugin->version = version;
    plugin->valid = true;  // loaded
    PluginsEditorPanel panel;
    panel.ResourceListChanged(ResourceManager::kAdded, {plugin});
    const QString tip = panel.List()->item(0)->toolTip();
    QVERIFY(Qt::mightBeRichText(tip));  // as a tool tip would take it
    PluginTipDocument shown;
    shown.setHtml(tip);
    shown.documentLayout()->documentSize();
    QCOMPARE(shown.toPlainText().replace(QChar::Nbsp, u' '), name);
    QCOMPARE(shown.asked, QList<QUrl>());

    PluginOverviewPanel overview;
    overview.CopyToFields(QVariant::fromValue(plugin), false);
    for (const QLabel* label : overview.findChildren<QLabel*>())
      if (label->text().contains(u'<')) QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(overview.NameLabel()->fullText(), name);
  }

  // The Overview card: the facts with their labels, the type in words, links that open the whole
  // address (a web value without a scheme as "http://"), and nothing at all, captions included,
  // without a plugin or of a plugin not loaded yet.
  void overviewCard_data() {
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("opened");  // the web link's address; empty: no link
    QTest::newRow("extension, no scheme") << false << "ftp.example.com" << "http://ftp.example.com";
    QTest::newRow("service, https in capitals") << true << "HTTPS://example.com/w" << "https://example.com/w";
    QTest::newRow("script is no link") << false << "javascript:alert(1)" << "";
  }
  void overviewCard() {
    QFETCH(bool, service);
    QFETCH(QString, web);
    QFETCH(QString, opened);
    NullEditorWindow window;
    auto plugin = ListedPlugin(window, QStringLiteral("Weather"), QStringLiteral("Forecasts"));
    plugin->date = QStringLiteral("2026-03-01");
    plugin->email = QStringLiteral("dev@example.com");
    plugin->web = web;
    plugin->service = service;
    PluginOverviewPanel overview;
    // The texts of the card's labels that show.
    const auto shown = [&overview] {
      QStringList texts;
      for (const QLabel* label : overview.findChildren<QLabel*>())
        if (label->isVisibleTo(&overview)) texts << label->text();
      return texts;
    };
    QCOMPARE(shown(), QStringList());
    overview.CopyToFields(QVariant::fromValue(plugin), false);
    QVERIFY(overview.NameLabel()->text().isEmpty());  // not loaded yet
    QCOMPARE(shown(), QStringList());
    plugin->valid = true;
    overview.CopyToFields(QVariant::fromValue(plugin), false);
    QCOMPARE(overview.NameLabel()->fullText(), QStringLiteral("Weather"));
    QCOMPARE(overview.IconLabel()->pixmap().size(), QSize(96, 96));
    QCOMPARE(overview.FactValue(QStringLiteral("Version:"))->text(), QStringLiteral("1.0"));
    QCOMPARE(overview.FactValue(QStringLiteral("Date:"))->text(), QStringLiteral("2026-03-01"));
    QCOMPARE(overview.FactValue(QStringLiteral("Type:"))->text(),
             service ? QStringLiteral("Service") : QStringLiteral("Extension"));
    QCOMPARE(overview.FactValue(QStringLiteral("Author:"))->text(), QStringLiteral("Ada"));
    QVERIFY(overview.FactValue(QStringLiteral("Email:"))->text().contains(QStringLiteral("href=\"mailto:dev@example.com\"")));
    const QString link = overview.FactValue(QStringLiteral("Web Site:"))->text();
    if (opened.isEmpty())
      QVERIFY2(!link.contains(QStringLiteral("href")), qPrintable(link));
    else
      QVERIFY2(link.contains(QStringLiteral("href=\"%1\"").arg(opened)), qPrintable(link));
    // The author's rows beside the facts where the card is wide, under them where it is narrow.
    const auto authorBeside = [&] {
      overview.layout()->activate();
      return overview.FactValue(QStringLiteral("Author:"))->y() == overview.FactValue(QStringLiteral("Version:"))->y();
    };
    overview.resize(PluginOverviewPanel::kWideLayoutWidth, 400);
    overview.show();
    QVERIFY(EventLoopWait::WindowExposed(&overview));
    QVERIFY(authorBeside());
    overview.resize(PluginOverviewPanel::kWideLayoutWidth - 1, 400);
    QVERIFY(!authorBeside());
    QVERIFY(shown().contains(QStringLiteral("Version:")));
    overview.CopyToFields(QVariant(), false);
    QVERIFY(overview.FactValue(QStringLiteral("Type:"))->text().isEmpty());
    QCOMPARE(shown(), QStringList());
    // In developer mode only the Edit button shows, and takes no press.
    overview.setDeveloperMode(true);
    QCOMPARE(shown(), QStringList());
    QVERIFY(overview.EditButton()->isVisible() && !overview.EditButton()->isEnabled());
  }

  // A fact the plugin does not give shows no row: a plugin whose meta.json could not be read shows
  // its name and why, and no caption over nothing; one without an e-mail or web site lists the rest.
  void overviewLeavesOutWhatIsNotGiven_data() {
    QTest::addColumn<QString>("metaError");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("unreadable meta.json") << "It is not JSON." << QStringList();
    QTest::newRow("no e-mail or web site") << QString()
                                           << QStringList({"Version:", "Date:", "Type:", "Author:"});
  }
  void overviewLeavesOutWhatIsNotGiven() {
    QFETCH(QString, metaError);
    QFETCH(QStringList, captions);
    NullEditorWindow window;
    auto plugin = ListedPlugin(window, QStringLiteral("Broken"), QString());
    plugin->date = QStringLiteral("2026-03-01");
    if (!metaError.isEmpty()) {
      plugin->metaError = metaError;
      plugin->version.clear();
      plugin->date.clear();
      plugin->author.clear();
    }
    plugin->valid = true;
    PluginOverviewPanel overview;
    overview.CopyToFields(QVariant::fromValue(plugin), false);
    overview.show();
    // The captions that show, each beside its value.
    QStringList shown;
    for (const QLabel* label : overview.findChildren<QLabel*>()) {
      if (!label->isVisible() || !label->text().endsWith(u':')) continue;
      shown << label->text();
      QVERIFY(overview.FactValue(label->text())->isVisible());
    }
    QCOMPARE(shown, captions);
    QCOMPARE(overview.NameLabel()->fullText(), QStringLiteral("Broken"));
  }

  // Showing an extension while Instances is chosen keeps Instances chosen, disabled, its panel
  // showing the extension; the Code tab shows as soon as developer mode is on; the empty list says
  // so, and the Overview beside it what to do; with plugins listed, it says to choose one.
  void tabsAndEmptyList() {
    NullEditorWindow window;
    auto service = ListedPlugin(window, QStringLiteral("Weather"), QStringLiteral("Forecasts"));
    service->service = true;
    service->valid = true;
    auto extension = ListedPlugin(window, QStringLiteral("Clock"), QStringLiteral("Ticks"));
    extension->valid = true;
    PluginsEditorPanel panel;
    panel.resize(800, 500);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    panel.ShowTabPanel(PluginsEditorPanel::kOverview);
    QVERIFY(panel.OverviewPanel());
    // Nothing is said while the plugins are being listed: the list shows that it is loading.
    panel.ResourceListChanged(ResourceManager::kNotListedYet, {});
    QCOMPARE(panel.OverviewPanel()->nothingChosenText(), QString());
    panel.ResourceListChanged(ResourceManager::kAdded, {});
    // In the one form of every empty list: the narrow list and its caption its head, the Overview
    // beside them all of it.
    QCOMPARE(panel.List()->emptyText(), QStringLiteral("No Plugins"));
    QCOMPARE(panel.ListCaption()->text(), QStringLiteral("No Plugins"));
    QCOMPARE(panel.OverviewPanel()->nothingChosenText(),
             QStringLiteral("No Plugins (Click \"+\" to add a new Plugin, or drag a plugin package (.v2p) or folder "
                            "here)"));
    panel.ResourceListChanged(ResourceManager::kAdded, {service, extension});
    QVERIFY(panel.OverviewPanel()->nothingChosenText().startsWith(QStringLiteral("No plugin chosen.")));
    panel.DisplayPlugin(service);
    panel.TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    QVERIFY(panel.SettingsPanel());
    panel.DisplayPlugin(extension);
    QCOMPARE(panel.TabButtons()->currentIndex(), int(PluginsEditorPanel::kInstances));
    QVERIFY(!panel.TabButtons()->isTabEnabled(PluginsEditorPanel::kInstances));
    QVERIFY(panel.SettingsPanel());
    QVERIFY(!panel.InfoPanel());
    QCOMPARE(panel.SettingsPanel()->InstanceList()->emptyText(),
             QStringLiteral("No Instances (Click \"+\" to add a new Instance)"));

    panel.setDeveloperMode(true);
    QTabBar* tabs = panel.TabButtons();
    QVERIFY(tabs->isTabVisible(PluginsEditorPanel::kCode));
    QVERIFY2(tabs->tabRect(PluginsEditorPanel::kCode).right() < tabs->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(tabs->tabRect(PluginsEditorPanel::kCode).right()).arg(tabs->width())));
  }
};

VS_TEST(PluginListTest)
#include "PluginList_test.moc"
