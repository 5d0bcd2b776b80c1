// The port table's live state from status and front-panel records: which slots and ports change,
// records without module information, the edited show not being the active one, short and
// hostile records, and the flash cycle bounded by the LED table whatever the model's port count.
#include <QTest>

#include "../status_iomodules/ModuleRecordBuilder.h"
#include "IndicatorCore.h"
#include "PortLiveState.h"
#include "TestRegistry.h"

using ModuleRecordBuilder::FrontPanelRecord;
using ModuleRecordBuilder::StatusRecord;

class PortLiveStateTest : public QObject {
  Q_OBJECT
 private slots:
  void statusFillsTheSlotsThatChanged() {
    PortLiveState state;
    QCOMPARE(state.moduleMap(), QList<quint8>(8, 240));
    QCOMPARE(state.ApplyStatus(StatusRecord({3, 5, 7}, 0xF000), true), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(state.moduleMap().mid(0, 4), (QList<quint8>{3, 5, 7, 255}));
    // The same modules again change nothing.
    QVERIFY(state.ApplyStatus(StatusRecord({3, 5, 7}, 0xF000), true).isEmpty());
    QCOMPARE(state.ApplyStatus(StatusRecord({3, 4, 7}, 0x1000), true), QList<int>{1});
  }

  // A board id below 4096 carries no module information.
  void statusWithoutModulesIsIgnored() {
    PortLiveState state;
    QVERIFY(state.ApplyStatus(StatusRecord({3}, 0x0FFF), true).isEmpty());
    QCOMPARE(state.moduleMap(), QList<quint8>(8, 240));
    QCOMPARE(state.boardID(), quint16(0x0FFF));
  }

  // While the edited show is not the active one a changed slot is "not reported"; once it is, the
  // next record stores the module.
  void inactiveShowMarksChangedSlotsUnknown() {
    PortLiveState state;
    QVERIFY(state.ApplyStatus(StatusRecord(QList<quint8>(8, 240), 0xF000), false).isEmpty());
    QCOMPARE(state.ApplyStatus(StatusRecord({4, 240, 240, 240, 240, 240, 240, 240}, 0xF000), false), QList<int>{0});
    QCOMPARE(state.moduleMap()[0], quint8(240));
    QCOMPARE(state.ApplyStatus(StatusRecord({4, 240, 240, 240, 240, 240, 240, 240}, 0xF000), true), QList<int>{0});
    QCOMPARE(state.moduleMap()[0], quint8(4));
  }

  // Records cut short or empty read as zeros past their end; nothing outside them is read.
  void shortRecordsReadAsZeros() {
    PortLiveState state;
    QVERIFY(state.ApplyStatus(QByteArray("STAT"), true).isEmpty());
    QVERIFY(state.ApplyStatus(QByteArray(), true).isEmpty());
    const QByteArray cut = StatusRecord({9, 9, 9, 9, 9, 9, 9, 9}, 0xF000).left(35);
    QCOMPARE(state.ApplyStatus(cut, true).size(), 8);
    QCOMPARE(state.moduleMap().mid(0, 4), (QList<quint8>{9, 9, 9, 0}));
    // Indicator bytes of 0: every LED turns from black to the unlit grey.
    QCOMPARE(state.ApplyFrontPanel(QByteArray("FP")).size(), 8);
    QCOMPARE(state.ApplyFrontPanel(FrontPanelRecord({1, 2}).left(13)), QList<int>{0});
  }

  void frontPanelChangesOnlyWhatDiffers() {
    PortLiveState state;
    const QList<int> first = state.ApplyFrontPanel(FrontPanelRecord({1, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!first.isEmpty());
    QVERIFY(state.ApplyFrontPanel(FrontPanelRecord({1, 0, 0, 0, 0, 0, 0, 0})).isEmpty());
    QCOMPARE(state.ApplyFrontPanel(FrontPanelRecord({1, 0, 1, 0, 0, 0, 0, 0})), QList<int>{2});
  }

  // A steady LED is repainted only when its colour changes; a flashing one on the ticks it turns
  // on or off; eight ticks make one cycle.
  void ticksFollowTheFlashPattern() {
    PortLiveState state;
    state.ApplyFrontPanel(FrontPanelRecord({1, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(state.Tick(4).contains(0));
    QVERIFY(!state.Tick(4).contains(0));
    for (int i = 0; i < 6; ++i) state.Tick(4);
    QCOMPARE(state.flashStep(), 0);
    // A flashing LED is repainted on exactly the ticks where it turns on or off.
    for (int value = 1; value < 256; ++value) {
      QColor lit, second;
      quint8 flash = 0;
      IndicatorCore::GetLEDInfoFromPCBValue(quint8(value), lit, second, flash);
      if (flash == 0) continue;
      PortLiveState flashing;
      flashing.ApplyFrontPanel(FrontPanelRecord({quint8(value)}));
      bool wasLit = false;
      int changes = 0;
      for (int tick = 0; tick < 16; ++tick) {
        const bool isLit = IndicatorCore::GetLEDFlashState(flash, tick % 8);
        const bool expected = tick == 0 || isLit != wasLit;
        QCOMPARE(flashing.Tick(1).contains(0), expected);
        changes += expected ? 1 : 0;
        wasLit = isLit;
      }
      QVERIFY(changes > 2);
      return;
    }
    QFAIL("no indicator byte flashes");
  }

  // A model the catalogue does not know answers 255 ports: the tick stays within its table.
  void tickStaysWithinTheTable() {
    PortLiveState state;
    state.ApplyFrontPanel(FrontPanelRecord({1, 1, 1, 1, 1, 1, 1, 1}));
    const QList<int> changed = state.Tick(255);
    QVERIFY(!changed.isEmpty());
    QVERIFY(*std::max_element(changed.begin(), changed.end()) < PortLiveState::kLEDs);
    QVERIFY(state.Tick(-1).isEmpty());
    QCOMPARE(state.shown(300), QColor(Qt::black));
    QCOMPARE(state.shown(-1), QColor(Qt::black));
  }
};

VS_TEST(PortLiveStateTest)
#include "PortLiveState_test.moc"
