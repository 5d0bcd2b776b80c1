#pragma once
// The advanced network options of a controller, a sheet on its network settings dialog: the
// IGMPv2 querier and Gigabit speed of each LAN (bits 0 to 3 of the options byte). Bits 4 to 7
// come back as they came. The speed section is offered only on a generation-3 controller; with
// one LAN the two LANs' bits are set alike.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

class NetworkSettingsAdvancedWindow : public QDialog {
  Q_OBJECT

 public:
  NetworkSettingsAdvancedWindow(qint64 interfaceCount, quint8 netOptions, bool isVS3, QWidget* parent = nullptr);

  QCheckBox* IGMPCheckboxA() const { return mIGMPCheckboxA; }
  QCheckBox* IGMPCheckboxB() const { return mIGMPCheckboxB; }
  QCheckBox* SpeedCheckboxA() const { return mSpeedCheckboxA; }
  QCheckBox* SpeedCheckboxB() const { return mSpeedCheckboxB; }
  QWidget* PortSpeedGroup() const { return mPortSpeedGroup; }
  QPushButton* OKButton() const { return mOKButton; }
  QPushButton* CancelButton() const { return mCancelButton; }

  // The byte OK hands back for the check boxes as they stand.
  quint8 Options() const;

 signals:
  void ChangeAdvancedSettings(quint8 options);

 private:
  void OKButton_Pressed();

  qint64 mInterfaceCount;
  quint8 mNetOptions;
  bool mIsVS3;
  QCheckBox* mIGMPCheckboxA = nullptr;
  QCheckBox* mIGMPCheckboxB = nullptr;
  QCheckBox* mSpeedCheckboxA = nullptr;
  QCheckBox* mSpeedCheckboxB = nullptr;
  QWidget* mPortSpeedGroup = nullptr;
  QPushButton* mOKButton = nullptr;
  QPushButton* mCancelButton = nullptr;
};
