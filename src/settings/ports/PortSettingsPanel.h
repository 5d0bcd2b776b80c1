#pragma once
// The "Ports" page of the hardware settings: the controller's ports as a table of four drawn
// columns (Port with its live LED, Label, Type, Function) over "dmx,ports" of the hardware
// section's configuration tree, which it edits in place; the section stores "/show.cfg". A press
// on a cell of the selected row opens its editor: the label popover, the type menu or the
// function's option popover (from the keyboard: F2, Space, Return). While shown it follows the controller's installed
// modules ("STAT") and port LEDs ("FPIN"), and offers to bring the port types in line with the modules.
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <memory>

#include "PortLiveState.h"
#include "PortTable.h"
#include "controller/WebSocketObserver.h"
#include "editor/ObserverList.h"
#include "panels/VSEditorPanel.h"

class HeadingLabel;
class PortNameEditorWindow;
class PortPopover;
class QHBoxLayout;
class QLabel;
class QMenu;
class ShowConfig;
class EditorWindowHandle;
class SuperListBox;
class SuperSpriteButton;
class VSConfigEditorPanel;

class PortSettingsPanel : public VSEditorPanel, public WebSocketObserver, public SuperDelegate {
  Q_OBJECT
 public:
  explicit PortSettingsPanel(QWidget* parent = nullptr);
  ~PortSettingsPanel() override;

  // Builds the rows from the section's tree: the model's ports, then the configured ports it
  // does not have under their heading.
  void CopyToFields(const QVariant& data, bool flag) override;
  // Every change is written into the tree when it is made.
  void CopyFromFields(const QVariant&) override {}
  // "n" selects the row of port n - 1.
  void SelectSubpanel(const QString& name) override;
  // Live (subscriptions, the editor window's notices, the LED timer) or quiet; twice is harmless.
  void ActivatePanel(bool active) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;
  // "WINDOW_CLOSED" and "DATA_CHANGED" from the popovers, "ISACTIVE_CHANGED" from the window.
  void Notify(void* sender, const QString& message, const QVariant& value) override;

  // Has the section re-test whether its tree differs from the file.
  void CheckTouched();
  // The port's new type with the settings that go with it.
  void ChangePortType(qint64 port, qint64 type);
  // Sets every listed port whose slot reports a module to that module's type.
  void DoModuleSync();
  // Shown while the edited show is the controller's active show; enabled while a port's type
  // does not fit the module in its slot.
  void CheckSyncButtonVisibility();
  // Records the tooltip areas anew at the next paint.
  void RebuildToolTips();
  // Each port row's text for a screen reader: its whole label and type, however little of them
  // the row's cells show.
  void TellRowsToReaders();
  // Recomputes the column edges from the list's width.
  void LayoutColumns();

  // The editors of a row's cells.
  void PopupTypeMenu(qint64 row);
  void PopupLabelWindow(qint64 row);
  void PopupFunctionWindow(qint64 row);
  // The keyboard's way to the selected port's cells: F2 its label, Space its type menu, Return
  // its options. Answers whether the key was one of these with a port selected; it is then taken,
  // even when the port has nothing to open.
  bool OpenCellEditorForKey(int key);
  // A press in the heading of the ports the model does not have (y from the row's top): on its
  // delete mark it removes them all, after asking.
  bool MouseDownInVirtualPortHeader(qint64 x, qint64 y, qint64 right);

  SuperListBox* PortList() const { return mList; }
  QLabel* TitleLabel() const { return mTitle; }
  SuperSpriteButton* TypeSyncButton() const { return mSyncButton; }
  const PortTable::Columns& columns() const { return mColumns; }
  const PortLiveState& live() const { return mLive; }
  bool isActive() const { return mIsActive; }
  qint64 modelID() const { return mModelID; }
  PortPopover* functionPopover() const;
  PortNameEditorWindow* labelPopover() const;
  qint64 selectedLabelRow() const { return mSelectedLabelRow; }
  qint64 selectedTypeRow() const { return mSelectedTypeRow; }
  qint64 selectedFunctionRow() const { return mSelectedFunctionRow; }
  const QList<QRectF>& toolTipAreas() const { return mToolTipAreas; }
  const QStringList& toolTipStrings() const { return mToolTipStrings; }
  // How many rows the last LED tick and live records repainted, in total (for the benchmark).
  qint64 repaintedRows() const { return mRepaintedRows; }
  // The row of a port, -1 when it has none.
  qint64 RowOfPort(qint64 port) const;

 protected:
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  VSConfigEditorPanel* Container() const;
  void RepaintRow(qint64 row);
  void RepaintPort(qint64 port);
  void LEDTick();
  void ShowToolTip(int index);
  // Places the popovers' anchor in the middle of a cell, 4 pixels above the row's bottom.
  void PlaceAnchor(qint64 row, int columnLeft, int columnWidth);
  // Opens the label popover or the type menu of a row, marking its cell while it is open.
  void EditLabel(qint64 row);
  void EditType(qint64 row);

  // The list's events.
  bool PortList_MouseDown(qint64 x, qint64 y);
  void PortList_MouseMove(qint64 x, qint64 y);
  void PortList_MouseExit();
  void PortList_DoublePressed();
  bool PortList_PaintCellBackground(QPainter& g, qint64 row);
  bool PortList_PaintCellText(QPainter& g, qint64 row);

  // Painters (in list coordinates of the row: `point` is the column's top-left for tooltips).
  void DrawSpecialHeader(QPainter& g, qint64 tag, int width, int height);
  void DrawPortColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width, int height);
  void DrawLabelColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width, int height);
  // A port's label as its cell shows it: its name, or "Port" and its letter when it has none
  // (`placeholder` true).
  QString LabelText(qint64 port, bool* placeholder = nullptr) const;
  // What the columns' words and headings need in the list's fonts.
  PortTable::Needs ColumnNeeds() const;
  // The narrowest channel column whose shortest words show whole in the cells' font.
  int ChannelColumnLeast() const;
  void DrawTypeColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width, int height);
  void DrawFunctionColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width, int height);
  void AddToolTip(const QPointF& point, int width, int height, const QString& text);
  bool RowIsSelected(qint64 row) const;
  // What the Type and Function cells of a port show, worked out once after each change of the
  // tree, the modules or the columns, not at every LED tick.
  const PortTable::TypeCell& TypeCellOf(qint64 port);
  const PortTable::FunctionCell& FunctionCellOf(qint64 port);
  void ForgetCells();

  std::shared_ptr<ShowConfig> mConfig;
  qint64 mModelID = 0;
  bool mIsActive = false;
  PortLiveState mLive;
  PortTable::Columns mColumns;
  // The part of the list being painted: columns outside it are not drawn at all.
  QRegion mPaintRegion;
  QHash<qint64, PortTable::TypeCell> mTypeCells;
  QHash<qint64, PortTable::FunctionCell> mFunctionCells;

  QTimer mLEDTimer;
  QTimer mToolTipTimer;
  int mToolTipIndex = -1;
  QRectF mToolTipActiveRect;
  bool mToolTipRebuild = false;
  QList<QRectF> mToolTipAreas;
  QStringList mToolTipStrings;

  QPointer<PortPopover> mFunctionPopover;
  QPointer<PortNameEditorWindow> mLabelPopover;
  bool mPopoverFocusTimer = false;
  QElapsedTimer mCloseClickTime;
  qint64 mSelectedTypeRow = -1;
  qint64 mSelectedLabelRow = -1;
  qint64 mSelectedFunctionRow = -1;
  qint64 mRepaintedRows = 0;

  Vestro* mSubscribedTo = nullptr;
  QPointer<EditorWindowHandle> mDelegateOf;

  QLabel* mTitle = nullptr;
  SuperListBox* mList = nullptr;
  QHBoxLayout* mHeadings = nullptr;
  QList<QWidget*> mHeadingCells;  // Port, Label, Type (with the sync button), Function
  SuperSpriteButton* mSyncButton = nullptr;
  QWidget* mParentCanvas = nullptr;
};
