// The rules list of the page properties panel: one row per rule of the page, stacked under the
// "Rules" heading, each row a rule view with its add and delete buttons.
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ColorExtensions.h"
#include "DialogPresenter.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "model/VSRule.h"
#include "view/VSRuleView.h"

namespace {
constexpr QChar kPageRuleSectionSeparator = QChar(0x1D);
constexpr QChar kPageRuleParameterSeparator = QChar(0x1F);
// The whenever subject the rule view names "This Page".
constexpr int kPageRuleThisPage = 115;
// The row's add button at its top right, the delete button 8 below, 8 right of the view.
constexpr int kPageRuleButtonsGap = 8;
constexpr int kPageRuleButton = 16;
constexpr QSize kPageRuleAddFirstSize(96, 20);

bool PageRuleOptionKeyDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

// The ring around the row button that has the keyboard focus: the sprite buttons draw none.
class PageRuleFocusRing : public QWidget {
 public:
  explicit PageRuleFocusRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  }
};
}  // namespace

void PagePropertiesPanel::ShowRuleFocusRing(QWidget* button) {
  if (!mRuleFocusRing) mRuleFocusRing = new PageRuleFocusRing(this);
  if (!button) {
    mRuleFocusRing->hide();
    return;
  }
  mRuleFocusRing->setGeometry(button->geometry().adjusted(-3, -3, 3, 3));
  mRuleFocusRing->show();
  mRuleFocusRing->raise();
}

QString PagePropertiesPanel::NewRuleText() {
  return QStringLiteral("W:%1").arg(kPageRuleThisPage) + kPageRuleParameterSeparator + u'0' +
         kPageRuleSectionSeparator + kPageRuleSectionSeparator + QStringLiteral("T:");
}

QWidget* PagePropertiesPanel::RuleRow::shown() const {
  return view ? static_cast<QWidget*>(view.data()) : error.data();
}

VSRuleView* PagePropertiesPanel::RuleView(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).view.data() : nullptr;
}

QLabel* PagePropertiesPanel::RuleErrorLabel(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).error.data() : nullptr;
}

SuperSpriteButton* PagePropertiesPanel::RuleAddButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).add.data() : nullptr;
}

SuperSpriteButton* PagePropertiesPanel::RuleDeleteButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).remove.data() : nullptr;
}

void PagePropertiesPanel::CreateRuleControls() {
  mRulesLabel = new QLabel(QStringLiteral("Rules"), this);
  QFont bold = mRulesLabel->font();
  bold.setBold(true);
  mRulesLabel->setFont(bold);
  mNoRulesLabel = new QLabel(QStringLiteral("No rules are defined for this Page."), this);
  mNoRulesLabel->setWordWrap(true);
  mNoRulesLabel->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  // The design size, or what the caption needs in the font.
  mRuleAddFirstButton->setMinimumSize(mRuleAddFirstButton->sizeHint().expandedTo(kPageRuleAddFirstSize));
  mRuleAddFirstButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });
}

SuperSpriteButton* PagePropertiesPanel::MakeRuleButton(const QString& sprite, const QString& name) {
  auto* button = new SuperSpriteButton(this);
  button->setFixedSize(kPageRuleButton, kPageRuleButton);
  button->setSprites(sprite);
  button->setToolTip(name);
  button->setAccessibleName(name);
  // Reached with Tab and pressed with the space bar or Return (eventFilter).
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  return button;
}

void PagePropertiesPanel::CloseRuleRows() {
  // A row may be closed from inside its own event: its controls go once the event has returned.
  for (const RuleRow& row : std::as_const(mRows)) {
    for (QWidget* control :
         {row.shown(), static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())}) {
      if (!control) continue;
      control->hide();
      control->deleteLater();
    }
    mRules->removeItem(row.layout);
    delete row.layout;
  }
  mRows.clear();
}

void PagePropertiesPanel::BuildRuleRows(const QStringList& rules) {
  CloseRuleRows();
  QWidget* previous = mPINField;
  for (qsizetype i = 0; i < rules.size(); ++i) {
    const qint64 number = i + 1;
    RuleRow row;
    std::shared_ptr<VSRule> rule;
    try {
      rule = std::make_shared<VSRule>(rules.at(i));
    } catch (const std::exception&) {
      rule.reset();
    }
    if (rule) {
      auto* view = new VSRuleView(this);
      view->editorWindow = mRuleLists.get();
      view->setAccessibleName(QStringLiteral("Rule %1").arg(number));
      view->TestScript = [this](const QString& script) { return TestScript && TestScript(this, script); };
      connect(view, &VSRuleView::UserChanged, this,
              [this, number](bool relayout) { RuleViewTemplate_UserChanged(number, relayout); });
      view->setRule(rule);
      view->installEventFilter(this);
      row.view = view;
      row.add = MakeRuleButton(QStringLiteral("Add_Sprite"), QStringLiteral("Add a Rule after Rule %1").arg(number));
      connect(row.add, &SuperSpriteButton::Action, this, [this, number] { AddRule(number); });
    } else {
      // A stored rule that cannot be read is left as it is; it can be deleted.
      auto* error = new QLabel(
          QStringLiteral("Rule %1 cannot be read: it lacks its event, conditions or actions.").arg(number), this);
      error->setWordWrap(true);
      error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      QPalette palette = error->palette();
      palette.setColor(QPalette::WindowText,
                       ColorExtensions::Legible(QColor(200, 0, 0), palette.color(QPalette::Window)));
      error->setPalette(palette);
      row.error = error;
    }
    row.remove = MakeRuleButton(QStringLiteral("Delete_Sprite"), QStringLiteral("Delete Rule %1").arg(number));
    connect(row.remove, &SuperSpriteButton::Action, this, [this, number] { DeleteRule(number); });
    // The view (or its error) grows with the panel; the buttons stand at its right.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kPageRuleButtonsGap);
    if (row.add) buttons->addWidget(row.add);
    buttons->addWidget(row.remove);
    buttons->addStretch(1);
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(kPageRuleButtonsGap);
    row.layout->addWidget(row.shown(), 1);
    row.layout->addLayout(buttons);
    mRules->insertLayout(int(i), row.layout);
    for (QWidget* control :
         {row.shown(), static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())})
      if (control) control->show();
    for (QWidget* control :
         {row.shown(), static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())}) {
      if (!control || control == row.error) continue;
      setTabOrder(previous, control);
      previous = control;
    }
    mRows.append(row);
  }
}

void PagePropertiesPanel::AddRule(qint64 position) {
  if (!mPage) return;
  mPage->rules.insert(qBound<qint64>(0, position, mPage->rules.size()), NewRuleText());
  PopulateUIWithData(mPage);
  Changed();
}

void PagePropertiesPanel::DeleteRule(qint64 rule) {
  if (!mPage) return;
  if (!PageRuleOptionKeyDown()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Are you sure you want to delete rule %1?").arg(rule);
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  if (rule >= 1 && rule <= mPage->rules.size())
    mPage->rules.removeAt(rule - 1);
  else
    SystemBeep::Beep();
  PopulateUIWithData(mPage);
  Changed();
}

void PagePropertiesPanel::RuleViewTemplate_UserChanged(qint64 row, bool relayout) {
  if (!mPage) return;
  const VSRuleView* view = RuleView(row);
  if (view && view->rule() && row <= mPage->rules.size()) {
    try {
      mPage->rules[row - 1] = view->rule()->StringValue();
    } catch (const std::exception&) {
      // A rule the view left incomplete stays as it was stored.
    }
  }
  Changed(relayout);
}
