#pragma once
// The program's popup menu. Rows come from one text of "tag|text" lines, the selection is read
// and written by row tag, a value no row carries is shown as an "* Undefined * (value)" row while
// the menu is open, one value can stand for the separator, and selections made by the program
// raise SelectionChanged but never UserChanged.
#include <QComboBox>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include "base/DictionaryInterface.h"

class SuperPopupMenu : public QComboBox, public DictionaryInterface {
  Q_OBJECT
 public:
  static constexpr qint64 kSeparatorTag = 2147483647;
  static constexpr qint64 kUndefinedTag = 2147483646;

  explicit SuperPopupMenu(QWidget* parent = nullptr);

  // Built into rows when the menu is first shown, unless its rows were already built from it; an
  // empty list leaves the rows as they are. A selection made before that showing is kept.
  QString itemList;
  qint64 specialSeparatorID = -1;

  qint64 disableChangeEvents() const { return mDisableChangeEvents; }
  void setDisableChangeEvents(qint64 value) { mDisableChangeEvents = value; }
  qint64 itemIndex() const;
  void setItemIndex(qint64 value);
  qint64 rowOffset() const { return mUnknownItem ? 2 : 0; }

  // A row's tag (0 when never set) and its text ("-" for a separator).
  qint64 RowTag(int row) const;
  QString RowText(int row) const;

  virtual void BuildMenu(const QString& list);
  virtual void ClearSelection();
  virtual void RebuildMenu(const QString& list, const QString& lineSeparator);
  virtual void ReplaceRow(qint64 row, const QString& text);
  virtual void SelectItemByName(const QString& name, qint64 startRow, bool addIfMissing);
  virtual void SelectSeparatorItem();

  std::shared_ptr<QVariantMap> dictionary() const override { return mDictionary; }
  void setDictionary(std::shared_ptr<QVariantMap> dictionary) override { mDictionary = std::move(dictionary); }

  // Answer true to keep the menu from opening.
  std::function<bool(qint64 x, qint64 y)> MouseDown;

  // The mouse went down before the menu opens; true when it was consumed.
  virtual bool HandleMouseDown(qint64 x, qint64 y);
  // Called while UserChanged is heard: the choice is taken back (what it was to do did not
  // happen), the row chosen before shown again, and no change reported.
  void TakeBackUserChoice();

 signals:
  void Opening();
  void SelectionChanged(int row);
  void UserChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnPlatformSelectionChanged(int row);
  void AddRow(const QString& text, qint64 tag);
  void SelectRow(int row);

  std::shared_ptr<QVariantMap> mDictionary;
  qint64 mDisableChangeEvents = 0;
  qint64 mLastIndex = 0;
  // The row chosen before the user's last choice, and its tag.
  qint64 mChosenBefore = 0;
  qint64 mChosenBeforeTag = 0;
  bool mUnknownItem = false;
  qint64 mUnknownValue = 0;
  bool mOpened = false;
  bool mBuilt = false;
  QString mBuiltList;
  // The value the program last asked for, kept for rows built later.
  std::optional<qint64> mAskedValue;
};
