// Every trigger editor against Apache and the fake controller, one table of failures: nothing that
// failed is shown as applied, the controller is told to load nothing, and the edits stay.
#include <QTest>

#include "TestRegistry.h"
#include "TriggersEditorTestSupport.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "lists/VSResourceListBox.h"

using TriggersEditorTest::Editor;
using TriggersEditorTest::Retype;
using TriggersEditorTest::Show;

namespace {
enum class Failure { StoreRefused, DeleteRefused, OverwriteDeclined, NoConnection, NewOntoListedDeclined, ReadRefused };
}  // namespace
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Editor)

class TriggerEditorFailuresTest : public QObject {
  Q_OBJECT
 private slots:
  void failuresLeaveTheEditsUnapplied_data();
  void failuresLeaveTheEditsUnapplied();
};

void TriggerEditorFailuresTest::failuresLeaveTheEditsUnapplied_data() {
  QTest::addColumn<Editor>("editor");
  QTest::addColumn<Failure>("failure");
  QTest::addColumn<QString>("message");
  const QList<std::pair<const char*, Failure>> failures = {
      {"store refused", Failure::StoreRefused},
      {"delete refused", Failure::DeleteRefused},
      {"overwrite declined", Failure::OverwriteDeclined},
      {"no connection", Failure::NoConnection},
      {"new onto a listed number declined", Failure::NewOntoListedDeclined},
      {"read refused", Failure::ReadRefused}};
  for (const Editor& editor : TriggersEditorTest::Editors()) {
    for (const auto& [name, failure] : failures) {
      QString message;
      if (failure == Failure::StoreRefused || failure == Failure::NoConnection)
        message = editor.word + QStringLiteral(" 12 could not be stored.");
      if (failure == Failure::DeleteRefused) message = editor.word + QStringLiteral(" 12 could not be deleted.");
      QTest::newRow(qPrintable(editor.item + QStringLiteral(", ") + QLatin1String(name)))
          << editor << failure << message;
    }
  }
}

// Three triggers: 3 "Door", 12 "Fader", 20 "Console"; the failure always strikes 12.
void TriggerEditorFailuresTest::failuresLeaveTheEditsUnapplied() {
  QFETCH(Editor, editor);
  QFETCH(Failure, failure);
  QFETCH(QString, message);
  Show show;
  const QString twelve = show.kShow + editor.Path(12);
  if (failure == Failure::StoreRefused) show.apache.Refuse("PUT", twelve);
  if (failure == Failure::DeleteRefused) show.apache.Refuse("DELETE", twelve);
  if (failure == Failure::ReadRefused) show.apache.Refuse("GET", twelve);
  QVERIFY(show.Start({{editor.Path(12), editor.file(12, QStringLiteral("Fader"))},
                      {editor.Path(3), editor.file(3, QStringLiteral("Door"))},
                      {editor.Path(20), editor.file(20, QStringLiteral("Console"))}}));
  auto* panel = dynamic_cast<ListEditorPanel*>(
      (show.window->SelectItemByName(editor.item, QStringLiteral("TRIGGERS")), show.window->currentPanel()));
  QVERIFY(panel);
  if (failure == Failure::ReadRefused) {
    // The rows below the unreadable one are read all the same.
    QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({3, 12, 20}));
    // The rows are read side by side, so each is waited for.
    const auto read = [&](int row) {
      const VSResourceListRowDataPtr rd = panel->ObjectList()->rowData(row);
      return rd && !rd->dirty && !rd->loading;
    };
    QTRY_VERIFY(read(0) && read(2));
    QCOMPARE(panel->ObjectList()->CellText(2, 2), QStringLiteral("Console"));
    QCOMPARE(panel->ObjectList()->CellText(0, 2), QStringLiteral("Door"));
    QVERIFY(!panel->ObjectList()->rowData(1)->res()->valid);
    return;
  }
  QVERIFY(Show::Loaded(panel, 3));
  show.controller.Clear();

  if (failure == Failure::NewOntoListedDeclined) {
    panel->DoNew(false);
    editor.renumber(panel, 12);
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->ApplyButton_Pressed();
    QVERIFY(show.presenter.messages().value(0).contains(editor.word + QStringLiteral(" 12")));
    QVERIFY(panel->touched());
    QCOMPARE(editor.storedName(show.File(editor.Path(12))), QStringLiteral("Fader"));
  } else {
    Show::SelectRow(panel, 1);
    QTRY_COMPARE(editor.nameField(panel)->mText(), QStringLiteral("Fader"));
    if (failure == Failure::DeleteRefused) {
      show.presenter.answer = DialogPresenter::Button::Action;
      panel->DeleteSelected();
      QTRY_COMPARE(show.presenter.messages().value(1), message);
      QVERIFY(show.Exists(editor.Path(12)));
      QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({3, 12, 20}));
    } else {
      Retype(editor.nameField(panel), QStringLiteral("Slider"));
      if (failure == Failure::OverwriteDeclined) {
        editor.renumber(panel, 3);
        show.presenter.answer = DialogPresenter::Button::Cancel;
      }
      if (failure == Failure::NoConnection) show.vestro->setIPAddress(QStringLiteral("127.0.0.1:1"));
      panel->ApplyButton_Pressed();
      if (!message.isEmpty()) QTRY_COMPARE(show.presenter.messages().value(0), message);
      QVERIFY(panel->touched());
      QVERIFY(panel->ApplyButton()->isEnabled());
      QCOMPARE(editor.nameField(panel)->mText(), QStringLiteral("Slider"));
      QCOMPARE(editor.storedName(show.File(editor.Path(12))), QStringLiteral("Fader"));
      QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));
    }
  }
  // Whatever the window sent once its stores were answered reaches the controller before a later
  // marker.
  if (failure == Failure::NoConnection) show.vestro->setIPAddress(show.apache.address());
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));
  QVERIFY2(!told.join(u'\n').contains(editor.reload), qPrintable(told.join(u'\n')));
}

VS_TEST(TriggerEditorFailuresTest)
#include "TriggerEditorFailures_test.moc"
