// The menus of the show's cue stack and zone names for "Update Cue ... in stack" and the preset
// actions' "in zone". A name the show does not have (in any letter case) is offered last, after a
// separator, and reported so that the row draws it in red.
#include "RuntimeException.h"
#include "phrases/EditorWindowLists.h"
#include "view/VSRuleView.h"

QString VSRuleView::NameMenu(const QStringList& names, const QString& current, bool& missing) const {
  QString menu = names.join(QLatin1Char('\n'));
  if (current.isEmpty() || names.contains(current, Qt::CaseInsensitive)) return menu;
  missing = true;
  return menu + QStringLiteral("\n-\n") + current;
}

QString VSRuleView::BuildStacksMenu(const QString& current, bool& missing) const {
  if (!editorWindow) throw RuntimeException(QStringLiteral("No show to list cue stacks from"));
  return NameMenu(editorWindow->CueStackNames(), current, missing);
}

QString VSRuleView::BuildZonesMenu(const QString& current, bool& missing) const {
  if (!editorWindow) throw RuntimeException(QStringLiteral("No show to list zones from"));
  return NameMenu(editorWindow->ZoneNames(), current, missing);
}
