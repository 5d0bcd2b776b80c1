#pragma once
// Helpers for the tests of the rule editor view: its parts written as one line of text, presses
// on parts, answers to the popup menus the view opens, and a show window with stack and zone names.
#include <QTest>
#include <functional>

#include "EventLoopWait.h"
#include "MenuAnswers.h"
#include "RuleTestSupport.h"
#include "model/RuleNumbers.h"
#include "phrases/EditorWindowLists.h"
#include "view/VSRuleView.h"

namespace RuleViewSupport {

// One part as text: a static text as it reads ("#" before bold, "#_" before bold underlined, "!"
// before the bold red error marker), a menu as {label} ({=name} for a menu of names, {!label} drawn
// red), a text field as [value], a script button as (script), a spacer as _width and the row
// buttons as <D> <A> <O> <T> <M:text>. A part that begins a new line is preceded by "/".
inline QString Describe(const VSRulePart& part) {
  QString text;
  switch (part.type) {
    case VSRulePart::StaticText:
      switch (part.variation) {
        case 0:
          text = part.text;
          break;
        case VSRulePart::Bold:
          text = '#' + part.text;
          break;
        case VSRulePart::Bold | VSRulePart::Underline:
          text = "#_" + part.text;
          break;
        case VSRulePart::Bold | VSRulePart::ErrorColour:
          text = '!' + part.text;
          break;
        default:
          text = QStringLiteral("%%1%%2").arg(part.variation).arg(part.text);
      }
      break;
    case VSRulePart::Menu: {
      QString label;
      if (part.value.isEmpty()) {
        label = QStringLiteral("Choose\u2026");
      } else if (part.variation & VSRulePart::PlainNames) {
        label = '=' + part.value;
      } else {
        label = part.StringForMenuItemID(RuleNumbers::Integer(part.value));
      }
      text = '{' + QString(part.variation & VSRulePart::Invalid ? "!" : "") + label + '}';
      break;
    }
    case VSRulePart::TextField:
      text = '[' + part.value + ']';
      break;
    case VSRulePart::RowButton: {
      static const char* kNames[] = {"D", "A", "O", "T", "M"};
      text = '<' + QString::fromLatin1(kNames[part.variation]) +
             (part.variation == VSRulePart::More ? ':' + part.value : QString()) + '>';
      break;
    }
    case VSRulePart::Spacer:
      text = '_' + QString::number(part.width);
      break;
    case VSRulePart::ScriptButton:
      text = '(' + part.value + ')';
      break;
  }
  return text;
}

inline QString Describe(const QList<VSRulePart::Part>& parts) {
  QStringList texts;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0 && parts[i]->newLine) texts << QStringLiteral("/");
    texts << Describe(*parts[i]);
  }
  return texts.join(' ');
}

inline QString Describe(const VSRuleView& view) { return Describe(view.parts()); }

// The parts of the view from `first` up to the next part that begins a line.
inline QList<VSRulePart::Part> Row(const VSRuleView& view, qsizetype row) {
  QList<VSRulePart::Part> parts;
  qsizetype current = -1;
  for (qsizetype i = 0; i < view.parts().size(); ++i) {
    if (i == 0 || view.parts()[i]->newLine) ++current;
    if (current == row) parts << view.parts()[i];
  }
  return parts;
}

// The first part whose description is `text`; none when there is none.
inline VSRulePart::Part Find(const VSRuleView& view, const QString& text, qsizetype skip = 0) {
  for (const VSRulePart::Part& part : view.parts()) {
    if (Describe(*part) == text && skip-- == 0) return part;
  }
  return nullptr;
}

// The point of the view at the middle of a part (parts are drawn one pixel in from the frame).
inline QPoint Centre(const VSRulePart& part) {
  return QPoint(int(part.x + part.width / 2) + 1, int(part.y + part.height / 2) + 1);
}

// A show with these stack and zone names.
class ShowLists : public EditorWindowLists {
 public:
  QStringList stacks;
  QStringList zones;
  QStringList CueStackNames() const override { return stacks; }
  QStringList ZoneNames() const override { return zones; }
};

// A view wide enough for every row, shown in a window of its own.
struct ShownView {
  ShownView() : view(&window) {
    window.resize(920, 400);
    view.setGeometry(10, 10, 900, 44);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("rule view not exposed");
  }
  void SetRule(const QString& readable) { view.setRule(std::make_shared<VSRule>(RuleTest::Text(readable))); }
  QString RuleText() const { return view.rule()->StringValue(); }
  void Click(const VSRulePart::Part& part, Qt::KeyboardModifiers modifiers = {}) {
    if (!part) {
      QTest::qFail("no such part to click", __FILE__, __LINE__);
      return;
    }
    QTest::mouseClick(&view, Qt::LeftButton, modifiers, Centre(*part));
  }
  QWidget window;
  VSRuleView view;
};

}  // namespace RuleViewSupport
