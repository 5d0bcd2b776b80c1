#pragma once
// The slash-separated paths with which panels and the web library send a show editor window to
// one of its items: "Item", "Section/Item" or "Section/Item/Page[/Subpage]". A doubled slash
// stands for a slash inside a name ("Live/Status/I//O Modules/3").
#include <QString>
#include <QStringList>

struct NavigationPath {
  // The fields in order, the doubled slashes turned back into slashes. No fields for an empty
  // path; a path ending in "/" has an empty last field.
  QStringList fields;

  // "Layouts" alone (in any letter case) stands for "Stage Layouts".
  static NavigationPath Parse(const QString& path);
  // The path of the fields, each slash inside one doubled.
  static QString Of(const QStringList& fields);

  QString Field(qsizetype index) const { return index < fields.size() ? fields.at(index) : QString(); }
  // For three fields or more: the item is field 2, the page field 3 and the subpage field 4
  // (empty with three fields); fields after the fourth are ignored.
  QString section() const { return Field(0); }
  QString item() const { return Field(1); }
  QString page() const { return Field(2); }
  QString subpage() const { return Field(3); }
};

// Which row the DMX settings panel shows for a page named in a navigation path: section 0 holds
// "Resources", "Universe Patch" and "Fixture Patch" (items 0-2); any other page is the first
// playback, item 0 of section 1.
struct DMXPanelRow {
  qint64 section = -1;
  qint64 item = -1;
  static DMXPanelRow ForPage(const QString& page);
};
