#include "PluginSettingsPanel.h"

#include <QAbstractItemDelegate>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "DialogPresenter.h"
#include "ListWords.h"
#include "PluginInstances.h"
#include "PluginListWidget.h"
#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "StringHelpers.h"

namespace {

using PluginInstances::Json;

QString EntryText(const Json& entry, const char* key) { return PluginInstances::ValueText(entry.value(key, Json())); }

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A field that turns Return into a line feed for a setting that allows it.
class SettingField : public QLineEdit {
 public:
  SettingField(bool allowReturn, QWidget* parent) : QLineEdit(parent), mAllowReturn(allowReturn) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (mAllowReturn && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      insert(QStringLiteral("\n"));
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  const bool mAllowReturn;
};

// The instance a row of the instance list stands for, whatever its cell shows while it is edited.
constexpr int kInstanceNameRole = Qt::UserRole;

// A name typed into a row of the instance list: only the characters a name may hold, and a name
// no other row has. An empty or taken one is not yet a name the list takes.
class InstanceNameValidator : public QValidator {
 public:
  InstanceNameValidator(const QModelIndex& row, QObject* parent) : QValidator(parent), mRow(row) {}
  State validate(QString& input, int&) const override {
    if (!std::all_of(input.cbegin(), input.cend(), PluginInstances::IsNameCharacter)) return Invalid;
    return input.isEmpty() || Taken(input) ? Intermediate : Acceptable;
  }

 private:
  bool Taken(const QString& name) const {
    const QAbstractItemModel* model = mRow.model();
    if (!model) return false;
    for (int row = 0; row < model->rowCount(); ++row)
      if (row != mRow.row() && model->index(row, 0).data(kInstanceNameRole).toString() == name) return true;
    return false;
  }
  const QPersistentModelIndex mRow;
};

// The cell editor of an instance name takes only a name the instance may have. One it refuses is
// not given up as the editor loses the keyboard (a click elsewhere, a message shown over the
// window): the cell stays open with it, and Return does not end it.
class NameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(new InstanceNameValidator(index, line));
    return editor;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const auto* line = qobject_cast<const QLineEdit*>(object);
    if (event->type() == QEvent::FocusOut && line && !line->hasAcceptableInput()) return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

PluginPropertyPanel::PluginPropertyPanel(QWidget* parent) : VSEditorPanel(parent), mForm(new QFormLayout(this)) {
  mForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

void PluginPropertyPanel::ClearFields() {
  while (mForm->rowCount() > 0) mForm->removeRow(0);
}

void PluginPropertyPanel::Show(const std::shared_ptr<PluginResource>& plugin, const QString& instance) {
  ClearFields();
  if (!plugin || !plugin->valid) return;
  if (instance.isEmpty() || !plugin->instances.is_object() || !plugin->instances.contains(instance.toStdString())) {
    // Instances that could not be read are said above, in place of their list.
    if (plugin->instancesError.isEmpty())
      SayWhyEmpty(QStringLiteral("No instance chosen. Choose one in the list above to set its properties here, "
                                 "or press + to add one."));
    return;
  }
  const Json& values = plugin->instances[instance.toStdString()];
  // An instance holding as many values as the file's reader takes has no room for one more.
  const bool full = values.is_object() && qsizetype(values.size()) >= PluginInstances::kMostValues;
  bool first = true;
  bool fields = false;
  for (const Json& entry : plugin->settings) {
    const bool wasFirst = std::exchange(first, false);
    if (!entry.is_object()) continue;
    const QString type = EntryText(entry, "type").toLower();
    const QString name = StringExtensions::CutText(EntryText(entry, "name"), PluginResource::kLongestMetaLine);
    if (type == u"section") {
      if (!wasFirst) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        mForm->addRow(line);
      }
      mForm->addRow(BoldLabel(name, this));
      continue;
    }
    if (type != u"number" && type != u"ip" && type != u"text") continue;
    const QString key = EntryText(entry, "key");
    const bool allowReturn = entry.value("ALLOW_CR", false) == true;
    auto* field = new SettingField(allowReturn && type == u"text", this);
    if (type == u"number")
      field->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), field));
    else if (type == u"ip")
      field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
    if (values.is_object() && values.contains(key.toStdString())) {
      const QString value = PluginInstances::ValueText(values[key.toStdString()]);
      // A value longer than the field holds would be cut as it is shown and stored cut at the first
      // key: it is shown, but not edited here.
      if (value.size() > field->maxLength()) {
        field->setReadOnly(true);
        field->setToolTip(QStringLiteral("This value is longer than %1 characters and cannot be edited here.")
                              .arg(field->maxLength()));
      }
      field->setText(value);
    } else if (full) {
      field->setReadOnly(true);
      field->setToolTip(QStringLiteral("This instance already holds %1 values, the most an instance can hold, so "
                                       "this one cannot be added.")
                            .arg(PluginInstances::kMostValues));
    }
    field->setAccessibleName(name);
    connect(field, &QLineEdit::textEdited, this, [this, key, type](const QString& text) {
      emit ValueChanged(key, type, type == u"number" ? PluginInstances::NumberValue(text) : QVariant(text));
    });
    auto* label = new QLabel(name, this);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    mForm->addRow(label, field);
    fields = true;
  }
  if (fields) return;
  // Headings over nothing say nothing: the words say why there is nothing to set.
  ClearFields();
  SayWhyEmpty(QStringLiteral("Nothing to set here. The plugin's settings hold no number, address or text for an "
                             "instance."));
}

void PluginPropertyPanel::SayWhyEmpty(const QString& words) {
  auto* label = new QLabel(words, this);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  mForm->addRow(label);
}

// ---------------------------------------------------------------------------------------------

PluginSettingsPanel::PluginSettingsPanel(QWidget* parent)
    : VSEditorPanel(parent),
      mList(new PluginListWidget(this)),
      mAdd(new QToolButton(this)),
      mDelete(new QToolButton(this)),
      mUnreadNote(new QLabel(this)),
      mProperties(new PluginPropertyPanel) {
  mList->setItemDelegate(new NameDelegate(mList));
  mList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setAccessibleName(QStringLiteral("Plugin Instances"));
  mList->setEmptyText(ListWords::Empty(QStringLiteral("Instances"), QStringLiteral("Instance")));
  mList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  mList->setMinimumHeight(mList->fontMetrics().height() * 4);
  mAdd->setText(QStringLiteral("+"));
  mAdd->setToolTip(QStringLiteral("Add Instance"));
  mAdd->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
  mDelete->setText(QStringLiteral("−"));
  mDelete->setToolTip(QStringLiteral("Delete Instance"));
  mDelete->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
  mDelete->setEnabled(false);
  // Laid out and wrapped, not painted in the list: the reason is long and must be read whole.
  mUnreadNote->setTextFormat(Qt::PlainText);
  mUnreadNote->setWordWrap(true);
  mUnreadNote->hide();
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setWidget(mProperties);
  mStrip = new QWidget(this);
  auto* strip = new QHBoxLayout(mStrip);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(0);
  strip->addWidget(mAdd);
  strip->addWidget(mDelete);
  strip->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(BoldLabel(QStringLiteral("Plugin Instances:"), this));
  layout->addWidget(mUnreadNote);
  layout->addWidget(mList, 1);
  layout->addWidget(mStrip);
  layout->addWidget(BoldLabel(QStringLiteral("Properties:"), this));
  layout->addWidget(scroll, 2);

  connect(mAdd, &QToolButton::clicked, this, &PluginSettingsPanel::DoInstanceAdd);
  connect(mDelete, &QToolButton::clicked, this, [this] { DoInstanceDelete(mCurrentInstance); });
  connect(mList, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = mList->selectedItems();
    const QString name = selected.isEmpty() ? QString() : selected.first()->text();
    if (name == mCurrentInstance && !selected.isEmpty()) return;
    DisplayInstance(name);
    mDelete->setEnabled(!name.isEmpty());
  });
  // However the cell's edit ends (Return, the focus going elsewhere, a leave of the page taking the
  // cell), the name it holds is what the row now says.
  connect(mList, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
    const QString instance = row->data(kInstanceNameRole).toString();
    if (row->text() != instance) ChangeInstanceName(instance, row->text());
  });
  // Told once the view has let the cell go: whoever then shows the plugin anew rebuilds this list.
  connect(mList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &PluginSettingsPanel::InstanceCellClosed,
          Qt::QueuedConnection);
  connect(mProperties, &PluginPropertyPanel::ValueChanged, this,
          [this](const QString& key, const QString&, const QVariant& value) {
            if (!mPlugin || !mPlugin->instances.is_object()) return;
            const std::string name = mCurrentInstance.toStdString();
            if (!mPlugin->instances.contains(name)) return;
            mPlugin->instances[name][key.toStdString()] = PluginInstances::StoredValue(value);
            ReportTouched();
          });
}

void PluginSettingsPanel::CopyToFields(const QVariant& data, bool flag) {
  const std::shared_ptr<PluginResource> plugin = PluginOf(data);
  if (!flag) mPlugin = plugin;
  if (!plugin) return ClearFields();
  if (!mPlugin->valid) return mProperties->ClearFields();
  BuildInstanceList();
  const QList<QListWidgetItem*> rows = mList->findItems(mCurrentInstance, Qt::MatchExactly);
  if (!mCurrentInstance.isEmpty() && !rows.isEmpty()) {
    const QSignalBlocker quiet(mList);
    mList->setCurrentItem(rows.first());
  }
  mDelete->setEnabled(!mCurrentInstance.isEmpty() && !rows.isEmpty());
  mProperties->Show(mPlugin, mCurrentInstance);
}

void PluginSettingsPanel::ClearFields() { mProperties->ClearFields(); }

void PluginSettingsPanel::BuildInstanceList() {
  const QSignalBlocker quiet(mList);
  mList->clear();
  // Instances that could not be read are still in their file: none is added over them, and the
  // empty list and its buttons give way to why.
  const bool unread = mPlugin && !mPlugin->instancesError.isEmpty();
  mAdd->setEnabled(!unread);
  mUnreadNote->setText(unread ? QStringLiteral("The show\u2019s file \u201C%1\u201D could not be read, so its "
                                               "instances are not shown and none can be added. %2 Correct the file, "
                                               "then open the show again.")
                                    .arg(mPlugin->InstanceFilePath(), mPlugin->instancesError)
                              : QString());
  mUnreadNote->setVisible(unread);
  mList->setVisible(!unread);
  mStrip->setVisible(!unread);
  if (!mPlugin) return;
  for (const QString& name : PluginInstances::Names(mPlugin->instances)) {
    auto* row = new QListWidgetItem(name, mList);
    row->setData(kInstanceNameRole, name);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
  }
}

void PluginSettingsPanel::DisplayInstance(const QString& name) {
  mCurrentInstance = name;
  mProperties->Show(mPlugin, name);
}

void PluginSettingsPanel::DoInstanceAdd() {
  if (!mPlugin || !mPlugin->instancesError.isEmpty()) return;
  const QStringList names = PluginInstances::Names(mPlugin->instances);
  if (names.size() >= PluginInstances::kMostInstances) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message =
        QStringLiteral("This plugin has %1 instances, the most a plugin can have.").arg(PluginInstances::kMostInstances);
    dialog.explanation = QStringLiteral("Delete an instance it no longer needs, then add the new one.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  const QString name = PluginInstances::NewInstanceName(names);
  if (!mPlugin->instances.is_object()) mPlugin->instances = PluginInstances::Json::object();
  mPlugin->instances[name.toStdString()] = PluginInstances::DefaultInstance(mPlugin->settings);
  BuildInstanceList();
  ReportTouched();
  const QList<QListWidgetItem*> rows = mList->findItems(name, Qt::MatchExactly);
  if (rows.isEmpty()) return;
  {
    const QSignalBlocker quiet(mList);
    mList->setCurrentItem(rows.first());
  }
  DisplayInstance(name);
  mDelete->setEnabled(true);
  mList->editItem(rows.first());
}

void PluginSettingsPanel::ChangeInstanceName(const QString& oldName, const QString& newName) {
  if (!mPlugin) return;
  const PluginInstances::RenameResult result = PluginInstances::Rename(mPlugin->instances, oldName, newName);
  const bool renamed = result == PluginInstances::RenameResult::Renamed;
  // The row shows the name the instance has now: the new one, or, refused, the one it still has.
  for (int index = 0; index < mList->count(); ++index) {
    QListWidgetItem* row = mList->item(index);
    if (row->data(kInstanceNameRole).toString() != oldName) continue;
    const QSignalBlocker quiet(mList);
    row->setText(renamed ? newName : oldName);
    row->setData(kInstanceNameRole, row->text());
  }
  if (renamed && mCurrentInstance == oldName) DisplayInstance(newName);
  ReportTouched();
}

void PluginSettingsPanel::TellCellRefused(const QString& typed) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  if (typed.isEmpty()) {
    dialog.message = QStringLiteral("The instance has no name.");
    dialog.explanation = QStringLiteral("Type a name of letters, digits and \"_\", or press Escape to keep the one "
                                        "it had.");
  } else {
    dialog.message = QStringLiteral("Another instance is named %1.").arg(StringExtensions::InQuotes(typed));
    dialog.explanation = QStringLiteral("Type another name, or press Escape to keep the one it had.");
  }
  DialogPresenter::AskAbout(this, dialog);
}

void PluginSettingsPanel::DoInstanceDelete(const QString& name) {
  if (!mPlugin || !mPlugin->instances.is_object()) return;
  mPlugin->instances.erase(name.toStdString());
  BuildInstanceList();
  DisplayInstance(QString());
  mDelete->setEnabled(false);
  ReportTouched();
}

void PluginSettingsPanel::ReportTouched() {
  if (mPlugin) emit PluginTouched(mPlugin->Touched());
}
