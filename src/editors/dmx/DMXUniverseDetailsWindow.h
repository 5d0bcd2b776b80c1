#pragma once
// The details popover of one entry of the universe list: its name and channel count, and how the
// controller receives it (Input) and sends it (Output), each column showing only the rows its
// protocol uses. However it closes (Escape, a click elsewhere) it writes what the user changed
// into the section's tree once and raises Changed; closed as it opened it writes nothing. A
// stored number a field cannot hold shows whole, marked, and stays stored until the user changes
// it; a protocol menu left without a pick keeps the stored protocol, and an address that is not
// four numbers 0-255 is marked in its field and not stored.
#include <QList>
#include <memory>

#include "DMXKeys.h"
#include "popovers/Popover.h"

class BackdropCanvas;
class QLabel;
class QVBoxLayout;
class ShowConfig;
class SuperCheckbox;
class SuperPopupMenu;
class SuperTextField;

class DMXUniverseDetailsWindow : public Popover {
  Q_OBJECT
 public:
  // Edits entry `index` of the tree in place; placed below `at` (in the anchor's coordinates),
  // centred on it. Not shown yet.
  DMXUniverseDetailsWindow(QWidget* anchor, std::shared_ptr<ShowConfig> config, qint64 index, const QPoint& at);

  qint64 index() const { return mIndex; }
  // Sets a column up for a protocol code: selects it in the menu and shows that protocol's rows,
  // filled from the stored settings. The stored protocol shows a value its field cannot hold
  // whole; a protocol the user `picked`, whose column is written whole, shows the nearest one.
  void DisplayRxProtocol(qint64 code, bool picked = false);
  void DisplayTxProtocol(qint64 code, bool picked = false);
  // Whether the address field holds an address that can be stored.
  bool addressValid() const;

  SuperTextField* NameField() const { return mNameField; }
  SuperTextField* ChannelsField() const { return mChannelsField; }
  SuperPopupMenu* RxProtocolMenu() const { return mRxProtocolMenu; }
  SuperPopupMenu* TxProtocolMenu() const { return mTxProtocolMenu; }
  SuperTextField* RxUniverseField() const { return mRxUniverseField; }
  SuperTextField* TxUniverseField() const { return mTxUniverseField; }
  SuperCheckbox* RxUniverseAnyCheckbox() const { return mRxAny; }
  SuperCheckbox* TxUniverseAnyCheckbox() const { return mTxAny; }
  SuperPopupMenu* RxArtNetMenu() const { return mRxArt[0]; }
  SuperPopupMenu* RxArtSubMenu() const { return mRxArt[1]; }
  SuperPopupMenu* RxArtUnivMenu() const { return mRxArt[2]; }
  SuperPopupMenu* TxArtNetMenu() const { return mTxArt[0]; }
  SuperPopupMenu* TxArtSubMenu() const { return mTxArt[1]; }
  SuperPopupMenu* TxArtUnivMenu() const { return mTxArt[2]; }
  SuperPopupMenu* RxPortMenu() const { return mRxPortMenu; }
  SuperPopupMenu* TxPortMenu() const { return mTxPortMenu; }
  SuperPopupMenu* RxPriorityMenu1() const { return mRxPriority1; }
  SuperPopupMenu* RxPriorityMenu2() const { return mRxPriority2; }
  SuperPopupMenu* TxPriorityMenu() const { return mTxPriorityMenu; }
  SuperTextField* TxChannelsField1() const { return mTxChannels1; }
  SuperTextField* TxChannelsField2() const { return mTxChannels2; }
  SuperPopupMenu* TxModeMenu() const { return mTxModeMenu; }
  SuperTextField* TxAddressField() const { return mTxAddressField; }
  SuperCheckbox* TxChromasicCheckbox() const { return mTxChromasic; }
  SuperCheckbox* TxSyncCheckbox() const { return mTxSync; }
  // The rows a column shows, top to bottom, by name ("Universe", "Port-Address", "Port",
  // "Priority", "Channels", "Mode", "Address", "Chromasic", "Sync").
  QStringList ShownRows(bool output) const;

  // The user's choices in the menus and boxes that drive other controls.
  void RxProtocolMenu_UserChanged();
  void TxProtocolMenu_UserChanged();
  void TxModeMenu_UserChanged();
  void RxUniverseAnyCheckbox_UserChanged();
  void TxUniverseAnyCheckbox_UserChanged();
  void RxPriorityMenu1_UserChanged();
  void RxPriorityMenu2_UserChanged();

  // Closes the popover, as Escape does.
  void Close() { ClosePopover(); }

 signals:
  // The entry was written back; raised once, when the popover closes.
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void NoticeClosing() override;

 private:
  struct Row {
    QString name;
    QWidget* widget = nullptr;
  };
  void CreateControls();
  QWidget* AddRow(QList<Row>& rows, const QString& name, const QString& caption, QList<QWidget*> controls);
  void ShowRows(QVBoxLayout* column, QList<Row>& rows, const QStringList& names);
  void FitToRows();
  void PopulateUIFromConfig();
  void KiNETUniverse(SuperTextField* field, SuperCheckbox* any, qint64 universe, bool picked);
  void SACNUniverse(SuperTextField* field, qint64 universe, bool picked);
  void ShowAddress(quint32 address);
  void CheckAddress();
  // The entry as the controls hold it.
  DMXKeys::UniverseEdit EditFromControls() const;
  void DoApply();
  QString Key(const char* key) const;

  std::shared_ptr<ShowConfig> mConfig;
  qint64 mIndex = 0;
  // Where it was opened, relative to its anchor: the top of its middle.
  QPoint mAt;
  // The entry as the controls showed it when the popover opened.
  DMXKeys::UniverseEdit mShown;

  SuperTextField* mNameField = nullptr;
  SuperTextField* mChannelsField = nullptr;
  QLabel* mRxHeading = nullptr;
  QLabel* mRxProtocolLabel = nullptr;
  SuperPopupMenu* mRxProtocolMenu = nullptr;
  // The column's protocol is absent from the entry and the user has picked none yet.
  bool mRxUnpicked = false;
  bool mTxUnpicked = false;
  SuperPopupMenu* mTxProtocolMenu = nullptr;
  SuperTextField* mRxUniverseField = nullptr;
  SuperTextField* mTxUniverseField = nullptr;
  SuperCheckbox* mRxAny = nullptr;
  SuperCheckbox* mTxAny = nullptr;
  SuperPopupMenu* mRxArt[3] = {};
  SuperPopupMenu* mTxArt[3] = {};
  SuperPopupMenu* mRxPortMenu = nullptr;
  SuperPopupMenu* mTxPortMenu = nullptr;
  SuperPopupMenu* mRxPriority1 = nullptr;
  SuperPopupMenu* mRxPriority2 = nullptr;
  SuperPopupMenu* mTxPriorityMenu = nullptr;
  SuperTextField* mTxChannels1 = nullptr;
  SuperTextField* mTxChannels2 = nullptr;
  SuperPopupMenu* mTxModeMenu = nullptr;
  SuperTextField* mTxAddressField = nullptr;
  BackdropCanvas* mAddressMark = nullptr;
  SuperCheckbox* mTxChromasic = nullptr;
  SuperCheckbox* mTxSync = nullptr;

  QVBoxLayout* mRxColumn = nullptr;
  QVBoxLayout* mTxColumn = nullptr;
  QList<Row> mRxRows;
  QList<Row> mTxRows;
  int mLabelWidth = 60;
};
