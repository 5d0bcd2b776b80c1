// The shared controls editor against Apache and the fake controller: buttons and contacts pasted
// from the clipboard bundle become shared controls (free number, taken number replaced or pasted
// as new, Cancel skipping one record of a bundle), a paste whose store fails is taken back and
// reported, and the example control is stored and read back with the record decoder.
#include <QTest>

#include "ListControlFillerBar.h"
#include "TestRegistry.h"
#include "TriggersEditorTestSupport.h"
#include "TriggerPropertiesPanel.h"
#include "panels/CollapseGroup.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "lists/ResourceBundle.h"

using TriggersEditorTest::Show;
using TriggersEditorTest::TriggerFile;

namespace {
using Button = DialogPresenter::Button;

// A button of a station as the station editor copies it: in a zone, with a keycap label.
std::shared_ptr<TriggerResource> StationButton(qint64 id, const QString& name) {
  auto button = std::make_shared<TriggerResource>(id);
  button->resType = TriggerResource::kButton;
  button->valid = true;
  button->name = name;
  button->zone = QStringLiteral("Stage");
  button->keycapStr = QStringLiteral("GO");
  button->param1 = QStringLiteral("7");
  button->fn = 3;
  return button;
}

QList<std::pair<QString, QByteArray>> ThreeControls() {
  return {{QStringLiteral("controls/3.control"), TriggerFile<TriggerResource>(3, QStringLiteral("Door"))},
          {QStringLiteral("controls/12.control"), TriggerFile<TriggerResource>(12, QStringLiteral("Fader"))},
          {QStringLiteral("controls/20.control"), TriggerFile<TriggerResource>(20, QStringLiteral("Console"))}};
}

void CopyButtons(const QList<qint64>& numbers) {
  ResourceBundle bundle;
  for (const qint64 number : numbers)
    bundle.AddResource(StationButton(number, QStringLiteral("Pasted %1").arg(number)), number,
                       TriggerResource::kButton);
  bundle.CopyToClipboard();
}
}  // namespace
Q_DECLARE_METATYPE(DialogPresenter::Button)

class ControlsEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void pasteOutcomes_data();
  void pasteOutcomes();
  void pasteNotStoredIsTakenBack_data();
  void pasteNotStoredIsTakenBack();
  void exampleStoredAndReadBack();
};

void ControlsEditorPanelTest::pasteOutcomes_data() {
  QTest::addColumn<QList<qint64>>("copied");
  QTest::addColumn<QList<Button>>("answers");
  QTest::addColumn<QList<qint64>>("listed");
  // "number:name" of each control on the controller afterwards.
  QTest::addColumn<QStringList>("stored");
  QTest::newRow("free number") << QList<qint64>{5} << QList<Button>{} << QList<qint64>{3, 5, 12, 20}
                               << QStringList{"3:Door", "5:Pasted 5", "12:Fader", "20:Console"};
  QTest::newRow("taken number, Replace") << QList<qint64>{12} << QList<Button>{Button::Action}
                                         << QList<qint64>{3, 12, 20}
                                         << QStringList{"3:Door", "12:Pasted 12", "20:Console"};
  QTest::newRow("taken number, Paste as New")
      << QList<qint64>{12} << QList<Button>{Button::Alternate} << QList<qint64>{3, 12, 20, 21}
      << QStringList{"3:Door", "12:Fader", "20:Console", "21:Pasted 12"};
  QTest::newRow("bundle, Cancel skips the second")
      << QList<qint64>{3, 12, 20} << QList<Button>{Button::Action, Button::Cancel, Button::Alternate}
      << QList<qint64>{3, 12, 20, 21} << QStringList{"3:Pasted 3", "12:Fader", "20:Console", "21:Pasted 20"};
}

// Each pasted button is stored as a shared control in no zone and without a keycap label, its
// function kept; the controller is told to load the stations.
void ControlsEditorPanelTest::pasteOutcomes() {
  QFETCH(QList<qint64>, copied);
  QFETCH(QList<Button>, answers);
  QFETCH(QList<qint64>, listed);
  QFETCH(QStringList, stored);
  Show show;
  QVERIFY(show.Start(ThreeControls()));
  auto* panel =
      static_cast<ControlsEditorPanel*>(show.Select(QStringLiteral("Shared Controls"), QStringLiteral("TRIGGERS"), 3));
  QVERIFY(panel);
  show.controller.Clear();
  CopyButtons(copied);
  show.presenter.answers = answers;
  QVERIFY(panel->ObjectList()->EditPaste());
  QCOMPARE(show.presenter.shown.size(), answers.size());
  if (!answers.isEmpty())
    QCOMPARE(show.presenter.messages().value(0),
             QStringLiteral("Shared Control %1 already exists.").arg(copied.value(0)));
  QVERIFY(show.Told(QStringLiteral("LOAD STATIONS")));
  QTRY_COMPARE(ListEditorTest::Show::Numbers(panel), listed);
  QVERIFY(ListEditorTest::Show::Loaded(panel, int(listed.size())));
  for (const QString& entry : stored) {
    const qint64 number = entry.section(u':', 0, 0).toLongLong();
    const std::shared_ptr<TriggerResource> control = show.StoredControl(number);
    QVERIFY2(control, qPrintable(entry));
    QCOMPARE(control->name, entry.section(u':', 1));
    if (control->name.startsWith(QStringLiteral("Pasted"))) {
      QCOMPARE(control->zone, QStringLiteral("-"));
      QCOMPARE(control->keycapStr, QString());
      QCOMPARE(control->fn, 3);
      QCOMPARE(control->param1, QStringLiteral("7"));
    }
  }
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("%1 controls").arg(listed.size()));
}

void ControlsEditorPanelTest::pasteNotStoredIsTakenBack_data() {
  QTest::addColumn<qint64>("copied");
  QTest::addColumn<QList<Button>>("answers");
  QTest::newRow("free number") << qint64(5) << QList<Button>{};
  QTest::newRow("taken number, Replace") << qint64(12) << QList<Button>{Button::Action};
}

// The controller refuses the file: the list shows what the controller holds and the user is told.
void ControlsEditorPanelTest::pasteNotStoredIsTakenBack() {
  QFETCH(qint64, copied);
  QFETCH(QList<Button>, answers);
  Show show;
  show.apache.Refuse("PUT", show.kShow + QStringLiteral("controls/%1.control").arg(copied));
  QVERIFY(show.Start(ThreeControls()));
  auto* panel =
      static_cast<ControlsEditorPanel*>(show.Select(QStringLiteral("Shared Controls"), QStringLiteral("TRIGGERS"), 3));
  QVERIFY(panel);
  show.controller.Clear();
  CopyButtons({copied});
  show.presenter.answers = answers;
  QVERIFY(panel->ObjectList()->EditPaste());
  QTRY_COMPARE(show.presenter.messages().value(answers.size()),
               QStringLiteral("Shared Control %1 could not be pasted.").arg(copied));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 3));
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3, 12, 20}));
  QCOMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Fader"));
  QCOMPARE(show.StoredControl(12)->name, QStringLiteral("Fader"));
  QVERIFY(!show.Exists(QStringLiteral("controls/5.control")));
  QVERIFY(!panel->touched());
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));
  QVERIFY2(!told.join(u'\n').contains(QStringLiteral("LOAD STATIONS")), qPrintable(told.join(u'\n')));
}

void ControlsEditorPanelTest::exampleStoredAndReadBack() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("controls/"), {}}}));
  auto* panel =
      static_cast<ControlsEditorPanel*>(show.Select(QStringLiteral("Shared Controls"), QStringLiteral("TRIGGERS"), 0));
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("No Controls (Click \"+\" to add a new Control)"));
  // No control, no form to use.
  auto* properties = panel->findChild<TriggerPropertiesPanel*>();
  QVERIFY(properties);
  for (QWidget* control : std::initializer_list<QWidget*>{properties->NameField(), properties->TestButton()})
    QVERIFY(!control->isEnabled());
  QVERIFY(!properties->KeycapGroup()->isVisible());
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://controls//example/")));
  QCOMPARE(panel->newResource(), 1);
  QVERIFY(properties->NameField()->isEnabled());
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD STATIONS")));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  const std::shared_ptr<TriggerResource> stored = show.StoredControl(1);
  QVERIFY(stored);
  QCOMPARE(stored->name, QStringLiteral("Example Control"));
  QCOMPARE(stored->fn, 3);
  QCOMPARE(stored->target, 0);
  QCOMPARE(stored->param1, QStringLiteral("1"));
  QCOMPARE(stored->zone, QStringLiteral("-"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("1 control"));
}

VS_TEST(ControlsEditorPanelTest)
#include "ControlsEditorPanel_test.moc"
