#pragma once
// The controller's live state as the port table shows it: the module in each of the eight slots
// (from the status record "STAT") and each port's LED with its flash pattern (from the front-panel
// record "FPIN"), blinked by a 125 ms tick. Each step answers the ports whose drawing changed, so
// the table repaints only those rows. Records come from the network: a short one reads as zeros
// past its end, and nothing is read or written outside the tables.
#include <QByteArray>
#include <QColor>
#include <QList>

class PortLiveState {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kLEDs = 9;

  PortLiveState();

  // A status record. Without module information in its board id (bits 0xF000) it changes
  // nothing. A slot whose reported module differs takes it while `active` (the edited show is the
  // controller's active show), else it becomes "not reported" (240). Answers the changed slots.
  QList<int> ApplyStatus(const QByteArray& record, bool active);
  // A front-panel record: the lit colour and flash pattern of ports 0-7. Answers the ports whose
  // colour or pattern changed.
  QList<int> ApplyFrontPanel(const QByteArray& record);
  // One step of the flash cycle for the model's `ports` (bounded by the LED table): answers the
  // ports whose shown colour changed, then advances the step (0-7).
  QList<int> Tick(qint64 ports);

  const QList<quint8>& moduleMap() const { return mModuleMap; }
  quint16 boardID() const { return mBoardID; }
  QColor shown(qint64 port) const { return port >= 0 && port < kLEDs ? mShown[port] : QColor(Qt::black); }
  int flashStep() const { return mStep; }

 private:
  QList<quint8> mModuleMap;
  quint16 mBoardID = 0;
  QList<QColor> mColors;
  QList<quint8> mFlash;
  QList<QColor> mShown;
  int mStep = 0;
};
