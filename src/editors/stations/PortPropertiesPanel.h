#pragma once
// The property panel of one serial port of a station: its name, the protocol the controller
// applies to what the port receives, the bit rate, the character format, and whether received
// characters are echoed and received command lines answered with their result.
//
// The panel edits the record its host hands it in place: every edit is written into that very
// object at once and reported with DataChanged(record, true); storing, the touched state, Apply
// and Revert are the host's, which answers by handing the record back with CopyToFields(record,
// true). That re-show is what disables the rate, format and echo controls (showing the hub
// protocol's fixed line settings) for the hub protocol, and the reply box for every protocol but
// the two command-line ones; the edit handlers leave the other controls alone.
#include <QHash>
#include <QWidget>
#include <memory>

#include "DefinitionNameRows.h"

class PortResource;
class SuperCheckbox;
class SuperPopupMenu;

class PortPropertiesPanel : public QWidget {
  Q_OBJECT
 public:
  // The values of the record's fields that the panel knows.
  static constexpr qint64 kHubProtocol = 3;
  static constexpr qint64 kHubBaud = 38400;
  static constexpr qint64 kEchoFlag = 1;
  static constexpr qint64 kReplyFlag = 2;

  explicit PortPropertiesPanel(QWidget* parent = nullptr);

  // Shows DefinitionNameRows::RecordToShow: the held record again, or the given one anew.
  void CopyToFields(const std::shared_ptr<PortResource>& port, bool refreshOnly);
  void CopyFromFields(const std::shared_ptr<PortResource>&) {}  // every edit is already in the record
  // Disables and resets every editing control; the title and the held record stay.
  void ClearFields();
  void FocusPanel();
  // Fills the controls from the record without raising DataChanged; none changes nothing.
  void PopulateUIWithData(const std::shared_ptr<PortResource>& port);

  const std::shared_ptr<PortResource>& port() const { return mPort; }
  QLabel* TitleLabel() const { return mRows.titleLabel; }
  SuperTextField* NameField() const { return mRows.nameField; }
  SuperPopupMenu* ProtocolMenu() const { return mProtocolMenu; }
  SuperPopupMenu* BaudMenu() const { return mBaudMenu; }
  SuperPopupMenu* FormatMenu() const { return mFormatMenu; }
  SuperCheckbox* EchoCheckbox() const { return mEchoCheckbox; }
  SuperCheckbox* ReplyCheckbox() const { return mReplyCheckbox; }
  // The help icons: name, protocol, baud rate, data format, echo, reply.
  QList<HelpRegionControl*> HelpRegions() const;
  // The labels of the name, protocol, baud rate and data format rows.
  QList<QLabel*> Labels() const;

 signals:
  void DataChanged(PortPropertiesPanel* sender, const std::shared_ptr<PortResource>& record, bool refresh);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  // Disabled menus and boxes still tell something (the hub's fixed line settings): their text is
  // kept legible on what it is drawn on, only lighter than enabled text. Follows the appearance.
  void KeepDisabledTextLegible();
  // Selects the row of a menu by its tag; the menu builds its rows afresh when first shown, and
  // then selects the same value again.
  void ShowMenuValue(SuperPopupMenu* menu, qint64 value);
  void Changed();

  void NameField_TextChanged();
  void BaudMenu_UserChanged();
  void FormatMenu_UserChanged();
  void EchoCheckbox_UserChanged();
  void ReplyCheckbox_UserChanged();
  void ProtocolMenu_UserChanged();

  std::shared_ptr<PortResource> mPort;
  DefinitionNameRows mRows;
  HelpRegionControl* mProtocolHelpRegion = nullptr;
  QLabel* mProtocolLabel = nullptr;
  SuperPopupMenu* mProtocolMenu = nullptr;
  HelpRegionControl* mBaudHelpRegion = nullptr;
  QLabel* mBaudLabel = nullptr;
  SuperPopupMenu* mBaudMenu = nullptr;
  HelpRegionControl* mFormatHelpRegion = nullptr;
  QLabel* mFormatLabel = nullptr;
  SuperPopupMenu* mFormatMenu = nullptr;
  HelpRegionControl* mEchoHelpRegion = nullptr;
  SuperCheckbox* mEchoCheckbox = nullptr;
  HelpRegionControl* mReplyHelpRegion = nullptr;
  SuperCheckbox* mReplyCheckbox = nullptr;
  // The value each menu shows, for its first showing.
  QHash<SuperPopupMenu*, qint64> mMenuValues;
};
