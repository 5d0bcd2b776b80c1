// Pictures of the Plugins page with no plugin chosen, with each of its tabs and the metadata
// editor, and the card of a plugin whose meta.json could not be read, in the light and dark
// desktop palettes, at 800×600, a larger window size and 1600×1000, with 10 pt and 12 pt
// application fonts, left in the test-output folder for a person to look at. Each fits as the fit
// table checks, and the list's texts are measured for contrast.
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "PluginMetaEditorPanel.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginsTestSupport.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"

using PluginsTest::Meta;
using PluginsTest::Show;

namespace {

const QByteArray kReadme =
    "# Weather\n\nShows the **forecast** of a city on the stations.\n\n## Settings\n\n"
    "- `city`: the city\n- `units`: metric or imperial\n\nMore at https://example.com/weather\n\n---\n\n"
    "```\nplugin.forecast('Oslo');\n```\n";

}  // namespace

class PluginsPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioPluginsTest")); }

  void pictures_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void pictures() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    QVERIFY(show.Start(
        {{QStringLiteral("plugins/Clock/meta.json"), Meta("Clock", "2.0")},
         {QStringLiteral("plugins/Weather/meta.json"),
          Meta("Weather", "1.2.0",
               ", \"description\": \"Fetches the forecast every hour and shows it on the stations of the venue, with "
               "the temperature and the wind.\", \"web\": \"https://example.com/weather\", \"email\": "
               "\"dev@example.com\", \"service\": true, \"settings\": [{\"type\": \"section\", \"name\": "
               "\"Connection\"}, {\"type\": \"text\", \"key\": \"city\", \"name\": \"City\"}, {\"type\": "
               "\"number\", \"key\": \"hours\", \"name\": \"Hours ahead\"}]")},
         {QStringLiteral("plugins/Weather.conf"), "{\"instances\": {\"Roof\": {\"city\": \"Oslo\", \"hours\": 6}}}"},
         {QStringLiteral("plugins/Weather/readme.md"), kReadme},
         {QStringLiteral("plugins/AVeryLongPluginNameThatDoesNotFitTheList/meta.json"),
          Meta("AVeryLongPluginNameThatDoesNotFitTheList", "0.1")},
         {QStringLiteral("plugins/Broken/meta.json"),
          Meta("Broken", "1.0", ",\"x\":" + QByteArray("[").repeated(100) + QByteArray("]").repeated(100))},
         {QStringLiteral("plugins/Meter/meta.json"),
          Meta("Meter", "1.0", ", \"service\": true, \"settings\": [{\"type\": \"text\", \"key\": \"a\"}]")},
         {QStringLiteral("plugins/Meter.conf"), "{\"instances\": {\"Hall\": "}}));
    PluginsEditorPanel* panel = show.Select(5);
    QVERIFY(panel);
    // The first row's name and credit read on the list's background, the selected row's on the
    // selection.
    const auto readable = [panel](const QImage&, const QString& shot) {
      QListWidget* list = panel->List();
      for (QListWidgetItem* item : {list->item(0), list->currentItem()}) {
        if (!item) continue;
        const QRect row = list->visualItemRect(item).adjusted(44, 2, -2, -2);
        const DesktopAppearance::TextSample seen =
            DesktopAppearance::MeasureText(list->viewport()->grab().toImage(), row);
        QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast,
                 qPrintable(shot + u' ' + item->text().section(u'\n', 0, 0) + u' ' + seen.Describe()));
      }
      // A brief or credit cut in the list leaves the tabs beside it no more than the width they
      // ask for: the tabs' bar, or the Overview's room for its plugin's name whole beside the icon
      // (and its least, a typical name's); the page gives the list's rows the room beyond that.
      QFont small = list->font();
      small.setPointSizeF(small.pointSizeF() * 0.9);
      const int room = list->viewport()->width() - 62 - 8;
      // The page's 12 px margin and the 12 px between the list and the tabs.
      const int beside = panel->width() - 12 - list->mapTo(panel, QPoint(list->width(), 0)).x() - 12;
      int tabs = panel->TabButtons()->sizeHint().width();
      if (PluginOverviewPanel* card = panel->OverviewPanel(); card && card->isVisible() && panel->DisplayedPlugin()) {
        // The card as it is, its name's column as wide as the plugin's name in the name's font.
        const QLabel* name = card->NameLabel();
        const int whole = card->width() - name->width() +
                          QFontMetrics(name->font()).horizontalAdvance(panel->DisplayedPlugin()->name) + 2;
        tabs = std::max({tabs, whole, card->minimumSizeHint().width()}) + 2;
      }
      for (int row = 0; row < list->count(); ++row) {
        const QString brief = list->item(row)->text().section(u'\n', 1, 1);
        if (QFontMetrics(small).horizontalAdvance(brief) <= room) continue;
        QVERIFY2(beside <= tabs + 1,
                 qPrintable(shot + QStringLiteral(": '%1' cut in a list %2 wide beside %3 px, the tabs ask for %4")
                                       .arg(brief)
                                       .arg(list->width())
                                       .arg(beside)
                                       .arg(tabs)));
      }
    };
    // No plugin chosen yet: the Overview shows no card, and says to choose one.
    QVERIFY(!panel->DisplayedPlugin());
    QVERIFY(panel->OverviewPanel());
    for (const QLabel* label : panel->OverviewPanel()->findChildren<QLabel*>())
      QVERIFY2(!label->isVisible(), qPrintable(label->text()));
    QVERIFY(panel->OverviewPanel()->nothingChosenText().startsWith(QStringLiteral("No plugin chosen.")));
    QStringList problems =
        WindowFit::Shoot(*show.window, QStringLiteral("Plugins-NoPlugin-%1").arg(DesktopAppearance::Name(dark)),
                         QSize(1100, 760), readable);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    panel->setDeveloperMode(true);  // the Edit buttons, the Code tab and the metadata editor
    for (const int tab : {int(PluginsEditorPanel::kOverview), int(PluginsEditorPanel::kInstances),
                          int(PluginsEditorPanel::kInformation), int(PluginsEditorPanel::kCode),
                          int(PluginsEditorPanel::kMetaEditor)}) {
      if (tab == PluginsEditorPanel::kMetaEditor) {
        panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kOverview);
        QTest::mouseClick(panel->OverviewPanel()->EditButton(), Qt::LeftButton);
        QVERIFY(panel->MetaEditorPanel());
      } else {
        panel->TabButtons()->setCurrentIndex(tab);
        panel->ShowTabPanel(tab);  // also from the metadata editor, which leaves Overview selected
      }
      if (tab == PluginsEditorPanel::kInstances) panel->SettingsPanel()->InstanceList()->setCurrentRow(0);
      // The tab's layout and paint, posted, are done before the picture.
      QVERIFY(EventLoopWait::PostedHandled());
      const QString name = QStringLiteral("Plugins-%1-%2")
                               .arg(tab == PluginsEditorPanel::kOverview      ? "Overview"
                                    : tab == PluginsEditorPanel::kInstances   ? "Instances"
                                    : tab == PluginsEditorPanel::kInformation ? "Information"
                                    : tab == PluginsEditorPanel::kCode        ? "Code"
                                                                              : "Metadata",
                                    DesktopAppearance::Name(dark));
      problems = WindowFit::Shoot(*show.window, name, QSize(1100, 760), readable);
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
    // A plugin whose meta.json could not be read: its card says why.
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kOverview);
    panel->ShowTabPanel(PluginsEditorPanel::kOverview);
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Broken")));
    QTRY_VERIFY(panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid);
    QVERIFY(EventLoopWait::PostedHandled());
    problems = WindowFit::Shoot(*show.window, QStringLiteral("Plugins-UnreadableMeta-%1").arg(DesktopAppearance::Name(dark)),
                                QSize(1100, 760), readable);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // A service plugin whose instance file could not be read: its Instances tab says why.
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Meter")));
    QTRY_VERIFY(panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    panel->ShowTabPanel(PluginsEditorPanel::kInstances);
    QTRY_VERIFY(panel->SettingsPanel()->UnreadNote()->isVisible());
    QVERIFY(!panel->SettingsPanel()->AddButton()->isEnabled());
    problems = WindowFit::Shoot(*show.window,
                                QStringLiteral("Plugins-UnreadableInstances-%1").arg(DesktopAppearance::Name(dark)),
                                QSize(1100, 760), readable);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }
};

VS_TEST(PluginsPicturesTest)
#include "PluginsPictures_test.moc"
