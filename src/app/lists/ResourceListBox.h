#pragma once
// A plain list box of show records whose rows carry the records themselves (the row tag), filled
// by the hosting panel from its own cache; the host gives the text of every cell. The user
// functions editor and the plugin manager list their functions and plugins in one.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "Resource.h"
#include "base/SuperListBox.h"

class ResourceListBox : public SuperListBox {
  Q_OBJECT

 public:
  explicit ResourceListBox(QWidget* parent = nullptr);

  // The text of one cell of the row holding the record (none for an untagged row); nullopt, or an
  // exception, leaves that cell as it is. Unset: empty cells.
  std::function<std::optional<QString>(const std::shared_ptr<Resource>& res, qint64 column)> GetCellText;

  // The record a row carries; none for an untagged row or a row outside the list.
  std::shared_ptr<Resource> RowResource(qint64 row) const;
  void SetRowResource(qint64 row, const std::shared_ptr<Resource>& res);

  // Rewrites every cell of the row; nothing for a row below 0.
  void RefreshRow(qint64 row);
  void RefreshRowWithResource(const std::shared_ptr<Resource>& res);
  // The first row whose tag is that very record (not an equal one); -1 when none.
  qint64 RowWithResource(const std::shared_ptr<Resource>& res) const;
  // The first row whose cell in the column reads the text, letter case ignored; -1 when none.
  qint64 RowWithValue(const QString& text, qint64 column) const;
  // The record of the selected row; none when nothing is selected or the row has none.
  std::shared_ptr<Resource> SelectedResource() const;
};
