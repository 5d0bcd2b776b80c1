#pragma once
// Look-ups in lists and popup menus: selected rows and rows by their tags.
#include <QAbstractItemView>
#include <QComboBox>
#include <QString>
#include <QVariant>

namespace ListBoxExtensions {
// Where a list's rows keep their row tag and their cells keep their cell tags.
constexpr int kRowTagRole = Qt::UserRole + 100;
constexpr int kCellTagRole = Qt::UserRole + 101;

// The lists' rows are the rows of their views' models, read through the model.
qint64 FirstSelectedRow(const QAbstractItemView& list);
// Equal numbers, the same object, or texts equal apart from letter case.
qint64 RowWithTag(const QAbstractItemView& list, const QVariant& value);
bool TagsEqual(const QVariant& a, const QVariant& b);
void SelectByText(QComboBox& popup, const QString& text);

// The key texts lists hand their key handlers for Backspace and Delete (the characters a
// keyboard sends for them), and whether a key text is one of the two.
constexpr char16_t kBackspaceKey = 8;
constexpr char16_t kDeleteKey = 127;
inline bool IsRemoveKey(const QString& key) {
  return key.size() == 1 && (key.at(0) == QChar(kBackspaceKey) || key.at(0) == QChar(kDeleteKey));
}
}  // namespace ListBoxExtensions
