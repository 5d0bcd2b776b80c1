#pragma once
// The rule editor view: a drawn control that shows one rule, one timer action or one trigger
// function as rows of parts (VSRulePart) and lets the user edit it with the pointer and the
// keyboard. Property panels host it in one of three modes:
//   rule mode     setRule: one row per phrase, the whenever phrase, the conditions, the actions;
//   timer mode    set resIndex, then setTimer: the action of that slot of the timer;
//   trigger mode  setTrigger: the function of a button, contact or shared control.
// After every change the user makes the view raises UserChanged; the host then reads rule(),
// timer() or trigger() back (the timer and trigger getters write the edited phrase into the
// record) and stores it. SizeChanged tells the host that the number of rows changed its height.
// TestScript asks the host to run a command-language line on the controller; the empty line asks
// only whether a test can be made now.
//
// The phrase builders (AddPartsFor...) make the parts of each row; they live in phrases/.
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "model/RuleMenu.h"
#include "model/VSRule.h"
#include "view/VSRulePart.h"

class EditorWindowLists;
class TimerResource;
class TriggerResource;
class VSScriptWindow;

class VSRuleView : public QWidget {
  Q_OBJECT
 public:
  using Part = VSRulePart::Part;
  using Phrase = VSRulePart::Phrase;

  // Every row is 20 high, 6 apart, with 12 above the first and below the last.
  static constexpr int kRowHeight = 20;
  static constexpr int kRowPitch = 26;
  static constexpr int kMargin = 12;
  static constexpr int kPartGap = 8;

  explicit VSRuleView(QWidget* parent = nullptr);
  ~VSRuleView() override;

  // Set by the host before the data: whether the rules belong to a cue (rather than a preset),
  // the window whose stack and zone names the menus list, and the timer slot of timer mode.
  bool cueIdiom = false;
  EditorWindowLists* editorWindow = nullptr;
  qint64 resIndex = 0;

  std::shared_ptr<VSRule> rule() const { return mRule; }
  void setRule(std::shared_ptr<VSRule> rule);
  // The timer with the edited action written into slot resIndex; none outside timer mode.
  std::shared_ptr<TimerResource> timer();
  void setTimer(std::shared_ptr<TimerResource> timer);
  // The trigger with the edited function written into it; none outside trigger mode.
  std::shared_ptr<TriggerResource> trigger();
  void setTrigger(std::shared_ptr<TriggerResource> trigger);

  // Asks the host to run a line on the controller; answers whether it was sent. Unset: false.
  std::function<bool(const QString& line)> TestScript;

  // The parts of all rows, in reading order.
  const QList<Part>& parts() const { return mParts; }
  Part focusPart() const { return mFocusPart; }
  // Gives the part the keyboard focus (none takes it away) and redraws.
  void setFocusPart(const Part& part);
  Part trackPart() const { return mTrackPart; }
  void setTrackPart(const Part& part) { mTrackPart = part; }

  // Rebuilds every row from the data and sets the height: 26 per row plus 18.
  void LayoutParts();

  // What the parts call back.
  // Stores a committed value in parameter `index` of the phrase; a new item (index 0) first
  // gets its starting parameters. With relayout the rows are rebuilt. Redraws and raises
  // UserChanged(relayout). Refuses, with a beep, a value holding a separator of rule text and a
  // level that would not read back as typed; answers whether the value was stored.
  virtual bool ChangeData(const Phrase& phrase, qint64 index, const QString& value, bool relayout);
  virtual void OpenScriptEditor(const Part& part);
  virtual void PressRowButton(const QString& text, qint64 buttonType, qint64 index);
  // Raises TestScript; false when the host does not handle it.
  virtual bool TestScriptHandler(const QString& text);

  // Pops the menu up with its top-left corner at a point of the view and waits for a choice.
  std::optional<RuleMenuItem> PopUpMenu(const RuleMenu& menu, QPoint at);
  // Asks for the part to be drawn again (with the rest of its row when its width may change).
  void RedrawPart(const VSRulePart& part, bool restOfRow = false);
  // Places every part again (after the layout, a resize or a new font).
  void PlaceParts();
  // Places the parts of the part's row again after its width changed; the other rows stay.
  void PlaceRowOf(const VSRulePart& part);
  // The view's font with a part's style bits (bold, italic, underline), and its metrics; each made
  // once for the view's font.
  const QFont& PartFont(qint64 style) const;
  const QFontMetrics& PartMetrics(qint64 style) const;

  // The phrase builders (phrases/).
  void AddPartsForPhrase(const Phrase& phrase, qint64 index, const VSRule* rule);
  void AddPartsForTimer();
  void AddPartsForTrigger();
  RuleMenu BuildMoreMenuForAction(const QString& codeText, const VSRulePhrase& phrase);
  void HandleMoreMenuForAction(const RuleMenuItem& item, const QString& codeText, VSRulePhrase& phrase);
  RuleMenu BuildMoreMenuForTimer(const TimerResource& timer) const;
  void HandleMoreMenuForTimer(const RuleMenuItem& item, TimerResource& timer);
  RuleMenu BuildMoreMenuForTrigger(const TriggerResource& trigger) const;
  void HandleMoreMenuForTrigger(const RuleMenuItem& item, TriggerResource& trigger);
  RuleMenu BuildTargetMenuForTimer(const TimerResource& timer) const;
  RuleMenu BuildTargetMenuForTrigger(const TriggerResource& trigger) const;
  // The show's stack or zone names, one a line, and after a separator the current name when the
  // show lacks it (setting `missing`). Raises RuntimeException without an editor window.
  QString BuildStacksMenu(const QString& current, bool& missing) const;
  QString BuildZonesMenu(const QString& current, bool& missing) const;
  QString StaticObjectName(qint64 code) const;

 signals:
  // relayout is false only for a keystroke in a text field (the rows were not rebuilt).
  void UserChanged(bool relayout);
  // The new height minus the height before the layout.
  void SizeChanged(qint64 delta);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class VSRulePart;
  // Parts of the phrase rows (phrases/): the error marker of a row that could not be built (with
  // its delete button where the row may be deleted), the row buttons, and the parts of each group
  // of codes.
  void AddErrorPart(const VSRulePhrase* phrase, qint64 index);
  void AddRowButtons(const VSRulePhrase& phrase, qint64 index);
  bool MayDeleteRow(const VSRulePhrase& phrase, qint64 index) const;
  QString CodeMenu(const VSRulePhrase& phrase, const VSRule* rule) const;
  void AddPartsForCode(const Phrase& phrase, qint64 code);
  void AddWheneverParts(const Phrase& phrase, qint64 code);
  void AddConditionParts(const Phrase& phrase, qint64 code);
  void AddActionParts(const Phrase& phrase, qint64 code);
  // "for", the time field and "seconds" while the event is "held" (or "idle"), the time taking its
  // default when the phrase lacks it; otherwise the phrase is cut back before the time.
  void AddHoldTime(const Phrase& phrase, qint64 eventIndex, qint64 timeIndex, const char* defaultTime);
  void AddTextField(const Phrase& phrase, qint64 index);
  void AddLabel(const char* text, qint64 style = 0);
  void AddScriptButton(const Phrase& phrase, qint64 index);
  void AddFadeTimeLine(const Phrase& phrase);
  void AddLevelAndPlayback(const Phrase& phrase, quint8 fn, bool level, bool playback);
  void Append(const Part& part) { mParts.append(part); }
  QString NameMenu(const QStringList& names, const QString& current, bool& missing) const;
  // The command line of an action when the command language reads it as written.
  std::optional<QString> AcceptedLine(const VSRulePhrase& phrase) const;

  // Rebuilds only the row of a phrase whose change cannot affect the other rows.
  void RebuildRowOf(const Phrase& phrase);
  qint64 RowCount() const;
  // Places the parts from `first`, which begins a row, to the end of that row.
  void PlaceRow(qsizetype first, qint64 top);
  void SetRowHeight(qint64 rows, bool always);
  void UpdateRowButtons();
  // Tab and Shift-Tab: the next or previous part that takes the keyboard; false past the last
  // (or before the first) such part.
  bool MoveFocus(int step);
  // The first (or last) part that takes the keyboard gets the focus.
  void FocusEdgePart(bool first);
  void RuleModeRowButton(const QString& text, qint64 buttonType, qint64 index);
  void TriggerModeRowButton(qint64 buttonType, qint64 index);
  void TimerModeRowButton(qint64 buttonType, qint64 index);
  bool RefusesLevel(const Phrase& phrase, qint64 index, const QString& value) const;
  void ChangeScript(const QString& text);
  void ScriptEditorClosing();

  std::shared_ptr<VSRule> mRule;
  std::shared_ptr<TimerResource> mTimer;
  Phrase mTimerPhrase;
  std::shared_ptr<TriggerResource> mTrigger;
  Phrase mTriggerPhrase;
  QList<Part> mParts;
  Part mFocusPart;
  Part mTrackPart;
  Part mEditorPart;
  QPointer<VSScriptWindow> mScriptWindow;
  QString mLastParam1Value;
  bool mPointerInside = false;
  // Where a row's More menu opens: at the press, or under a button pressed from the keyboard.
  QPoint mMenuAt;
  struct StyledFont {
    QFont font;
    QFontMetrics metrics;
  };
  mutable std::array<std::optional<StyledFont>, 8> mFonts;
};
