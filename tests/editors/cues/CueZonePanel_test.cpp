// The Zone Settings tab against Apache (the file channel) and the fake controller: the zone record
// read, edited, stored and read back with the record decoder, and the controller told to reload.
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include "../../show/ShowTestDoubles.h"
#include "ChannelGroups.h"
#include "CueCapturePanel.h"
#include "CueEditorTestSupport.h"
#include "CueZonePanel.h"
#include "ZoneSettingsSupport.h"
#include "EventLoopWait.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"

using namespace CueEditorTest;

namespace {
void Type(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}
}  // namespace

class CueZonePanelTest : public QObject {
  Q_OBJECT
 private slots:
  // The stored settings shown; edits that name the same channels leave the zone untouched; a change
  // applied is stored as typed and the controller reloads the zones.
  void editAndApply() {
    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    // A cue stack has no such tab.
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QCOMPARE(zone->PlaybackMenu()->count(), 4);
    QCOMPARE(zone->PlaybackMenu()->currentText(), QStringLiteral("4"));
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("1-10, 12"));
    QVERIFY(!panel->ApplyButton()->isEnabled());

    Type(zone->ChannelsField(), QStringLiteral("12,1-10"));
    QVERIFY(!zone->touched());
    QVERIFY(!panel->ApplyButton()->isEnabled());
    Type(zone->ChannelsField(), QStringLiteral("1-5, x, 7"));
    QVERIFY(zone->touched());
    QVERIFY(panel->ApplyButton()->isEnabled() && panel->RevertButton()->isEnabled());
    zone->PlaybackMenu()->setCurrentIndex(1);
    QCOMPARE(zone->zone()->playbackIndex, quint8(1));

    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONES"), 10000));
    const std::shared_ptr<ZoneResource> stored = DecodedZone(show.File("presets/Stage/0.zone"));
    QVERIFY(stored);
    QCOMPARE(stored->playbackIndex, quint8(1));
    // The letter ended the list: channels 1 to 5 only.
    QCOMPARE(StringConversions::GroupString(stored->mask, 1), QStringLiteral("1-5"));
    // Leaving for a preset's General tab ends the panel.
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->valid);
    QCOMPARE(panel->ZonePanel(), zone);
    QTest::mouseClick(panel->TabButtons(), Qt::LeftButton, {}, panel->TabButtons()->tabRect(0).center());
    QVERIFY(!panel->ZonePanel());
  }

  // Revert shows the stored values again; leaving the tab with unapplied changes stores them.
  void revertAndLeave() {
    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(0, {5})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    Type(zone->ChannelsField(), QStringLiteral("1-3"));
    QVERIFY(panel->RevertButton()->isEnabled());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("5"));
    QVERIFY(!panel->ApplyButton()->isEnabled() && !panel->RevertButton()->isEnabled());

    Type(zone->ChannelsField(), QStringLiteral("7-8"));
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->valid);
    show.controller.Clear();
    QTest::mouseClick(panel->TabButtons(), Qt::LeftButton, {}, panel->TabButtons()->tabRect(0).center());
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONES"), 10000));
    QCOMPARE(StringConversions::GroupString(DecodedZone(show.File("presets/Stage/0.zone"))->mask, 1),
             QStringLiteral("7-8"));
    // Each return to the tab reads the record anew.
    zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QCOMPARE(zone->ChannelsField()->text(), QStringLiteral("7-8"));
  }

  // A preset added while Zone Settings is shown is the pending change there too: Save and Cancel
  // act on it; the zone's own edits take the buttons only while they are unapplied; and the new
  // preset is stored when the zone is left, as from every other tab.
  void newPresetOnZoneSettings_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("saved") << "save";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("zone left") << "leave";
  }
  void newPresetOnZoneSettings() {
    QFETCH(QString, end);
    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(0, {5})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QVERIFY(!panel->ApplyButton()->isEnabled() && !panel->RevertButton()->isEnabled());
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(panel->newResource(), qint64(2));
    QCOMPARE(panel->ZonePanel(), zone);
    const auto buttons = [panel] {
      return QStringLiteral("%1 %2, %3 %4")
          .arg(panel->RevertButton()->text(), panel->RevertButton()->isEnabled() ? "on" : "off",
               panel->ApplyButton()->text(), panel->ApplyButton()->isEnabled() ? "on" : "off");
    };
    QCOMPARE(buttons(), QStringLiteral("Cancel on, Save on"));
    // An edit of the zone holds the buttons until it is applied; then they are the preset's again.
    Type(zone->ChannelsField(), QStringLiteral("5-6"));
    QCOMPARE(buttons(), QStringLiteral("Revert on, Apply on"));
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONES"), 10000));
    QCOMPARE(buttons(), QStringLiteral("Cancel on, Save on"));
    QVERIFY(!show.Exists("presets/Stage/2.preset"));

    if (end == QLatin1String("save")) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    } else if (end == QLatin1String("cancel")) {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QCOMPARE(panel->ObjectList()->RowCount(), 1);
      QCOMPARE(buttons(), QStringLiteral("Revert off, Apply off"));
    } else {
      show.window->NavigateTo("Resources/Cues");
    }
    const bool stored = end != QLatin1String("cancel");
    if (stored) QVERIFY(show.controller.WaitFor(Exe("LOAD ZONE \"Stage\""), 10000));
    QCOMPARE(show.Exists("presets/Stage/2.preset"), stored);
    QCOMPARE(panel->newResource(), qint64(-1));
    QVERIFY(show.presenter.messages().isEmpty());
  }

  // A zone without its record: the first playback and no channels, untouched until edited; the
  // first Apply creates the file.
  void missingRecordIsCreated() {
    Show show;
    QVERIFY(show.Start({{"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QCOMPARE(zone->PlaybackMenu()->currentText(), QStringLiteral("1"));
    QCOMPARE(zone->ChannelsField()->text(), QString());
    QVERIFY(!panel->ApplyButton()->isEnabled());
    Type(zone->ChannelsField(), QStringLiteral("20-21"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONES"), 10000));
    const std::shared_ptr<ZoneResource> stored = DecodedZone(show.File("presets/Stage/0.zone"));
    QVERIFY(stored);
    QCOMPARE(stored->playbackIndex, quint8(0));
    QCOMPARE(StringConversions::GroupString(stored->mask, 1), QStringLiteral("20-21"));
  }

  // A refused store is reported, the zone counts as unapplied again and no reload is sent.
  void refusedStoreIsReported() {
    Show show;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("presets/Stage/0.zone"));
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(0, {5})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    Type(zone->ChannelsField(), QStringLiteral("9"));
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages().value(0),
                              QStringLiteral("The settings of the zone \"Stage\" could not be stored."), 10000);
    QVERIFY(zone->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(Exe("LOAD ZONES")));
    QCOMPARE(StringConversions::GroupString(DecodedZone(show.File("presets/Stage/0.zone"))->mask, 1),
             QStringLiteral("5"));
    // Unapplied settings the controller refuses would keep the window from closing.
    zone->DoRevert();
  }

  // A leave that stores the zone's settings and hears them refused stays on the page, the
  // settings still unapplied there.
  void refusedStoreKeepsALeave() {
    Show show;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("presets/Stage/0.zone"));
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(0, {5})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    Type(zone->ChannelsField(), QStringLiteral("9"));
    QPointer<CuesEditorPanel> left(panel);
    show.window->NavigateTo("Resources/Cues");
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages().value(0),
                              QStringLiteral("The settings of the zone \"Stage\" could not be stored."), 10000);
    QTRY_VERIFY(!show.window->leavingSection());
    QVERIFY(left);
    QCOMPARE(show.window->currentPanel(), panel);
    QVERIFY(zone->touched());
    QCOMPARE(show.presenter.shown.size(), 1);
    zone->DoRevert();
  }

  // A zone's presets open on the General page with General chosen in the tab bar, whether a
  // preset is selected or not.
  void presetsOpenOnGeneral_data() {
    QTest::addColumn<qreal>("points");
    for (const qreal points : WindowFit::ShotPoints()) QTest::newRow(qPrintable(QString::number(points))) << points;
  }
  void presetsOpenOnGeneral() {
    QFETCH(qreal, points);
    const WindowFit::ScopedFontSize font(points);
    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", ZoneFile(0, {1})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(panel->TabButtons()->currentIndex(), 0);
    QVERIFY(!panel->ZonePanel());
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->valid);
    QCOMPARE(panel->TabButtons()->currentIndex(), 0);
    QVERIFY(!panel->ZonePanel());
    // At 800×600 the tabs' names are whole, and the bar lies within the panel.
    show.window->resize(800, 600);
    QTRY_COMPARE(show.window->size(), QSize(800, 600));
    QTabBar* tabs = panel->TabButtons();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      const QRect rect = tabs->tabRect(tab);
      QVERIFY2(tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) <= rect.width(), qPrintable(tabs->tabText(tab)));
    }
    const QRect bar(tabs->mapTo(panel, QPoint(0, 0)), tabs->size());
    QVERIFY(bar.right() < panel->width());
    // The title's help icon stays on the title's side, off the tabs; where its side is narrow the
    // title keeps the zone's name.
    const QList<HelpRegionControl*> regions = panel->findChildren<HelpRegionControl*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(regions.size(), 1);
    QLabel* title = panel->TitleLabel();
    QTRY_VERIFY(regions.front()->geometry().right() <= title->mapTo(panel, QPoint(title->width(), 0)).x());
    QVERIFY(!regions.front()->geometry().intersects(bar));
    QVERIFY2(title->text() == QStringLiteral("Zone Presets : Stage") || title->text() == QStringLiteral("Stage"),
             qPrintable(title->text()));
  }

  // A playback count from the file far past what a show holds: the playback menu of the tab and
  // the capture sources list the playbacks a show can have, at once.
  void hugePlaybackCountShowsTheBound() {
    Show show;
    QVERIFY(show.Start({{"show.cfg", "name = \"Demo\";\ndmx = { channelCount = 512; playbackCount = 2000000000; };\n"},
                        {"presets/Stage/0.zone", ZoneFile(3, {1})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QCOMPARE(zone->PlaybackMenu()->count(), int(ShowConfig::kMostPlaybacks));
    QCOMPARE(zone->PlaybackMenu()->currentText(), QStringLiteral("4"));
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->valid);
    QTabBar* tabs = panel->TabButtons();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    CueCapturePanel* capture = nullptr;
    QTRY_VERIFY((capture = panel->CapturePanel()));
    const QStringList sources = capture->sourceList().split(u'\r');
    QCOMPARE(sources.filter(QStringLiteral("|Playback ")).size(), int(ShowConfig::kMostPlaybacks));
    QVERIFY(sources.contains(QStringLiteral("32|Playback 32")));
  }

  // A zone naming a playback the show does not have reads "None", as the zone list says, and keeps
  // its stored value until another playback is picked.
  void playbackTheShowHasNot_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rows");  // the show's playbacks in the menu
    QTest::newRow("no playbacks") << QByteArray("dmx = { channelCount = 512; };") << 0 << 0;
    QTest::newRow("past the count") << QByteArray("dmx = { channelCount = 512; playbackCount = 4; };") << 9 << 4;
  }
  void playbackTheShowHasNot() {
    QFETCH(QByteArray, config);
    QFETCH(int, index);
    QFETCH(int, rows);
    Show show;
    QVERIFY(show.Start({{"show.cfg", "name = \"Demo\";\n" + config + "\n"},
                        {"presets/Stage/0.zone", ZoneFile(quint8(index), {1})},
                        {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueZonePanel* zone = OpenZoneSettings(panel);
    QVERIFY(zone);
    QCOMPARE(zone->PlaybackMenu()->currentText(), QStringLiteral("None"));
    QCOMPARE(zone->PlaybackMenu()->itemIndex(), qint64(index));
    QCOMPARE(zone->PlaybackMenu()->count(), rows ? rows + 2 : 1);
    QVERIFY(!zone->touched());
    if (rows == 0) return;
    zone->PlaybackMenu()->setItemIndex(1);
    emit zone->PlaybackMenu()->UserChanged();
    QVERIFY(zone->touched());
    QCOMPARE(zone->zone()->playbackIndex, quint8(1));
  }

  // A zone name that would lead out of "presets/" is neither read nor written.
  void namesOutsidePresetsTouchNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "..";
    QTest::newRow("path") << "../cues";
    QTest::newRow("absolute") << "/etc";
    QTest::newRow("quote") << "a\"b";
  }
  void namesOutsidePresetsTouchNothing() {
    QFETCH(QString, name);
    struct CountingWindow : NullEditorWindow {
      bool RequestLoadResource(const std::shared_ptr<Resource>&, VSWebDAVListener*, const QVariant&) override {
        ++requests;
        return false;
      }
      void AsyncAdd(std::shared_ptr<AsyncItem>) override { ++requests; }
      int requests = 0;
    } window;
    CueZonePanel panel(&window, name);
    panel.PanelDidOpen();
    panel.DoApply();
    panel.PanelWillClose();
    QCOMPARE(window.requests, 0);
    QVERIFY(!panel.ChannelsField()->isEnabled());
  }
};
VS_TEST(CueZonePanelTest)
#include "CueZonePanel_test.moc"
