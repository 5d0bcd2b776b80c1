#include "WalkPages.h"

#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "../lists/AllListEditors.h"
#include "GroupsEditorPanel.h"
#include "ListEditorPanel.h"
#include "MacrosEditorPanel.h"
#include "RecordHeaderPanel.h"
#include "RulesEditorPanel.h"
#include "TimecodePropertiesPanel.h"
#include "TriggerPropertiesPanel.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/TimecodeTextField.h"
#include "editor/EditorPanelRegistry.h"
#include "lists/VSResourceListBox.h"
#include "panels/VSEditorPanel.h"

qint64 WalkPage::NumberOf(const QString& name) const {
  // The walk's numbers and those New and Paste as New give after them (a cue's in hundredths).
  static QHash<QString, QHash<QString, qint64>> byPage;
  QHash<QString, qint64>& numbers = byPage[this->name];
  if (numbers.isEmpty()) {
    const qint64 last = 4 * qMax<qint64>(50, *std::max_element(this->numbers.cbegin(), this->numbers.cend()));
    for (qint64 number = 0; number <= last; ++number) numbers.insert(fileName(number), number);
  }
  return numbers.value(name, -1);
}

namespace {
ListEditorPanel* ListPanel(VSEditorPanel* panel) { return qobject_cast<ListEditorPanel*>(panel); }

// Types the number over the field's text key by key: a timecode event's time as its digits
// (typed over the field in place), any other record's number as it is written.
void TypeListNumber(VSEditorPanel* panel, qint64 number) {
  if (auto* timecode = panel->findChild<TimecodePropertiesPanel*>()) {
    TimecodeTextField* field = timecode->TimeField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, TimecodeTextField::RemoveColons(TimecodeTextField::AddColons(
                                QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')))));
    return;
  }
  QLineEdit* field = nullptr;
  if (auto* control = panel->findChild<TriggerPropertiesPanel*>())
    field = control->NumberField();
  else if (auto* header = panel->findChild<RecordHeaderPanel*>())
    field = header->NumberField();
  if (!field) return;
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QString::number(number));
}

WalkPage ListPage(const ListEditorTest::ListEditor& list) {
  const TriggersEditorTest::Editor editor = list.editor;
  WalkPage page;
  page.name = editor.item;
  page.item = editor.item;
  page.section = list.section;
  page.folder = editor.folder;
  // Every list page at once, as the show's window has them.
  page.registerPanels = [] { ListEditorTest::AllEditors::RegisterAll(); };
  page.keys = ListEditorTest::AllEditors::Keys();
  page.fileName = editor.fileName;
  page.file = editor.file;
  page.storedName = editor.storedName;
  page.recordName = [word = editor.word](qint64 number) { return word + u' ' + QString::number(number); };
  page.idString = [timecode = editor.word == QLatin1String("Timecode Event")](qint64 number) {
    return timecode ? TriggersEditorTest::EmptyRecord<TimecodeResource>(number)->IDString() : QString::number(number);
  };
  if (editor.item == QLatin1String("Shared Controls")) page.pasteWord = QStringLiteral("Shared Control");
  for (qint64 number = 1; number <= 9; ++number) page.numbers << number;
  page.files = {{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}};
  // Stores of 5, which has a file, and of 9, which has none.
  page.refused = {5, 9};
  page.duplicateText = [](qint64 number) { return QString::number(number); };
  page.list = [](VSEditorPanel* panel) { return ListPanel(panel) ? ListPanel(panel)->ObjectList() : nullptr; };
  page.nameField = [editor](VSEditorPanel* panel) {
    return ListPanel(panel) ? editor.nameField(ListPanel(panel)) : nullptr;
  };
  page.typeNumber = TypeListNumber;
  page.applyButton = [](VSEditorPanel* panel) -> QWidget* { return ListPanel(panel)->ApplyButton(); };
  page.revertButton = [](VSEditorPanel* panel) -> QWidget* { return ListPanel(panel)->RevertButton(); };
  page.newButton = [](VSEditorPanel* panel) -> QWidget* { return ListPanel(panel)->NewButton(); };
  page.deleteButton = [](VSEditorPanel* panel) -> QWidget* { return ListPanel(panel)->DeleteButton(); };
  page.openDuplicate = [](VSEditorPanel* panel) { ListPanel(panel)->DuplicateShowDialog(); };
  page.refresh = [](VSEditorPanel* panel) { ListPanel(panel)->RefreshList(); };
  return page;
}

QList<WalkPage> MakePages() {
  QList<WalkPage> pages;
  for (const ListEditorTest::ListEditor& list : ListEditorTest::ListEditors()) pages << ListPage(list);
  pages << WalkPages::CuePage();
  return pages;
}
}  // namespace

namespace WalkPages {
const QList<WalkPage>& All() {
  static const QList<WalkPage> pages = MakePages();
  return pages;
}

const WalkPage* Named(const QString& name) {
  for (const WalkPage& page : All())
    if (page.name.compare(name, Qt::CaseInsensitive) == 0) return &page;
  return nullptr;
}
}  // namespace WalkPages
