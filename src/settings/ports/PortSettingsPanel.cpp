#include "PortSettingsPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ListControlFillerBar.h"
#include "ModalAnswer.h"
#include "PortTypeRules.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "controller/VestroDeviceExtensions.h"
#include "decorations/DrawnDecorations.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "live/LiveRecords.h"
#include "options/ChannelOptionsWindow.h"
#include "options/DMXOptionsWindow.h"
#include "options/ModulePortOptionsWindow.h"
#include "options/PortNameEditorWindow.h"
#include "panels/PanelTitle.h"
#include "panels/VSConfigEditorPanel.h"

using PortTable::Columns;
using PortTable::MenuEntry;

namespace {
constexpr int kPortRowHeight = 48;
// A press this soon after a popover closed is the press that closed it.
constexpr qint64 kPortCloseClickNanoseconds = 5'000'000;
constexpr int kPortToolTipDelay = 500;
constexpr int kPortLabelFocusWindow = 400;
}  // namespace

PortSettingsPanel::PortSettingsPanel(QWidget* parent) : VSEditorPanel(parent) {
  setObjectName(QStringLiteral("PortSettingsPanel"));
  resize(408, 370);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(4);
  mTitle = PanelTitle::Add(layout, this, PortTable::Title(0), QStringLiteral("module-settings"));
  mTitle->setObjectName(QStringLiteral("TitleLabel"));

  // The headings stand over the columns the list draws; LayoutColumns gives each its column's
  // width.
  mHeadings = new QHBoxLayout;
  mHeadings->setContentsMargins(4, 0, 38, 0);
  mHeadings->setSpacing(4);
  const QStringList names{QStringLiteral("Port"), QStringLiteral("Label"), QStringLiteral("Type"),
                          QStringLiteral("Function")};
  for (const QString& name : names) {
    auto* cell = new QWidget(this);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* heading = new HeadingLabel(cell);
    heading->setObjectName(name + QStringLiteral("Label"));
    heading->setLabel(name);
    heading->setMinimumHeight(27);
    row->addStretch(1);
    row->addWidget(heading);
    if (name == QStringLiteral("Type")) {
      mSyncButton = new SuperSpriteButton(cell);
      mSyncButton->setObjectName(QStringLiteral("TypeSyncButton"));
      mSyncButton->setSprites(QStringLiteral("Sync_Sprite"));
      mSyncButton->setMinimumSize(16, 16);
      mSyncButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      mSyncButton->setToolTip(QStringLiteral("Set every port to the module installed in its slot"));
      mSyncButton->setAccessibleName(QStringLiteral("Sync port types with the installed modules"));
      mSyncButton->setVisible(false);
      row->addWidget(mSyncButton, 0, Qt::AlignBottom);
      connect(mSyncButton, &SuperSpriteButton::Action, this, &PortSettingsPanel::DoModuleSync);
    }
    row->addStretch(1);
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mHeadings->addWidget(cell);
    mHeadingCells.append(cell);
  }
  mHeadings->addStretch(0);
  layout->addLayout(mHeadings);

  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("PortList"));
  mList->setColumnCount(1);
  mList->setHeaderHidden(true);
  mList->SetDefaultRowHeight(kPortRowHeight);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setMouseTracking(true);
  mList->setAccessibleName(QStringLiteral("Ports"));
  mList->setMinimumSize(384, 3 * kPortRowHeight);
  mList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  mList->MouseDown = [this](qint64 x, qint64 y) { return PortList_MouseDown(x, y); };
  mList->PaintCellBackground = [this](QPainter& g, qint64 row, qint64) { return PortList_PaintCellBackground(g, row); };
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64, qint64, qint64, bool) {
    return PortList_PaintCellText(g, row);
  };
  connect(mList, &SuperListBox::MouseMove, this, &PortSettingsPanel::PortList_MouseMove);
  connect(mList, &SuperListBox::MouseExit, this, &PortSettingsPanel::PortList_MouseExit);
  connect(mList, &SuperListBox::DoublePressed, this, &PortSettingsPanel::PortList_DoublePressed);
  connect(mList, &SuperListBox::Opening, this, &PortSettingsPanel::LayoutColumns);
  mList->installEventFilter(this);
  mList->viewport()->installEventFilter(this);
  layout->addWidget(mList, 1);
  auto* caption = new ListControlFillerBar(this);
  caption->setObjectName(QStringLiteral("ListCaption"));
  layout->addWidget(caption);
  layout->setSpacing(0);

  // The popovers hang from this invisible point, moved onto the pressed cell.
  mParentCanvas = new QWidget(this);
  mParentCanvas->setObjectName(QStringLiteral("ParentCanvas"));
  mParentCanvas->setAttribute(Qt::WA_DontShowOnScreen);
  mParentCanvas->resize(1, 1);
  mParentCanvas->setEnabled(false);
  mParentCanvas->hide();

  mLEDTimer.setInterval(125);
  connect(&mLEDTimer, &QTimer::timeout, this, &PortSettingsPanel::LEDTick);
  mToolTipTimer.setSingleShot(true);
  mToolTipTimer.setInterval(kPortToolTipDelay);
  connect(&mToolTipTimer, &QTimer::timeout, this, [this] { ShowToolTip(mToolTipIndex); });
  LayoutColumns();
}

PortSettingsPanel::~PortSettingsPanel() {
  ActivatePanel(false);
  // A popover outlives the page only as long as it is open; it must not call into a page gone.
  if (mFunctionPopover) mFunctionPopover->Close();
  if (mLabelPopover) mLabelPopover->Close();
}


VSConfigEditorPanel* PortSettingsPanel::Container() const { return dynamic_cast<VSConfigEditorPanel*>(parentPanel); }

PortPopover* PortSettingsPanel::functionPopover() const { return mFunctionPopover.data(); }
PortNameEditorWindow* PortSettingsPanel::labelPopover() const { return mLabelPopover.data(); }

// ---- rows --------------------------------------------------------------------------------------

void PortSettingsPanel::CopyToFields(const QVariant&, bool) {
  VSConfigEditorPanel* container = Container();
  DebugExtensions::Assert(container != nullptr, QStringLiteral("The port table needs a configuration editor"));
  if (!container || !container->config) return;
  mConfig = container->config;
  const EditorWindow* window = editorWindow();
  mIsActive = window && window->isActive();
  mToolTipRebuild = true;
  mModelID = mConfig->PreferredModel();
  ForgetCells();
  mTitle->setText(PortTable::Title(mModelID));
  mList->DeleteAllRows();
  for (const PortTable::Row& row : PortTable::Rows(mModelID, mConfig->PortCount())) {
    mList->AddRow({row.text});
    mList->SetRowTag(mList->RowCount() - 1, row.tag);
  }
  // An empty table says why, and what to do.
  mList->setEmptyText(mModelID == 0 ? QStringLiteral("No ports to show: the show has no controller model.\n"
                                                     "Choose the model at the top of the list at the left.")
                                    : QStringLiteral("This model has no ports to set."));
  CheckSyncButtonVisibility();
  LayoutColumns();
  TellRowsToReaders();
}

qint64 PortSettingsPanel::RowOfPort(qint64 port) const {
  for (qint64 row = 0; row < mList->RowCount(); ++row)
    if (mList->RowTag(row).toLongLong() == port) return row;
  return -1;
}

void PortSettingsPanel::SelectSubpanel(const QString& name) {
  bool number = false;
  const qint64 n = name.toLongLong(&number);
  if (!number || n < 1) return;
  const qint64 row = RowOfPort(n - 1);
  if (row >= 0) mList->setSelectedRow(row);
}

void PortSettingsPanel::CheckTouched() {
  if (VSConfigEditorPanel* container = Container()) container->CheckTouched();
}

void PortSettingsPanel::RepaintRow(qint64 row) {
  if (row < 0 || row >= mList->RowCount()) return;
  ++mRepaintedRows;
  mList->InvalidateCell(row, 0);
}

void PortSettingsPanel::RepaintPort(qint64 port) { RepaintRow(RowOfPort(port)); }

// ---- types -------------------------------------------------------------------------------------

void PortSettingsPanel::ChangePortType(qint64 port, qint64 type) {
  if (!mConfig || !PortTypeRules::ChangePortType(*mConfig, int(port), type)) return;
  // Another type's words may need another width of the Type column.
  LayoutColumns();
  CheckSyncButtonVisibility();
}

void PortSettingsPanel::DoModuleSync() {
  if (!mConfig) return;
  QList<int> listed;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    const qint64 tag = mList->RowTag(row).toLongLong();
    if (tag >= 0) listed.append(int(tag));
  }
  for (int port : PortTypeRules::ModuleSync(*mConfig, mLive.moduleMap(), listed)) RepaintPort(port);
  CheckTouched();
  CheckSyncButtonVisibility();
  RebuildToolTips();
}

void PortSettingsPanel::CheckSyncButtonVisibility() {
  const bool mismatch =
      mConfig && (mConfig->PortWarnings(-1, mLive.moduleMap()) & ShowConfig::kWarningTypeNotForModule);
  mSyncButton->setEnabled(mismatch);
  mSyncButton->setVisible(mIsActive);
}

// ---- live --------------------------------------------------------------------------------------

void PortSettingsPanel::PanelDidBecomeActive() { ActivatePanel(true); }

// The section stores touched edits itself when its page changes or it is left, once.
void PortSettingsPanel::PanelWillBecomeInactive() { ActivatePanel(false); }

void PortSettingsPanel::closeEvent(QCloseEvent* event) {
  ActivatePanel(false);
  VSEditorPanel::closeEvent(event);
}

void PortSettingsPanel::ActivatePanel(bool active) {
  if (active) {
    if (!mSubscribedTo && vestro()) {
      mSubscribedTo = vestro();
      mSubscribedTo->WebSocketObserverAdd(this, editorWindow(), {LiveRecords::kSTAT, LiveRecords::kFPIN});
    }
    if (EditorWindow* window = editorWindow(); !mDelegateOf && window && window->handle()) {
      mDelegateOf = window->handle();
      window->DelegateAdd(this);
    }
    mLEDTimer.start();
    return;
  }
  if (mSubscribedTo) mSubscribedTo->WebSocketObserverRemove(this, {LiveRecords::kSTAT, LiveRecords::kFPIN});
  mSubscribedTo = nullptr;
  if (mDelegateOf) mDelegateOf->window().DelegateRemove(this);
  mDelegateOf = nullptr;
  mLEDTimer.stop();
  mToolTipTimer.stop();
}

void PortSettingsPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (!mSubscribedTo) return;
  if (id == LiveRecords::kSTAT) {
    const EditorWindow* window = editorWindow();
    const QList<int> changed = mLive.ApplyStatus(data, window && window->isActive());
    bool repainted = false;
    for (int slot : changed) {
      const qint64 row = RowOfPort(slot);
      if (row < 0) continue;
      RepaintRow(row);
      repainted = true;
    }
    if (repainted) {
      CheckSyncButtonVisibility();
      RebuildToolTips();
    }
  } else if (id == LiveRecords::kFPIN) {
    for (int port : mLive.ApplyFrontPanel(data)) RepaintPort(port);
  }
}

void PortSettingsPanel::LEDTick() {
  // A blink changes only the LED: only the Port column of its row is redrawn.
  for (int port : mLive.Tick(PortTable::PhysicalPorts(mModelID))) {
    const qint64 row = RowOfPort(port);
    if (row < 0) continue;
    ++mRepaintedRows;
    const QRect cell = mList->visualRect(mList->model()->index(int(row), 0));
    mList->viewport()->update(QRect(cell.left() + mColumns.portLeft, cell.top(), mColumns.portWidth, cell.height()));
  }
}

void PortSettingsPanel::Notify(void*, const QString& message, const QVariant& value) {
  if (message == QLatin1String("WINDOW_CLOSED")) {
    mCloseClickTime.start();
    mLabelPopover = nullptr;
    mFunctionPopover = nullptr;
    for (qint64* row : {&mSelectedLabelRow, &mSelectedFunctionRow}) {
      RepaintRow(*row);
      *row = -1;
    }
    CheckTouched();
    RebuildToolTips();
  } else if (message == QLatin1String("DATA_CHANGED")) {
    // A label typed may need another width of its column.
    if (PortTable::Layout(mList->width(), ColumnNeeds()).labelWidth != mColumns.labelWidth) LayoutColumns();
    RepaintRow(mSelectedLabelRow);
    RepaintRow(mSelectedFunctionRow);
    CheckTouched();
    RebuildToolTips();
  } else if (message == QLatin1String("ISACTIVE_CHANGED")) {
    if (value.toBool() == mIsActive) return;
    mIsActive = value.toBool();
    mList->InvalidateAllCells();
    CheckSyncButtonVisibility();
  } else {
    DebugExtensions::Log(QStringLiteral("Unhandled delegate message \"%1\"").arg(message));
  }
}

// ---- layout ------------------------------------------------------------------------------------

bool PortSettingsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mList && event->type() == QEvent::Resize) LayoutColumns();
  if (watched == mList && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
      if (OpenCellEditorForKey(key->key())) return true;
  }
  if (watched == mList->viewport() && event->type() == QEvent::Paint)
    mPaintRegion = static_cast<QPaintEvent*>(event)->region();
  return VSEditorPanel::eventFilter(watched, event);
}

void PortSettingsPanel::LayoutColumns() {
  mColumns = PortTable::Layout(mList->width(), ColumnNeeds());
  // The headings stand over the columns: each as wide as its column, and none holding the page
  // wider than the list lets it be.
  const int widths[] = {mColumns.portWidth, mColumns.labelWidth, mColumns.typeWidth, mColumns.functionWidth};
  for (qsizetype i = 0; i < mHeadingCells.size(); ++i) {
    const int width = std::max(1, widths[i]);
    mHeadingCells.at(i)->setMaximumWidth(width);
    mHeadings->setStretch(int(i), width);
  }
  ForgetCells();
  mList->InvalidateAllCells();
}

void PortSettingsPanel::TellRowsToReaders() {
  if (!mConfig) return;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    const qint64 port = mList->RowTag(row).toLongLong();
    if (port < 0) continue;
    const PortTable::TypeCell& type = TypeCellOf(port);
    QStringList parts{LabelText(port)};
    for (const QString& line : {type.line1, type.line2})
      if (!line.trimmed().isEmpty()) parts << line.trimmed();
    const QString text = parts.join(QStringLiteral(", "));
    if (mList->CellValue(row, 0, Qt::AccessibleTextRole).toString() != text)
      mList->SetCellValue(row, 0, Qt::AccessibleTextRole, text);
  }
}

// ---- popups ------------------------------------------------------------------------------------

void PortSettingsPanel::PlaceAnchor(qint64 row, int columnLeft, int columnWidth) {
  const QPoint inList(columnLeft + columnWidth / 2 + 4,
                      int((row + 1 - mList->ScrollPosition()) * mList->RowHeight()) - 4);
  mParentCanvas->move(mList->viewport()->mapTo(this, inList));
}

void PortSettingsPanel::PopupTypeMenu(qint64 row) {
  if (!mConfig) return;
  const qint64 port = mList->RowTag(row).toLongLong();
  const quint8 module = port < PortLiveState::kSlots ? mLive.moduleMap()[port] : PortTable::kModuleUnknown;
  // Of no parent: a page freed while the menu is up must not take the menu along.
  QMenu menu;
  menu.setObjectName(QStringLiteral("PortTypeMenu"));
  for (const MenuEntry& entry : PortTable::TypeMenu(*mConfig, port, module)) {
    if (entry.kind == MenuEntry::kSeparator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(entry.text);
    if (entry.kind == MenuEntry::kHeading) {
      action->setEnabled(false);
      continue;
    }
    action->setData(entry.tag);
    action->setCheckable(entry.checked);
    action->setChecked(entry.checked);
  }
  const QPoint at(mColumns.typeLeft + 4, int((row + 1 - mList->ScrollPosition()) * mList->RowHeight()));
  QAction* chosen =
      ModalAnswer::About(this, [&] { return menu.exec(mList->viewport()->mapToGlobal(at)); }).value_or(nullptr);
  if (!chosen || !chosen->data().isValid()) return;
  ChangePortType(port, chosen->data().toLongLong());
  CheckTouched();
  RebuildToolTips();
}

void PortSettingsPanel::PopupLabelWindow(qint64 row) {
  if (mLabelPopover || !mConfig) return;
  setFocus();
  const qint64 port = mList->RowTag(row).toLongLong();
  PlaceAnchor(row, mColumns.labelLeft, mColumns.labelWidth);
  mLabelPopover = new PortNameEditorWindow(mParentCanvas, mConfig, PortTable::PortPath(port), vestro(), this);
  mLabelPopover->ShowAttached();
  mPopoverFocusTimer = true;
  QTimer::singleShot(kPortLabelFocusWindow, this, [this] { mPopoverFocusTimer = false; });
}

void PortSettingsPanel::PopupFunctionWindow(qint64 row) {
  if (mFunctionPopover || !mConfig) return;
  setFocus();
  const qint64 port = mList->RowTag(row).toLongLong();
  const qint64 type = mConfig->PortType(port);
  if (type == 0) return;
  PlaceAnchor(row, mColumns.functionLeft, mColumns.functionWidth);
  const QString path = PortTable::PortPath(port);
  PortPopover* popover = nullptr;
  if (VestroDeviceExtensions::IsPortTypeDMX(type) || type == 31 || type == 30 || type == 23 || type == -1)
    popover = new DMXOptionsWindow(mParentCanvas, mConfig, path, vestro(), this, QVariant(type));
  else if (type == 20)
    popover = new IOOptionsWindow(mParentCanvas, mConfig, path, vestro(), this);
  else if (type == 24)
    popover = new MIDIOptionsWindow(mParentCanvas, mConfig, path, vestro(), this);
  else if (type == 21)
    popover = new RelayOptionsWindow(mParentCanvas, mConfig, path, vestro(), this);
  else if (type == 22)
    popover = new SerialOptionsWindow(mParentCanvas, mConfig, path, vestro(), this);
  if (!popover) return;
  mFunctionPopover = popover;
  const qint64 previous = mList->selectedRow();
  mList->setSelectedRow(row);
  mSelectedFunctionRow = row;
  if (previous != row) RepaintRow(previous);
  RepaintRow(row);
  popover->ShowAttached();
}

bool PortSettingsPanel::MouseDownInVirtualPortHeader(qint64 x, qint64 y, qint64 right) {
  const QImage mark = ResourcePictures::Picture(
      ColorExtensions::IsDarkAppearance() ? QStringLiteral("Delete_Sprite_Dark") : QStringLiteral("Delete_Sprite"));
  const QRect hit(int(right - 26), 22, mark.width(), mark.width());
  if (!hit.contains(int(x), int(y)) || !mConfig) return false;
  const qint64 physical = PortTable::PhysicalPorts(mModelID);
  const qint64 count = mConfig->PortCount();
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.title = QStringLiteral("Remove Ports");
  dialog.message = QStringLiteral("Remove the configured ports that the %1 does not have?")
                       .arg(DeviceExtensions::GetModelFromID(mModelID));
  dialog.explanation = QStringLiteral("Every setting of these ports is removed with them.");
  dialog.actionCaption = QStringLiteral("Remove");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return true;
  for (qint64 port = count - 1; port >= physical; --port)
    mConfig->RemoveValue(QStringLiteral("dmx,ports,%1").arg(port));
  CheckTouched();
  CopyToFields(QVariant(), false);
  RebuildToolTips();
  return true;
}

// ---- pointer -----------------------------------------------------------------------------------

bool PortSettingsPanel::PortList_MouseDown(qint64 x, qint64 y) {
  if (mCloseClickTime.isValid() && mCloseClickTime.nsecsElapsed() < kPortCloseClickNanoseconds) return true;
  if (mPopoverFocusTimer && mLabelPopover) {
    mLabelPopover->SetInitialFocus();
    return true;
  }
  mToolTipTimer.stop();
  QToolTip::hideText();
  const QModelIndex index = mList->indexAt(QPoint(int(x), int(y)));
  if (!index.isValid()) return false;
  const qint64 row = index.row();
  const qint64 tag = mList->RowTag(row).toLongLong();
  if (tag == PortTable::kVirtualHeader) {
    const qint64 top = (row - mList->ScrollPosition()) * mList->RowHeight();
    return MouseDownInVirtualPortHeader(x, y - top, mList->viewport()->width());
  }
  if (row != mList->selectedRow() || tag < 0) return false;
  auto within = [x](int left, int width) { return x >= left && x <= left + width; };
  if (within(mColumns.labelLeft, mColumns.labelWidth)) {
    EditLabel(row);
    return true;
  }
  if (within(mColumns.typeLeft, mColumns.typeWidth)) {
    EditType(row);
    return true;
  }
  if (within(mColumns.functionLeft, mColumns.functionWidth)) {
    PopupFunctionWindow(row);
    return true;
  }
  return false;
}

void PortSettingsPanel::EditLabel(qint64 row) {
  mList->setFocus();
  mSelectedLabelRow = row;
  RepaintRow(row);
  PopupLabelWindow(row);
}

void PortSettingsPanel::EditType(qint64 row) {
  mList->setFocus();
  mSelectedTypeRow = row;
  RepaintRow(row);
  if (!ModalAnswer::About(this, [&] { PopupTypeMenu(row); })) return;
  RepaintRow(mSelectedTypeRow);
  mSelectedTypeRow = -1;
}

// ---- keyboard ----------------------------------------------------------------------------------

bool PortSettingsPanel::OpenCellEditorForKey(int key) {
  const qint64 row = mList->selectedRow();
  if (row < 0 || mList->RowTag(row).toLongLong() < 0) return false;
  switch (key) {
    case Qt::Key_F2:
      EditLabel(row);
      return true;
    case Qt::Key_Space:
      EditType(row);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PopupFunctionWindow(row);
      return true;
    default:
      return false;
  }
}

void PortSettingsPanel::PortList_MouseMove(qint64 x, qint64 y) {
  const QPointF pointer{double(x), double(y)};
  if (mToolTipActiveRect.isNull()) {
    mToolTipTimer.stop();
    const QPointF scrolled(0, -double(mList->RowHeight() * mList->ScrollPosition()));
    for (int i = 0; i < mToolTipAreas.size(); ++i) {
      const QRectF area = mToolTipAreas[i].translated(scrolled);
      if (!area.contains(pointer)) continue;
      mToolTipActiveRect = area;
      mToolTipIndex = i;
      mToolTipTimer.start();
      return;
    }
    return;
  }
  if (!mToolTipActiveRect.contains(pointer)) {
    QToolTip::hideText();
    mToolTipActiveRect = QRectF();
  }
}

void PortSettingsPanel::PortList_MouseExit() {
  mToolTipTimer.stop();
  QToolTip::hideText();
}

void PortSettingsPanel::ShowToolTip(int index) {
  if (index < 0 || index >= mToolTipAreas.size() || index >= mToolTipStrings.size()) return;
  const QRectF area = mToolTipAreas[index].translated(0, -double(mList->RowHeight() * mList->ScrollPosition()));
  const QPoint at(int(area.left()), int(area.bottom()));
  QToolTip::showText(mList->viewport()->mapToGlobal(at), mToolTipStrings[index], mList->viewport());
}

void PortSettingsPanel::RebuildToolTips() {
  QToolTip::hideText();
  mToolTipAreas.clear();
  mToolTipStrings.clear();
  mToolTipActiveRect = QRectF();
  mToolTipRebuild = true;
  ForgetCells();
  TellRowsToReaders();
  mList->InvalidateAllCells();
}

void PortSettingsPanel::PortList_DoublePressed() {
  const qint64 row = mList->selectedRow();
  const qint64 slot = row >= 0 ? mList->RowTag(row).toLongLong() + 1 : 0;
  if (EditorWindow* window = editorWindow()) window->NavigateTo(QStringLiteral("Live/Status/I//O Modules/%1").arg(slot));
}
