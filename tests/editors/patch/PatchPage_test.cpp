// The Fixture Patch page in the show editor window against Apache (the file channel) and the fake
// controller: fixtures added from the example definitions, edited in place and applied reach
// "fixtures/patch.cfg" and their profile folders exactly (read back with libconfig), "LOAD PATCH"
// follows a store that succeeded and only that, and a patch that could not be read is never
// overwritten.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "../../app_editor/EditorTestSupport.h"
#include "../dmx/DMXTestSupport.h"
#include "AddFixtureWindow.h"
#include "DMXFixtureEditorPanel.h"
#include "DMXKeys.h"
#include "EventLoopWait.h"
#include "FixtureErrorWindow.h"
#include "FixtureResource.h"
#include "LibConfig.h"
#include "MarkupProbe.h"
#include "NumberShapes.h"
#include "PatchTestSupport.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"
#include "TextMeasures.h"
#include "VSPatchConfig.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "fixtures/FixtureLibrary.h"
#include "help/HelpRegionControl.h"

using DMXTest::Read;
using DMXTest::Section;

namespace {
const QByteArray kPatchShowConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 2;\n  channelCount = 1024;\n"
    "  universes = ( { name = \"Stage\"; channels = 512; }, { channels = 512; } );\n};\n";

// The section with the patch page registered, on a show with a "fixtures/" folder.
struct PatchSection : Section {
  PatchSection() { DMXFixtureEditorPanel::Register(); }
  ~PatchSection() { DMXEditorPanel::SetFixturePatchMaker(nullptr); }

  bool StartWith(const QByteArray& patch) {
    if (!apache.MakeFolder(kShow + "fixtures")) return false;
    if (!patch.isNull() && !apache.WriteFile(kShow + "fixtures/patch.cfg", patch)) return false;
    return Start(kPatchShowConfig);
  }
  // Starts the show with the patch and opens the page on it.
  DMXFixtureEditorPanel* OpenPatch(const QByteArray& patch) { return StartWith(patch) ? OpenPage() : nullptr; }
  // Opens the page and waits until the library, the profiles and the patch have arrived.
  DMXFixtureEditorPanel* OpenPage(bool readable = true) {
    DMXEditorPanel* panel = Open();
    if (!panel) return nullptr;
    section = panel;
    auto* page = Section::Choose<DMXFixtureEditorPanel>(panel, QStringLiteral("  Fixture Patch"));
    if (!page) return nullptr;
    FixtureLibrary& library = App::Instance()->fixtureLibrary();
    const bool ready = EventLoopWait::Until(
        [&] {
          return !library.isLoading() && window->fixtures()->IsValid() && !page->rows().empty() &&
                 (page->patchReadable() || !page->MessageLabel()->isHidden());
        },
        20000);
    return ready && page->patchReadable() == readable ? page : nullptr;
  }
  QList<qint64> Numbers(DMXFixtureEditorPanel* page) const {
    QList<qint64> numbers;
    for (const PatchedFixture& f : page->patch()) numbers << f.fixtureNumber;
    return numbers;
  }
  DMXEditorPanel* section = nullptr;
};

qint64 RowOfFixture(DMXFixtureEditorPanel* page, qint64 number) {
  for (qint64 row = 0; row < qint64(page->rows().size()); ++row) {
    const PatchList::Row& r = page->rows()[row];
    if (r.kind == PatchList::kFixtureRow && page->patch()[r.fixtureIndex].fixtureNumber == number) return row;
  }
  return -1;
}

// Opens the cell as a double click does, types over it and ends with Return.
void DoubleClickCell(DMXFixtureEditorPanel* page, qint64 row, qint64 column) {
  SuperListBox* list = page->FixtureList();
  list->scrollTo(list->model()->index(int(row), 0));
  const QRect cell = list->visualRect(list->model()->index(int(row), int(column)));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

bool EditCellAt(DMXFixtureEditorPanel* page, qint64 row, qint64 column, const QString& text) {
  if (row < 0) return false;
  SuperListBox* list = page->FixtureList();
  DoubleClickCell(page, row, column);
  QLineEdit* editor = nullptr;
  const auto openEditor = [&] {
    for (QLineEdit* field : list->findChildren<QLineEdit*>())
      if (field->isVisible()) editor = field;
    return editor != nullptr;
  };
  if (!EventLoopWait::Until(openEditor, 2000)) return false;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  // Enter ends the edit; Return would open the cell below.
  QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
  return true;
}

bool EditCell(DMXFixtureEditorPanel* page, qint64 number, qint64 column, const QString& text) {
  return EditCellAt(page, RowOfFixture(page, number), column, text);
}

// The open cell of the list; none when no cell is open.
QLineEdit* OpenCell(DMXFixtureEditorPanel* page) {
  for (QLineEdit* field : page->FixtureList()->findChildren<QLineEdit*>())
    if (field->isVisible()) return field;
  return nullptr;
}

// Drags the divider at the right of the list's column `column` to `to` in the view, as the user
// drags it in the heading.
void DragDivider(SuperListBox* list, int column, int to) {
  QWidget* header = list->header()->viewport();
  const int divider = list->header()->sectionViewportPosition(column + 1) - 1;
  const int middle = list->header()->height() / 2;
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, middle));
  QTest::mouseMove(header, QPoint((divider + to) / 2, middle));
  QTest::mouseMove(header, QPoint(to, middle));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(to, middle));
}

// The texts the list draws in a row, in the cells from `column` on, as the user sees them.
QList<WindowFit::DrawnText> RowDrawnTexts(SuperListBox* list, qint64 row, int column) {
  const QRect cell = list->visualRect(list->model()->index(int(row), column));
  QList<WindowFit::DrawnText> texts;
  for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport()))
    if (text.clip.left() >= cell.left() - 1 && cell.top() <= text.box.center().y() &&
        text.box.center().y() <= cell.bottom() && !text.text.isEmpty())
      texts << text;
  return texts;
}

// A patch of one fixture, "Front", on the first channel.
constexpr const char* kFrontPatch =
    "patch = ( { fixture = 1; channel = 1; name = \"Front\"; uuid = \"0000ABCD\"; } );\n";

// The rows a line runs across: a universe's heading, an empty band, a fixture's.
enum LineRow { kHeadingLine, kBandLine, kFixtureLine };

// The first row of the list of that kind; the row count where there is none.
qint64 FirstLineRow(const DMXFixtureEditorPanel* page, int kind) {
  const auto isKind = [kind](const PatchList::Row& r) {
    return kind == kHeadingLine ? r.isHeader()
           : kind == kBandLine  ? r.kind == PatchList::kEmptySlot
                                : r.kind == PatchList::kFixtureRow;
  };
  qint64 row = 0;
  while (row < qint64(page->rows().size()) && !isKind(page->rows()[row])) ++row;
  return row;
}

// A patch of fixtures 1, 2, … on channels 1, 2, … named in turn.
QByteArray PatchOfNames(const QList<QByteArray>& names) {
  QByteArray patch = "patch = (";
  for (qsizetype i = 0; i < names.size(); ++i)
    patch += QByteArray(i ? ",\n" : "\n") + "  { fixture = " + QByteArray::number(i + 1) +
             "; channel = " + QByteArray::number(i + 1) + "; name = \"" + names[i] + "\"; }";
  return patch + "\n);\n";
}

const DMXMode* ParMode(FixtureLibrary& library) {
  for (const auto& definition : library.availableFixtureDefinitions())
    if (definition->name.contains("PAR", Qt::CaseInsensitive) && !definition->modes.empty())
      return definition->modes.front().get();
  return nullptr;
}
// Closes the window while what was just queued is on its way; true when the close was stopped
// (the window stays), false when the window went.
bool CloseStopped(PatchSection& s) {
  QPointer<ShowEditorWindow> window(s.window);
  QSignalSpy cancelled(s.window, &ShowEditorWindow::CloseCancelled);
  s.window->CloseWindow();
  (void)EventLoopWait::Until([&] { return window.isNull() || !cancelled.isEmpty(); }, 20000);
  if (!window) s.window = nullptr;
  return window && !cancelled.isEmpty() && window->isVisible() && !window->closing();
}
}  // namespace

class PatchPageTest : public QObject {
  Q_OBJECT
 private slots:
  // As a new user: add four fixtures of an example definition from the dialog, renumber one in
  // place, move one onto another's channels (drawn red), apply; everything read back.
  void endToEnd() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.StartWith(QByteArray()));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    // The title carries the page's help.
    QStringList topics;
    for (const HelpRegionControl* region : page->findChildren<HelpRegionControl*>()) topics << region->uri();
    QCOMPARE(topics, QStringList{QStringLiteral("dmx-fixtures")});
    const DMXMode* mode = ParMode(App::Instance()->fixtureLibrary());
    QVERIFY(mode);
    QVERIFY(mode->channels > 0);

    QTest::mouseClick(page->NewButton(), Qt::LeftButton);
    auto* dialog = page->findChild<AddFixtureWindow*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->FixtureField()->value(), 1);
    QCOMPARE(dialog->ChannelField()->value(), 1);
    QVERIFY(!dialog->AddButton()->isEnabled());
    QVERIFY(dialog->SelectMode(mode->uuid));
    QVERIFY(dialog->AddButton()->isEnabled());
    dialog->CountField()->setValue(4);
    QPointer<AddFixtureWindow> closing(dialog);
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QCOMPARE(s.Numbers(page), (QList<qint64>{1, 2, 3, 4}));
    QTRY_VERIFY(closing.isNull());
    s.window->activateWindow();
    QVERIFY(EventLoopWait::WindowActive(s.window));
    QVERIFY(s.section->touched());
    const qint64 c = mode->channels;
    QCOMPARE(page->patch()[3].startChannel, 1 + 3 * c);

    QVERIFY(EditCell(page, 2, 0, "12"));
    QTRY_COMPARE(s.Numbers(page), (QList<qint64>{1, 12, 3, 4}));
    // A number another fixture has is refused and the old one stays.
    QVERIFY(EditCell(page, 3, 0, "1"));
    QTRY_VERIFY(!page->MessageLabel()->isHidden());
    QCOMPARE(s.Numbers(page), (QList<qint64>{1, 12, 3, 4}));
    QVERIFY(EditCell(page, 3, 1, "2"));
    QTRY_COMPARE(page->patch()[2].startChannel, 2);
    QTRY_VERIFY(page->rows()[RowOfFixture(page, 3)].overlaps);
    QVERIFY(page->rows()[RowOfFixture(page, 1)].overlaps);
    QVERIFY(!page->rows()[RowOfFixture(page, 4)].overlaps);
    QVERIFY(EditCell(page, 4, 2, "Front \"left\""));
    QTRY_COMPARE(page->patch()[3].name, QStringLiteral("Front \"left\""));

    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    const Read patch(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"));
    QVERIFY2(patch.ok, qPrintable(patch.error));
    const QString hex = QStringLiteral("%1").arg(mode->uuid, 8, 16, QLatin1Char('0')).toUpper();
    const qint64 numbers[] = {1, 12, 3, 4};
    const qint64 channels[] = {1, 1 + c, 2, 1 + 3 * c};
    for (int i = 0; i < 4; ++i) {
      const QByteArray at = "patch.[" + QByteArray::number(i) + "].";
      QCOMPARE(patch.Int(at + "fixture"), numbers[i]);
      QCOMPARE(patch.Int(at + "channel"), channels[i]);
      QCOMPARE(patch.Text(at + "uuid"), hex);
    }
    QCOMPARE(patch.Text("patch.[3].name"), QStringLiteral("Front \"left\""));
    QVERIFY(!patch.Exists("patch.[0].name"));
    QVERIFY(!patch.Exists("patch.[4]"));
    // The profile went to the device when the type was first patched.
    const QString folder = s.kShow + "fixtures/" + hex + "/";
    QVERIFY(s.apache.Exists(folder + "profile.json"));
    const Read profile(s.apache.ReadFile(folder + "profile.cfg"));
    QVERIFY2(profile.ok, qPrintable(profile.error));
    // The section's own store, queued behind the patch's, settles it: its answer may come after
    // the controller has been told to load the patch.
    QVERIFY(EditorTest::WaitIdle(s.window));
    QVERIFY(!s.section->touched());
  }

  // Adding after the last fixture number the patch holds writes no number past it: the page says
  // what was skipped and left out, and the patch keeps its one entry.
  void addingStopsAtTheLastNumber() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.StartWith("patch = ( { fixture = 16383; channel = 16380; uuid = \"0000ABCD\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    const DMXMode* mode = ParMode(App::Instance()->fixtureLibrary());
    QVERIFY(mode);
    QTest::mouseClick(page->NewButton(), Qt::LeftButton);
    auto* dialog = page->findChild<AddFixtureWindow*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->FixtureField()->value(), 16383);
    QVERIFY(dialog->SelectMode(mode->uuid));
    dialog->CountField()->setFocus();
    dialog->CountField()->selectAll();
    QTest::keyClicks(dialog->CountField(), "3");
    QCOMPARE(dialog->CountField()->value(), 3);
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QCOMPARE(s.Numbers(page), QList<qint64>{16383});
    QCOMPARE(page->MessageLabel()->text(),
             QStringLiteral("Already patched, so skipped: fixture 16383. 3 fixtures were not added: fixture numbers "
                            "and start channels run from 1 to 16383."));
    QVERIFY(!page->MessageLabel()->isHidden());
  }

  // The patch counts as changed by any difference, letter case included.
  void renameInLetterCase() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; name = \"spot 1\"; uuid = \"00001234\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    QVERIFY(!s.section->touched());
    QVERIFY(EditCell(page, 1, 2, "Spot 1"));
    QTRY_VERIFY(s.section->touched());
    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    QCOMPARE(Read(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg")).Text("patch.[0].name"), QStringLiteral("Spot 1"));
  }

  // Tab moves along a row and on to the next fixture's number, Return down the column; each cell
  // left is stored.
  void tabAndReturnMoveTheEdit() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(
        s.StartWith("patch = ( { fixture = 1; channel = 1; uuid = \"00001234\"; },\n"
                    "  { fixture = 2; channel = 20; uuid = \"00001234\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    DoubleClickCell(page, RowOfFixture(page, 1), 2);
    QLineEdit* field = nullptr;
    QTRY_VERIFY((field = OpenCell(page)));
    QTest::keyClicks(field, "Wash");
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_COMPARE(page->patch()[0].name, QStringLiteral("Wash"));
    QTRY_VERIFY((field = OpenCell(page)) && field->text() == "2");
    field->selectAll();
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(page->patch()[1].fixtureNumber, 7);
    // Return went down the number column, round to the first fixture.
    QTRY_VERIFY((field = OpenCell(page)) && field->text() == "1");
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(!OpenCell(page));
    QCOMPARE(page->patch()[0].fixtureNumber, 1);
  }

  // A cell open while the list would be built again keeps its fixture: another view waits until
  // the cell is closed, an add or a delete takes the cell's text to its fixture first, and the
  // patch read again closes the cell without its text. Fixture 1 is listed after fixture 2 by
  // channel, before it by number.
  void openCellKeepsItsFixture_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("names");  // the fixtures' names after the step, by fixture
    QTest::newRow("another view") << "view" << QStringList{"Wash", "Two", "Three"};
    QTest::newRow("a fixture added") << "add" << QStringList{"Wash", "Two", "Three", QString()};
    QTest::newRow("a fixture deleted") << "delete" << QStringList{"Wash", "Three"};
    QTest::newRow("the patch read again") << "read" << QStringList{"One", "Two", "Three"};
  }
  void openCellKeepsItsFixture() {
    QFETCH(QString, step);
    QFETCH(QStringList, names);
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(
        s.StartWith("patch = ( { fixture = 1; channel = 100; name = \"One\"; uuid = \"00001234\"; },\n"
                    "  { fixture = 2; channel = 1; name = \"Two\"; uuid = \"00001234\"; },\n"
                    "  { fixture = 3; channel = 200; name = \"Three\"; uuid = \"00001234\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    const DMXMode* mode = ParMode(App::Instance()->fixtureLibrary());
    QVERIFY(mode);
    const qint64 row = RowOfFixture(page, 1);
    QVERIFY(row > RowOfFixture(page, 2));
    DoubleClickCell(page, row, 2);
    QLineEdit* field = nullptr;
    QTRY_VERIFY((field = OpenCell(page)));
    field->selectAll();
    QTest::keyClicks(field, "Wash");
    if (step == QLatin1String("view")) {
      QTest::mouseClick(page->ViewControl()->button(int(PatchList::View::kFixture)), Qt::LeftButton);
      QCOMPARE(OpenCell(page), field);
      QCOMPARE(RowOfFixture(page, 1), row);
      QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
      QTRY_VERIFY(RowOfFixture(page, 1) < RowOfFixture(page, 2));
    } else if (step == QLatin1String("add")) {
      // As the add dialog answers: a fixture on channels before fixture 1's.
      page->AddFixture(*mode, 4, 50, 1, 0);
    } else if (step == QLatin1String("delete")) {
      page->FixtureList()->clearSelection();
      page->FixtureList()->SetRowSelected(RowOfFixture(page, 2), true);
      QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    } else {
      page->DoRevert();  // as the section's Revert does
    }
    QTRY_VERIFY(!OpenCell(page));
    QStringList shown;
    for (const PatchedFixture& f : page->patch()) shown << f.name;
    QCOMPARE(shown, names);
    // The rows show the patch as it now is, fixture 1's row its name.
    QTRY_COMPARE(page->FixtureList()->CellText(RowOfFixture(page, 1), 2), names.constFirst());
  }

  // A patch only looked at stays as the file holds it: comments, keys the page does not know,
  // fields in another order and names longer than a cell shows are not rewritten when every row
  // is chosen and the page is left for another item, then the window closed.
  void lookedAtPatchStoresNothing() {
    PatchTest::Home home;
    PatchSection s;
    const QByteArray patch =
        "# written by hand\npatch = (\n"
        "  { uuid = \"00001234\"; channel = 1; fixture = 1; colour = \"red\"; },  // front\n"
        "  { fixture = 2; name = \"" +
        QByteArray(300, 'N') +
        "\"; channel = 10;"
        " uuid = \"00001234\"; universe = 2; },\n"
        "  { fixture = 3; channel = 20; name = \"  Spaced  \"; uuid = \"00001234\"; }\n"
        ");\n/* later */\nextra = { kept = true; };\n";
    QVERIFY(s.StartWith(patch));
    const QString folder = s.apache.root() + u'/' + s.kShow;
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(folder);
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    QCOMPARE(s.Numbers(page), (QList<qint64>{1, 2, 3}));
    s.controller.Clear();
    const qsizetype logged = s.apache.AccessLog().size();
    for (qint64 number : {1, 2, 3}) {
      const qint64 row = RowOfFixture(page, number);
      SuperListBox* list = page->FixtureList();
      const QRect cell = list->visualRect(list->model()->index(int(row), 1));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      QVERIFY(!s.section->touched());
    }
    QVERIFY(Section::Choose<VSEditorPanel>(s.section, QStringLiteral("  Universe Patch")));
    QVERIFY(EditorTest::QueueIdle(s.window));
    QVERIFY(EditorTest::CloseAndWait(s.window));
    s.window = nullptr;
    QCOMPARE(ShowFilesSnapshot::Writes(s.apache.AccessLog().mid(logged)), QList<QByteArray>());
    QCOMPARE(ShowFilesSnapshot::Files(folder), before);
    for (const QString& line : s.controller.Pending())
      QVERIFY2(!line.startsWith(QStringLiteral("EXE ")), qPrintable(line));
  }

  // A number outside its field's range in "patch.cfg", in every sign and length: the page lays
  // it out in each of its views without overflowing (the sanitizer build aborts on one), shows
  // it as the file holds it, and stores it back unchanged: a page only looked at writes nothing,
  // and renaming the fixture leaves the number's text as it was.
  void numbersOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    for (const char* key : {"fixture", "channel"})
      for (const NumberShapes::Shape& shape :
           NumberShapes::Shapes(PatchedFixture::kLeastNumber, PatchedFixture::kMostNumber))
        QTest::addRow("%s %s", key, shape.name.constData()) << QByteArray(key) << shape.text << shape.Shown();
  }
  void numbersOutsideTheirRange() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    PatchTest::Home home;
    PatchSection s;
    // A profile with a footprint, so that the channel arithmetic runs over the number.
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/00001234"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/00001234/profile.json",
                               R"({"uuid":"00001234","srcType":"GDTF 4","channelCount":4})"));
    QByteArray entry = "{ fixture = 1; channel = 1; name = \"A\"; uuid = \"00001234\"; }";
    entry.replace(key + " = 1;", key + " = " + text + ";");
    const QByteArray patch =
        "patch = ( " + entry + ",\n  { fixture = 2; channel = 10; name = \"B\"; uuid = \"00001234\"; } );\n";
    QVERIFY(s.StartWith(patch));
    const QString folder = s.apache.root() + u'/' + s.kShow;
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(folder);
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    const qint64 logged = s.apache.AccessLog().size();
    const int column = key == "fixture" ? 0 : 1;
    const auto rowOfA = [&page] {
      for (qint64 row = 0; row < qint64(page->rows().size()); ++row)
        if (page->rows()[row].kind == PatchList::kFixtureRow && page->rows()[row].fixtureIndex == 0) return row;
      return qint64(-1);
    };
    for (QAbstractButton* view : page->ViewControl()->buttons()) {
      view->click();
      const qint64 row = rowOfA();
      QVERIFY(row >= 0);
      QCOMPARE(page->FixtureList()->CellText(row, column), shown);
    }
    page->ViewControl()->buttons().first()->click();
    // Only looked at: the files stay byte for byte.
    QVERIFY(Section::Choose<VSEditorPanel>(s.section, QStringLiteral("  Universe Patch")));
    QVERIFY(EditorTest::QueueIdle(s.window));
    QVERIFY(!s.section->touched());
    QCOMPARE(ShowFilesSnapshot::Writes(s.apache.AccessLog().mid(logged)), QList<QByteArray>());
    QCOMPARE(ShowFilesSnapshot::Files(folder), before);

    // Renamed: the name is stored, the number's text stays.
    page = Section::Choose<DMXFixtureEditorPanel>(s.section, QStringLiteral("  Fixture Patch"));
    QVERIFY(page);
    QTRY_VERIFY(page->patchReadable() && rowOfA() >= 0);
    QVERIFY(EditCellAt(page, rowOfA(), 2, "Renamed"));
    QTRY_VERIFY(s.section->touched());
    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    const LibConfig::ConfigRef stored =
        LibConfig::ParseText(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"), "").tree;
    QVERIFY(stored);
    QCOMPARE(stored->GetStringValue("patch,0,name", QString()), QStringLiteral("Renamed"));
    // The token as the reader holds it (the format drops a "+" before a number).
    const LibConfig::ConfigRef original = LibConfig::ParseText(patch, "").tree;
    QVERIFY(original);
    QCOMPARE(stored->GetValue("patch,0," + QString::fromLatin1(key), true).Text(),
             original->GetValue("patch,0," + QString::fromLatin1(key), true).Text());
    QCOMPARE(stored->GetValue("patch,0," + QString::fromLatin1(key == "fixture" ? "channel" : "fixture"), true).Text(),
             QByteArray("1"));
    QCOMPARE(stored->GetStringValue("patch,1,name", QString()), QStringLiteral("B"));
  }

  // Leaving the page for another item of the section stores a changed patch once.
  void leavingThePageStoresThePatch() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; uuid = \"00001234\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    QVERIFY(EditCell(page, 1, 1, "33"));
    QTRY_VERIFY(s.section->touched());
    QVERIFY(Section::Choose<VSEditorPanel>(s.section, QStringLiteral("  Universe Patch")));
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    QCOMPARE(Read(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg")).Int("patch.[0].channel"), 33);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(s, toldSoFar));
    QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH")));
  }

  // Two stores queued behind each other each have their own outcome: the profile the first
  // patch still uses stays until the second patch, which no longer uses it, is stored, and each
  // store is followed by a "LOAD PATCH" of its own.
  void storesQueuedBehindEachOther() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":4})"));
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    const auto profileListed = [&] {
      for (const std::shared_ptr<Resource>& resource : s.window->fixtures()->List())
        if (auto profile = std::dynamic_pointer_cast<FixtureResource>(resource); profile && profile->uuid == 0xABCD)
          return true;
      return false;
    };
    QVERIFY(profileListed());
    VSPatchConfig* patch = page->patchConfig();
    std::optional<PatchedFixture> moved = patch->PatchedFixture(0);
    QVERIFY(moved);
    moved->startChannel = 33;
    patch->PatchedFixture(0, moved);
    page->DoApply();
    patch->PatchedFixture(0, std::nullopt);
    page->DoApply();
    // Told after the page has handled each outcome.
    QList<qint64> results;
    QList<bool> listedAfterEach;
    connect(patch, &VSPatchConfig::ConfigStored, this, [&](qint64 result) {
      results << result;
      listedAfterEach << profileListed();
    });
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 10000);
    QCOMPARE(results, (QList<qint64>{0, 0}));
    QCOMPARE(listedAfterEach, (QList<bool>{true, false}));
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    QVERIFY(!Read(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg")).Exists("patch.[0]"));
  }

  // A universe count from the file far past what a show can hold opens the page with only
  // the universe rows the show can have.
  void hugeUniverseCountIsBounded() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures"));
    QVERIFY(s.Start("name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 2000000000;\n};\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    qint64 headers = 0;
    for (const PatchList::Row& row : page->rows()) headers += row.kind == PatchList::kUniverseHeader;
    QCOMPARE(headers, DMXKeys::kMostEntries);
  }

  // A library load with errors shows the "Fixture Errors" button, which lists them.
  void fixtureErrorsButton() {
    PatchTest::Home home;
    QVERIFY(!home.definitions.isEmpty());
    QFile broken(home.definitions + "/Broken.gdtf");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip archive");
    broken.close();
    PatchSection s;
    QVERIFY(s.StartWith(QByteArray()));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    const QStringList errors = App::Instance()->fixtureLibrary().availableFixtureErrors();
    QVERIFY(!errors.isEmpty());
    QTRY_VERIFY(page->FixtureErrorButton()->isVisible());
    QTest::mouseClick(page->FixtureErrorButton(), Qt::LeftButton);
    FixtureErrorWindow* window = nullptr;
    QTRY_VERIFY((window = page->findChild<FixtureErrorWindow*>()));
    QCOMPARE(window->windowTitle(), FixtureErrorWindow::Title(errors.size()));
    QCOMPARE(window->ErrorList()->count(), errors.size());
    window->accept();
  }

  // A patch that could not be read is shown as such and is never stored over, and no profile is
  // deleted because of it.
  void unreadablePatchIsKept_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("read refused") << QByteArray("patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n")
                                  << true;
    QTest::newRow("does not parse") << QByteArray("patch = ( { fixture = 1; channel = ") << false;
  }
  void unreadablePatchIsKept() {
    QFETCH(QByteArray, text);
    QFETCH(bool, refused);
    PatchTest::Home home;
    PatchSection s;
    if (refused) s.apache.Refuse("GET", s.kShow + "fixtures/patch.cfg");
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(
        s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json", R"({"uuid":"0000ABCD","srcType":"GDTF 4"})"));
    QVERIFY(s.StartWith(text));
    DMXFixtureEditorPanel* page = s.OpenPage(false);
    QVERIFY(page);
    QVERIFY(!page->MessageLabel()->isHidden());
    QVERIFY(!page->NewButton()->isEnabled());
    QVERIFY(!page->DoAddFixture(-1, -1, 0));
    // The section applied for another reason still leaves the patch and the profile alone.
    s.section->setTouched(true);
    QVERIFY(s.Apply(s.section));
    QCOMPARE(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"), text);
    QVERIFY(s.apache.Exists(s.kShow + "fixtures/0000ABCD/profile.json"));
    QVERIFY(!s.controller.Pending().contains(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH")));
  }

  // A store the device refuses keeps the page changed, the window says so, and nothing is reloaded
  // or deleted.
  void failedStoreKeepsTheChanges() {
    PatchTest::Home home;
    PatchSection s;
    s.apache.Refuse("PUT", s.kShow + "fixtures/patch.cfg");
    const QByteArray text = "patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n";
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(
        s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json", R"({"uuid":"0000ABCD","srcType":"GDTF 4"})"));
    QVERIFY(s.StartWith(text));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    page->FixtureList()->SetRowSelected(RowOfFixture(page, 1), true);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    QVERIFY(page->patch().empty());
    QVERIFY(s.section->touched());
    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    // "/show.cfg" is stored after the patch; by its reload the patch's outcome is known.
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000));
    QTRY_COMPARE(s.presenter.messages(), QStringList{QStringLiteral("The fixture patch could not be stored.")});
    QVERIFY(s.presenter.explanations().constFirst().contains(QStringLiteral("kept")));
    QVERIFY(s.section->touched());
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(s, toldSoFar));
    QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH")));
    QCOMPARE(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"), text);
    QVERIFY(s.apache.Exists(s.kShow + "fixtures/0000ABCD/profile.json"));
  }

  // Each step a profile takes on the device (its folder and files when a type is first patched,
  // the swap of an update, the removal of one no fixture uses) is a store of the window's: refused
  // while a Close waits for it, the window stays open and tells the refusal once.
  void refusedProfileStepStopsTheClose_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("added") << "added";
    QTest::newRow("updated") << "updated";
    QTest::newRow("unused removed") << "unused removed";
  }
  void refusedProfileStepStopsTheClose() {
    QFETCH(QString, step);
    PatchTest::Home home;
    PatchSection s;
    const FixtureLibrary::Library examples =
        FixtureLibrary::Load({FileExtensions::GetResourcesFolder().absoluteFilePath() + "/Example Fixtures"});
    QVERIFY(!examples.definitions.empty());
    const DMXMode& example = *examples.definitions.front()->modes.front();
    // The profile as the page names it: "definition, mode".
    const QString exampleName = examples.definitions.front()->name + QStringLiteral(", ") + example.name;
    const QString hex = QStringLiteral("%1").arg(example.uuid, 8, 16, QLatin1Char('0')).toUpper();
    const QString folder = s.kShow + "fixtures/" + hex + "/";
    QString refusal;
    QByteArray patchText;
    if (step == "added") {
      s.apache.Refuse("PUT", folder + "profile.cfg");
    } else if (step == "updated") {
      QVERIFY(s.apache.MakeFolder(folder));
      QVERIFY(s.apache.WriteFile(
          folder + "profile.json",
          "{\"uuid\":\"" + hex.toUtf8() + "\",\"srcType\":\"GDTF 3\",\"name\":\"Old\",\"channelCount\":1}"));
      s.apache.Refuse("PUT", s.kShow + "fixtures/" + hex + ".new/profile.cfg");
      patchText = "patch = ( { fixture = 1; channel = 1; uuid = \"" + hex.toUtf8() + "\"; } );\n";
      refusal = QStringLiteral("The fixture profile \"%1\" could not be updated.").arg(exampleName);
    } else {
      QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
      QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                                 R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":4})"));
      s.apache.Refuse("DELETE", s.kShow + "fixtures/0000ABCD");
      patchText = "patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n";
      refusal = QStringLiteral("The unused fixture profile \"fixtures/0000ABCD/\" could not be removed.");
    }
    QVERIFY(s.StartWith(patchText.isEmpty() ? QByteArray() : patchText));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    if (step == "added") {
      refusal = QStringLiteral("The fixture profile \"%1\" could not be stored.").arg(exampleName);
      QTest::mouseClick(page->NewButton(), Qt::LeftButton);
      auto* dialog = page->findChild<AddFixtureWindow*>();
      QVERIFY(dialog && dialog->SelectMode(example.uuid));
      QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
      QCOMPARE(s.Numbers(page), (QList<qint64>{1}));
    } else if (step == "updated") {
      DoubleClickCell(page, RowOfFixture(page, 1), 3);
      QMessageBox* box = nullptr;
      QTRY_VERIFY((box = page->findChild<QMessageBox*>()));
      QAbstractButton* update = nullptr;
      for (QAbstractButton* button : box->buttons())
        if (button->text() == "Update Fixture") update = button;
      QVERIFY(update);
      QTest::mouseClick(update, Qt::LeftButton);
    } else {
      page->FixtureList()->SetRowSelected(RowOfFixture(page, 1), true);
      QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
      QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    }
    s.presenter.shown.clear();
    QVERIFY(CloseStopped(s));
    QTRY_COMPARE(s.presenter.messages(), QStringList{refusal});
    QVERIFY2(s.presenter.explanations().constFirst().endsWith(QStringLiteral("The window stays open.")),
             qPrintable(s.presenter.explanations().constFirst()));
    QVERIFY(EditorTest::WaitIdle(s.window));
    QCOMPARE(s.presenter.messages(), QStringList{refusal});
  }

  // An outdated profile is rewritten from the library beside the old one and swapped in; a
  // refused file keeps the old profile and says so.
  void updateOutdatedProfile_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("updated") << false;
    QTest::newRow("refused") << true;
  }
  // A definition file names its fixture as it likes: the update question shows the name as it is
  // and reads no file it names.
  void updateQuestionShowsTheNameAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void updateQuestionShowsTheNameAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder pictures;
    QVERIFY(pictures.ready());
    PatchTest::Home home;
    QVERIFY(!home.definitions.isEmpty());
    const QString definition = home.definitions + QStringLiteral("/Named.gdtf");
    QVERIFY(PatchTest::MakeDefinition(definition, QStringLiteral("Acme"), name, 1, {QStringLiteral("1ch")}));
    const FixtureLibrary::Library library = FixtureLibrary::Load({QFileInfo(definition).path()});
    const auto renamedDefinition = std::find_if(library.definitions.begin(), library.definitions.end(),
                                                [&](const auto& found) { return found->name == name; });
    QVERIFY(renamedDefinition != library.definitions.end());
    const DMXMode& mode = *(*renamedDefinition)->modes.front();
    const QString hex = QStringLiteral("%1").arg(mode.uuid, 8, 16, QLatin1Char('0')).toUpper();
    PatchSection s;
    const QString folder = s.kShow + "fixtures/" + hex + "/";
    QVERIFY(s.apache.MakeFolder(folder));
    QVERIFY(s.apache.WriteFile(
        folder + "profile.json",
        "{\"uuid\":\"" + hex.toUtf8() + "\",\"srcType\":\"GDTF 3\",\"name\":\"Old\",\"channelCount\":1}"));
    QVERIFY(
        s.StartWith("patch = ( { fixture = 1; channel = 1; name = \"Wash\"; uuid = \"" + hex.toUtf8() + "\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    DoubleClickCell(page, RowOfFixture(page, 1), 3);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = page->findChild<QMessageBox*>()));
    const MarkupProbe::ShownLabels shown = MarkupProbe::OfLabels(*box);
    const QString question =
        QStringLiteral("Do you want to update the fixture definition for \"%1, %2\"?").arg(name, mode.name);
    QVERIFY2(shown.texts.contains(question), qPrintable(shown.texts.join(u'|')));
    QVERIFY(shown.asked.isEmpty());
    QCOMPARE(pictures.opened(), QStringList());
    box->reject();
  }

  void updateOutdatedProfile() {
    QFETCH(bool, refused);
    PatchTest::Home home;
    const FixtureLibrary::Library examples =
        FixtureLibrary::Load({FileExtensions::GetResourcesFolder().absoluteFilePath() + "/Example Fixtures"});
    QVERIFY(!examples.definitions.empty());
    const quint32 uuid = examples.definitions.front()->modes.front()->uuid;
    const QString hex = QStringLiteral("%1").arg(uuid, 8, 16, QLatin1Char('0')).toUpper();
    PatchSection s;
    const QString folder = s.kShow + "fixtures/" + hex + "/";
    const QByteArray old =
        "{\"uuid\":\"" + hex.toUtf8() + "\",\"srcType\":\"GDTF 3\",\"name\":\"Old\",\"channelCount\":1}";
    QVERIFY(s.apache.MakeFolder(folder));
    QVERIFY(s.apache.WriteFile(folder + "profile.json", old));
    if (refused) s.apache.Refuse("PUT", s.kShow + "fixtures/" + hex + ".new/profile.cfg");
    const QByteArray patchText =
        "patch = ( { fixture = 1; channel = 1; name = \"Wash\"; uuid = \"" + hex.toUtf8() + "\"; } );\n";
    QVERIFY(s.StartWith(patchText));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    DoubleClickCell(page, RowOfFixture(page, 1), 3);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = page->findChild<QMessageBox*>()));
    QVERIFY(box->text().startsWith("Do you want to update the fixture definition for \""));
    QVERIFY(box->informativeText().contains("earlier version of Vestro Studio"));
    QAbstractButton* update = nullptr;
    for (QAbstractButton* button : box->buttons())
      if (button->text() == "Update Fixture") update = button;
    QVERIFY(update);
    QTest::mouseClick(update, Qt::LeftButton);
    if (!refused) {
      QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
      QVERIFY(s.apache.ReadFile(folder + "profile.json").contains("\"GDTF 4\""));
      const Read profile(s.apache.ReadFile(folder + "profile.cfg"));
      QVERIFY2(profile.ok, qPrintable(profile.error));
      QTRY_VERIFY(!s.apache.Exists(s.kShow + "fixtures/" + hex + ".old"));
    } else {
      // The window tells the refusal, once the staging folder has gone.
      const QString name =
          examples.definitions.front()->name + QStringLiteral(", ") + examples.definitions.front()->modes.front()->name;
      QTRY_COMPARE_WITH_TIMEOUT(
          s.presenter.messages(),
          QStringList{QStringLiteral("The fixture profile \"%1\" could not be updated.").arg(name)}, 10000);
      QVERIFY(!s.apache.Exists(s.kShow + "fixtures/" + hex + ".new"));
      QCOMPARE(s.apache.ReadFile(folder + "profile.json"), old);
      QStringList toldSoFar;
      QVERIFY(EditorTest::ToldSoFar(s, toldSoFar));
      QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH")));
    }
    QVERIFY(!s.apache.Exists(s.kShow + "fixtures/" + hex + ".new"));
    // The patch itself is not changed by an update.
    QVERIFY(!s.section->touched());
    QCOMPARE(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"), patchText);
  }

  // Elements of the patch list that are no fixture entry keep their place: deleting, renumbering
  // or renaming a fixture after one changes that fixture's entry only, and Revert brings the list
  // back whole.
  void unreadableElementsKeepTheirPlace_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<qint64>>("numbers");  // "fixture" of the entries 0, 2, 3 as stored
    QTest::newRow("delete C") << "delete" << QList<qint64>{1, 2, -1};
    QTest::newRow("renumber C") << "renumber" << QList<qint64>{1, 2, 9};
    QTest::newRow("B keeps its own number") << "same number" << QList<qint64>{1, 2, 3};
    QTest::newRow("revert, then delete C") << "revert" << QList<qint64>{1, 2, -1};
  }
  void unreadableElementsKeepTheirPlace() {
    QFETCH(QString, action);
    QFETCH(QList<qint64>, numbers);
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(
        s.StartWith("patch = ( { fixture = 1; channel = 1; name = \"A\"; uuid = \"00001234\"; }, 7,\n"
                    "  { fixture = 2; channel = 10; name = \"B\"; uuid = \"00001234\"; },\n"
                    "  { fixture = 3; channel = 20; name = \"C\"; uuid = \"00001234\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    QCOMPARE(s.Numbers(page), (QList<qint64>{1, 2, 3}));
    if (action == "delete") {
      page->FixtureList()->SetRowSelected(RowOfFixture(page, 3), true);
      page->DoDeleteSelectedFixtures();
    } else if (action == "renumber") {
      QVERIFY(EditCell(page, 3, 0, "9"));
      QTRY_COMPARE(s.Numbers(page), (QList<qint64>{1, 2, 9}));
    } else if (action == "same number") {
      QVERIFY(EditCell(page, 2, 0, "2"));
      QVERIFY(EventLoopWait::Until([&] { return !OpenCell(page); }, 20000));
      QVERIFY(EventLoopWait::PostedHandled());
      QVERIFY(page->MessageLabel()->isHidden());
      // Nothing changed: the section is applied for another reason.
      s.section->setTouched(true);
    } else {
      page->FixtureList()->SetRowSelected(RowOfFixture(page, 1), true);
      page->DoDeleteSelectedFixtures();
      QTest::mouseClick(s.section->RevertButton(), Qt::LeftButton);
      QVERIFY(!s.section->touched());
      QCOMPARE(s.Numbers(page), (QList<qint64>{1, 2, 3}));
      page->FixtureList()->clearSelection();
      page->FixtureList()->SetRowSelected(RowOfFixture(page, 3), true);
      page->DoDeleteSelectedFixtures();
    }
    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    const Read patch(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"));
    QVERIFY2(patch.ok, qPrintable(patch.error));
    QCOMPARE(patch.Int("patch.[1]"), 7);
    const QStringList names = {"A", "B", "C"};
    const int entries[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
      const QByteArray at = "patch.[" + QByteArray::number(entries[i]) + "]";
      if (numbers[i] < 0) {
        QVERIFY(!patch.Exists(at));
        continue;
      }
      QCOMPARE(patch.Int(at + ".fixture"), numbers[i]);
      QCOMPARE(patch.Text(at + ".name"), names[i]);
    }
  }

  // Revert returns to the patch as loaded; unused profiles go only with a stored patch.
  // The Name column is sized from a bounded few of the names: a name of millions of characters
  // neither holds the page up as it lays out and paints nor widens the column past the list. What
  // is counted is what reaches the font metrics and the painter, whoever measures.
  void hugeNameDoesNotHoldThePage() {
    PatchTest::Home home;
    PatchSection s;
    constexpr qsizetype kHugeName = 4 << 20;
    QList<QByteArray> names(2 * SuperListBox::kMeasuredTexts, QByteArray("Front wash"));
    names[5] = QByteArray(kHugeName, 'n');
    QVERIFY(s.StartWith(PatchOfNames(names)));
    const TextMeasures::Count measured;
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    QCOMPARE(page->patch()[5].name.size(), kHugeName);
    SuperListBox* list = page->FixtureList();
    list->viewport()->repaint();
    QVERIFY2(measured.Longest() < kHugeName / 100, qPrintable(QString::number(measured.Longest())));
    QVERIFY2(measured.Characters() < kHugeName / 100, qPrintable(QString::number(measured.Characters())));
    // The page made wider and narrower, each until the list has painted: the name is measured only
    // as far as the list shows it, each time.
    const QSize size = page->size();
    const qint64 before = measured.Characters();
    for (int i = 0; i < 3; ++i) {
      page->resize(size + QSize(i % 2 ? 0 : 40, 0));
      list->viewport()->repaint();
    }
    const qint64 resized = measured.Characters() - before;
    QVERIFY2(resized > 0 && resized < kHugeName / 100, qPrintable(QString::number(resized)));
    QVERIFY2(measured.Longest() < kHugeName / 100, qPrintable(QString::number(measured.Longest())));
    QVERIFY(list->columnWidth(2) < list->viewport()->width());
  }

  // A name of fewer characters than those measured, but wider in its letters, is measured once
  // it is in view, and its column widened to show it.
  void widerNameIsMeasuredInView() {
    PatchTest::Home home;
    PatchSection s;
    const QString wide(20, u'W');
    const qint64 number = 3 * SuperListBox::kMeasuredTexts;
    QList<QByteArray> names(number + 10, QByteArray(40, 'i'));
    names[number - 1] = wide.toLatin1();
    QVERIFY(s.StartWith(PatchOfNames(names)));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const int needed = QFontMetrics(list->font()).horizontalAdvance(wide) + 2 * int(SuperListBox::kTextInset);
    // The name's column takes no more than the profiles beside it leave: the size the window opens
    // at on its screen, and the font, would decide whether the name can show whole. The view is
    // given room for the numbers and twice the name, which its column's share (30 % of what the
    // numbers leave) does not reach and the profiles' names leave it.
    QWidget* window = page->window();
    const int view = list->columnWidth(0) + list->columnWidth(1) + 2 * needed;
    window->resize(std::max(window->width(), window->width() - list->viewport()->width() + view), window->height());
    QTRY_VERIFY2(list->viewport()->width() >= view, qPrintable(QString::number(list->viewport()->width())));
    // Out of view it was not measured.
    QVERIFY2(list->columnWidth(2) < needed, qPrintable(QString::number(list->columnWidth(2))));
    const qint64 row = RowOfFixture(page, number);
    QVERIFY(row >= 0);
    list->scrollTo(list->model()->index(int(row), 0), QAbstractItemView::PositionAtCenter);
    QTRY_VERIFY2(list->columnWidth(2) >= needed, qPrintable(QString::number(list->columnWidth(2))));
  }

  // A double click whose two halves a listing of the profiles comes between, the profile of two
  // fixtures listed at last (its folder written beside), so that their rows go from above the
  // fixture pressed, among the types of no name, to below it: the rows the
  // pressed one stood on show other fixtures now, so the second half opens no cell and adds
  // nothing.
  void doubleClickAcrossARowGoneAbove() {
    PatchTest::Home home;
    PatchSection s;
    const auto profile = [](const char* uuid, const char* name) {
      return QByteArray(R"({"uuid":")") + uuid + R"(","srcType":"GDTF 4","channelCount":4,"name":")" + name + "\"}";
    };
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000BBBB"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000BBBB/profile.json", profile("0000BBBB", "Beta")));
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; name = \"Left\"; uuid = \"0000AAAA\"; },\n"
                        "  { fixture = 2; channel = 5; name = \"Right\"; uuid = \"0000AAAA\"; },\n"
                        "  { fixture = 3; channel = 9; name = \"Centre\"; uuid = \"0000BBBB\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    page->ViewControl()->button(int(PatchList::View::kType))->click();
    SuperListBox* list = page->FixtureList();
    const qint64 pressed = RowOfFixture(page, 3);
    QVERIFY(pressed > RowOfFixture(page, 2));
    const QPoint at = list->visualRect(list->model()->index(int(pressed), 2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000AAAA"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000AAAA/profile.json", profile("0000AAAA", "Zoom")));
    s.window->fixtures()->Refresh();
    QTRY_VERIFY(RowOfFixture(page, 3) < RowOfFixture(page, 1));
    const qint64 there = pressed < qint64(page->rows().size()) ? page->rows()[size_t(pressed)].fixtureIndex : -1;
    QVERIFY2(there >= 0 && page->patch()[size_t(there)].fixtureNumber != 3, "another fixture's row is pressed");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QVERIFY(!OpenCell(page));
    QVERIFY(!page->findChild<AddFixtureWindow*>());
    QCOMPARE(list->SelectedRows(), QList<qint64>{RowOfFixture(page, 3)});
  }

  // A list rebuilt makes no row anew: the rows there take the texts that changed, rows are added or
  // taken away only as their count changes, and the selection stays with its fixture. Another view
  // rewrites the texts in place; a name typed changes its own row only, a number typed its own
  // row's; a channel typed moves the fixture and the free channels around it. Each time the rows
  // show what the patch holds, the headers across the list.
  void rebuildMakesNoRowAnew_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("selected");  // the fixture selected, after the step
    QTest::newRow("another view") << "view" << qint64(21);
    QTest::newRow("a name typed") << "name" << qint64(31);
    QTest::newRow("a number typed") << "number" << qint64(2);
    QTest::newRow("a channel typed") << "channel" << qint64(31);
  }
  void rebuildMakesNoRowAnew() {
    QFETCH(QString, step);
    QFETCH(qint64, selected);
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","name":"Wash","srcType":"GDTF 4","channelCount":4})"));
    // Odd numbers, two free channels after each fixture, every third one of a missing profile.
    QByteArray patch = "patch = (";
    for (int i = 0; i < 40; ++i)
      patch += QByteArray(i ? ",\n" : "\n") + "  { fixture = " + QByteArray::number(2 * i + 1) +
               "; channel = " + QByteArray::number(1 + 6 * i) + "; uuid = \"" + (i % 3 ? "0000ABCD" : "0000ABCE") +
               "\"; name = \"Fixture " + QByteArray::number(2 * i + 1) + "\"; }";
    QVERIFY(s.StartWith(patch + "\n);\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    list->SetRowSelected(RowOfFixture(page, 21), true);
    QSignalSpy reset(list->model(), &QAbstractItemModel::modelReset);
    qint64 inserted = 0, removed = 0;
    QSet<int> changed;
    connect(list->model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    connect(list->model(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& from, const QModelIndex& to) {
      for (int row = from.row(); row <= to.row(); ++row) changed.insert(row);
    });
    const qint64 before = list->RowCount();
    const qint64 editedRow = RowOfFixture(page, 31);
    if (step == u"view") page->ViewControl()->button(int(PatchList::View::kType))->click();
    if (step == u"name") QVERIFY(EditCell(page, 31, 2, "Follow spot"));
    if (step == u"number") QVERIFY(EditCell(page, 31, 0, "2"));
    if (step == u"channel") QVERIFY(EditCell(page, 31, 1, "5"));
    QTRY_VERIFY(step != u"name" || list->CellText(RowOfFixture(page, 31), 2) == u"Follow spot");
    QTRY_VERIFY(step != u"number" || RowOfFixture(page, 2) >= 0);
    QTRY_VERIFY(step != u"channel" || RowOfFixture(page, 31) < editedRow);
    // The list changes once the cell has closed.
    QTRY_VERIFY(!OpenCell(page));
    QCoreApplication::processEvents();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted - removed, list->RowCount() - before);
    QCOMPARE(inserted + removed, std::abs(list->RowCount() - before));
    if (step == u"name" || step == u"number") QCOMPARE(changed, QSet<int>{int(editedRow)});
    QCOMPARE(list->SelectedRows(), QList<qint64>{RowOfFixture(page, selected)});
    QCOMPARE(list->RowCount(), qint64(page->rows().size()));
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const PatchList::Row& r = page->rows()[size_t(row)];
      QCOMPARE(list->RowSpanned(row), r.isHeader());
      QCOMPARE(list->IsSectionRow(row), r.isHeader());
      if (r.kind != PatchList::kFixtureRow) continue;
      const PatchedFixture& f = page->patch()[size_t(r.fixtureIndex)];
      QCOMPARE(list->CellText(row, 0), f.FixtureText());
      QCOMPARE(list->CellText(row, 1), f.ChannelText());
      QCOMPARE(list->CellText(row, 2), f.name);
    }
  }

  // A profile's line ends in "…" where the user sees its cell end: with the Name column dragged
  // wider, the Profile column runs past the view's edge, and the profile's name is cut there, not
  // at the column's end out of sight.
  void profileCutWhereTheViewEnds() {
    PatchTest::Home home;
    PatchSection s;
    const QString name = QStringLiteral("Moving Head Spot with a long profile name from the library");
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":16,"name":")" + name.toUtf8() +
                                   R"(","mode":"Standard"})"));
    QVERIFY(s.StartWith(kFrontPatch));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const qint64 row = RowOfFixture(page, 1);
    QVERIFY(row >= 0);
    // The Name column's divider dragged until the Profile column starts a little before the edge.
    const int to = list->viewport()->width() - 40;
    QVERIFY(to > list->header()->sectionViewportPosition(3));
    DragDivider(list, 2, to);
    QVERIFY(EventLoopWait::PostedHandled());
    const int view = list->viewport()->width();
    const int left = list->header()->sectionViewportPosition(3);
    QVERIFY2(left < view - 2 * SuperListBox::kTextInset && left + list->columnWidth(3) > view,
             qPrintable(QStringLiteral("the Profile column spans %1 to %2 px in %3 px")
                            .arg(left)
                            .arg(left + list->columnWidth(3))
                            .arg(view)));
    // The profile's name, the line's first run, is all the cell shows: as much of it as fits, "…".
    const QList<WindowFit::DrawnText> drawn = RowDrawnTexts(list, row, 3);
    QCOMPARE(drawn.size(), 1);
    const qint64 room = view - left - 2 * SuperListBox::kTextInset;
    const QString problem = WindowFit::CutProblem(name + QStringLiteral(", "), drawn, room);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // The runs the page draws itself are laid out in their own text's direction, whichever way the
  // list is: cut, a Hebrew profile name's "…" stands at its left in a list laid out left to right,
  // an empty band's line's (and a Latin name's) at its right in one laid out right to left.
  void ownRunsInTheirTextsDirection_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("kind");
    QTest::newRow("a Hebrew profile name, left to right")
        << false << QStringLiteral("פנס ראש נע עם שם ארוך מאוד מהספרייה של צוות הבית").repeated(4) << int(kFixtureLine);
    QTest::newRow("a Latin profile name, right to left")
        << true << QStringLiteral("Moving Head Spot with a long profile name from the library ").repeated(4)
        << int(kFixtureLine);
    QTest::newRow("an empty band's line, right to left")
        << true << QStringLiteral("Spot") << int(kBandLine);
  }
  void ownRunsInTheirTextsDirection() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, profile);
    QFETCH(int, kind);
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":16,"name":")" +
                                   profile.toUtf8() + R"(","mode":"Standard"})"));
    // No name: the profile's line runs on from the empty Name cell.
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    list->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(EventLoopWait::PostedHandled());
    const qint64 row = FirstLineRow(page, kind);
    QVERIFY(row < list->RowCount());
    QStringList runs;
    bool cut = false;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport())) {
      const QRect line = list->visualRect(list->model()->index(int(row), 0));
      if (text.box.center().y() < line.top() || text.box.center().y() > line.bottom()) continue;
      cut = cut || text.text.contains(QChar(0x2026));
      if (!WindowFit::HasStrongLetter(text.text)) continue;
      runs << text.text;
      const QString problem = WindowFit::DirectionProblem(text);
      QVERIFY2(problem.isEmpty(), qPrintable(problem + (rightToLeft ? " in a list laid out right to left"
                                                                    : " in a list laid out left to right")));
    }
    QVERIFY2(!runs.isEmpty(), "the row draws no text");
    if (kind == kFixtureLine) QVERIFY2(cut, qPrintable(runs.join(u'|')));
  }

  // Scrolled sideways (the Name column dragged wider, to the Profile cell past the view's edge), a
  // line across the list reads from the view's left edge, in the form that fits the view, not from
  // where it starts unscrolled, out of sight: a universe's heading across the row, an empty band's
  // line across the Name and Profile cells, and a fixture's profile too long for its own cell,
  // which runs on from the fixture's empty Name cell.
  void bandReadsFromTheViewsEdge_data() {
    QTest::addColumn<int>("kind");  // a LineRow
    QTest::newRow("a universe's heading") << int(kHeadingLine);
    QTest::newRow("an empty band's line") << int(kBandLine);
    QTest::newRow("a fixture's profile line") << int(kFixtureLine);
  }
  void bandReadsFromTheViewsEdge() {
    QFETCH(int, kind);
    PatchTest::Home home;
    PatchSection s;
    const QString profile = QStringLiteral("Moving Head Spot with a long profile name from the library");
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":16,"name":")" +
                                   profile.toUtf8() + R"(","mode":"Standard"})"));
    // The fixture of the profile's row has no name of its own.
    QVERIFY(s.StartWith(kind == kFixtureLine ? "patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n"
                                             : kFrontPatch));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const qint64 row = FirstLineRow(page, kind);
    QVERIFY(row < qint64(page->rows().size()));
    DragDivider(list, 2, list->viewport()->width() + 200);
    QVERIFY(EventLoopWait::PostedHandled());
    // The view is taken to the fixture's Profile cell, past its edge.
    list->scrollTo(list->model()->index(int(RowOfFixture(page, 1)), 3));
    QScrollBar* bar = list->horizontalScrollBar();
    QVERIFY2(list->header()->sectionViewportPosition(2) < 0 && bar->value() > 2 * SuperListBox::kTextInset,
             qPrintable(QStringLiteral("the Name column starts at %1 px, scrolled by %2 px")
                            .arg(list->header()->sectionViewportPosition(2))
                            .arg(bar->value())));
    QVERIFY(EventLoopWait::PostedHandled());
    const qint64 room = list->viewport()->width() - 2 * SuperListBox::kTextInset;
    // The heading takes the form that fits the view; the band's whole line fits it here, and so
    // does the profile's name, the first run of its line.
    const QString whole = kind == kHeadingLine ? list->CellText(row, 0).mid(1)
                          : kind == kBandLine  ? list->CellText(row, 2)
                                               : profile + QStringLiteral(", ");
    QFont italic = list->font();
    italic.setItalic(true);
    QVERIFY2(kind != kBandLine || QFontMetrics(italic).horizontalAdvance(whole) <= room, qPrintable(whole));
    // An empty band's line is drawn by both its cells, each showing its part; so is the profile's,
    // each run of it.
    QList<WindowFit::DrawnText> drawn;
    for (const WindowFit::DrawnText& text : RowDrawnTexts(list, row, 0))
      if (kind != kFixtureLine || whole.startsWith(text.text.left(4))) drawn << text;
    QVERIFY2(!drawn.isEmpty() && drawn.size() <= (kind == kHeadingLine ? 1 : 2),
             qPrintable(QString::number(drawn.size())));
    for (const WindowFit::DrawnText& text : drawn) {
      QVERIFY2(std::abs(text.box.left() - SuperListBox::kTextInset) <= 1,
               qPrintable(QStringLiteral("'%1' starts at %2 px, scrolled by %3 px")
                              .arg(text.text)
                              .arg(text.box.left())
                              .arg(bar->value())));
      const QString problem = WindowFit::CutProblem(whole, {text}, room);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
  }

  // An empty band's line runs through the Name and Profile cells in the order the heading shows
  // them, from the first; with another column moved between them, through the first alone.
  void bandLineFollowsTheHeadingsOrder_data() {
    QTest::addColumn<QList<int>>("order");  // the columns from the left
    QTest::addColumn<int>("first");         // the line's cells, from the left
    QTest::addColumn<int>("last");
    QTest::newRow("Name before Profile") << QList<int>{0, 1, 2, 3} << 2 << 3;
    QTest::newRow("Profile moved before Name") << QList<int>{0, 1, 3, 2} << 3 << 2;
    QTest::newRow("Fixture moved between them") << QList<int>{1, 2, 0, 3} << 2 << 2;
  }
  void bandLineFollowsTheHeadingsOrder() {
    QFETCH(QList<int>, order);
    QFETCH(int, first);
    QFETCH(int, last);
    PatchTest::Home home;
    PatchSection s;
    DMXFixtureEditorPanel* page = s.OpenPatch(kFrontPatch);
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const qint64 row = FirstLineRow(page, kBandLine);
    QVERIFY(row < qint64(page->rows().size()));
    QHeaderView* header = list->header();
    for (int at = 0; at < order.size(); ++at) header->moveSection(header->visualIndex(order[at]), at);
    QVERIFY(EventLoopWait::PostedHandled());
    for (int at = 0; at < order.size(); ++at) QCOMPARE(header->logicalIndex(at), order[at]);
    const int left = header->sectionViewportPosition(first);
    const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
    // The line's pieces: what the row draws in its Name and Profile cells.
    QList<WindowFit::DrawnText> drawn;
    for (const WindowFit::DrawnText& text : RowDrawnTexts(list, row, order.first()))
      if (const int column = header->logicalIndexAt(int(text.clip.center().x())); column == 2 || column == 3)
        drawn << text;
    QVERIFY2(!drawn.isEmpty() && drawn.size() <= (first == last ? 1 : 2), qPrintable(QString::number(drawn.size())));
    for (const WindowFit::DrawnText& text : drawn) {
      const QString where =
          QStringLiteral("'%1' drawn from %2 to %3 px, clipped to %4 to %5 px; its cells from %6 to %7 px")
              .arg(text.text)
              .arg(text.box.left())
              .arg(text.box.right())
              .arg(text.clip.left())
              .arg(text.clip.right())
              .arg(left)
              .arg(right);
      QVERIFY2(std::abs(text.box.left() - (left + SuperListBox::kTextInset)) <= 1, qPrintable(where));
      QVERIFY2(text.box.right() <= right - SuperListBox::kTextInset + 1, qPrintable(where));
      QVERIFY2(text.clip.left() >= left - 1 && text.clip.right() <= right + 1, qPrintable(where));
    }
  }

  // A line across the list is drawn from the x its cell is given, as a cell's text is: a
  // universe's heading, an empty band's line, a fixture's profile; and an empty band's line is
  // fitted to the room left from there.
  void linesDrawnFromTheGivenX_data() {
    QTest::addColumn<int>("kind");  // a LineRow
    QTest::addColumn<int>("column");
    QTest::newRow("a universe's heading") << int(kHeadingLine) << 0;
    QTest::newRow("an empty band's line") << int(kBandLine) << 2;
    QTest::newRow("a fixture's profile") << int(kFixtureLine) << 3;
  }
  void linesDrawnFromTheGivenX() {
    QFETCH(int, kind);
    QFETCH(int, column);
    PatchTest::Home home;
    PatchSection s;
    DMXFixtureEditorPanel* page = s.OpenPatch(kFrontPatch);
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const qint64 row = FirstLineRow(page, kind);
    QVERIFY(row < qint64(page->rows().size()));
    QVERIFY(EventLoopWait::PostedHandled());
    const QRect cell = list->visualRect(list->model()->index(int(row), column));
    const auto inkFrom = [&](qint64 x) {
      return WindowFit::InkColumns(cell.size(),
                                   [&](QPainter& g) {
                                     g.setFont(list->font());
                                     list->HandlePaintCellText(g, row, column, x, cell.height() * 3 / 4, cell.width(),
                                                               cell.height());
                                   })
          .first;
    };
    const int usual = inkFrom(SuperListBox::kTextInset);
    const int further = inkFrom(SuperListBox::kTextInset + 20);
    QVERIFY2(usual >= 0 && further - usual == 20,
             qPrintable(QStringLiteral("ink from %1 px, and from %2 px given 20 px more").arg(usual).arg(further)));
    if (kind != kBandLine) return;
    // An empty band's line is also fitted to the room left from the given x: it ends kTextInset
    // short of where the Profile cell ends, not cut by the clip without "…". The x is chosen so
    // that the form fitted from the inset would run 10 px past that end.
    const QRect name = list->visualRect(list->model()->index(int(row), 2));
    const QRect profile = list->visualRect(list->model()->index(int(row), 3));
    QVERIFY2(name.left() >= 0 && name.right() < profile.left() && profile.right() < list->viewport()->width(),
             qPrintable(QStringLiteral("Name %1 to %2 px, Profile to %3 px in %4 px")
                            .arg(name.left())
                            .arg(name.right())
                            .arg(profile.right())
                            .arg(list->viewport()->width())));
    const int end = profile.right() - name.left() + 1 - SuperListBox::kTextInset;
    QFont italic = list->font();
    italic.setItalic(true);
    const int fitted = QFontMetrics(italic).horizontalAdvance(page->EmptyRowText(row, SuperListBox::kTextInset));
    const qint64 x = end - fitted + 10;
    QVERIFY2(fitted > 20 && x > SuperListBox::kTextInset, qPrintable(QString::number(fitted)));
    // The Name cell's picture reaches across the Profile cell, so that nothing drawn is clipped.
    const auto [from, to] = WindowFit::InkColumns(QSize(end + 40, name.height()), [&](QPainter& g) {
      g.setFont(list->font());
      list->HandlePaintCellText(g, row, 2, x, name.height() * 3 / 4, name.width(), name.height());
    });
    QVERIFY2(from >= x && to < end,
             qPrintable(QStringLiteral("'%1' drawn from %2 px: ink from %3 to %4 px, the line ending at %5 px")
                            .arg(page->EmptyRowText(row, x))
                            .arg(x)
                            .arg(from)
                            .arg(to)
                            .arg(end)));
  }

  // A profile its cell cuts where the view ends, though the cell itself is wide enough for it,
  // runs on from the fixture's empty Name cell and reads whole there: here "Missing", the
  // show having no profile of the fixture's.
  void profileRunsThroughANameCutByTheView() {
    PatchTest::Home home;
    PatchSection s;
    DMXFixtureEditorPanel* page = s.OpenPatch("patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n");
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    const qint64 row = RowOfFixture(page, 1);
    QVERIFY(row >= 0);
    QFont italic = list->font();
    italic.setItalic(true);
    const QString lead = QStringLiteral("Missing");
    const int leadWidth = QFontMetrics(italic).horizontalAdvance(lead);
    // The Name column dragged wider until half the profile's text shows in the Profile cell.
    const int view = list->viewport()->width();
    DragDivider(list, 2, view - SuperListBox::kTextInset - leadWidth / 2);
    QVERIFY(EventLoopWait::PostedHandled());
    const int nameLeft = list->header()->sectionViewportPosition(2);
    const int profileLeft = list->header()->sectionViewportPosition(3);
    QVERIFY2(profileLeft + SuperListBox::kTextInset + leadWidth > view &&
                 list->columnWidth(3) > leadWidth + 2 * SuperListBox::kTextInset &&
                 nameLeft + 2 * SuperListBox::kTextInset + leadWidth < view,
             qPrintable(QStringLiteral("Name from %1 px, Profile from %2 px (%3 px wide) in %4 px")
                            .arg(nameLeft)
                            .arg(profileLeft)
                            .arg(list->columnWidth(3))
                            .arg(view)));
    // The profile's text from the Name cell's start (each cell draws its part of it), none cut.
    QStringList runs;
    for (const WindowFit::DrawnText& text : RowDrawnTexts(list, row, 2)) {
      QVERIFY2(!text.text.endsWith(QChar(0x2026)), qPrintable(text.text));
      if (std::abs(text.box.left() - (nameLeft + SuperListBox::kTextInset)) <= 1) runs << text.text;
    }
    QVERIFY2(!runs.isEmpty() && runs.count(lead) == runs.size(), qPrintable(runs.join(u'|')));
  }

  // An empty row's line runs from its Name cell through the Profile cell and ends where the user
  // sees them end: the longest of its forms that fits there, else the shortest cut with "…".
  void emptyRowFittedWhereTheViewEnds_data() {
    QTest::addColumn<bool>("briefFits");  // the room the line has: more than the short form, or half of it
    QTest::newRow("the short form whole") << true;
    QTest::newRow("the short form cut") << false;
  }
  void emptyRowFittedWhereTheViewEnds() {
    QFETCH(bool, briefFits);
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":16,"name":"Spot"})"));
    // A long name: the Name column is wider than a line of the empty row needs beside the Profile column.
    DMXFixtureEditorPanel* page = s.OpenPatch(
        "patch = ( { fixture = 1; channel = 1; name = \"Front of house truss, left, upstage position\"; "
        "uuid = \"0000ABCD\"; } );\n");
    QVERIFY(page);
    SuperListBox* list = page->FixtureList();
    qint64 row = 0;
    while (row < qint64(page->rows().size()) && page->rows()[row].kind != PatchList::kEmptySlot) ++row;
    QVERIFY(row < qint64(page->rows().size()));
    const QString whole = list->CellText(row, 2);
    const QString brief = QStringLiteral("%1 Unpatched \u2192").arg(page->rows()[row].value);
    QFont italic = list->font();
    italic.setItalic(true);
    const QFontMetrics metrics(italic);
    // The Channel column dragged wider until the Name cell starts that short of the view's edge.
    const int view = list->viewport()->width();
    const int briefWidth = metrics.horizontalAdvance(brief);
    DragDivider(list, 1,
                view - 2 * SuperListBox::kTextInset -
                    (briefFits ? (briefWidth + metrics.horizontalAdvance(whole)) / 2 : briefWidth / 2));
    QVERIFY(EventLoopWait::PostedHandled());
    const int left = list->header()->sectionViewportPosition(2);
    const qint64 room = view - left - 2 * SuperListBox::kTextInset;
    QVERIFY2(metrics.horizontalAdvance(whole) > room &&
                 metrics.horizontalAdvance(whole) <=
                     list->columnWidth(2) + list->columnWidth(3) - 2 * SuperListBox::kTextInset,
             qPrintable(QStringLiteral("'%1' in %2 px, its cells %3 px wide")
                            .arg(whole)
                            .arg(room)
                            .arg(list->columnWidth(2) + list->columnWidth(3))));
    const QList<WindowFit::DrawnText> drawn = RowDrawnTexts(list, row, 2);
    QVERIFY(!drawn.isEmpty());
    for (const WindowFit::DrawnText& text : drawn) {
      const QString problem = WindowFit::CutProblem(brief, {text}, room);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
  }

  void revertAndUnusedProfiles() {
    PatchTest::Home home;
    PatchSection s;
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/0000ABCD"));
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/0000ABCD/profile.json",
                               R"({"uuid":"0000ABCD","srcType":"GDTF 4","channelCount":4})"));
    QVERIFY(s.StartWith("patch = ( { fixture = 1; channel = 1; uuid = \"0000ABCD\"; } );\n"));
    DMXFixtureEditorPanel* page = s.OpenPage();
    QVERIFY(page);
    page->FixtureList()->SetRowSelected(RowOfFixture(page, 1), true);
    page->DoDeleteSelectedFixtures();
    QVERIFY(page->patch().empty());
    QTest::mouseClick(s.section->RevertButton(), Qt::LeftButton);
    QCOMPARE(s.Numbers(page), (QList<qint64>{1}));
    QVERIFY(s.apache.Exists(s.kShow + "fixtures/0000ABCD/profile.json"));
    page->FixtureList()->SetRowSelected(RowOfFixture(page, 1), true);
    page->DoDeleteSelectedFixtures();
    QTest::mouseClick(s.section->ApplyButton(), Qt::LeftButton);
    QVERIFY(s.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    QTRY_VERIFY(!s.apache.Exists(s.kShow + "fixtures/0000ABCD"));
    const Read patch(s.apache.ReadFile(s.kShow + "fixtures/patch.cfg"));
    QVERIFY(patch.ok);
    QVERIFY(!patch.Exists("patch.[0]"));
  }
};

VS_TEST(PatchPageTest)
#include "PatchPage_test.moc"
