#pragma once
// The Universe Patch page of the DMX section: one row per entry of the show's universe list, each
// drawn as its universe number, a tile with its name, channel count and channel range, and its
// input and output tiles tinted by protocol. Universes and extra outputs are added, inserted and
// deleted here; a double click (or "Edit…") opens the entry's details popover. Every change goes
// straight into the section's tree.
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include "DMXKeys.h"
#include "panels/VSEditorPanel.h"

class BackdropCanvas;
class DMXUniverseDetailsWindow;
class HeadingLabel;
class ListControlFillerBar;
class QHBoxLayout;
class QLabel;
class QMenu;
class ShowConfig;
class SuperListBox;
class SuperSpriteButton;

class DMXUniversesEditorPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit DMXUniversesEditorPanel(QWidget* parent = nullptr);

  // Column positions inside a row's cell, from the list's width.
  qint64 univColumnWidth = 0;
  qint64 univColumnX = 0;
  qint64 chanColumnWidth = 0;
  qint64 chanColumnX = 0;
  qint64 rxColumnX = 0;
  qint64 rxColumnWidth = 0;
  qint64 txColumnX = 0;
  qint64 txColumnWidth = 0;

  void CopyToFields(const QVariant& data, bool flag) override;
  void CopyFromFields(const QVariant& data) override;

  // Adds a universe (or an extra output) at index; an index past the end appends.
  void AddNewUniverse(qint64 index, bool extraOutput);
  void DeleteSelectedUniverse();
  // Opens the details popover of the selected row; the popover is returned for tests.
  DMXUniverseDetailsWindow* DoEditSelectedRow();
  // The menu of the settings button and of the list's context menu.
  std::unique_ptr<QMenu> SettingsMenuBuild();
  void SettingsMenuAction(qint64 tag);
  void UpdateUIState();
  void LayoutColumns();

  // Menu tags.
  static constexpr qint64 kInsertAbove = 1;
  static constexpr qint64 kInsertBelow = 2;
  static constexpr qint64 kAddOutput = 3;
  static constexpr qint64 kEdit = 4;

  SuperListBox* UniverseList() const { return mList; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  ListControlFillerBar* ListCaption() const { return mCaption; }
  QLabel* WarningLabelYellow() const { return mWarningLabel; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ShowConfig* Tree() const;
  void FitToFont();
  // The width the name tiles need for the widest name, channel count or range of the entries.
  qint64 NameColumnNeed() const;
  bool PaintCellBackground(QPainter& g, qint64 row);
  bool PaintCellText(QPainter& g, qint64 row);
  // The Input or Output tile of a row drawn on its stripe colour.
  void PaintTileText(QPainter& g, bool output, qint64 row, const QColor& stripe, int base, int yMid);
  // The width the Input and Output tiles need for the widest line of their texts.
  qint64 TileColumnNeed() const;
  // Each row's tooltip: the whole text of its tiles that leave something out at their width.
  void UpdateTileToolTips();
  void UniverseChangedHandler();
  // Where a row's entry stands, from a table made once per change of the list rather than a
  // walk over the entries above it for every row painted.
  DMXKeys::EntryPosition Position(const ShowConfig& tree, qint64 row) const;
  // A tile of the row (hue -1: the plain one), drawn once per size and look and then reused.
  void PaintTile(QPainter& g, int left, int top, int width, int height, double hue) const;

  mutable std::vector<DMXKeys::EntryPosition> mPositions;
  mutable const ShowConfig* mPositionsTree = nullptr;
  mutable QHash<quint64, QPixmap> mTiles;
  qint64 mAllocatedChannels = 0;
  qint64 mSelectRowAfterRebuild = -1;

  SuperListBox* mList = nullptr;
  QList<HeadingLabel*> mHeadings;  // the column headings over the list
  QHBoxLayout* mHeadingRow = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mCaption = nullptr;
  BackdropCanvas* mWarningIcon = nullptr;
  QLabel* mWarningLabel = nullptr;
};
