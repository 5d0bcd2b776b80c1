// Histories of a zone's settings (its record "0.zone", on the Zone Settings tab of its presets) in
// which the user's steps and the controller's replies interleave: settings typed while their store
// is on its way, a store refused after the user went to another tab or zone, a store not answered
// in time, the zone deleted or renamed onto another while settings are typed. Each ends with what
// the user did in the files: every applied edit in its file or told and kept, no file changed that
// the user did not change, and Close asking exactly when the window keeps an edit.
#include <QMap>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <optional>

#include "ChannelGroups.h"
#include "CueEditorTestSupport.h"
#include "CueStackDialogs.h"
#include "CueZonePanel.h"
#include "EventLoopWait.h"
#include "HistorySteps.h"
#include "TestRegistry.h"
#include "ZoneSettingsSupport.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;
using Button = DialogPresenter::Button;

namespace {
// The channels of a zone's file; "unreadable" for a file that holds no zone.
QString Channels(const QByteArray& file) {
  const std::shared_ptr<ZoneResource> stored = DecodedZone(file);
  return stored ? StringConversions::GroupString(stored->mask, 1) : QStringLiteral("unreadable");
}
QString ZonePath(const QString& zone) { return QStringLiteral("presets/%1/0.zone").arg(zone); }
QString StoredChannels(const Show& show, const QString& zone) { return Channels(show.File(ZonePath(zone))); }

// So once the window has closed: offline what the project file holds.
QString LeftChannels(const Show& show, const QString& zone) {
  if (!show.offline) return StoredChannels(show, zone);
  const std::optional<QMap<QString, QByteArray>> packed = show.Packed();
  return Channels(packed ? packed->value(ZonePath(zone)) : QByteArray());
}

// Zones Stage (channel 5) and Other (channel 9), a preset each.
const QList<std::pair<QString, QByteArray>> kZones = {
    {"presets/Stage/0.zone", ZoneFile(0, {5})},
    {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)},
    {"presets/Other/0.zone", ZoneFile(1, {9})},
    {"presets/Other/1.preset", CueFile(1, "Cool", CueResource::kPreset)},
};

// What Stage's file holds once its store is refused: as it was; offline a folder stands in its place.
QString KeptFile(bool offline) { return offline ? QStringLiteral("unreadable") : QStringLiteral("5"); }

const QString kStageRefused = QStringLiteral("The settings of the zone \"Stage\" could not be stored.");

// The show (online through the relay, or offline) on Stage's Zone Settings; online with the store
// of Stage's record refused when `refuse`, offline its file's place taken by a folder.
CueZonePanel* StageSettings(Show& show, bool offline, bool refuse, CuesEditorPanel*& page) {
  if (refuse && !offline) show.apache.Refuse("PUT", show.kShow + QStringLiteral("presets/Stage/0.zone"));
  if (!Open(show, offline, kZones)) return nullptr;
  page = show.Select("Stage", "Presets", 1);
  CueZonePanel* zone = page ? OpenZoneSettings(page) : nullptr;
  if (zone && refuse && offline && !show.FolderInPlaceOf(QStringLiteral("presets/Stage/0.zone"))) return nullptr;
  return zone;
}

// When the rename of a zone whose settings are refused comes.
enum RenameWhen { kAfterTheTabWasLeft, kWhileTheStoreIsOut, kWhileTheRenameIsTyped };

bool Idle(Show& show) { return EditorTest::WaitIdle(show.window); }

// The replies to requests naming `held` held at the relay, the channels typed on the tab and
// applied: their store waits there.
bool ApplyHeld(Show& show, CuesEditorPanel* page, CueZonePanel* zone, const QString& channels,
               const QString& held = QStringLiteral("0.zone")) {
  if (!Hold(show, held)) return false;
  TypeAndLeave(zone->ChannelsField(), channels);
  QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
  return true;
}

// Online, the channels applied and stored by the controller, its answer held at the relay: only
// the store is held, so the record's read again comes once the store has given up.
bool StoredButNotAnswered(Show& show, CuesEditorPanel* page, CueZonePanel* zone, const QString& channels) {
  return ApplyHeld(show, page, zone, channels, QStringLiteral("PUT")) &&
         EventLoopWait::Until([&] { return StoredChannels(show, "Stage") == channels; }, 10000);
}

// The preset chosen, then its General tab, which ends the Zone Settings tab.
bool ToGeneral(CuesEditorPanel* page) {
  Show::SelectRow(page, 0);
  if (!EventLoopWait::Until([&] { return page->cue() && page->cue()->valid; }, 10000)) return false;
  QTabBar* tabs = page->TabButtons();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  return !page->ZonePanel();
}
}  // namespace

class ZoneSettingsHistoriesTest : public QObject {
  Q_OBJECT
 private slots:
  // Channels applied, their store on its way, more typed meanwhile: what was typed survives the
  // answer, stored or refused; the leave stores it, or, refused, asks about it.
  void typedWhileTheStoreIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QStringList>("told");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, stored", where) << offline << false << "1-2" << QStringList{};
      QTest::addRow("%s, refused", where) << offline << true << KeptFile(offline) << QStringList{kStageRefused};
    }
  }
  void typedWhileTheStoreIsOut() {
    QFETCH(bool, offline);
    QFETCH(bool, refuse);
    QFETCH(QString, applied);
    QFETCH(QStringList, told);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, refuse, page);
    QVERIFY(zone);
    QVERIFY(ApplyHeld(show, page, zone, "1-2"));
    TypeAndLeave(zone->ChannelsField(), "3-4");
    QVERIFY(Release(show));
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(), told);
    QVERIFY(zone);
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("3-4"));
    QVERIFY(zone->touched());
    QVERIFY(page->ApplyButton()->isEnabled());
    QCOMPARE(StoredChannels(show, "Stage"), applied);
    const QStringList asked = CloseAsked(show);
    if (refuse) {
      QVERIFY2(!asked.isEmpty() && show.window, qPrintable(asked.join(" | ")));
    } else {
      QCOMPARE(asked, QStringList{});
      QCOMPARE(LeftChannels(show, "Stage"), QStringLiteral("3-4"));
    }
  }

  // Channels applied and refused, the refusal coming after the user went to another tab or to
  // another zone: told once, the window keeps them, Close asks about them and shows them again on
  // Stage's Zone Settings; nothing is stored.
  void refusedAfterAnotherIsShown_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("otherZone");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, the General tab", where) << offline << false;
      QTest::addRow("%s, another zone", where) << offline << true;
    }
  }
  void refusedAfterAnotherIsShown() {
    QFETCH(bool, offline);
    QFETCH(bool, otherZone);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, true, page);
    QVERIFY(zone);
    QVERIFY(ApplyHeld(show, page, zone, "1-2"));
    if (otherZone) {
      QVERIFY(show.Select("Other", "Presets", 1));
    } else {
      QVERIFY(ToGeneral(page));
    }
    QVERIFY(Release(show));
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(), QStringList{kStageRefused});
    QCOMPARE(StoredChannels(show, "Stage"), KeptFile(offline));
    QCOMPARE(StoredChannels(show, "Other"), QStringLiteral("9"));
    const QStringList asked = CloseAsked(show);
    QVERIFY2(show.window, "closed without a word about the refused settings");
    QCOMPARE(asked, QStringList{kStageRefused});
    // Asked about them, not told a refusal of a store made again.
    QVERIFY(show.presenter.shown.first().alternateVisible);
    // Offline the folder standing in the record's place leaves no record to read them over. The
    // leave to Other waited for the refusal: Stage's tab still holds them.
    if (offline && otherZone) {
      QCOMPARE(show.window->currentPanel(), page);
      QVERIFY(zone && zone->touched());
      QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("1-2"));
    }
    // Discard Changes: the window closes with nothing stored again (a store again would be
    // refused, told, and keep the window).
    if (offline) {
      QCOMPARE(CloseAsked(show, Button::Alternate), QStringList{kStageRefused});
      QVERIFY2(!show.window, qPrintable(show.presenter.messages().join(" | ")));
      QCOMPARE(LeftChannels(show, "Other"), QStringLiteral("9"));
      return;
    }
    // Show Changes: Stage's Zone Settings, the settings refused there unapplied over the record as
    // read.
    show.presenter.answer = Button::Action;
    QTest::keyClick(show.window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(EventLoopWait::Until(
        [&] {
          const auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
          return shown && shown->stackName() == QLatin1String("Stage") && shown->ZonePanel() &&
                 shown->ZonePanel()->touched();
        },
        10000));
    QCOMPARE(dynamic_cast<CuesEditorPanel*>(show.window->currentPanel())->ZonePanel()->ChannelsField()->text(),
             QStringLiteral("1-2"));
    QCOMPARE(StoredChannels(show, "Stage"), KeptFile(offline));
  }

  // Channels applied and refused, then typed back key by key to what the file holds: nothing is
  // left to keep. The next tab shows what is stored, Close asks nothing and stores nothing, and the
  // zone may be renamed.
  void refusedThenTypedBack_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("rename");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, the tab again", where) << offline << false;
      QTest::addRow("%s, renamed", where) << offline << true;
    }
  }
  void refusedThenTypedBack() {
    QFETCH(bool, offline);
    QFETCH(bool, rename);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, true, page);
    QVERIFY(zone);
    QVERIFY(ApplyHeld(show, page, zone, "1-2"));
    QVERIFY(Release(show));
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(), QStringList{kStageRefused});
    QVERIFY(zone && zone->touched());
    TypeAndLeave(zone->ChannelsField(), "5");
    QVERIFY(!zone->touched());
    QVERIFY(ToGeneral(page));
    // Offline the folder standing in the record's place leaves nothing for a new tab to read.
    if (!offline) {
      zone = OpenZoneSettings(page);
      QVERIFY(zone);
      QVERIFY(Idle(show));
      QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("5"));
      QVERIFY(!zone->touched());
    }
    QString left = QStringLiteral("Stage");
    if (rename) {
      page->RenameCueStack(QStringLiteral("Stage"), QStringLiteral("Z1"));
      // Moved, or refused in words.
      QVERIFY(EventLoopWait::Until(
          [&] { return show.Exists("presets/Z1/") || show.presenter.messages().size() > 1; }, 10000));
      QVERIFY(Idle(show));
      QCOMPARE(show.presenter.messages(), QStringList{kStageRefused});
      QVERIFY(show.Exists("presets/Z1/"));
      QVERIFY(Holds(show, "presets/Z1/1.preset", "Warm"));
      left = QStringLiteral("Z1");
    }
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
    QCOMPARE(LeftChannels(show, left), KeptFile(offline));
  }

  // Channels applied, the controller storing them but its answer not coming in time: told, and
  // the record is read again, so Revert shows what the controller holds; channels typed meanwhile
  // stay as typed over it. The tab left before the answer, the next one shows what the controller
  // holds, with nothing left to ask about.
  void notAnsweredInTimeIsReadAgain_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveTab");
    QTest::newRow("nothing typed meanwhile") << QString() << false;
    QTest::newRow("typed meanwhile") << "3-4" << false;
    QTest::newRow("the tab left meanwhile") << QString() << true;
  }
  void notAnsweredInTimeIsReadAgain() {
    QFETCH(QString, typed);
    QFETCH(bool, leaveTab);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, false, false, page);
    QVERIFY(zone);
    QVERIFY(StoredButNotAnswered(show, page, zone, "1-2"));
    if (!typed.isEmpty()) TypeAndLeave(zone->ChannelsField(), typed);
    if (leaveTab) QVERIFY(ToGeneral(page));
    QVERIFY(TimeOut(show));
    QVERIFY(Release(show));
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(),
             QStringList{"The settings of the zone \"Stage\" may not have been stored."});
    if (leaveTab) zone = OpenZoneSettings(page);
    QVERIFY(zone);
    // The record read again (the tab's own read, the tab left), what the controller holds.
    QVERIFY(EventLoopWait::Until(
        [&] { return zone && zone->storedZone() && Channels(zone->storedZone()->StringValue()) == QLatin1String("1-2"); },
        10000));
    QCOMPARE(zone->ChannelsField()->text(), typed.isEmpty() ? QStringLiteral("1-2") : typed);
    QCOMPARE(zone->touched(), !typed.isEmpty());
    if (zone->touched()) QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("1-2"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QCOMPARE(LeftChannels(show, "Stage"), QStringLiteral("1-2"));
  }

  // A store not answered in time, its record read again, and the settings applied anew before
  // that read comes: the read brings the file as it was before the new store, which overtakes it;
  // the page shows what was applied last, and that is what the controller holds.
  void appliedAgainWhileTheReadIsOut() {
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, false, false, page);
    QVERIFY(zone);
    QVERIFY(StoredButNotAnswered(show, page, zone, "1-2"));
    // Every reply held from here: the read again waits at the relay.
    QVERIFY(Hold(show));
    QVERIFY(TimeOut(show));
    TypeAndLeave(zone->ChannelsField(), "3-4");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    QVERIFY(Release(show));
    QVERIFY(Idle(show));
    QCOMPARE(StoredChannels(show, "Stage"), QStringLiteral("3-4"));
    QVERIFY(zone);
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("3-4"));
    QVERIFY(zone->storedZone());
    QCOMPARE(Channels(zone->storedZone()->StringValue()), QStringLiteral("3-4"));
    QVERIFY(!zone->touched());
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // The zone deleted while channels are typed on its settings (or while their store is on its
  // way): it goes with its folder, nothing makes the folder again, and Close asks nothing.
  void zoneDeletedWhileItsSettingsAreTyped_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("applied");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, typed", where) << offline << false;
      QTest::addRow("%s, applied", where) << offline << true;
    }
  }
  void zoneDeletedWhileItsSettingsAreTyped() {
    QFETCH(bool, offline);
    QFETCH(bool, applied);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, false, page);
    QVERIFY(zone);
    QVERIFY(Hold(show, "0.zone"));
    TypeAndLeave(zone->ChannelsField(), "1-2");
    if (applied) QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    const QPointer<CuesEditorPanel> stage(page);
    page->DeleteCueStack();
    QVERIFY(Release(show));
    QVERIFY2(EventLoopWait::Until([&] { return stage.isNull(); }, 10000), "the deleted zone's page is still shown");
    QVERIFY(Idle(show));
    QVERIFY2(!show.Exists("presets/Stage/"), qPrintable(show.presenter.messages().join(" | ")));
    QVERIFY(!EditorTest::ChildNames(show.window->presetsItem()).contains(QStringLiteral("Stage")));
    QCOMPARE(CloseAsked(show), QStringList{});
    QCOMPARE(LeftChannels(show, "Stage"), QStringLiteral("unreadable"));
    QCOMPARE(LeftChannels(show, "Other"), QStringLiteral("9"));
  }

  // A zone renamed while the window keeps its refused settings (the tab left before the refusal
  // came, the rename asked while their store is on its way, or the refusal coming while the rename
  // is typed, the tab still shown): the rename is refused in words, so the settings stay where the
  // window and the page find them, and Close asks about them.
  void zoneRenamedWhileItsSettingsAreKept_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("when");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, refused after the tab was left", where) << offline << int(kAfterTheTabWasLeft);
      QTest::addRow("%s, renamed while the store is out", where) << offline << int(kWhileTheStoreIsOut);
      QTest::addRow("%s, refused while the rename is typed", where) << offline << int(kWhileTheRenameIsTyped);
    }
  }
  void zoneRenamedWhileItsSettingsAreKept() {
    QFETCH(bool, offline);
    QFETCH(int, when);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, true, page);
    QVERIFY(zone);
    QVERIFY(ApplyHeld(show, page, zone, "1-2"));
    switch (when) {
      case kWhileTheStoreIsOut:
        page->RenameCueStack(QStringLiteral("Stage"), QStringLiteral("Z1"));
        QVERIFY(Release(show));
        break;
      case kAfterTheTabWasLeft:
        QVERIFY(ToGeneral(page));
        QVERIFY(Release(show));
        QVERIFY(Idle(show));
        page->RenameCueStack(QStringLiteral("Stage"), QStringLiteral("Z1"));
        break;
      default: {
        page->RunSettingsAction(2);  // Rename…
        RenameCueStackWindow* sheet = nullptr;
        QVERIFY(EventLoopWait::Until(
            [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
        TypeAndLeave(sheet->NameField(), "Z1");
        QVERIFY(Release(show));
        QVERIFY(Idle(show));
        QVERIFY(zone && zone->touched());
        const QPointer<RenameCueStackWindow> shown(sheet);
        QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
        // The offscreen platform hands the activation the sheet had to no window once it has
        // gone, where a desktop gives it back to the window under it: so does the user here.
        QVERIFY(EventLoopWait::Until([&] { return !shown || !shown->isVisible(); }, 5000));
        show.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(show.window));
        break;
      }
    }
    QVERIFY(Idle(show));
    const QStringList told = show.presenter.messages();
    QVERIFY2(told.contains(kStageRefused) && told.contains(QStringLiteral("The zone \"Stage\" cannot be renamed now.")),
             qPrintable(told.join(" | ")));
    QVERIFY(!show.Exists("presets/Z1/"));
    QVERIFY(Holds(show, "presets/Stage/1.preset", "Warm"));
    QCOMPARE(StoredChannels(show, "Stage"), KeptFile(offline));
    QCOMPARE(CloseAsked(show), QStringList{kStageRefused});
    QVERIFY(show.window);
  }

  // A zone renamed to another zone's name, settings typed or not: refused, and both zones keep
  // their folders, records and presets.
  void zoneRenamedOntoAnother_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void zoneRenamedOntoAnother() {
    QFETCH(bool, offline);
    Show show;
    CuesEditorPanel* page = nullptr;
    QPointer<CueZonePanel> zone = StageSettings(show, offline, false, page);
    QVERIFY(zone);
    page->RenameCueStack(QStringLiteral("Stage"), QStringLiteral("Other"));
    QVERIFY(Idle(show));
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.messages().isEmpty(); }, 10000));
    QCOMPARE(StoredChannels(show, "Stage"), QStringLiteral("5"));
    QCOMPARE(StoredChannels(show, "Other"), QStringLiteral("9"));
    QVERIFY(Holds(show, "presets/Stage/1.preset", "Warm"));
    QVERIFY(Holds(show, "presets/Other/1.preset", "Cool"));
    QCOMPARE(EditorTest::ChildNames(show.window->presetsItem()).count(QStringLiteral("Other")), 1);
    QCOMPARE(CloseAsked(show), QStringList{});
  }

 private:
  static bool Holds(const Show& show, const QString& path, const QString& name) {
    const std::shared_ptr<CueResource> preset = Decoded(show.File(path));
    return preset && preset->name == name;
  }
};

VS_TEST(ZoneSettingsHistoriesTest)
#include "ZoneSettingsHistories_test.moc"
