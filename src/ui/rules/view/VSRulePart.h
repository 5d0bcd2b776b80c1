#pragma once
// One element of a row of the rule editor view: a static text, a pill-shaped menu, a typed text
// field, a small picture button acting on the row, an empty spacer, or a pill showing a script on
// one line. Every editable part is bound to one parameter of one phrase, whose value it copies
// when it is made; the phrase builders make all parts through the factories below each time the
// view lays its rows out, and the view places, draws and feeds them.
//
// Parts are plain objects drawn into the view, not widgets. Their geometry (x, y, width, height)
// is set when the view places them and is what their hit tests use.
#include <QFont>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "model/RuleMenu.h"
#include "model/VSRulePhrase.h"

class QFontMetrics;
class QPainter;
class VSRuleView;

class VSRulePart : public std::enable_shared_from_this<VSRulePart> {
 public:
  enum PartType : qint64 { StaticText = 0, Menu = 1, TextField = 2, RowButton = 3, Spacer = 4, ScriptButton = 5 };
  // A row button's variation: what its press makes the view do.
  enum ButtonType : qint64 { Delete = 0, And = 1, Or = 2, Then = 3, More = 4 };
  // A static text's variation: bits of its style.
  enum Style : qint64 { Bold = 1, Italic = 2, Underline = 4, ErrorColour = 8 };
  // A menu's variation: plain names (each line is label and value) and the invalid (red) look.
  enum MenuFlag : qint64 { PlainNames = 1, Invalid = 2 };
  using Phrase = std::shared_ptr<VSRulePhrase>;
  using Part = std::shared_ptr<VSRulePart>;

  explicit VSRulePart(VSRuleView* view);

  // Factories. A part bound to a parameter copies its value at once and raises
  // OutOfBoundsException when the phrase has no such parameter.
  static Part MakeStaticText(VSRuleView* view, const QString& text, qint64 style, bool newLine);
  static Part MakeMenu(VSRuleView* view, const Phrase& phrase, qint64 paramIndex, std::shared_ptr<RuleMenu> menu,
                       qint64 variation);
  static Part MakeMenu(VSRuleView* view, const Phrase& phrase, qint64 paramIndex, const QString& menuText,
                       qint64 variation);
  static Part MakeTextField(VSRuleView* view, const Phrase& phrase, qint64 paramIndex);
  // Row buttons are born hidden; the pointer over the view, or the keyboard focus, reveals them.
  static Part MakeRowButton(VSRuleView* view, qint64 index, ButtonType type, const QString& value);
  static Part MakeSpacer(VSRuleView* view, qint64 width);
  static Part MakeScriptButton(VSRuleView* view, const Phrase& phrase, qint64 paramIndex);

  // Fields, as the builders and the view use them.
  bool enabled = true;
  qint64 height = 0;
  // Pressed look of a menu, row button or script button; keyboard focus of a text field.
  bool highlighted = false;
  // The pointer is over the view: a script button leaves room at the right for the row buttons.
  bool hoverButtonsVisible = false;
  qint64 index = 0;                // a row button's row index, handed back to the view when pressed
  std::shared_ptr<RuleMenu> menu;  // a ready-made menu; none for a menu made from menu text
  bool newLine = false;
  Phrase phrase;
  qint64 phraseIndex = 0;
  bool selectAllText = false;  // the next key typed into the field replaces its whole value
  QString text;                // a static text's words, or a menu's menu text
  PartType type = StaticText;
  QString value;  // the bound parameter's value, or a row button's text
  qint64 variation = 0;
  bool visible = true;  // row buttons only
  qint64 width = 0;
  qint64 x = 0;
  qint64 y = 0;

  // Raised by a script button released after a press with Alt held; unset does nothing.
  std::function<bool(const QString& script)> TestScript;

  // The menu to pop up, with the check mark on the item of `selected`.
  RuleMenu BuildMenu(const QString& selected) const;
  // The label of a menu id: "?" when a ready menu lacks it, empty when a menu text does.
  QString StringForMenuItemID(qint64 id) const;
  // True for a menu made from text; else whether the ready menu's item is enabled.
  bool IsMenuItemEnabled(qint64 id) const;

  // Sets x, y, height 20 and the width, measured in the view's font; surfaceWidth is the width of
  // the area the view draws in. A hidden row button keeps its width.
  void Place(qint64 left, qint64 top, qint64 surfaceWidth);
  // Draws the part where it was placed. `focused` draws the keyboard-focus ring of a part that is
  // not a text field.
  void Draw(QPainter& painter, bool focused) const;
  QRect Bounds() const;
  // The width the part takes with its whole label, whatever the room its row leaves it.
  qint64 NaturalWidth() const;

  // Pointer and keys, as the view hands them on (see VSRuleView).
  bool MouseDown(qint64 px, qint64 py, bool altKey);
  void MouseDrag(qint64 px, qint64 py);
  void MouseUp(qint64 px, qint64 py);
  bool TestHover(qint64 px, qint64 py, bool force);
  // One key for the focused text field: Return (13) or Enter (3) ends the editing; Home, End,
  // Page Up, Page Down, Escape, the arrows (28-31) and forward delete are ignored; Backspace (8)
  // removes the last character; any other text is appended, or replaces the whole value right
  // after the field took the focus.
  void KeyDown(const QString& key);
  // Text pasted into the focused text field: appended, or replacing the value right after the
  // field took the focus.
  void Paste(const QString& pasted);
  // A press from the keyboard on a focused menu, row button or script button.
  void Activate();
  // Whether Tab stops at the part.
  bool TakesKeyboard() const;

  bool Contains(qint64 px, qint64 py) const;

 private:
  // A part of the kind bound to the phrase's parameter, holding its value.
  static Part MakeBound(VSRuleView* view, PartType type, const Phrase& phrase, qint64 paramIndex);
  double Hue() const;
  // The view's font, and its metrics, with the style bits Bold, Italic and Underline.
  const QFont& Font(qint64 style) const;
  const QFontMetrics& Metrics(qint64 style) const;
  QString MenuLabel(bool& placeholder, double& hue) const;
  QString ScriptLabel(qint64 surfaceWidth, bool& placeholder) const;
  void OpenMenu(qint64 atX, qint64 atY);
  void Edit(const QString& edited);
  void Release();
  void DrawPill(QPainter& painter, const QString& label, bool italic, double hue) const;

  VSRuleView* mParentView;
  bool mAltKeyWasPressed = false;
  bool mHover = false;
  QString mLabel;  // a menu's or script button's label as last placed
  bool mLabelPlaceholder = false;
  double mLabelHue = 0;
};
