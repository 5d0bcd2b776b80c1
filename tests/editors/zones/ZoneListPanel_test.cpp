// The zone list against Apache and the fake controller, and on an offline project folder: zones
// listed with their preset counts, playback and channels; a zone created (folder, record,
// "LOAD ZONES") and deleted; names that would leave "presets/" and zones that exist never touch a
// file; failures reported; a folder without a zone record listed as no zone, saying so; the
// presets page's way to the zone list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "HeldReply.h"
#include "ListControlFillerBar.h"
#include "MarkupProbe.h"
#include "MessageBoxPresenter.h"
#include "PresetsListPanel.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "ZoneListPanel.h"
#include "ZoneResource.h"
#include "ZoneTestSupport.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "popovers/NewCueStackWindow.h"

using ZoneTest::ZoneFile;
using ZoneTest::ZoneShow;

namespace {
const QList<std::pair<QString, QByteArray>> kZoneFiles = {
    {QStringLiteral("presets/Stage/0.zone"), ZoneFile(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})},
    {QStringLiteral("presets/Stage/1.preset"), QByteArray("P")},
    {QStringLiteral("presets/Stage/2.PRESET"), QByteArray("P")},
    {QStringLiteral("presets/Stage/notes.txt"), QByteArray("n")},
    {QStringLiteral("presets/Stage/x.preset/"), QByteArray()},
    {QStringLiteral("presets/House/0.zone"), ZoneFile(0, {})},
    {QStringLiteral("presets/readme.txt"), QByteArray("not a zone")}};

// A project folder "Tour/" holding a show, its zones page open in the window.
struct OfflineZones {
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  QTemporaryDir dir;
  std::unique_ptr<Vestro> project;
  ShowEditorWindow* window = nullptr;
  ZoneListPanel* panel = nullptr;

  QString Path(const QString& file) const { return dir.filePath(QStringLiteral("Tour/") + file); }
  bool Write(const QString& file, const QByteArray& data) const {
    QFile out(Path(file));
    return QDir().mkpath(QFileInfo(out).path()) && out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
  }
  // `folders` are made before the show opens.
  bool Start(const QStringList& folders) {
    ZoneListPanel::Register();
    for (const QString& folder : folders)
      if (!QDir().mkpath(Path(folder))) return false;
    if (!Write(QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    project = EditorTest::Project(dir.filePath("Tour.vs2"));
    window = EditorTest::Open(project.get(), dir.filePath("Tour") + u'/');
    if (!window) return false;
    window->bundlePath = dir.filePath("Tour.vs2");
    window->show();
    window->SelectItemByName(QStringLiteral("Zones"), QStringLiteral("RESOURCES"));
    panel = dynamic_cast<ZoneListPanel*>(window->currentPanel());
    if (!panel) return false;
    QSignalSpy settled(panel, &ZoneListPanel::ListingSettled);
    return EventLoopWait::Signalled(settled, 10000) || !settled.isEmpty();
  }
  ~OfflineZones() {
    if (window && !EditorTest::CloseAndWait(window)) qWarning("The project's window did not close");
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kZoneList), nullptr);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPresetsList), nullptr);
  }
};
}  // namespace

class ZoneListPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsZonesWithTheirValues();
  void emptyShowSaysHowToAddAZone();
  void playbackTheShowHasNotReadsNone();
  void createsAndDeletesAZone();
  void zoneBeingCreatedIsNotCreatedTwice();
  void namesOutsidePresetsAreRefused_data();
  void namesOutsidePresetsAreRefused();
  void existingZoneIsNeverReplaced();
  void existingZoneIsNeverReplacedOffline();
  void entryInTheFoldersPlaceIsFoundInAnyCase_data();
  void entryInTheFoldersPlaceIsFoundInAnyCase();
  void failuresAreReported_data();
  void failuresAreReported();
  void refusedCreationSaysWhatIsThere_data();
  void refusedCreationSaysWhatIsThere();
  void folderWithoutRecordSaysWhatItIs_data();
  void folderWithoutRecordSaysWhatItIs();
  void markedZoneIsReadAgain();
  void folderBeingCreatedWaitsForItsRecord();
  void folderWhoseListingFailedIsNotCountedEmpty();
  void presetsPageLeadsToTheZones();
  void hostileZoneNamesShowAsText_data();
  void hostileZoneNamesShowAsText();
  void hostileFolderNamesShowAsTextInTheirTip_data();
  void hostileFolderNamesShowAsTextInTheirTip();
};

void ZoneListPanelTest::listsZonesWithTheirValues() {
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("House 0 1 []; Stage 2 3 [1-10, 12]"));
  QCOMPARE(panel->listCaption()->Text(), QStringLiteral("2 zones"));
  QVERIFY(!panel->deleteButton()->isEnabled());
}

// A show without zones says, in the list's caption and in its middle, what every other editor's
// empty list says.
void ZoneListPanelTest::emptyShowSaysHowToAddAZone() {
  ZoneShow show;
  QVERIFY(show.Start({{QStringLiteral("presets/readme.txt"), QByteArray("not a zone")}}));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  const QString empty = QStringLiteral("No Zones (Click \"+\" to add a new Zone)");
  QTRY_COMPARE(panel->listCaption()->Text(), empty);
  QCOMPARE(panel->objectList()->RowCount(), 0);
  QCOMPARE(panel->objectList()->emptyText(), empty);
}

// The playback column names a playback only when the show has it, as the zone's settings do.
void ZoneListPanelTest::playbackTheShowHasNotReadsNone() {
  ZoneShow show;
  QList<std::pair<QString, QByteArray>> files = kZoneFiles;
  files.append({QStringLiteral("show.cfg"), QByteArray("name = \"Demo\";\ndmx = { playbackCount = 2; };\n")});
  QVERIFY(show.Start(files));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("House 0 1 []; Stage 2 3 [1-10, 12]"));
  const auto text = [panel](const QString& name) {
    return panel->PlaybackText(panel->rows()[panel->GetRowForZoneName(name)]);
  };
  QCOMPARE(text(QStringLiteral("House")), QStringLiteral("1"));
  // Stage names playback 3 of a show of two.
  QCOMPARE(text(QStringLiteral("Stage")), QStringLiteral("None"));
}

void ZoneListPanelTest::createsAndDeletesAZone() {
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  show.controller.Clear();
  panel->CreateNewZoneHandler(QStringLiteral("Balcony"));
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD ZONES"), 10000));
  QTRY_VERIFY(panel->GetRowForZoneName(QStringLiteral("Balcony")) >= 0);
  QTRY_VERIFY(!panel->rows()[panel->GetRowForZoneName(QStringLiteral("Balcony"))].loading);
  ZoneResource stored;
  stored.SetStringValue(show.File(QStringLiteral("presets/Balcony/0.zone")));
  QVERIFY(stored.valid);
  QCOMPARE(stored.playbackIndex, quint8(0));
  QCOMPARE(stored.mask, QByteArray(ZoneResource::kMaskSize, '\0'));
  QCOMPARE(panel->objectList()->selectedRow(), -1);

  panel->objectList()->setSelectedRow(panel->GetRowForZoneName(QStringLiteral("Stage")));
  show.presenter.answer = DialogPresenter::Button::Cancel;
  panel->DeleteSelectedZone();
  QCOMPARE(show.presenter.shown.size(), 1);
  QCOMPARE(show.presenter.shown.first().message, QStringLiteral("Do you want to delete zone \"Stage\"?"));
  show.presenter.answer = DialogPresenter::Button::Action;
  panel->DeleteSelectedZone();
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD ZONES"), 10000));
  QTRY_COMPARE(panel->GetRowForZoneName(QStringLiteral("Stage")), -1);
  QVERIFY(!show.apache.Exists(show.kShow + QStringLiteral("presets/Stage/1.preset")));
  QCOMPARE(show.presenter.shown.size(), 2);
}

// A zone's row shows once it is made: asked for again meanwhile (New Zone twice on a slow link),
// the second is refused in words, and the first is made and told as nothing but made.
void ZoneListPanelTest::zoneBeingCreatedIsNotCreatedTwice() {
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  show.controller.Clear();
  panel->CreateNewZoneHandler(QStringLiteral("Balcony"));
  panel->CreateNewZoneHandler(QStringLiteral("Balcony"));
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD ZONES"), 10000));
  QTRY_VERIFY(panel->GetRowForZoneName(QStringLiteral("Balcony")) >= 0);
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The zone \"Balcony\" is being created already.")});
  ZoneResource stored;
  stored.SetStringValue(show.File(QStringLiteral("presets/Balcony/0.zone")));
  QVERIFY(stored.valid);
}

void ZoneListPanelTest::namesOutsidePresetsAreRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("parent") << QStringLiteral("../cues");
  QTest::newRow("dot dot") << QStringLiteral("..");
  QTest::newRow("slash") << QStringLiteral("a/b");
  QTest::newRow("backslash") << QStringLiteral("a\\b");
  QTest::newRow("quote") << QStringLiteral("a\"b");
}

void ZoneListPanelTest::namesOutsidePresetsAreRefused() {
  QFETCH(QString, name);
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  show.controller.Clear();
  panel->CreateNewZoneHandler(name);
  QCOMPARE(show.presenter.shown.size(), 1);
  QVERIFY(!show.apache.Exists(QStringLiteral("shows/cues/0.zone")));
  QVERIFY(!show.apache.Exists(show.kShow + QStringLiteral("cues/0.zone")));
  QVERIFY(!show.apache.Exists(show.kShow + QStringLiteral("presets/a")));
  QStringList toldSoFar;
  QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
  QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD ZONES")));
}

void ZoneListPanelTest::existingZoneIsNeverReplaced() {
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  // Listed already: refused at once, in any letter case, in the words the sheet uses for it.
  panel->CreateNewZoneHandler(QStringLiteral("stage"));
  QCOMPARE(show.presenter.shown.size(), 1);
  QCOMPARE(show.presenter.messages().last(), QStringLiteral("A zone \"Stage\" already exists."));
  // Made after the listing: the controller refuses the folder.
  const QByteArray late = ZoneFile(5, {7});
  QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("presets/Late/0.zone"), late));
  panel->CreateNewZoneHandler(QStringLiteral("Late"));
  QTRY_COMPARE(show.presenter.shown.size(), 2);
  QCOMPARE(show.presenter.messages().last(), QStringLiteral("The zone \"Late\" could not be created."));
  QVERIFY(show.presenter.explanations().last().contains(QStringLiteral("A zone \"Late\" already exists.")));
  QCOMPARE(show.File(QStringLiteral("presets/Late/0.zone")), late);
}

void ZoneListPanelTest::existingZoneIsNeverReplacedOffline() {
  OfflineZones zones;
  QVERIFY(zones.Start({QStringLiteral("presets/Late")}));
  ZoneListPanel* panel = zones.panel;
  RecordingPresenter& presenter = zones.presenter;
  QCOMPARE(panel->rows().size(), 1);
  // A zone record written after the listing is found before anything is stored.
  const QByteArray late = ZoneFile(5, {7});
  QVERIFY(zones.Write(QStringLiteral("presets/Late/0.zone"), late));
  QVERIFY(zones.Write(QStringLiteral("presets/Again/0.zone"), late));
  panel->CreateNewZoneHandler(QStringLiteral("Again"));
  QTRY_COMPARE(presenter.shown.size(), 1);
  QCOMPARE(presenter.messages().first(), QStringLiteral("The zone \"Again\" could not be created."));
  QVERIFY(presenter.explanations().first().contains(QStringLiteral("A zone \"Again\" already exists.")));
  QFile check(zones.Path(QStringLiteral("presets/Again/0.zone")));
  QVERIFY(check.open(QIODevice::ReadOnly));
  QCOMPARE(check.readAll(), late);
  // A name that would leave "presets/" makes nothing in the project folder either.
  panel->CreateNewZoneHandler(QStringLiteral("../../outside"));
  QCOMPARE(presenter.shown.size(), 2);
  QVERIFY(!QFileInfo::exists(zones.dir.filePath("outside")));
  // A file where the zone's folder would be, put there after the listing, is told as in the way
  // and stays as it was.
  QVERIFY(zones.Write(QStringLiteral("presets/Foo"), "F"));
  panel->CreateNewZoneHandler(QStringLiteral("Foo"));
  QTRY_COMPARE(presenter.shown.size(), 3);
  QCOMPARE(presenter.messages().last(), QStringLiteral("The zone \"Foo\" could not be created."));
  QVERIFY2(presenter.explanations().last().endsWith(
               QStringLiteral("A file \"presets/Foo\" is where the zone's folder would be. A zone of that name can be "
                              "made once that file is gone.")),
           qPrintable(presenter.explanations().last()));
  QVERIFY(QFileInfo(zones.Path(QStringLiteral("presets/Foo"))).isFile());
}

void ZoneListPanelTest::entryInTheFoldersPlaceIsFoundInAnyCase_data() {
  QTest::addColumn<bool>("online");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("explanation");
  const QString file = QStringLiteral(
      "A file \"presets/%1\" is where the zone's folder would be. A zone of that name can be made once that file is gone.");
  for (const bool online : {false, true}) {
    const char* where = online ? "online" : "offline";
    QTest::addRow("%s, a file in other letters", where) << online << "foo" << file.arg("foo");
    QTest::addRow("%s, a file in the same letters", where) << online << "Foo" << file.arg("Foo");
    QTest::addRow("%s, a zone in other letters", where)
        << online << "foo/" << QStringLiteral("A zone \"foo\" already exists. A zone of that name can be made once that folder is gone.");
  }
}

// New Zone never makes a zone's folder beside a file or folder of "presets/" whose name differs
// from it only in letter case (a project folder and Apache would make it; the controller's card
// cannot tell the two apart), nor over a file of its name: it is told in the entry's own letters,
// whether the entry was listed or came after, and nothing is made.
void ZoneListPanelTest::entryInTheFoldersPlaceIsFoundInAnyCase() {
  QFETCH(bool, online);
  QFETCH(QString, entry);
  QFETCH(QString, explanation);
  const QString path = QStringLiteral("presets/") + entry;
  const QByteArray data = entry.endsWith(u'/') ? ZoneFile(1, {3}) : QByteArray("F");
  const QString stored = entry.endsWith(u'/') ? path + QStringLiteral("0.zone") : path;
  const QString made = QStringLiteral("presets/Foo/0.zone");
  for (const bool listed : {true, false}) {
    RecordingPresenter* presenter = nullptr;
    ZoneListPanel* panel = nullptr;
    ShowEditorWindow* window = nullptr;
    std::function<QByteArray(const QString&)> read;
    std::function<bool(const QString&)> exists;
    std::optional<ZoneShow> show;
    std::optional<OfflineZones> offline;
    if (online) {
      show.emplace();
      QList<std::pair<QString, QByteArray>> start = kZoneFiles;
      if (listed) start.append({stored, data});
      QVERIFY(show->Start(start));
      panel = show->Zones();
      QVERIFY(listed || show->apache.WriteFile(show->kShow + stored, data));
      presenter = &show->presenter;
      window = show->window;
      read = [&show](const QString& file) { return show->File(file); };
      exists = [&show](const QString& file) { return show->apache.Exists(show->kShow + file); };
    } else {
      offline.emplace();
      QVERIFY(!listed || offline->Write(stored, data));
      QVERIFY(offline->Start({QStringLiteral("presets/Late")}));
      QVERIFY(listed || offline->Write(stored, data));
      panel = offline->panel;
      presenter = &offline->presenter;
      window = offline->window;
      read = [&offline](const QString& file) {
        QFile in(offline->Path(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
      };
      exists = [&offline](const QString& file) { return QFileInfo::exists(offline->Path(file)); };
    }
    QVERIFY(panel);
    panel->CreateNewZoneHandler(QStringLiteral("Foo"));
    QVERIFY(EditorTest::WaitIdle(window));
    const QString listedWords = QStringLiteral("A zone \"foo\" already exists.");
    if (listed && entry == QLatin1String("foo/")) {
      // Listed: refused at once, in the sheet's words.
      QCOMPARE(presenter->messages(), QStringList{listedWords});
    } else {
      QCOMPARE(presenter->messages(), QStringList{QStringLiteral("The zone \"Foo\" could not be created.")});
      QCOMPARE(presenter->explanations(), QStringList{explanation});
    }
    QCOMPARE(read(stored), data);
    if (entry != QLatin1String("Foo")) QVERIFY(!exists(made));
  }
}

void ZoneListPanelTest::failuresAreReported_data() {
  QTest::addColumn<QString>("refusal");
  QTest::addColumn<QString>("message");
  QTest::newRow("folder") << QStringLiteral("MKCOL presets/Balcony/") << QStringLiteral("could not be created");
  QTest::newRow("record") << QStringLiteral("PUT presets/Balcony/0.zone") << QStringLiteral("could not be created");
  QTest::newRow("deletion") << QStringLiteral("DELETE presets/Stage/") << QStringLiteral("could not be deleted");
}

void ZoneListPanelTest::failuresAreReported() {
  QFETCH(QString, refusal);
  QFETCH(QString, message);
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles, {refusal}));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  if (refusal.startsWith(QLatin1String("DELETE"))) {
    panel->objectList()->setSelectedRow(panel->GetRowForZoneName(QStringLiteral("Stage")));
    panel->DeleteSelectedZone(false);
  } else {
    panel->CreateNewZoneHandler(QStringLiteral("Balcony"));
  }
  QTRY_COMPARE(show.presenter.shown.size(), 1);
  QVERIFY2(show.presenter.messages().first().contains(message), qPrintable(show.presenter.messages().first()));
  // Told by the window, in words.
  QVERIFY2(show.presenter.explanations().first().startsWith(
               QStringLiteral("The controller did not store it: HTTP status 403 (Forbidden).")),
           qPrintable(show.presenter.explanations().first()));
}

void ZoneListPanelTest::refusedCreationSaysWhatIsThere_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<bool>("late");
  QTest::addColumn<QStringList>("refusals");
  QTest::addColumn<QString>("step");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("explanation");
  const QString barHere =
      QStringLiteral("The folder \"presets/Bar/\" holds no zone record (\"0.zone\"), so it is no zone.");
  const QString remedy =
      QStringLiteral("Another client may be making one there; if not, Delete Zone takes the folder away with all it holds.");
  const QString inTheWay = QStringLiteral("A zone of that name can be made once that folder is gone.");
  const QString refused = QStringLiteral("The controller did not store it: HTTP status 405 (Method Not Allowed). ");
  const QString forbidden = QStringLiteral("The controller did not store it: HTTP status 403 (Forbidden). ");
  const QString notFound = QStringLiteral("The controller did not store it: HTTP status 404 (Not Found). ");
  const QStringList none;
  // A folder listed without a record: the sheet notes it as the name is typed, a creation asked
  // for all the same is refused at once, and Delete Zone asks about the folder.
  QTest::newRow("listed without a record, typed")
      << QStringList{"presets/Bar/1.preset"} << false << none << "type" << "bar" << QString(barHere + u' ' + remedy) << QString();
  QTest::newRow("listed without a record, created")
      << QStringList{"presets/Bar/1.preset"} << false << none << "create" << "Bar" << barHere << remedy;
  QTest::newRow("listed without a record, deleted")
      << QStringList{"presets/Bar/1.preset"} << false << none << "delete" << "Bar"
      << "Do you want to delete the folder \"presets/Bar/\"?"
      << "It holds no zone record; its 1 preset is deleted with it. This operation cannot be undone.";
  QTest::newRow("listed without a record, its presets deleted")
      << QStringList{"presets/Bar/1.preset", "presets/Bar/2.preset"} << false << none << "delete" << "Bar"
      << "Do you want to delete the folder \"presets/Bar/\"?"
      << "It holds no zone record; its 2 presets are deleted with it. This operation cannot be undone.";
  QTest::newRow("listed without a record, its presets and a file deleted")
      << QStringList{"presets/Bar/1.preset", "presets/Bar/2.preset", "presets/Bar/notes.txt"} << false << none
      << "delete" << "Bar" << "Do you want to delete the folder \"presets/Bar/\"?"
      << "It holds no zone record; its 2 presets and 1 other file are deleted with it. This operation cannot be "
         "undone.";
  QTest::newRow("listed without a record, its files deleted")
      << QStringList{"presets/Bar/a.txt", "presets/Bar/b.txt"} << false << none << "delete" << "Bar"
      << "Do you want to delete the folder \"presets/Bar/\"?"
      << "It holds no zone record; its 2 files are deleted with it. This operation cannot be undone.";
  // Made after the listing: the controller refuses the folder, and the user reads what is in it.
  QTest::newRow("a folder without a record made after the listing")
      << QStringList{"presets/Bar/1.preset"} << true << none << "create" << "Bar" << "The zone \"Bar\" could not be created."
      << QString(refused + barHere + u' ' + remedy);
  QTest::newRow("a zone made after the listing")
      << QStringList{"presets/Bar/0.zone"} << true << none << "create" << "Bar" << "The zone \"Bar\" could not be created."
      << QString(refused + "A zone \"Bar\" already exists. " + inTheWay);
  // A file where the zone's folder would be, listed or not: looked for before the folder is
  // asked for, so that what the user reads is there when it is said.
  const QString fileHere =
      QStringLiteral("A file \"presets/Foo\" is where the zone's folder would be. A zone of that name can be made once "
                     "that file is gone.");
  QTest::newRow("a file of the name listed")
      << QStringList{"presets/Foo"} << false << none << "create" << "Foo" << "The zone \"Foo\" could not be created."
      << fileHere;
  QTest::newRow("a file of the name made after the listing")
      << QStringList{"presets/Foo"} << true << none << "create" << "Foo" << "The zone \"Foo\" could not be created."
      << fileHere;
  // A file listed and taken away before New Zone is no longer in the way: the zone is made.
  QTest::newRow("a file of the name listed, gone since")
      << QStringList{"presets/Foo"} << false << none << "create, gone first" << "Foo" << QString() << QString();
  // The controller refused the folder as there, and it went before it was looked into: the user
  // reads that nothing is there now, never that Delete Zone would take a folder away.
  QTest::newRow("a folder refused as there, gone before the look")
      << QStringList{"presets/Bar/1.preset"} << true << none << "create, gone on its refusal" << "Bar"
      << "The zone \"Bar\" could not be created."
      << QString(refused + "Nothing is in its place now: what was there has gone since. A zone of that name can be "
                           "made now.");
  // Gone before the look, and a zone of the name made there (by another client) while the look
  // into its folder was answered: the user reads of a folder made meanwhile, and its row shows.
  QTest::newRow("a folder refused as there, a zone made before the look")
      << QStringList{"presets/Bar/1.preset"} << true << none << "create, made again before its look" << "Bar"
      << "The zone \"Bar\" could not be created."
      << QString(refused + "A folder \"presets/Bar/\" has been made in its place meanwhile. " + inTheWay);
  // Nothing in the way at the look before the folder's making, a file put there before it: the
  // refusal's look cannot read "presets/", and the user reads so, never to make it again.
  QTest::newRow("a file put there after the look, the refusal's look failing")
      << QStringList{"presets/Foo"} << true << none << "create, the refusal's look failing" << "Foo"
      << "The zone \"Foo\" could not be created."
      << QString(notFound + "What is in its place could not be read. A zone of that name can be made once nothing "
                            "is in its place.");
  // Its record and the empty folder's deletion refused: the folder is in the way.
  QTest::newRow("its record and the folder's deletion refused")
      << none << false << QStringList{"DELETE presets/Bar/", "PUT presets/Bar/0.zone"} << "create" << "Bar"
      << "The zone \"Bar\" could not be created."
      << QString(forbidden + "Its empty folder \"presets/Bar/\" could not be taken away. " + inTheWay);
}

// What the user reads of a zone New Zone cannot make, or of a folder Delete Zone would take, is
// true to what is there: a zone, or a folder without a zone record, and what can be done.
void ZoneListPanelTest::refusedCreationSaysWhatIsThere() {
  QFETCH(QStringList, files);
  QFETCH(bool, late);
  QFETCH(QStringList, refusals);
  QFETCH(QString, step);
  QFETCH(QString, name);
  QFETCH(QString, message);
  QFETCH(QString, explanation);
  ZoneShow show;
  const auto data = [](const QString& file) {
    return file.endsWith(QLatin1String(".zone")) ? ZoneFile(1, {3}) : QByteArray("P");
  };
  // What is there goes after the listing, or once the controller has answered the folder's making
  // (held at the proxy until then), before the look into it.
  const bool goneFirst = step == QLatin1String("create, gone first");
  const bool madeAgain = step == QLatin1String("create, made again before its look");
  const bool goneOnRefusal = madeAgain || step == QLatin1String("create, gone on its refusal");
  const bool lookFails = step == QLatin1String("create, the refusal's look failing");
  const auto takeAway = [&] {
    for (const QString& file : files) {
      // The file, or the folder of "presets/" it is in.
      const QString place = show.apache.root() + u'/' + show.kShow + file.section(u'/', 0, 1);
      if (!(QFileInfo(place).isDir() ? QDir(place).removeRecursively() : QFile::remove(place))) return false;
    }
    return true;
  };
  if (goneOnRefusal || lookFails) show.replyDelay = 1;
  QList<std::pair<QString, QByteArray>> start = kZoneFiles;
  if (!late)
    for (const QString& file : files) start.append({file, data(file)});
  QVERIFY(show.Start(start, refusals));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  if (late && !lookFails)
    for (const QString& file : files) QVERIFY(show.apache.WriteFile(show.kShow + file, data(file)));
  if (goneFirst) QVERIFY(takeAway());
  // How often the server has answered a request so far (it logs a request once it has).
  const auto answered = [&](const QString& method, const QString& path) {
    const QByteArray request = ' ' + (method + QStringLiteral(" /sdcard/") + path).toLatin1();
    const QList<QByteArray> log = show.apache.AccessLog();
    return std::count_if(log.cbegin(), log.cend(), [&](const QByteArray& line) { return line.endsWith(request); });
  };
  // Answered by the server once more than before New Zone (the page's listing asked for some of
  // them already), its answer held on the way.
  QHash<QString, qsizetype> before;
  const auto answeredAndHeld = [&](const QString& method, const QString& path) {
    const QString request = method + QStringLiteral(" /sdcard/") + path;
    return ReplyHeldAtProxy(show.proxy, request + QStringLiteral(" HTTP")) &&
           EventLoopWait::Until([&] { return answered(method, path) > before.value(request); });
  };
  if (goneFirst || goneOnRefusal || lookFails) {
    const QString folder = show.kShow + QStringLiteral("presets/") + name + u'/';
    const QString presets = show.kShow + QStringLiteral("presets/");
    // Only the requests on its folder, or on "presets/" itself, wait.
    if (goneOnRefusal)
      QVERIFY(show.proxy.Command(QStringLiteral("hold ") + folder + QStringLiteral(" HTTP"), QStringLiteral("HOLDING")));
    if (lookFails)
      QVERIFY(show.proxy.Command(QStringLiteral("hold PROPFIND /sdcard/") + presets + QStringLiteral(" HTTP"),
                                 QStringLiteral("HOLDING")));
    for (const auto& [method, path] : {std::pair{QStringLiteral("MKCOL"), folder},
                                       std::pair{QStringLiteral("PROPFIND"), folder},
                                       std::pair{QStringLiteral("PROPFIND"), presets}})
      before.insert(method + QStringLiteral(" /sdcard/") + path, answered(method, path));
    panel->CreateNewZoneHandler(name);
    if (goneOnRefusal) {
      QVERIFY(answeredAndHeld(QStringLiteral("MKCOL"), folder));
      QVERIFY(takeAway());
      if (madeAgain) {
        // The look into its folder is answered (nothing there), and held on the way while another
        // client makes the zone.
        QVERIFY(show.proxy.Command(QStringLiteral("release MKCOL"), QStringLiteral("RELEASED")));
        QVERIFY(answeredAndHeld(QStringLiteral("PROPFIND"), folder));
        QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("presets/Bar/0.zone"), ZoneFile(1, {3})));
      }
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    if (lookFails) {
      // The file comes once the look before the folder's making has found nothing; "presets/" is
      // then refused.
      QVERIFY(answeredAndHeld(QStringLiteral("PROPFIND"), presets));
      for (const QString& file : files) QVERIFY(show.apache.WriteFile(show.kShow + file, data(file)));
      QVERIFY(show.proxy.Command(QStringLiteral("refuse PROPFIND /sdcard/") + presets + QStringLiteral(" HTTP"),
                                 QStringLiteral("REFUSING")));
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(show.presenter.explanations(), explanation.isEmpty() ? QStringList() : QStringList{explanation});
    // Made where nothing is in the way; else nothing is made, and a zone another client made shows.
    QCOMPARE(show.apache.Exists(show.kShow + QStringLiteral("presets/") + name + QStringLiteral("/0.zone")),
             message.isEmpty() || madeAgain);
    if (madeAgain) QVERIFY(EventLoopWait::Until([&] { return ZoneShow::Rows(panel).startsWith(QStringLiteral("Bar 0 2 [3]; ")); }));
    return;
  }
  if (step == QLatin1String("type")) {
    QTest::mouseClick(panel->newButton(), Qt::LeftButton);
    NewCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until([&] { return (sheet = show.window->findChild<NewCueStackWindow*>()) != nullptr; }));
    QTest::keyClicks(sheet->NameField(), name);
    QCOMPARE(sheet->NameNote()->text(), message);
    QVERIFY(!sheet->CreateButton()->isEnabled());
    sheet->reject();
    QVERIFY(show.presenter.shown.isEmpty());
    return;
  }
  if (step == QLatin1String("delete")) {
    panel->objectList()->setSelectedRow(panel->GetRowForZoneName(name));
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->DeleteSelectedZone();
  } else {
    panel->CreateNewZoneHandler(name);
  }
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(show.presenter.messages(), QStringList{message});
  QCOMPARE(show.presenter.explanations(), QStringList{explanation});
  // What was there stays as it was, and is listed: the row the user is told of is there.
  for (const QString& file : files) QCOMPARE(show.File(file), data(file));
  if (!files.contains(QStringLiteral("presets/") + name))
    QVERIFY(EventLoopWait::Until([&] { return panel->GetRowForZoneName(name) >= 0; }));
}

void ZoneListPanelTest::folderWithoutRecordSaysWhatItIs_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("an empty folder") << QStringLiteral("presets/Bar/");
  QTest::newRow("a folder of presets") << QStringLiteral("presets/Bar/1.preset");
}

// A folder of "presets/" without a zone record (one whose making was not answered in time, or
// another client's zone being made) is listed as no zone: its row says so where it shows its
// channels, and its tip what it is and what Delete Zone does with it. A zone's row tells nothing.
void ZoneListPanelTest::folderWithoutRecordSaysWhatItIs() {
  QFETCH(QString, file);
  ZoneShow show;
  QList<std::pair<QString, QByteArray>> files = kZoneFiles;
  files.append({file, QByteArray("P")});
  QVERIFY(show.Start(files));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("Bar -; House 0 1 []; Stage 2 3 [1-10, 12]"));
  SuperListBox* list = panel->objectList();
  const qsizetype bar = panel->GetRowForZoneName(QStringLiteral("Bar"));
  const qsizetype stage = panel->GetRowForZoneName(QStringLiteral("Stage"));
  for (qint64 column = 0; column < list->columnCount(); ++column) {
    QCOMPARE(list->CellValue(bar, column, Qt::ToolTipRole).toString(),
             QStringLiteral("The folder \"presets/Bar/\" holds no zone record (\"0.zone\"), so it is no zone. Another "
                            "client may be making one there; if not, Delete Zone takes the folder away with all it holds."));
    QCOMPARE(list->CellValue(stage, column, Qt::ToolTipRole).toString(), QString());
  }
  const QRect channels = list->visualRect(list->model()->index(int(bar), 3));
  QStringList drawn;
  for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport()))
    if (channels.contains(text.clip.center().toPoint())) drawn << text.text;
  QCOMPARE(drawn.join(QString()), QStringLiteral("No zone record"));
}

// A listing while the page makes a zone finds its folder before its record is stored: the row
// waits for the creation's end (it holds no zone record only if the creation stores none), and
// then shows the zone made.
void ZoneListPanelTest::folderBeingCreatedWaitsForItsRecord() {
  ZoneShow show;
  show.replyDelay = 1;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  // The folder is made; the creation waits for the controller's answer.
  QVERIFY(show.proxy.Command(QStringLiteral("hold MKCOL"), QStringLiteral("HOLDING")));
  panel->CreateNewZoneHandler(QStringLiteral("Balcony"));
  QVERIFY(EventLoopWait::Until([&] { return show.apache.Exists(show.kShow + QStringLiteral("presets/Balcony/")); }));
  panel->RefreshListing();
  QVERIFY(ZoneShow::Settled(panel));
  QCOMPARE(ZoneShow::Rows(panel), QStringLiteral("Balcony -; House 0 1 []; Stage 2 3 [1-10, 12]"));
  const qsizetype balcony = panel->GetRowForZoneName(QStringLiteral("Balcony"));
  QVERIFY(!panel->rows().at(balcony).noRecord);
  QCOMPARE(panel->objectList()->CellValue(balcony, 0, Qt::ToolTipRole).toString(), QString());
  QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("Balcony 0 1 []; House 0 1 []; Stage 2 3 [1-10, 12]"));
  QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
}

// A folder without a zone record whose listing failed at a Refresh is not told as holding
// nothing: Delete Zone's question says all it holds goes, not "nothing else", and nothing goes.
void ZoneListPanelTest::folderWhoseListingFailedIsNotCountedEmpty() {
  ZoneShow show;
  show.replyDelay = 1;
  QList<std::pair<QString, QByteArray>> files = kZoneFiles;
  files.append({QStringLiteral("presets/Bar/1.preset"), QByteArray("P")});
  files.append({QStringLiteral("presets/Bar/2.preset"), QByteArray("P")});
  QVERIFY(show.Start(files));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("Bar -; House 0 1 []; Stage 2 3 [1-10, 12]"));
  QVERIFY(show.proxy.Command(QStringLiteral("refuse PROPFIND /sdcard/") + show.kShow + QStringLiteral("presets/Bar"),
                             QStringLiteral("REFUSING")));
  panel->RefreshListing();
  QVERIFY(ZoneShow::Settled(panel));
  panel->objectList()->setSelectedRow(panel->GetRowForZoneName(QStringLiteral("Bar")));
  show.presenter.answer = DialogPresenter::Button::Cancel;
  panel->DeleteSelectedZone();
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Do you want to delete the folder \"presets/Bar/\"?")});
  QCOMPARE(show.presenter.explanations(),
           QStringList{QStringLiteral("It holds no zone record; all it holds is deleted with it. This operation cannot be undone.")});
  QCOMPARE(show.File(QStringLiteral("presets/Bar/2.preset")), QByteArray("P"));
}

void ZoneListPanelTest::markedZoneIsReadAgain() {
  ZoneShow show;
  QVERIFY(show.Start(kZoneFiles));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("House 0 1 []; Stage 2 3 [1-10, 12]"));
  QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("presets/House/0.zone"), ZoneFile(3, {20, 21})));
  show.window->MarkZoneDirty(QStringLiteral("house"));
  show.window->MarkZoneDirty(QStringLiteral("Nowhere"));
  QCOMPARE(ZoneShow::Rows(panel), QStringLiteral("House -; Stage 2 3 [1-10, 12]"));
  panel->RefreshListing();
  QTRY_COMPARE(ZoneShow::Rows(panel), QStringLiteral("House 0 4 [20-21]; Stage 2 3 [1-10, 12]"));
}

void ZoneListPanelTest::presetsPageLeadsToTheZones() {
  ZoneShow show;
  QVERIFY(show.Start({}));
  show.window->SelectItemByName(QStringLiteral("Presets"), QStringLiteral("RESOURCES"));
  auto* presets = dynamic_cast<PresetsListPanel*>(show.window->currentPanel());
  QVERIFY(presets);
  QTest::mouseClick(presets->zonesLink(), Qt::LeftButton);
  QTRY_VERIFY(dynamic_cast<ZoneListPanel*>(show.window->currentPanel()));
}

void ZoneListPanelTest::hostileZoneNamesShowAsText_data() { MarkupProbe::AddHostileRows(false, "zone"); }

// A zone is a folder on the controller, named by anyone: it is listed by its name, and the
// question before deleting it shows the name as it is and reads no file the name points at.
void ZoneListPanelTest::hostileZoneNamesShowAsText() {
  QFETCH(QString, zone);
  MarkupProbe::Folder folder;
  QVERIFY(folder.ready());
  ZoneShow show;
  QVERIFY(show.Start({{QStringLiteral("presets/%1/0.zone").arg(zone), ZoneFile(1, {3})}}));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), zone + QStringLiteral(" 0 2 [3]"));
  panel->objectList()->setSelectedRow(0);
  show.presenter.answer = DialogPresenter::Button::Cancel;
  panel->DeleteSelectedZone();
  QCOMPARE(show.presenter.shown.size(), 1);
  std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(show.presenter.shown.first()));
  const MarkupProbe::ShownLabels shown = MarkupProbe::OfLabels(*box);
  QVERIFY2(shown.texts.contains(QStringLiteral("Do you want to delete zone \"%1\"?").arg(zone)),
           qPrintable(shown.texts.join(u'|')));
  QVERIFY(shown.asked.isEmpty());
}

void ZoneListPanelTest::hostileFolderNamesShowAsTextInTheirTip_data() { MarkupProbe::AddHostileRows(false, "zone"); }

// A folder without a zone record is named by whoever made it: the tip of its row names it as it
// is and reads no file the name points at.
void ZoneListPanelTest::hostileFolderNamesShowAsTextInTheirTip() {
  QFETCH(QString, zone);
  MarkupProbe::Folder folder;
  QVERIFY(folder.ready());
  ZoneShow show;
  QVERIFY(show.Start({{QStringLiteral("presets/%1/1.preset").arg(zone), QByteArray("P")}}));
  ZoneListPanel* panel = show.Zones();
  QVERIFY(panel);
  QTRY_COMPARE(ZoneShow::Rows(panel), zone + QStringLiteral(" -"));
  const MarkupProbe::Shown shown = MarkupProbe::Of(panel->objectList()->CellValue(0, 0, Qt::ToolTipRole).toString());
  QCOMPARE(shown.text,
           QStringLiteral("The folder \"presets/%1/\" holds no zone record (\"0.zone\"), so it is no zone. Another client "
                          "may be making one there; if not, Delete Zone takes the folder away with all it holds.")
               .arg(zone));
  QVERIFY(shown.asked.isEmpty());
}

VS_TEST(ZoneListPanelTest)
#include "ZoneListPanel_test.moc"
