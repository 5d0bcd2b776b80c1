#include "DMXTriggersPropertiesPanel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "InputTriggerResources.h"
#include "PlainTextControls.h"
#include "PropertyPanelParts.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "help/HelpRegionControl.h"
#include "popovers/VSScriptButton.h"
#include "popovers/VSScriptWindow.h"
#include "view/VSRuleView.h"

namespace {
constexpr qint64 kSubmasters = 32;
constexpr qint64 kChannels = 16384;
// A rule run when the level enters or leaves the range, its event and action left to the user.
const QString kNewRule = QStringLiteral("W:114\x1f\x1d\x1dT:");

SuperTextField* DMXNumberField(QWidget* parent, const QString& name, qint64 min, qint64 max, bool pinWhileTyping) {
  auto* field = new SuperTextField(parent);
  field->setAccessibleName(name);
  field->allowNumbersOnly = true;
  field->selectAllOnFocus = true;
  field->pinMin = min;
  field->pinMax = max;
  field->pinDuringEntry = pinWhileTyping;
  field->setMinimumWidth(80);
  return field;
}

// Fills a field from the record; a filling again of the same record leaves the field the user is
// typing in alone (a value pinned while typing would otherwise be written over the keys typed).
void ShowDMXField(SuperTextField* field, const QString& text, bool again) {
  if (again && field->hasFocus()) return;
  field->setMText(text);
}

// A field and what follows it on its row, kept to the left.
QWidget* DMXFieldRow(QWidget* parent, const QList<QWidget*>& widgets) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QWidget* widget : widgets) {
    layout->addWidget(widget);
    // A new parent hides a widget until it is shown again.
    widget->show();
  }
  layout->addStretch(1);
  return row;
}
}  // namespace

DMXTriggersPropertiesPanel::DMXTriggersPropertiesPanel(QWidget* parent)
    : RecordHeaderPanel(QStringLiteral("DMX Trigger"), QStringLiteral("DMX Trigger"), parent) {
  mMore = new QWidget(this);
  mGrid = new QGridLayout(mMore);
  mGrid->setContentsMargins(0, 8, 0, 0);
  mGrid->setHorizontalSpacing(8);
  mGrid->setColumnMinimumWidth(0, kFieldLeft - kLabelLeft - 8);
  mGrid->setColumnStretch(1, 1);

  auto* heading = new QLabel(QStringLiteral("Trigger"), mMore);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  mGrid->addWidget(heading, 0, 0, 1, 2);

  const auto help = [](QWidget* control, const QString& topic) {
    auto* region = new HelpRegionControl(control->parentWidget());
    region->setUri(topic);
    region->Cover(control);
  };
  help(NumberLabel(), QStringLiteral("dmx-trigger-number"));
  help(NameLabel(), QStringLiteral("dmx-trigger-name"));
  help(AddLabel(QStringLiteral("Channel:"), 1), QStringLiteral("dmx-trigger-channel"));
  mChannelField = DMXNumberField(mMore, QStringLiteral("DMX input channel"), 1, kChannels, true);
  connect(mChannelField, &SuperTextField::TextChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->channel = mChannelField->numericValue() - 1;
      Changed(true);
    }
  });
  mGrid->addWidget(DMXFieldRow(mMore, {mChannelField}), 1, 1);

  help(AddLabel(QStringLiteral("Type:"), 2), QStringLiteral("dmx-trigger-type"));
  mModeMenu = new SuperPopupMenu(mMore);
  mModeMenu->setAccessibleName(QStringLiteral("Trigger type"));
  mModeMenu->itemList = QStringLiteral("0|Enter/Exit Range\r1|Submaster Control\r2|Act on Change");
  mModeMenu->BuildMenu(mModeMenu->itemList);
  connect(mModeMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->mode = mModeMenu->itemIndex();
      ShowMode(t, true);
      Changed(true);
    }
  });
  mGrid->addWidget(DMXFieldRow(mMore, {mModeMenu}), 2, 1);

  // Enter/Exit Range: the range and the rules run when the level crosses it.
  mRangeLowField = DMXNumberField(mMore, QStringLiteral("Range from"), 0, 255, true);
  mRangeHighField = DMXNumberField(mMore, QStringLiteral("Range to"), 0, 255, true);
  for (SuperTextField* field : {mRangeLowField, mRangeHighField}) {
    connect(field, &SuperTextField::TextChanged, this, [this, field] {
      if (DMXTrigResource* t = trigger()) {
        (field == mRangeLowField ? t->rangeLow : t->rangeHigh) = field->numericValue();
        Changed(true);
      }
    });
  }
  auto* thru = new QLabel(QStringLiteral("thru"), mMore);
  QWidget* rangeRow = DMXFieldRow(mMore, {mRangeLowField, thru, mRangeHighField});
  mGrid->addWidget(rangeRow, 3, 1);
  mRulesArea = new QWidget(mMore);
  mRulesLayout = new QVBoxLayout(mRulesArea);
  mRulesLayout->setContentsMargins(0, 0, 0, 0);
  mRulesLayout->setSpacing(12);
  mNoRulesLabel = new QLabel(QStringLiteral("No rules are defined for this DMX Trigger."), mRulesArea);
  mNoRulesLabel->setWordWrap(true);
  mRulesLayout->addWidget(mNoRulesLabel);
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), mRulesArea);
  mRuleAddFirstButton->setAutoDefault(false);
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });
  mRulesLayout->addWidget(mRuleAddFirstButton, 0, Qt::AlignLeft);
  mGrid->addWidget(mRulesArea, 4, 1);
  mRangeControls = {AddLabel(QStringLiteral("Range:"), 3), rangeRow, AddLabel(QStringLiteral("Rules:"), 4), mRulesArea};

  // Submaster Control: the level drives a submaster.
  mSubmasterField = DMXNumberField(mMore, QStringLiteral("Submaster"), 1, kSubmasters, true);
  connect(mSubmasterField, &SuperTextField::TextChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->playback = mSubmasterField->numericValue() - 1;
      mSubmasterRange->hide();
      Changed(true);
    }
  });
  mSubmasterRange = new QLabel(mMore);
  QWidget* submasterRow = DMXFieldRow(mMore, {mSubmasterField, mSubmasterRange});
  mSubmasterRange->hide();
  mGrid->addWidget(submasterRow, 5, 1);
  mInvertCheckbox = new SuperCheckbox(QStringLiteral("Invert Submaster Level"), mMore);
  connect(mInvertCheckbox, &SuperCheckbox::UserChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->invert = mInvertCheckbox->selected();
      Changed(true);
    }
  });
  mGrid->addWidget(mInvertCheckbox, 6, 1);
  mSubmasterControls = {AddLabel(QStringLiteral("Submaster:"), 5), submasterRow, mInvertCheckbox};

  // Act on Change: commands run when the level changes, at most once per delay.
  mActionButton = new VSScriptButton(mMore);
  mActionButton->setAccessibleName(QStringLiteral("Action"));
  mActionButton->setScript(QStringLiteral("Channel 1 > 512 @ FL; Button 1 On"));
  mActionButton->TestScript = [this](const QString& script) { return TestScript && TestScript(script); };
  connect(mActionButton, &VSScriptButton::UserChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->action = mActionButton->script();
      Changed(true);
    }
  });
  mGrid->addWidget(mActionButton, 7, 1);
  mDelayField = DMXNumberField(mMore, QStringLiteral("Delay in milliseconds"), 25, 65535, false);
  connect(mDelayField, &SuperTextField::TextChanged, this, [this] {
    if (DMXTrigResource* t = trigger()) {
      t->delay = mDelayField->numericValue();
      Changed(true);
    }
  });
  QWidget* delayRow = DMXFieldRow(mMore, {mDelayField, new QLabel(QStringLiteral("milliseconds"))});
  mGrid->addWidget(delayRow, 8, 1);
  mChangeControls = {AddLabel(QStringLiteral("Action:"), 7), mActionButton, AddLabel(QStringLiteral("Delay:"), 8),
                     delayRow};

  setTabOrder(NameField(), mChannelField);
  setTabOrder(mChannelField, mModeMenu);
  setTabOrder(mModeMenu, mRangeLowField);
  setTabOrder(mRangeLowField, mRangeHighField);
  setTabOrder(mRangeHighField, mSubmasterField);
  setTabOrder(mSubmasterField, mInvertCheckbox);
  setTabOrder(mInvertCheckbox, mDelayField);
  setTabOrder(mDelayField, mRuleAddFirstButton);
  setTabOrder(mRuleAddFirstButton, NoteArea());
  // The trigger's own rows, set off from the number, name and note by a line.
  auto* section = new QWidget(this);
  auto* sectionLayout = new QVBoxLayout(section);
  sectionLayout->setContentsMargins(0, 4, 0, 0);
  auto* separator = new QFrame(section);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  sectionLayout->addWidget(separator);
  sectionLayout->addWidget(mMore);
  AddWideRow(section);
  ShowMore(nullptr);
}

DMXTriggersPropertiesPanel::~DMXTriggersPropertiesPanel() = default;

QLabel* DMXTriggersPropertiesPanel::AddLabel(const QString& text, int row) {
  auto* label = new QLabel(text, mMore);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->setContentsMargins(0, 3, 0, 0);
  mGrid->addWidget(label, row, 0);
  return label;
}

DMXTrigResource* DMXTriggersPropertiesPanel::trigger() const {
  auto* t = dynamic_cast<DMXTrigResource*>(record().get());
  return t && t->valid ? t : nullptr;
}

QString DMXTriggersPropertiesPanel::NameOf(const Resource& record) const {
  const auto* t = dynamic_cast<const DMXTrigResource*>(&record);
  return t ? t->name : QString();
}

void DMXTriggersPropertiesPanel::SetName(Resource& record, const QString& name) {
  if (auto* t = dynamic_cast<DMXTrigResource*>(&record)) t->name = name;
}

QString DMXTriggersPropertiesPanel::NoteOf(const Resource& record) const {
  const auto* t = dynamic_cast<const DMXTrigResource*>(&record);
  return t ? t->note : QString();
}

void DMXTriggersPropertiesPanel::SetNote(Resource& record, const QString& note) {
  if (auto* t = dynamic_cast<DMXTrigResource*>(&record)) t->note = note;
}

void DMXTriggersPropertiesPanel::ShowMore(Resource* record) {
  auto* t = dynamic_cast<DMXTrigResource*>(record);
  if (t && !t->valid) t = nullptr;
  for (QWidget* control : {static_cast<QWidget*>(mChannelField), static_cast<QWidget*>(mModeMenu)})
    control->setEnabled(t != nullptr);
  const bool again = t && t == mFilled;
  mFilled = t;
  ShowDMXField(mChannelField, t ? QString::number(t->channel + 1) : QString(), again);
  if (t)
    mModeMenu->setItemIndex(t->mode);
  else
    mModeMenu->ClearSelection();
  ShowMode(t, again);
}

void DMXTriggersPropertiesPanel::ShowMode(DMXTrigResource* t, bool again) {
  const qint64 type = t ? t->mode : -1;
  for (QWidget* control : std::as_const(mRangeControls)) control->setVisible(type == DMXTrigResource::kRange);
  for (QWidget* control : std::as_const(mSubmasterControls)) control->setVisible(type == DMXTrigResource::kSubmaster);
  for (QWidget* control : std::as_const(mChangeControls)) control->setVisible(type == DMXTrigResource::kChange);
  CloseRuleRows();
  if (t) {
    switch (t->mode) {
      case DMXTrigResource::kRange:
        ShowDMXField(mRangeLowField, QString::number(t->rangeLow), again);
        ShowDMXField(mRangeHighField, QString::number(t->rangeHigh), again);
        ShowRuleRows(t->rules);
        break;
      case DMXTrigResource::kSubmaster: {
        // Shown as it is: a submaster this panel cannot offer stays stored until one is typed.
        const bool inRange = t->playback >= 0 && t->playback < kSubmasters;
        ShowDMXField(mSubmasterField, inRange ? QString::number(t->playback + 1) : QString(), again);
        mSubmasterRange->setText(
            QStringLiteral("Submaster %1 is out of range (1–%2)").arg(t->playback + 1).arg(kSubmasters));
        mSubmasterRange->setVisible(!inRange);
        mInvertCheckbox->setSelected(t->invert);
        break;
      }
      case DMXTrigResource::kChange:
        mActionButton->setScript(t->action);
        ShowDMXField(mDelayField, QString::number(t->delay), again);
        break;
      default:
        break;
    }
  }
}

VSRuleView* DMXTriggersPropertiesPanel::RuleRowView(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).view.data() : nullptr;
}

QLabel* DMXTriggersPropertiesPanel::RuleRowError(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).error.data() : nullptr;
}

void DMXTriggersPropertiesPanel::CloseRuleRows() {
  // A row may be closed from inside its own event: its widgets go once the event has returned.
  for (const RuleRow& row : std::as_const(mRows)) {
    if (!row.row) continue;
    mRulesLayout->removeWidget(row.row);
    row.row->hide();
    row.row->deleteLater();
  }
  mRows.clear();
}

void DMXTriggersPropertiesPanel::ShowRuleRows(const QStringList& rules) {
  mNoRulesLabel->setVisible(rules.isEmpty());
  mRuleAddFirstButton->setVisible(rules.isEmpty());
  for (qsizetype i = 0; i < rules.size(); ++i) {
    const qint64 member = i + 1;
    RuleRow entry;
    auto* row = new QWidget(mRulesArea);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    std::shared_ptr<VSRule> rule;
    try {
      rule = std::make_shared<VSRule>(rules.at(i));
    } catch (const std::exception&) {
      rule.reset();
    }
    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(8);
    if (rule) {
      auto* view = new VSRuleView(row);
      view->cueIdiom = false;
      view->editorWindow = mLists;
      view->setAccessibleName(QStringLiteral("Rule %1").arg(member));
      view->TestScript = [this](const QString& line) { return TestScript && TestScript(line); };
      view->setRule(rule);
      // The view sizes itself to its phrase rows; the row follows it.
      const auto follow = [view] {
        view->setMinimumHeight(view->height());
        view->setMaximumHeight(view->height());
      };
      follow();
      connect(view, &VSRuleView::SizeChanged, this, [follow] { follow(); });
      // Typing in a rule keeps the rows; any other change of it (a menu, its script) fills the
      // panel again, the rows going once the view's event has returned.
      connect(view, &VSRuleView::UserChanged, this, [this, member, view](bool structural) {
        DMXTrigResource* t = trigger();
        if (!t || !view->rule() || member > t->rules.size()) return;
        t->rules[member - 1] = view->rule()->StringValue();
        Changed(structural);
      });
      rowLayout->addWidget(view, 1);
      entry.view = view;
      auto* add = new SuperSpriteButton(row);
      add->setSprites(QStringLiteral("Add_Sprite"));
      add->setToolTip(QStringLiteral("Add a Rule after Rule %1").arg(member));
      connect(add, &SuperSpriteButton::Action, this, [this, member] { AddRule(member); });
      buttons->addWidget(add);
    } else {
      // A rule text the rule model cannot read keeps its text; it can only be deleted.
      QLabel* error = PropertyPanelParts::UnreadableRule(row, member);
      error->setToolTip(PlainTextControls::Literal(rules.at(i)));
      rowLayout->addWidget(error, 1);
      entry.error = error;
    }
    auto* remove = new SuperSpriteButton(row);
    remove->setSprites(QStringLiteral("Delete_Sprite"));
    remove->setToolTip(QStringLiteral("Delete Rule %1").arg(member));
    connect(remove, &SuperSpriteButton::Action, this, [this, member] { DeleteRule(member); });
    buttons->addWidget(remove);
    buttons->addStretch(1);
    rowLayout->addLayout(buttons);
    entry.row = row;
    mRulesLayout->insertWidget(int(i), row);
    mRows.append(entry);
  }
}

void DMXTriggersPropertiesPanel::AddRule(qint64 position) {
  DMXTrigResource* t = trigger();
  if (!t) return;
  t->rules.insert(qBound<qint64>(0, position, t->rules.size()), kNewRule);
  ShowMode(t, true);
  Changed(true);
}

void DMXTriggersPropertiesPanel::DeleteRule(qint64 row) {
  DMXTrigResource* t = trigger();
  if (!t) return;
  if (!PropertyPanelParts::ConfirmRuleDelete(this, row)) return;
  if (row < 1 || row > t->rules.size()) {
    SystemBeep::Beep();
    return;
  }
  t->rules.removeAt(row - 1);
  ShowMode(t, true);
  Changed(true);
}
