// The rules list of the page properties panel: one row per rule of the page, stacked under the
// "Rules" heading, each row a rule view with its add and delete buttons.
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
#include "base/SystemBeep.h"
#include "model/VSRule.h"
#include "view/VSRuleView.h"
#include "base/SuperTextField.h"

namespace {
constexpr QChar kPageRuleSectionSeparator = QChar(0x1D);
constexpr QChar kPageRuleParameterSeparator = QChar(0x1F);
// The whenever subject the rule view names "This Page".
constexpr int kPageRuleThisPage = 115;
constexpr int kPageRuleRowGap = 12;
constexpr int kPageRuleDeleteBelowAdd = 24;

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

QWidget* PagePropertiesPanel::RuleRow::shown() const { return view ? static_cast<QWidget*>(view.data()) : error.data(); }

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
  mRulesLabel->setGeometry(12, 200, 64, 20);
  QFont bold = mRulesLabel->font();
  bold.setBold(true);
  mRulesLabel->setFont(bold);
  // The rows take their left edge and width from this hidden pattern, their buttons' left edges
  // from the two hidden pattern buttons.
  mRuleViewTemplate = new QWidget(this);
  mRuleViewTemplate->setGeometry(36, 232, 328, 65);
  mRuleViewTemplate->hide();
  mNoRulesLabel = new QLabel(QStringLiteral("No rules are defined for this Page."), this);
  mNoRulesLabel->setGeometry(36, 232, 288, 20);
  mNoRulesLabel->hide();
  mRuleAddButtonTemplate = new SuperSpriteButton(this);
  mRuleAddButtonTemplate->setGeometry(372, 232, 16, 16);
  mRuleAddButtonTemplate->setSprites(QStringLiteral("Add_Sprite"));
  mRuleAddButtonTemplate->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  // The design size, or what the caption needs in the font.
  mRuleAddFirstButton->setGeometry(QRect(QPoint(56, 257), mRuleAddFirstButton->sizeHint().expandedTo(QSize(96, 20))));
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });
  mRuleDeleteButtonTemplate = new SuperSpriteButton(this);
  mRuleDeleteButtonTemplate->setGeometry(372, 256, 16, 16);
  mRuleDeleteButtonTemplate->setSprites(QStringLiteral("Delete_Sprite"));
  mRuleDeleteButtonTemplate->hide();
}

SuperSpriteButton* PagePropertiesPanel::MakeRuleButton(const SuperSpriteButton* pattern, const QString& sprite,
                                                       const QString& name) {
  auto* button = new SuperSpriteButton(this);
  button->setGeometry(pattern->geometry());
  button->setSprites(sprite);
  button->setToolTip(name);
  button->setAccessibleName(name);
  // Reached with Tab and pressed with the space bar or Return (eventFilter).
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  button->show();
  return button;
}

void PagePropertiesPanel::CloseRuleRows() {
  // A row may be closed from inside its own event: its controls go once the event has returned.
  for (const RuleRow& row : std::as_const(mRows)) {
    for (QWidget* control : {row.shown(), static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())}) {
      if (!control) continue;
      control->hide();
      control->deleteLater();
    }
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
      view->setGeometry(mRuleViewTemplate->geometry());
      view->TestScript = [this](const QString& script) { return TestScript && TestScript(this, script); };
      connect(view, &VSRuleView::UserChanged, this,
              [this, number](bool relayout) { RuleViewTemplate_UserChanged(number, relayout); });
      view->setRule(rule);
      view->installEventFilter(this);
      view->show();
      row.view = view;
      row.add = MakeRuleButton(mRuleAddButtonTemplate, QStringLiteral("Add_Sprite"),
                               QStringLiteral("Add a Rule after Rule %1").arg(number));
      connect(row.add, &SuperSpriteButton::Action, this, [this, number] { AddRule(number); });
    } else {
      // A stored rule that cannot be read is left as it is; it can be deleted.
      auto* error = new QLabel(QStringLiteral("Rule %1 cannot be read: it lacks its event, conditions or actions.")
                                   .arg(number),
                               this);
      error->setWordWrap(true);
      error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      QPalette palette = error->palette();
      palette.setColor(QPalette::WindowText,
                       ColorExtensions::Legible(QColor(200, 0, 0), palette.color(QPalette::Window)));
      error->setPalette(palette);
      error->setGeometry(mRuleViewTemplate->x(), mRuleViewTemplate->y(), mRuleViewTemplate->width(), 40);
      error->show();
      row.error = error;
    }
    row.remove = MakeRuleButton(mRuleDeleteButtonTemplate, QStringLiteral("Delete_Sprite"),
                                QStringLiteral("Delete Rule %1").arg(number));
    connect(row.remove, &SuperSpriteButton::Action, this, [this, number] { DeleteRule(number); });
    for (QWidget* control : {row.shown(), static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())}) {
      if (!control || control == row.error) continue;
      setTabOrder(previous, control);
      previous = control;
    }
    mRows.append(row);
  }
}

qint64 PagePropertiesPanel::LayoutControlsAndReturnHeight() {
  const bool empty = !mPage || mPage->rules.isEmpty();
  mNoRulesLabel->setVisible(empty);
  mRuleAddFirstButton->setVisible(empty);
  qint64 y = empty ? mRuleAddFirstButton->y() + mRuleAddFirstButton->height() + kPageRuleRowGap
                   : mRulesLabel->y() + mRulesLabel->height() + kPageRuleRowGap;
  for (const RuleRow& row : std::as_const(mRows)) {
    QWidget* shown = row.shown();
    if (!shown) break;
    shown->setGeometry(mRuleViewTemplate->x(), int(y), mRuleViewTemplate->width(), shown->height());
    if (row.add) row.add->move(mRuleAddButtonTemplate->x(), int(y));
    if (row.remove) row.remove->move(mRuleDeleteButtonTemplate->x(), int(y) + (row.add ? kPageRuleDeleteBelowAdd : 0));
    y += shown->height() + kPageRuleRowGap;
  }
  return y;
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
    if (DialogPresenter::Ask(dialog) != DialogPresenter::Button::Action) return;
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
