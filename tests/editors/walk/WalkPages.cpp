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
#include "Resource.h"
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
#include "lists/VSResourceListRowData.h"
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
  WalkPages::OnRecordList(page);
  return page;
}

QList<WalkPage> MakePages() {
  QList<WalkPage> pages;
  for (const ListEditorTest::ListEditor& list : ListEditorTest::ListEditors()) pages << ListPage(list);
  pages << WalkPages::CuePage() << WalkPages::FunctionsPage() << WalkPages::StationsPage() << WalkPages::ZonesPage()
        << WalkPages::PluginsPage();
  return pages;
}
}  // namespace

namespace WalkPages {
void OnRecordList(WalkPage& page) {
  const auto list = page.list;
  const auto storedName = page.storedName;
  WalkPage::View& view = page.view;
  view.ours = [list](VSEditorPanel* panel) { return panel && list(panel); };
  view.count = [list](VSEditorPanel* panel) { return list(panel)->RowCount(); };
  view.chosen = [list](VSEditorPanel* panel) { return list(panel)->selectedRow(); };
  view.number = [list](VSEditorPanel* panel, qint64 row) -> qint64 {
    const VSResourceListRowDataPtr data = list(panel)->rowData(row);
    return data && !data->folder ? data->resID() : -1;
  };
  // The name the record's file image holds; none for a record typed past what its file can hold
  // (a zero character pasted into its name).
  const auto imageName = [storedName](const Resource& record) {
    try {
      return storedName(record.StringValue());
    } catch (const RecordLimitException&) {
      return QString();
    }
  };
  view.shown = [list, imageName](VSEditorPanel* panel, qint64 row) -> std::optional<QString> {
    const VSResourceListRowDataPtr data = list(panel)->rowData(row);
    const std::shared_ptr<Resource> record = data && !data->folder ? data->res() : nullptr;
    if (!record) return std::nullopt;
    return imageName(*record);
  };
  view.choose = [list](VSEditorPanel* panel, qint64 row) {
    VSResourceListBox* box = list(panel);
    box->setFocus();
    const QModelIndex name = box->model()->index(int(row), 2);
    box->scrollTo(name);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(name).center());
  };
  view.read = [list](VSEditorPanel* panel) {
    VSResourceListBox* box = list(panel);
    if (box->listingInProgress()) return false;
    for (qint64 row = 0; row < box->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = box->rowData(row);
      if (!data || !data->res() || data->loading || data->dirty) return false;
    }
    return true;
  };
  view.waiting = [list](VSEditorPanel* panel, const std::function<bool(qint64 number)>& unfiled) {
    VSResourceListBox* box = list(panel);
    if (box->listingInProgress()) return QStringLiteral("a listing runs");
    for (qint64 row = 0; row < box->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = box->rowData(row);
      if (!data || data->folder) continue;
      const bool rereading = data->res() && box->rereads().OnItsWay(data->res().get());
      const bool unread = data->dirty && !unfiled(data->resID());
      if (data->loading || rereading || unread)
        return QStringLiteral("row %1 (%2) %3")
            .arg(row)
            .arg(data->resID())
            .arg(data->loading || rereading ? QStringLiteral("is being read") : QStringLiteral("is still to be read"));
    }
    return QString();
  };
  view.word = [list](VSEditorPanel* panel) { return list(panel)->resourceName; };
  view.describe = [list, storedName, imageName](VSEditorPanel* panel, qint64 row) {
    VSResourceListBox* box = list(panel);
    const VSResourceListRowDataPtr data = box->rowData(row);
    if (!data || !data->res()) return QString();
    return QStringLiteral("%1 \"%2\" (stored as \"%3\")%4")
        .arg(data->resID())
        .arg(data->folder ? QString() : imageName(*data->res()),
             data->resCopy ? storedName(data->resCopy->StringValue()) : QStringLiteral("-"),
             row == box->selectedRow() ? QStringLiteral(" chosen") : QString());
  };
  const auto field = page.nameField;
  page.shownField = [field](VSEditorPanel* panel) -> QWidget* { return field(panel); };
  page.shownText = [field](VSEditorPanel* panel) { return field(panel)->mText(); };
  page.typeShown = [field](VSEditorPanel* panel, const QString& text) {
    SuperTextField* typed = field(panel);
    ListEditorTest::Retype(typed, text);
    QTest::keyClick(typed, Qt::Key_Tab);
  };
}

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
