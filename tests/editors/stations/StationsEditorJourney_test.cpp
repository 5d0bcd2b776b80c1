// The station editor in the show editor window, driven through its real panels as a user does: a
// touchscreen station made with File > New, its kind and counts chosen, a page added and guarded
// by a PIN, a button laid out on that page in the real layout page and saved, the station
// renumbered and deleted; after every step the files on Apache and the controller's commands. The
// controller's trigger notice on its live channel makes the editor read the definitions again
// while the editor is shown, and only then. Pictures of the window with each row's panel and with
// the layout page, in both desktop palettes: texts measured, every control inside its area.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QWebEnginePage>
#include <libconfig.h++>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "PagePropertiesPanel.h"
#include "ScrollContainer.h"
#include "StationPropertiesPanel.h"
#include "StationStyles.h"
#include "StationsEditorTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "lists/VSPageMenu.h"
#include "live/LiveRecords.h"
#include "menus/MainMenuBar.h"

using namespace StationsEditorTest;

namespace {
const QString kJourneyLoadStations = QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS");

// Chooses the row with the tag in a popup menu that has the keyboard focus.
void JourneyChoose(SuperPopupMenu* menu, qint64 tag) {
  menu->setFocus();
  for (int row = 0; row < menu->count(); ++row) {
    if (menu->RowTag(row) == tag) {
      menu->setCurrentIndex(row);
      return;
    }
  }
  QFAIL(qPrintable(QStringLiteral("no row with tag %1").arg(tag)));
}

// Replaces a field's text from the keyboard.
void JourneyType(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  if (!text.isEmpty()) QTest::keyClicks(field, text);
}

// A station's "station.cfg" on Apache as libconfig reads it; a parse failure fails the test.
bool JourneyConfig(const Show& show, const QString& path, libconfig::Config& config) {
  const QByteArray text = show.File(path);
  try {
    config.readString(text.constData());
  } catch (const libconfig::ParseException& e) {
    qWarning("%s at line %d of %s:\n%s", e.getError(), e.getLine(), qPrintable(path), text.constData());
    return false;
  }
  return true;
}

std::string JourneyText(const libconfig::Config& config, const char* name) {
  return std::string(static_cast<const char*>(config.lookup(name)));
}

// Waits for the controller to be told to read its stations again once, the queue to run empty
// and the rows to be read; then nothing more comes, and the user was shown `dialogs` dialogs in all.
bool JourneyStored(Show& show, StationsEditorPanel* panel, qsizetype dialogs = 0) {
  const auto told = [&] {
    if (show.presenter.shown.size() == dialogs) return true;
    qWarning() << "the user was told" << show.presenter.messages() << show.presenter.explanations();
    return false;
  };
  if (!show.controller.WaitFor(kJourneyLoadStations, 10000)) {
    qWarning() << "the controller got" << show.controller.Pending();
    return false;
  }
  if (!EventLoopWait::Until([panel] { return !panel->busy(); }, 10000)) return false;
  QStringList later;
  if (!EditorTest::ToldSoFar(show, later)) return false;
  if (later.contains(kJourneyLoadStations)) {
    qWarning() << "told more than once:" << later;
    return false;
  }
  return Show::Settled(panel) && told();
}

// The GSUB flags the controller was last asked for, from its lines; none when none came.
quint32 JourneyLastFlags(const QStringList& lines) {
  quint32 flags = 0;
  for (const QString& line : lines)
    if (line.startsWith(QLatin1String("GSUB flags="))) flags = line.mid(11).toUInt(nullptr, 16);
  return flags;
}

// The page's status text ("Station 1 · Page 2 · …") once it names the station and page.
bool JourneyPageShows(WebLibViewer* viewer, qint64 station, qint64 page) {
  const QString expected = QStringLiteral("Station %1 · Page %2 ·").arg(station).arg(page);
  const bool shown = WebPageScript::WaitFor(
      *viewer->page(), QStringLiteral("(document.querySelector('.selection-info') || {}).textContent"
                                      "?.startsWith(%1)")
                           .arg(QStringLiteral("'") + expected + u'\''));
  if (!shown)
    qWarning() << "the page shows"
               << WebPageScript::Evaluate(*viewer->page(), QStringLiteral("document.body.innerText")).toString();
  return shown;
}
}  // namespace

class StationsEditorJourneyTest : public QObject {
  Q_OBJECT

 private slots:
  void fromNewStationToDeletion() {
    Show show;
    show.active = true;
    STATIONS_OPEN(show, panel, {{"stations/0/station.cfg", StationFile(0, "Desk", "Selvane", 1, 2)}});
    show.controller.Clear();

    // ---- File > New: station 1, pending until saved; a touchscreen with two contacts and an output.
    show.window->activateWindow();
    QVERIFY(EventLoopWait::WindowActive(show.window));
    Show::Choose(panel, "Station Settings");
    QAction* fileNew = MainMenuBar::FileNew();
    QVERIFY(fileNew);
    fileNew->trigger();
    QCOMPARE(panel->mCurrentStationID(), 1);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    StationPropertiesPanel* station = panel->stationPanel;
    QVERIFY(station);
    JourneyChoose(station->TypeMenu(), qint64(StationStyles::TypeTag::Tarbel));
    JourneyType(station->NameField(), QStringLiteral("Foyer wall"));
    JourneyChoose(station->ContactCountMenu(), 2);
    JourneyChoose(station->OutputCountMenu(), 1);
    QVERIFY(!show.Exists("stations/1"));
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(toldSoFar.filter("cmd=").isEmpty());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(JourneyStored(show, panel));
    {
      libconfig::Config config;
      QVERIFY(JourneyConfig(show, "stations/1/station.cfg", config));
      QCOMPARE(int(config.lookup("station")), 1);
      QCOMPARE(JourneyText(config, "name"), std::string("Foyer wall"));
      QCOMPARE(JourneyText(config, "style"), std::string("Tarbel"));
      QCOMPARE(int(config.lookup("buttons")), -1);
      QCOMPARE(int(config.lookup("contacts")), 2);
      QCOMPARE(int(config.lookup("outputs")), 1);
      QCOMPARE(int(config.lookup("hasPages")), 1);
    }
    QVERIFY(Decoded(show.File("stations/1/p1/0.page"), std::make_shared<PageResource>()));
    QVERIFY(Decoded(show.File("stations/1/2.contact"), std::make_shared<TriggerResource>(-1)));
    QVERIFY(Decoded(show.File("stations/1/1.output"), std::make_shared<OutputResource>(-1)));
    QVERIFY(show.Exists("stations/1/html/1.layout"));
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QTRY_COMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(Show::Rows(panel).contains("Contact 2"));
    QVERIFY(Show::Rows(panel).contains("Output 1"));

    // ---- A second page, from the page menu's add button.
    show.controller.Clear();
    QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    QVERIFY(JourneyStored(show, panel));
    QCOMPARE(panel->mCurrentPageID(), 2);
    QVERIFY(Decoded(show.File("stations/1/p2/0.page"), std::make_shared<PageResource>()));
    QVERIFY(show.Exists("stations/1/html/2.layout"));
    QVERIFY(panel->pagePanel);

    // ---- The page guarded by a PIN; a ticked box left without digits is refused on Apply.
    PagePropertiesPanel* page = panel->pagePanel;
    QTest::mouseClick(page->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QTest::keyClicks(page->PINField(), QStringLiteral("4711"));
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(JourneyStored(show, panel));
    QCOMPARE(Decoded(show.File("stations/1/p2/0.page"), std::make_shared<PageResource>())->pin, QStringLiteral("4711"));
    JourneyType(page->PINField(), QString());
    QVERIFY(page->PINCheckBox()->selected());
    QVERIFY(panel->touched());
    show.controller.Clear();
    // Pressed without the field losing the focus, as a shortcut or an assistive press does.
    panel->ApplyButton()->click();
    QCOMPARE(show.presenter.messages(), QStringList{"Page 2 needs a PIN of 1 to 8 digits."});
    QVERIFY(!page->PINCheckBox()->selected());
    QVERIFY(!panel->busy());
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(kJourneyLoadStations));
    QCOMPARE(Decoded(show.File("stations/1/p2/0.page"), std::make_shared<PageResource>())->pin, QStringLiteral("4711"));
    // Applied again, the page is stored open, as the message said.
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(JourneyStored(show, panel, 1));
    QCOMPARE(Decoded(show.File("stations/1/p2/0.page"), std::make_shared<PageResource>())->pin, QString());

    // ---- The layout of page 2: the page is pointed at station 1's page 2, a button laid out
    // there becomes a button definition of the page, and Apply stores the layout.
    Show::Choose(panel, "Layout");
    QVERIFY(panel->LayoutEditor()->Visible());
    WebLibViewer* viewer = panel->LayoutEditor()->StationView();
    QVERIFY(EventLoopWait::Until([&] { return !viewer->isHidden(); }, 20000));
    QVERIFY(JourneyPageShows(viewer, 1, 2));
    show.controller.Clear();
    WebPageScript::Evaluate(*viewer->page(), QStringLiteral("[...document.querySelectorAll('button.tool')]"
                                                            ".find(b => b.textContent === 'Add Button').click()"));
    QVERIFY(show.controller.WaitFor(kJourneyLoadStations, 10000));
    QTRY_VERIFY(Show::Rows(panel).contains("Button 1"));
    QVERIFY(Decoded(show.File("stations/1/p2/1.button"), std::make_shared<TriggerResource>(-1)));
    QTRY_VERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY2(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=Load Page 1.2"), 20000),
             qPrintable(show.controller.Pending().join('\n')));
    QTRY_VERIFY(!panel->touched());
    const QByteArray layout = show.File("stations/1/html/2.layout");
    QVERIFY2(layout.contains("vsButton"), layout.constData());
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(kJourneyLoadStations));

    // ---- Renumbered to 9 from the station's number field: the whole folder moves.
    Show::Choose(panel, "Station Settings");
    station = panel->stationPanel;
    QVERIFY(station);
    JourneyType(station->NumberField(), QStringLiteral("9"));
    QVERIFY(panel->touched());
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(JourneyStored(show, panel, 1));
    QCOMPARE(panel->mCurrentStationID(), 9);
    QVERIFY(!show.Exists("stations/1"));
    {
      libconfig::Config config;
      QVERIFY(JourneyConfig(show, "stations/9/station.cfg", config));
      // The number is the folder's; the station's address on its bus stays.
      QCOMPARE(int(config.lookup("station")), 1);
      QCOMPARE(JourneyText(config, "name"), std::string("Foyer wall"));
    }
    QVERIFY(show.Exists("stations/9/p2/1.button"));
    QCOMPARE(show.File("stations/9/html/2.layout"), layout);
    QCOMPARE(panel->StationMenu()->currentText(), QStringLiteral("9: Foyer wall"));
    // The layout page follows the station to its new number.
    Show::Choose(panel, "Layout");
    QVERIFY(JourneyPageShows(viewer, 9, panel->mCurrentPageID()));

    // ---- Deleted with the station's remove button: the folder goes and station 0 is shown.
    show.controller.Clear();
    QTest::mouseClick(panel->StationDeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages().last(), QStringLiteral("Do you want to delete the Station \"Foyer wall\"?"));
    QVERIFY(show.controller.WaitFor(kJourneyLoadStations, 10000));
    QVERIFY(EventLoopWait::Until([panel] { return !panel->busy(); }, 10000));
    QVERIFY(!show.Exists("stations/9"));
    QCOMPARE(panel->mCurrentStationID(), 0);
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 1);
    QVERIFY(show.Exists("stations/0/station.cfg"));
  }

  // The controller's trigger notice comes over its live channel: the editor subscribes while it
  // is shown, reads the buttons again when told, and gives the subscription up when left.
  void triggerNoticeOverTheLiveChannel() {
    Show show;
    show.live = true;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Desk", "Selvane", 1, 2)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "House")},
                   {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stage")}});
    const quint32 flag = LiveRecords::SubscriptionFlag(LiveRecords::kTRGC);
    QVERIFY(flag != 0);
    QVERIFY(EventLoopWait::Until([&] { return JourneyLastFlags(show.controller.Pending()) & flag; }, 10000));
    QVERIFY(Show::Rows(panel).contains("Button 2: Stage"));

    QVERIFY(
        show.apache.WriteFile(show.kShow + "stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Band")));
    QVERIFY(show.controller.Command(QStringLiteral("push notice TRGC")));
    QTRY_VERIFY_WITH_TIMEOUT(Show::Rows(panel).contains("Button 2: Band"), 10000);

    // Another item of the window: the subscription goes and a notice reads nothing.
    show.window->SelectItemByName(QStringLiteral("Cues"), QStringLiteral("RESOURCES"));
    QVERIFY(EventLoopWait::Until([&] { return !(JourneyLastFlags(show.controller.Pending()) & flag); }, 10000));
    QVERIFY(
        show.apache.WriteFile(show.kShow + "stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Later")));
    // Told after the editor, had it stayed an observer: once it has the notice, what the editor
    // would read for it is in the window's queue, and done once the window is at rest.
    LiveRecordsSeen notices(*show.vestro, LiveRecords::kTRGC);
    QVERIFY(show.controller.Command(QStringLiteral("push notice TRGC")));
    QVERIFY(EventLoopWait::Until([&] { return notices.seen == 1; }, 10000));
    QStringList told;
    QVERIFY(EditorTest::ToldSoFar(show, told));
    QVERIFY(!Show::Rows(panel).contains("Button 2: Later"));
  }

  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("row");
    for (const bool dark : {false, true})
      for (const char* row : {"Station Settings", "Page Settings", "Button 1: House lights to half", "Contact 1: Door",
                              "Output 1", "Port 1: COM1", "Layout"})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + u' ' + row)) << dark << QString::fromLatin1(row);
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(QString, row);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    show.active = true;
    STATIONS_OPEN(
        show, panel,
        {{"stations/0/station.cfg", StationFile(0, "Wall panel by the main entrance", "Tarbel", 4, -1, 1, 1, 1, true)},
         {"stations/0/p1/0.page", PageFile(1, "Main")},
         {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "House lights to half")},
         {"stations/0/1.contact", TriggerFile(1, TriggerResource::kContact, "Door")},
         {"stations/0/1.output", OutputResource(1).StringValue()},
         {"stations/0/1.port", PortResource(1).StringValue()}});
    QTRY_VERIFY(Show::Rows(panel).contains(row));
    QVERIFY(Show::Settled(panel));
    // The station's panel, shown first, scrolled to its end: the next panel starts at its top.
    ScrollContainer* area = panel->ScrollView();
    if (row != QLatin1String("Station Settings")) area->ScrollBarV->setValue(area->ScrollBarV->maximum());
    Show::Choose(panel, row);
    QVERIFY(Show::Settled(panel));
    QWidget* hosted = nullptr;
    WebLibViewer* viewer = panel->LayoutEditor()->StationView();
    QRect status;  // the page's status text, where the page draws it
    QImage image;
    if (row == QLatin1String("Layout")) {
      QVERIFY(EventLoopWait::Until([&] { return !viewer->isHidden(); }, 20000));
      QVERIFY(JourneyPageShows(viewer, 0, 1));
      const QJsonObject box =
          QJsonDocument::fromJson(
              WebPageScript::Evaluate(
                  *viewer->page(), "JSON.stringify(document.querySelector('.selection-info').getBoundingClientRect())")
                  .toString()
                  .toUtf8())
              .object();
      const QPoint origin = viewer->mapTo(show.window, QPoint(0, 0));
      status = QRect(origin.x() + int(box["left"].toDouble()), origin.y() + int(box["top"].toDouble()) - 1,
                     int(box["width"].toDouble()), int(box["height"].toDouble()));
      QVERIFY(status.width() > 0);
      QVERIFY2(status.right() <= origin.x() + viewer->width(), "the page's status runs out of the area");
      // The page paints after it has laid itself out: the picture is the first that shows its status.
      (void)EventLoopWait::Until(
          [&] {
            image = show.window->grab().toImage();
            const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, status);
            return seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast;
          },
          20000);
    } else {
      hosted = panel->ScrollView()->currentPanel();
      QVERIFY(hosted && hosted->isVisible());
      WindowFit::Settle(*show.window);
      image = show.window->grab().toImage();
    }
    QDir().mkpath(TestSupport::OutputDir());
    QString name = row.section(u':', 0, 0);
    name.replace(u' ', u'-');
    QVERIFY(image.save(TestSupport::OutputDir() +
                       QStringLiteral("/StationsEditorWindow-%1-%2.png").arg(name, DesktopAppearance::Name(dark))));
    const auto measure = [&](const QRect& area, const QString& what) {
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.inkPixels > 0, qPrintable(what + QStringLiteral(" drew nothing")));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(what + u' ' + seen.Describe()));
    };
    if (!hosted) {
      measure(status, QStringLiteral("the page's status"));
      return;
    }
    // The panel spans the area beside the scroll bar, and every control lies within it; the area
    // scrolls as far as this panel reaches.
    if (hosted != panel->stationPanel) {
      QCOMPARE(hosted->y(), 0);
      QCOMPARE(area->contentHeight(), hosted->height());
    }
    QVERIFY2(hosted->width() <= area->ScrollCanvas->width(), qPrintable(QStringLiteral("%1 is %2 wide in %3")
                                                                            .arg(hosted->metaObject()->className())
                                                                            .arg(hosted->width())
                                                                            .arg(area->ScrollCanvas->width())));
    for (const QWidget* control : hosted->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isHidden()) continue;
      QVERIFY2(control->geometry().right() < hosted->width(),
               qPrintable(QStringLiteral("%1 \"%2\" ends at %3 of %4")
                              .arg(control->metaObject()->className(), control->accessibleName())
                              .arg(control->geometry().right())
                              .arg(hosted->width())));
    }
    // The first caption of the panel (its title).
    const QList<QLabel*> labels = hosted->findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(),
                                    [](const QLabel* label) { return label->isVisible() && !label->text().isEmpty(); });
    QVERIFY(title != labels.end());
    measure(QRect((*title)->mapTo(show.window, QPoint(0, 0)), (*title)->size()), (*title)->text());
  }
};

VS_TEST(StationsEditorJourneyTest)
#include "StationsEditorJourney_test.moc"
