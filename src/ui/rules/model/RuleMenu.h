#pragma once
// The popup menus of the rule editor as plain data: the rows of a part's menu, of a target menu and
// of the More menus. The view turns one into a real popup; everything else (labels, ids, check
// marks, enabled states) is decided here, where it can be tested without a screen.
//
// Most menus are written as menu text: lines joined by LF, each "id|label", or "-" for a separator.
// In a plain-text menu every line is at once label and value.
#include <QList>
#include <QString>
#include <QtGlobal>

struct RuleMenuItem {
  QString text;
  qint64 tag = 0;
  bool hasTag = true;  // headings and "(none)" lines carry no tag and are never chosen
  bool enabled = true;
  bool checked = false;
  bool separator = false;

  static RuleMenuItem Separator();
  // A disabled line without a tag.
  static RuleMenuItem Heading(const QString& text);
};

struct RuleMenu {
  QString title;
  QList<RuleMenuItem> items;

  // The label of the first item with the tag; "?" when none has it.
  QString LabelOf(qint64 tag) const;
  // Whether the first item with the tag is enabled; false when none has it.
  bool IsEnabled(qint64 tag) const;
  // Ticks every item whose tag is the leading number of `selected` and clears the others.
  void CheckValue(const QString& selected);
};

namespace RuleMenuText {
// The value that stands for "nothing chosen" when a part with an empty value opens its menu.
inline constexpr char kNoValue[] = "-999";

// The menu of a menu text, ticked at `selected`: in a numbered menu the items whose id is the
// leading number of selected; in a plain-text menu the line equal to selected (letter case
// ignored).
RuleMenu Build(const QString& text, bool plain, const QString& selected);
// The label of the first line of a numbered menu text whose id is `id`; a "-" line counts as id
// -1. Empty when no line has it.
QString Label(const QString& text, qint64 id);
}  // namespace RuleMenuText
