// The notes page against Apache and the fake controller: notes with line breaks and quotes
// stored as "description" of "/show.cfg" beside every other setting (read back with libconfig),
// applied when the page is left, reverted; never stored before the file has arrived; a refused
// store reported.
#include <QPointer>
#include <QTest>

#include "TestRegistry.h"
#include "VariablesEditorTestSupport.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"

using VariablesTest::Show;

namespace {
QString StoredDescription(const QByteArray& file, int* universes = nullptr) {
  libconfig::Config config;
  try {
    config.readString(file.toStdString());
  } catch (const libconfig::ParseException&) {
    return QStringLiteral("unreadable");
  }
  if (universes) config.lookupValue("dmx.universeCount", *universes);
  std::string text;
  return config.lookupValue("description", text) ? QString::fromStdString(text) : QStringLiteral("(absent)");
}

// Types the notes over the area's text; a tab (which moves the focus when typed) is pasted.
void TypeNotes(SuperTextArea* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  for (const QChar c : text) {
    if (c == QLatin1Char('\n'))
      QTest::keyClick(field, Qt::Key_Return);
    else if (c == QLatin1Char('\t'))
      field->insertPlainText(QStringLiteral("\t"));
    else
      QTest::keyClicks(field, QString(c));
  }
}
}  // namespace

class DescriptionEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void notesStoredBesideEverySetting_data();
  void notesStoredBesideEverySetting();
  void leavingThePageAppliesAndRevertRestores();
  void nothingIsTakenBeforeTheFileArrives();
  void refusedStoreIsReported();
  void refusedStoreWhileLeavingIsReported();
  void lookedAtNotesStoreNothing_data();
  void lookedAtNotesStoreNothing();
  void notesOutliveTheReloadAfterTheirStore_data();
  void notesOutliveTheReloadAfterTheirStore();
};

void DescriptionEditorPanelTest::notesStoredBesideEverySetting_data() {
  QTest::addColumn<QString>("notes");
  QTest::newRow("lines and quotes") << QStringLiteral("Act 1: \"Dawn\"\nAct 2: C:\\cues\tend");
  QTest::newRow("empty") << QString();
  QTest::newRow("one word") << QStringLiteral("Rehearsal");
}

void DescriptionEditorPanelTest::notesStoredBesideEverySetting() {
  QFETCH(QString, notes);
  Show show;
  QVERIFY(show.Start({}, true, false));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  QCOMPARE(panel->descriptionField()->toPlainText(), QString());
  QVERIFY(!panel->descriptionField()->isReadOnly());
  TypeNotes(panel->descriptionField(), notes.isEmpty() ? QStringLiteral("x") : notes);
  if (notes.isEmpty()) QTest::keyClick(panel->descriptionField(), Qt::Key_Backspace);
  QVERIFY(panel->touched());
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
  int universes = 0;
  QCOMPARE(StoredDescription(show.File(QStringLiteral("show.cfg")), &universes), notes);
  QCOMPARE(universes, 1);
  QTRY_VERIFY(!panel->touched());
  QVERIFY(!panel->applyButton()->isEnabled());
}

void DescriptionEditorPanelTest::leavingThePageAppliesAndRevertRestores() {
  Show show;
  QVERIFY(show.Start({}, true, false));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  TypeNotes(panel->descriptionField(), QStringLiteral("First"));
  QTest::mouseClick(panel->revertButton(), Qt::LeftButton);
  QCOMPARE(panel->descriptionField()->toPlainText(), QString());
  QVERIFY(!panel->touched());

  TypeNotes(panel->descriptionField(), QStringLiteral("Kept"));
  show.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
  QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
  QCOMPARE(StoredDescription(show.File(QStringLiteral("show.cfg"))), QStringLiteral("Kept"));

  // Coming back shows the stored notes; leaving untouched stores nothing.
  panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  QTRY_COMPARE(panel->descriptionField()->toPlainText(), QStringLiteral("Kept"));
  show.controller.Clear();
  show.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));
  QVERIFY(!told.contains(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG")));
}

void DescriptionEditorPanelTest::nothingIsTakenBeforeTheFileArrives() {
  Show show;
  QVERIFY(show.Start({}, true, false));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"), false);
  QVERIFY(panel);
  QVERIFY(!panel->config);
  // Until "/show.cfg" has arrived the area takes no typing and Revert makes no empty tree.
  QVERIFY(panel->descriptionField()->isReadOnly());
  QTest::keyClicks(panel->descriptionField(), QStringLiteral("early"));
  QVERIFY(!panel->touched());
  panel->RevertConfig();
  panel->ApplyChanges();
  QTRY_VERIFY(panel->config);
  QCOMPARE(panel->descriptionField()->toPlainText(), QString());
  QCOMPARE(show.File(QStringLiteral("show.cfg")), EditorTest::kShowConfig);
}

void DescriptionEditorPanelTest::refusedStoreIsReported() {
  Show show;
  QVERIFY(show.Start({}, true, false, QStringLiteral("show.cfg")));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  TypeNotes(panel->descriptionField(), QStringLiteral("Lost?"));
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QTRY_COMPARE(show.presenter.shown.size(), 1);
  QVERIFY(show.presenter.messages().first().contains(QStringLiteral("could not be stored")));
  QVERIFY(panel->touched());
  QCOMPARE(panel->descriptionField()->toPlainText(), QStringLiteral("Lost?"));
  QCOMPARE(show.File(QStringLiteral("show.cfg")), EditorTest::kShowConfig);
}

// Notes stored as the page is left, and the page freed at once: the controller's refusal is still
// told, and says the notes were not stored.
void DescriptionEditorPanelTest::refusedStoreWhileLeavingIsReported() {
  Show show;
  QVERIFY(show.Start({}, true, false, QStringLiteral("show.cfg")));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  TypeNotes(panel->descriptionField(), QStringLiteral("Lost?"));
  QPointer<DescriptionEditorPanel> left(panel);
  show.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
  // The leave does not happen: the notes stay on the page as typed, and the user is told so.
  QTRY_COMPARE(show.presenter.messages(),
               QStringList{QStringLiteral("The notes could not be stored in \"/show.cfg\".")});
  QVERIFY(show.presenter.explanations().first().contains(QStringLiteral("kept")));
  QTRY_VERIFY(!show.window->leavingSection());
  QVERIFY(left);
  QCOMPARE(show.window->currentPanel(), panel);
  QCOMPARE(panel->descriptionField()->toPlainText(), QStringLiteral("Lost?"));
  QVERIFY(panel->touched());
  QCOMPARE(show.File(QStringLiteral("show.cfg")), EditorTest::kShowConfig);
}

void DescriptionEditorPanelTest::lookedAtNotesStoreNothing_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("no notes, comments and unknown keys")
      << QByteArray("# the touring show\nname = \"Demo\";\nzeta = 1; // mine\ndmx = { universeCount = 1; };\n");
  QTest::newRow("notes longer than shown, with breaks and quotes")
      << (QByteArray("name = \"Demo\";\ndescription = \"") + QByteArray(5000, 'n') +
          "\\n\\\"quoted\\\"\\n\";\ndmx = { universeCount = 1; };\n");
  QTest::newRow("notes unquoted, one key twice in two cases")
      << QByteArray("Description = word;\nname = \"Demo\";\nNAME = \"Other\";\n");
}

// The notes page opened on a file and left unchanged stores nothing and tells nothing.
void DescriptionEditorPanelTest::lookedAtNotesStoreNothing() {
  QFETCH(QByteArray, file);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("show.cfg"), file}}, true, false));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  QVERIFY(!panel->HasPendingEdits());
  QVERIFY(panel->StorePendingEdits());
  show.controller.Clear();
  QPointer<DescriptionEditorPanel> left(panel);
  show.window->SelectItemByName(QStringLiteral("Variables"), QStringLiteral("RESOURCES"));
  QTRY_VERIFY(left.isNull());
  QVERIFY(EditorTest::QueueIdle(show.window));
  QStringList toldSoFar;
  QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
  QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG")));
  QCOMPARE(show.File(QStringLiteral("show.cfg")), file);
  QVERIFY(show.presenter.shown.isEmpty());
}

void DescriptionEditorPanelTest::notesOutliveTheReloadAfterTheirStore_data() {
  QTest::addColumn<bool>("refused");
  QTest::addColumn<QString>("typedMeanwhile");
  QTest::newRow("store refused") << true << QString();
  QTest::newRow("store refused, typed meanwhile") << true << QStringLiteral("Second");
  QTest::newRow("store taken, typed meanwhile") << false << QStringLiteral("Second");
}

// Saving stores the notes, leaves the page and comes back to it, which loads the file again
// behind the store: the notes the store did not take, and notes typed while it ran, are still on
// the page, and a refusal is told once.
void DescriptionEditorPanelTest::notesOutliveTheReloadAfterTheirStore() {
  QFETCH(bool, refused);
  QFETCH(QString, typedMeanwhile);
  Show show;
  QVERIFY(show.Start({}, true, false, refused ? QStringLiteral("show.cfg") : QString()));
  auto* panel = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(panel);
  TypeNotes(panel->descriptionField(), QStringLiteral("First"));
  QVERIFY(panel->HasPendingEdits());
  QVERIFY(panel->StorePendingEdits());
  panel->NotifyPanelWillBecomeInactive();
  if (!typedMeanwhile.isEmpty()) TypeNotes(panel->descriptionField(), typedMeanwhile);
  panel->NotifyPanelDidBecomeActive();
  QVERIFY(EditorTest::QueueIdle(show.window));
  const QString kept = typedMeanwhile.isEmpty() ? QStringLiteral("First") : typedMeanwhile;
  QCOMPARE(panel->descriptionField()->toPlainText(), kept);
  QVERIFY(panel->touched());
  QVERIFY(panel->HasPendingEdits());
  QCOMPARE(show.presenter.messages(),
           refused ? QStringList{QStringLiteral("The notes could not be stored in \"/show.cfg\".")} : QStringList());
  QCOMPARE(StoredDescription(show.File(QStringLiteral("show.cfg"))),
           refused ? QStringLiteral("(absent)") : QStringLiteral("First"));
  // Stored at last, they are what the file holds.
  if (refused) return;
  QVERIFY(panel->StorePendingEdits());
  QTRY_VERIFY(!panel->HasPendingEdits());
  QCOMPARE(StoredDescription(show.File(QStringLiteral("show.cfg"))), kept);
}

VS_TEST(DescriptionEditorPanelTest)
#include "DescriptionEditorPanel_test.moc"
