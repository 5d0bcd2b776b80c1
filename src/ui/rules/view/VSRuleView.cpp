#include "VSRuleView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "RecordActions.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "base/SystemBeep.h"
#include "model/ActionPhrase.h"
#include "model/ParameterDefaults.h"
#include "model/RuleNumbers.h"
#include "model/TimerActionMapping.h"
#include "model/TriggerFunctionMapping.h"
#include "popovers/VSScriptWindow.h"

namespace {
constexpr int kEmptyHeight = 44;

bool IsTimerSlot(qint64 slot) { return slot == 0 || slot == 1; }

// The key texts a text field part reads for the keys that do not type (see VSRulePart::KeyDown).
QString KeyText(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
      return QString(QChar(13));
    case Qt::Key_Enter:
      return QString(QChar(3));
    case Qt::Key_Backspace:
      return QString(QChar(8));
    case Qt::Key_Home:
      return QString(QChar(1));
    case Qt::Key_End:
      return QString(QChar(4));
    case Qt::Key_PageUp:
      return QString(QChar(11));
    case Qt::Key_PageDown:
      return QString(QChar(12));
    case Qt::Key_Escape:
      return QString(QChar(27));
    case Qt::Key_Left:
      return QString(QChar(28));
    case Qt::Key_Right:
      return QString(QChar(29));
    case Qt::Key_Up:
      return QString(QChar(30));
    case Qt::Key_Down:
      return QString(QChar(31));
    case Qt::Key_Delete:
      return QString(QChar(127));
    default:
      break;
  }
  // Only what types: control characters (and with them the separators of rule text) never do.
  const QString text = event.text();
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control) return QString();
  }
  return text;
}

// "&" would mark a mnemonic and a tab start a shortcut column in a menu item's text.
QString MenuItemText(const QString& text) {
  QString shown = text;
  shown.replace(QLatin1Char('&'), QLatin1String("&&"));
  shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return shown;
}
}  // namespace

VSRuleView::VSRuleView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

VSRuleView::~VSRuleView() {
  if (!mScriptWindow) return;
  // The popover may outlive the view: it reports nothing more to it.
  mScriptWindow->TestScript = nullptr;
  disconnect(mScriptWindow, nullptr, this, nullptr);
  mScriptWindow->close();
}

void VSRuleView::setRule(std::shared_ptr<VSRule> rule) {
  mRule = std::move(rule);
  LayoutParts();
  update();
}

std::shared_ptr<TimerResource> VSRuleView::timer() {
  if (mTimer && mTimerPhrase && IsTimerSlot(resIndex)) {
    TimerActionMapping::MergePhraseIntoTimer(*mTimer, resIndex, *mTimerPhrase);
  }
  return mTimer;
}

void VSRuleView::setTimer(std::shared_ptr<TimerResource> timer) {
  mTimer = std::move(timer);
  if (mTimer) {
    if (IsTimerSlot(resIndex)) {
      mTimerPhrase = TimerActionMapping::ConvertTimerToPhrase(*mTimer, resIndex);
    } else {
      // No such action: the row shows its error, and nothing is written back.
      mTimerPhrase = std::make_shared<VSRulePhrase>(QStringLiteral("*:") + QString(5, RuleText::kUS));
    }
  }
  LayoutParts();
  update();
}

std::shared_ptr<TriggerResource> VSRuleView::trigger() {
  if (mTrigger && mTriggerPhrase) TriggerFunctionMapping::ConvertPhraseToTrigger(*mTrigger, *mTriggerPhrase);
  return mTrigger;
}

void VSRuleView::setTrigger(std::shared_ptr<TriggerResource> trigger) {
  mTrigger = std::move(trigger);
  if (mTrigger) mTriggerPhrase = TriggerFunctionMapping::ConvertTriggerToPhrase(*mTrigger);
  LayoutParts();
  update();
}

void VSRuleView::setFocusPart(const Part& part) {
  if (mFocusPart == part) {
    if (part) part->highlighted = part->type == VSRulePart::TextField;
    update();
    return;
  }
  if (part) setFocus(Qt::OtherFocusReason);
  if (mFocusPart) mFocusPart->highlighted = false;
  if (part) part->highlighted = part->type == VSRulePart::TextField;
  mFocusPart = part;
  UpdateRowButtons();
  update();
}

qint64 VSRuleView::RowCount() const {
  if (mRule) return 1 + mRule->conditions.size() + mRule->actions.size();
  if (!mTrigger && !mTimer) return 0;
  qint64 rows = 1;
  for (qsizetype i = 1; i < mParts.size(); ++i) rows += mParts[i]->newLine ? 1 : 0;
  return rows;
}

void VSRuleView::SetRowHeight(qint64 rows, bool always) {
  const qint64 before = height();
  const qint64 after = rows > 0 ? kRowPitch * rows + 18 : kEmptyHeight;
  if (after == before && !always) return;
  setFixedHeight(int(after));
  emit SizeChanged(after - before);
}

void VSRuleView::LayoutParts() {
  const qsizetype focusAt = mParts.indexOf(mFocusPart);
  mParts.clear();
  if (mRule) {
    AddPartsForPhrase(mRule->whenever, 0, nullptr);
    for (qsizetype i = 0; i < mRule->conditions.size(); ++i)
      AddPartsForPhrase(mRule->conditions[i], i + 1, mRule.get());
    for (qsizetype j = 0; j < mRule->actions.size(); ++j) AddPartsForPhrase(mRule->actions[j], -(j + 1), nullptr);
  } else if (mTrigger) {
    AddPartsForTrigger();
  } else if (mTimer) {
    AddPartsForTimer();
  }
  // A part chosen from the keyboard keeps the focus in its new row.
  if (focusAt >= 0 && focusAt < mParts.size() && mParts[focusAt]->TakesKeyboard()) {
    mFocusPart = mParts[focusAt];
    mFocusPart->highlighted = mFocusPart->type == VSRulePart::TextField;
  }
  UpdateRowButtons();
  SetRowHeight(RowCount(), !mRule && !mTrigger && !mTimer);
  PlaceParts();
}

void VSRuleView::RebuildRowOf(const Phrase& phrase) {
  // Rows begin at parts with newLine; the row of the phrase is its place in the rule.
  qint64 row = -1;
  qint64 index = 0;
  const VSRule* ruleForRow = nullptr;
  if (const qsizetype c = mRule->conditions.indexOf(phrase); c >= 0) {
    row = 1 + c;
    index = c + 1;
    ruleForRow = mRule.get();
  } else if (const qsizetype a = mRule->actions.indexOf(phrase); a >= 0) {
    row = 1 + mRule->conditions.size() + a;
    index = -(a + 1);
  }
  QList<qsizetype> starts;
  for (qsizetype i = 0; i < mParts.size(); ++i) {
    if (i == 0 || mParts[i]->newLine) starts.append(i);
  }
  if (row < 0 || row >= starts.size() || starts.size() != RowCount()) {
    LayoutParts();
    update();
    return;
  }
  const qsizetype focusAt = mParts.indexOf(mFocusPart);
  const qsizetype begin = starts[row];
  const qsizetype end = row + 1 < starts.size() ? starts[row + 1] : mParts.size();
  const QList<Part> tail = mParts.mid(end);
  mParts.resize(begin);
  AddPartsForPhrase(phrase, index, ruleForRow);
  mParts.append(tail);
  if (focusAt >= begin && focusAt < mParts.size() && mParts[focusAt]->TakesKeyboard()) {
    mFocusPart = mParts[focusAt];
    mFocusPart->highlighted = mFocusPart->type == VSRulePart::TextField;
  }
  const bool shown = mPointerInside || (hasFocus() && mFocusPart);
  for (qsizetype i = begin; i < mParts.size() && (i == begin || !mParts[i]->newLine); ++i) {
    mParts[i]->TestHover(-1, -1, shown);
    mParts[i]->hoverButtonsVisible = shown;
  }
  const qint64 top = kMargin + row * kRowPitch;
  PlaceRow(begin, top);
  update(QRect(0, int(top) - 2, width(), kRowPitch));
}

void VSRuleView::PlaceParts() {
  qint64 top = kMargin;
  for (qsizetype i = 0; i < mParts.size(); top += kRowPitch) {
    PlaceRow(i, top);
    do ++i;
    while (i < mParts.size() && !mParts[i]->newLine);
  }
}

void VSRuleView::PlaceRow(qsizetype first, qint64 top) {
  const qint64 surface = width() - 2;
  qint64 left = kMargin;
  for (qsizetype i = first; i < mParts.size() && (i == first || !mParts[i]->newLine); ++i) {
    mParts[i]->Place(left, top, surface);
    left += mParts[i]->width + kPartGap;
  }
}

void VSRuleView::PlaceRowOf(const VSRulePart& part) {
  qsizetype first = -1;
  for (qsizetype i = 0; i < mParts.size(); ++i) {
    if (i == 0 || mParts[i]->newLine) first = i;
    if (mParts[i].get() == &part) break;
  }
  if (first >= 0) PlaceRow(first, mParts[first]->y);
}

const QFont& VSRuleView::PartFont(qint64 style) const {
  const qint64 bits = style & (VSRulePart::Bold | VSRulePart::Italic | VSRulePart::Underline);
  std::optional<StyledFont>& entry = mFonts[size_t(bits)];
  if (!entry) {
    QFont styled = font();
    styled.setBold(bits & VSRulePart::Bold);
    styled.setItalic(bits & VSRulePart::Italic);
    styled.setUnderline(bits & VSRulePart::Underline);
    entry.emplace(StyledFont{styled, QFontMetrics(styled)});
  }
  return entry->font;
}

const QFontMetrics& VSRuleView::PartMetrics(qint64 style) const {
  PartFont(style);
  return mFonts[size_t(style & (VSRulePart::Bold | VSRulePart::Italic | VSRulePart::Underline))]->metrics;
}

void VSRuleView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    for (std::optional<StyledFont>& entry : mFonts) entry.reset();
    PlaceParts();
    update();
  }
}

void VSRuleView::RedrawPart(const VSRulePart& part, bool restOfRow) {
  // Parts are drawn one pixel in from the frame; a focus ring reaches 2 pixels past a part.
  const int right = restOfRow ? width() : int(part.x + part.width) + 4;
  update(QRect(int(part.x) - 2, int(part.y) - 2, right - int(part.x) + 2, int(kRowHeight) + 6));
}

bool VSRuleView::RefusesLevel(const Phrase& phrase, qint64 index, const QString& value) const {
  const bool actionPhrase = (mTimer && phrase == mTimerPhrase) || (mTrigger && phrase == mTriggerPhrase);
  return actionPhrase && index == ActionPhrase::kLevel && !ActionPhrase::ReadLevel(value);
}

bool VSRuleView::ChangeData(const Phrase& phrase, qint64 index, const QString& value, bool relayout) {
  if (!phrase || index < 0 || index >= phrase->param.size()) return false;
  if (RuleText::HoldsSeparator(value) || RefusesLevel(phrase, index, value)) {
    SystemBeep::Beep();
    return false;
  }
  phrase->param[index] = value;
  if (index == 0) {
    if (mTrigger) mTrigger->fn = RuleNumbers::Byte(value);
    ParameterDefaults::Apply(phrase->param, mLastParam1Value, QDateTime::currentDateTime());
  } else if (index == 1) {
    mLastParam1Value = value;
  }
  if (relayout) {
    if (mRule && phrase != mRule->whenever) {
      RebuildRowOf(phrase);
    } else {
      // Timer and trigger rows are laid out from their record: it takes the edit first.
      if (!mRule && mTrigger && phrase == mTriggerPhrase) trigger();
      if (!mRule && !mTrigger && mTimer && phrase == mTimerPhrase) timer();
      LayoutParts();
      update();
    }
  } else {
    for (const Part& part : mParts) {
      if (part->phrase != phrase || part->phraseIndex != index) continue;
      PlaceRowOf(*part);
      RedrawPart(*part, true);
    }
  }
  emit UserChanged(relayout);
  return true;
}

bool VSRuleView::TestScriptHandler(const QString& text) { return TestScript ? TestScript(text) : false; }

void VSRuleView::PressRowButton(const QString& text, qint64 buttonType, qint64 index) {
  // The whenever row cannot be deleted: nothing changes, nothing is reported.
  if (mRule && buttonType == VSRulePart::Delete && index == 0) return;
  if (!mRule && !mTrigger && !mTimer && buttonType != VSRulePart::More) return;
  // A row's menu may be up meanwhile, and the view go with its page.
  const bool stayed = ModalAnswer::About(this, [&] {
    if (mRule)
      RuleModeRowButton(text, buttonType, index);
    else if (mTrigger)
      TriggerModeRowButton(buttonType, index);
    else if (mTimer)
      TimerModeRowButton(buttonType, index);
  });
  if (!stayed) return;
  LayoutParts();
  update();
  emit UserChanged(true);
}

void VSRuleView::RuleModeRowButton(const QString& text, qint64 buttonType, qint64 index) {
  QList<Phrase>& conditions = mRule->conditions;
  QList<Phrase>& actions = mRule->actions;
  switch (buttonType) {
    case VSRulePart::And:
    case VSRulePart::Or:
      if (index >= 0 && index <= conditions.size()) {
        conditions.insert(index, std::make_shared<VSRulePhrase>(buttonType == VSRulePart::And ? QStringLiteral("A:")
                                                                                              : QStringLiteral("O:")));
      }
      break;
    case VSRulePart::Then:
      if (index < 0 && -index <= actions.size())
        actions.insert(-index, std::make_shared<VSRulePhrase>(QStringLiteral("T:")));
      break;
    case VSRulePart::Delete:
      if (index > 0 && index <= conditions.size()) {
        conditions.removeAt(index - 1);
        // A condition list does not begin with an Or.
        if (!conditions.isEmpty() && conditions.front()->type == VSRulePhrase::Or) {
          conditions.front()->type = VSRulePhrase::And;
        }
      } else if (index < 0 && -index <= actions.size() && actions.size() > 1) {
        actions.removeAt(-index - 1);
      }
      break;
    case VSRulePart::More:
      if (index < 0 && -index <= actions.size()) {
        const Phrase phrase = actions[-index - 1];
        const RuleMenu menu = BuildMoreMenuForAction(text, *phrase);
        if (const std::optional<RuleMenuItem> chosen = PopUpMenu(menu, mMenuAt))
          HandleMoreMenuForAction(*chosen, text, *phrase);
      }
      break;
    default:
      break;
  }
}

void VSRuleView::TriggerModeRowButton(qint64 buttonType, qint64 index) {
  if (buttonType == VSRulePart::Delete) {
    TriggerResource& record = *trigger();
    if (index == 5) record.optionFlags &= ~qint64(RecordActions::kFadeOption);
    if (index == 7) record.optionFlags &= ~qint64(RecordActions::kHoldRecordOption | RecordActions::kHoldAdjustOption);
  } else if (buttonType == VSRulePart::More) {
    const RuleMenu menu = BuildMoreMenuForTrigger(*mTrigger);
    if (const std::optional<RuleMenuItem> chosen = PopUpMenu(menu, mMenuAt))
      HandleMoreMenuForTrigger(*chosen, *trigger());
  }
}

void VSRuleView::TimerModeRowButton(qint64 buttonType, qint64 index) {
  if (buttonType == VSRulePart::Delete) {
    TimerResource& record = *timer();
    if (index == 5 && IsTimerSlot(resIndex)) {
      record.optionFlags[resIndex] &= quint8(~RecordActions::kFadeOption);
    }
  } else if (buttonType == VSRulePart::More) {
    const RuleMenu menu = BuildMoreMenuForTimer(*mTimer);
    if (const std::optional<RuleMenuItem> chosen = PopUpMenu(menu, mMenuAt))
      HandleMoreMenuForTimer(*chosen, *timer());
  }
}

std::optional<RuleMenuItem> VSRuleView::PopUpMenu(const RuleMenu& menu, QPoint at) {
  // Of no parent: a view freed while the menu is up must not take the menu along.
  QMenu popup;
  QHash<QAction*, qsizetype> rows;
  for (qsizetype i = 0; i < menu.items.size(); ++i) {
    const RuleMenuItem& item = menu.items[i];
    if (item.separator) {
      popup.addSeparator();
      continue;
    }
    QAction* action = popup.addAction(MenuItemText(item.text));
    action->setEnabled(item.enabled && item.hasTag);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    rows.insert(action, i);
  }
  QAction* chosen = ModalAnswer::About(this, [&] { return popup.exec(mapToGlobal(at)); }).value_or(nullptr);
  if (!chosen || !rows.contains(chosen)) return std::nullopt;
  return menu.items[rows.value(chosen)];
}

void VSRuleView::UpdateRowButtons() {
  // They show while the pointer is over the view, and while the keyboard moves among the parts.
  const bool shown = mPointerInside || (hasFocus() && mFocusPart);
  bool changed = false;
  for (const Part& part : mParts) {
    part->TestHover(-1, -1, shown);
    changed = changed || part->hoverButtonsVisible != shown;
    part->hoverButtonsVisible = shown;
  }
  // A script button leaves room for them.
  if (changed) PlaceParts();
}

void VSRuleView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), ColorExtensions::UIColor(2));
  painter.setPen(ColorExtensions::UIColor(42));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setClipRect(rect().adjusted(1, 1, -1, -1));
  painter.translate(1, 1);
  const QRect dirty = event->rect().translated(-1, -1).adjusted(-3, -3, 3, 3);
  const bool showFocus = hasFocus();
  for (const Part& part : mParts) {
    if (part->Bounds().intersects(dirty)) {
      part->Draw(painter, showFocus && part == mFocusPart);
    }
  }
}

void VSRuleView::mousePressEvent(QMouseEvent* event) {
  mTrackPart.reset();
  if (mFocusPart) setFocusPart(nullptr);
  if (event->button() != Qt::LeftButton) return;
  const qint64 px = qint64(event->position().x()) - 1;
  const qint64 py = qint64(event->position().y()) - 1;
  const bool alt = event->modifiers() & Qt::AltModifier;
  mMenuAt = event->position().toPoint();
  const QList<Part> parts = mParts;  // a press may rebuild the rows
  for (const Part& part : parts) {
    if (part->MouseDown(px, py, alt)) {
      event->accept();
      return;
    }
  }
  event->ignore();
}

void VSRuleView::mouseMoveEvent(QMouseEvent* event) {
  const qint64 px = qint64(event->position().x()) - 1;
  const qint64 py = qint64(event->position().y()) - 1;
  if ((event->buttons() & Qt::LeftButton) && mTrackPart) mTrackPart->MouseDrag(px, py);
  mPointerInside = true;
  for (const Part& part : mParts) {
    part->TestHover(px, py, true);
    part->hoverButtonsVisible = true;
  }
}

void VSRuleView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mTrackPart) return;
  const Part tracked = mTrackPart;
  tracked->MouseUp(qint64(event->position().x()) - 1, qint64(event->position().y()) - 1);
}

void VSRuleView::enterEvent(QEnterEvent*) {
  mPointerInside = true;
  UpdateRowButtons();
  update();
}

void VSRuleView::leaveEvent(QEvent*) {
  mPointerInside = false;
  UpdateRowButtons();
  update();
}

void VSRuleView::focusInEvent(QFocusEvent* event) {
  // Coming in with Tab or Shift-Tab lands on the first or the last part that takes the keyboard.
  if (!mFocusPart && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
    FocusEdgePart(event->reason() == Qt::TabFocusReason);
  update();
}

void VSRuleView::FocusEdgePart(bool first) {
  for (qsizetype n = 0; n < mParts.size(); ++n) {
    const Part& part = mParts[first ? n : mParts.size() - 1 - n];
    if (!part->TakesKeyboard()) continue;
    setFocusPart(part);
    part->selectAllText = true;
    RedrawPart(*part);
    return;
  }
}

void VSRuleView::focusOutEvent(QFocusEvent* event) {
  // A menu or script window of the view's own takes the focus only for a while, and so does
  // another window: coming back, the keyboard is where it was.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
  if (mFocusPart) {
    mFocusPart->highlighted = false;
    mFocusPart.reset();
  }
  UpdateRowButtons();
  update();
}

void VSRuleView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceParts();
}

bool VSRuleView::focusNextPrevChild(bool next) {
  if (!mFocusPart) return QWidget::focusNextPrevChild(next);
  if (MoveFocus(next ? 1 : -1)) return true;
  // Past the last part (or before the first) Tab goes on to the window's next control, so what
  // follows the view stays in reach of the keyboard.
  setFocusPart(nullptr);
  QWidget::focusNextPrevChild(next);
  // A window whose only control is the view comes round to it again. The key is taken either way:
  // a field must not get the Tab typed into it.
  if (window()->focusWidget() == this && !mFocusPart) FocusEdgePart(next);
  return true;
}

bool VSRuleView::MoveFocus(int step) {
  const qsizetype at = mParts.indexOf(mFocusPart);
  if (at < 0) return true;  // the focus part is gone with a layout: the key is taken, nothing moves
  for (qsizetype position = at + step; position >= 0 && position < mParts.size(); position += step) {
    const Part& part = mParts[position];
    if (!part->TakesKeyboard()) continue;
    setFocusPart(part);
    part->selectAllText = true;
    RedrawPart(*part);
    return true;
  }
  return false;
}

void VSRuleView::keyPressEvent(QKeyEvent* event) {
  if (!mFocusPart) {
    event->ignore();
    return;
  }
  const Part part = mFocusPart;
  event->accept();
  if (part->type == VSRulePart::TextField) {
    if (event->matches(QKeySequence::Paste)) {
      part->Paste(QApplication::clipboard()->text());
      return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return;
    part->KeyDown(KeyText(*event));
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      part->Activate();
      break;
    case Qt::Key_Down:
      if (part->type == VSRulePart::Menu) part->Activate();
      break;
    default:
      break;
  }
}
