// The DMX section in the show editor window, against Apache (the file channel) and the fake
// controller (command lines and the live channel): what the user sets reaches "/show.cfg" exactly,
// read back with libconfig, and a playback's Apply line reaches the controller only while the
// edited show is the active one.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

#include "DMXKeys.h"
#include "DMXPlaybackEditorPanel.h"
#include "DMXSettingsEditorPanel.h"
#include "DMXTestSupport.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "ListControlFillerBar.h"
#include "MarkupProbe.h"
#include "NumberShapes.h"
#include "ShowConfig.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "decorations/DrawnDecorations.h"
#include "graphs/BarGraph.h"
#include "panels/EditorPanelScrollContainer.h"

using DMXTest::Read;
using DMXTest::Section;

namespace {
const QByteArray kSectionConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 1;\n  channelCount = 512;\n"
    "  playbackCount = 2;\n  universes = ( { name = \"Stage\"; channels = 512; rx_protocol = 0; tx_protocol = 0; } );\n"
    "  playbacks = ( { name = \"wash\"; mode = 0; }, { mode = 1; } );\n};\n";

void ClickSegment(BarGraphControl* bar, qint64 segment) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->SegmentRect(segment).center().toPoint());
}

void SelectRow(SuperListBox* list, qint64 row) {
  list->scrollTo(list->model()->index(int(row), 0));
  const QRect cell = list->visualRect(list->model()->index(int(row), 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Opens the details popover of a row, lets `edit` act on it and closes it with Escape.
template <typename Edit>
bool EditRow(DMXUniversesEditorPanel* page, qint64 row, Edit edit) {
  SelectRow(page->UniverseList(), row);
  DMXUniverseDetailsWindow* window = page->DoEditSelectedRow();
  if (!window) return false;
  QPointer<DMXUniverseDetailsWindow> alive(window);
  edit(window);
  QTest::keyClick(window, Qt::Key_Escape);
  return EventLoopWait::Until([&] { return alive.isNull(); }, 5000);
}

void PickProtocol(DMXUniverseDetailsWindow* window, bool output, qint64 code) {
  if (output) {
    window->TxProtocolMenu()->setItemIndex(code);
    window->TxProtocolMenu_UserChanged();
  } else {
    window->RxProtocolMenu()->setItemIndex(code);
    window->RxProtocolMenu_UserChanged();
  }
}

QString Hex(const QString& text) {
  return text.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(text.toUtf8().toHex());
}

// Waits until the controller has been told to subscribe to the playback's records.
bool Subscribed(ControllerPeer& controller, int playback) {
  return EventLoopWait::Until(
      [&] {
        for (const QString& line : controller.Pending())
          if (line.startsWith(QLatin1String("SUBL")) && line.contains(QStringLiteral("3:%1").arg(playback)))
            return true;
        return false;
      },
      10000);
}
// The universe patch page in a window of 800×600, laid out, over a show of one universe of 512
// channels named `name` (its protocols' settings added); none when it did not open.
DMXUniversesEditorPanel* UniversesOfOne(Section& section, const QString& name, const QByteArray& protocols = {}) {
  if (!section.Start("dmx = { universeCount = 1; channelCount = 512; universes = ( { name = \"" + name.toUtf8() +
                     "\"; channels = 512;" + protocols + " } ); };\n"))
    return nullptr;
  section.window->resize(800, 600);
  DMXEditorPanel* panel = section.Open();
  auto* universes = panel ? Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch")) : nullptr;
  if (universes) WindowFit::Settle(*section.window);
  return universes;
}
}  // namespace

class DMXSectionTest : public QObject {
  Q_OBJECT
 private slots:
  void itemList() {
    Section section;
    QVERIFY(section.Start(kSectionConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    SuperListBox* list = panel->UniverseListBox();
    QStringList rows;
    for (qint64 row = 0; row < list->RowCount(); ++row) rows << list->CellText(row, 0);
    QCOMPARE(rows, (QStringList{"-Setup", "  Resources", "  Universe Patch", "  Fixture Patch", "-", "-Playbacks",
                                "  1 - wash", "  2"}));
    // Nothing opens by itself on the first visit: the room says what to do instead.
    QVERIFY(!panel->currentPage());
    QCOMPARE(panel->ScrollView()->nothingChosenText(),
             QStringLiteral("No page chosen.\nChoose a page in the list at the left."));
    // The fixture patch page says it is not available yet.
    QVERIFY(Section::Choose<VSEditorPanel>(panel, QStringLiteral("  Fixture Patch")));
    QVERIFY(panel->currentPage()->findChild<QLabel*>(QStringLiteral("NotAvailableLabel")));
    // The chosen item is remembered: a new visit opens Universe Patch again.
    QVERIFY(Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch")));
    section.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
    DMXEditorPanel* again = section.Open();
    QVERIFY(again);
    QTRY_VERIFY(dynamic_cast<DMXUniversesEditorPanel*>(again->currentPage()));
  }

  // Set 4 blocks and 8 playbacks, add three universes (sACN out, Art-Net in, KiNET with "Any")
  // and an extra output, and apply: "/show.cfg" holds exactly that.
  void endToEnd() {
    Section section;
    QVERIFY(section.Start(kSectionConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* resources = Section::Choose<DMXSettingsEditorPanel>(panel, QStringLiteral("  Resources"));
    QVERIFY(resources);
    QCOMPARE(resources->ChannelsLabel()->text(), QStringLiteral("(512 channels)"));
    ClickSegment(resources->UniversesGraph(), 3);
    ClickSegment(resources->PlaybacksGraph(), 7);
    QCOMPARE(resources->ChannelsLabel()->text(), QStringLiteral("(2048 channels)"));
    QCOMPARE(resources->UniversesGraph()->limitIndex(), 3);
    QVERIFY(panel->touched());

    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(universes->NewButton(), Qt::LeftButton);
    QCOMPARE(universes->UniverseList()->RowCount(), 4);
    QVERIFY(EditRow(universes, 1, [](DMXUniverseDetailsWindow* w) {
      DMXTest::Retype(w->NameField(), QStringLiteral("Front \"wash\""));
      PickProtocol(w, true, DMXKeys::kSACN);
      DMXTest::Retype(w->TxUniverseField(), QStringLiteral("7"));
    }));
    QVERIFY(EditRow(universes, 2, [](DMXUniverseDetailsWindow* w) {
      PickProtocol(w, false, DMXKeys::kArtNet);
      w->RxArtNetMenu()->setItemIndex(1);
      w->RxArtSubMenu()->setItemIndex(2);
      w->RxArtUnivMenu()->setItemIndex(3);
    }));
    QVERIFY(EditRow(universes, 3, [](DMXUniverseDetailsWindow* w) {
      PickProtocol(w, true, DMXKeys::kKiNETv1);
      QVERIFY(w->TxUniverseAnyCheckbox()->selected());
      DMXTest::Retype(w->TxAddressField(), QStringLiteral("10.0.3.7"));
    }));
    // Return on a row opens its popover, as a double click does.
    SelectRow(universes->UniverseList(), 3);
    QTest::keyClick(universes->UniverseList(), Qt::Key_Return);
    auto* popover = section.window->findChild<DMXUniverseDetailsWindow*>();
    QVERIFY(popover);
    QCOMPARE(popover->index(), 3);
    QPointer<DMXUniverseDetailsWindow> open(popover);
    QTest::keyClick(popover, Qt::Key_Escape);
    QTRY_VERIFY(open.isNull());
    universes->SettingsMenuAction(DMXUniversesEditorPanel::kAddOutput);
    QCOMPARE(universes->UniverseList()->selectedRow(), 4);
    QCOMPARE(universes->ListCaption()->Text(), QStringLiteral("2048 Channels, 4 Universes, 1 Extra Output"));

    QVERIFY(section.Apply(panel));
    QVERIFY(!panel->touched());
    const QByteArray stored = section.StoredConfig();
    const Read read(stored);
    QVERIFY2(read.ok, qPrintable(read.error + "\n" + stored));
    QCOMPARE(read.Int("dmx.channelCount"), 2048);
    QCOMPARE(read.Int("dmx.playbackCount"), 8);
    for (const char* path : {"dmx.playbacks.[2].mode", "dmx.playbacks.[7].mode"}) QCOMPARE(read.Int(path), 0);
    QCOMPARE(read.Int("dmx.playbacks.[1].mode"), 1);
    QCOMPARE(read.Int("dmx.universeCount"), 5);
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("Stage"));
    QCOMPARE(read.Text("dmx.universes.[1].name"), QStringLiteral("Front \"wash\""));
    QCOMPARE(read.Int("dmx.universes.[1].tx_protocol"), 1);
    QCOMPARE(read.Int("dmx.universes.[1].tx_universe"), 7);
    QCOMPARE(read.Int("dmx.universes.[1].tx_priority"), 150);
    QCOMPARE(read.Int("dmx.universes.[2].rx_protocol"), 4);
    QCOMPARE(read.Int("dmx.universes.[2].rx_universe"), 291);
    QCOMPARE(read.Int("dmx.universes.[3].tx_protocol"), 2);
    QCOMPARE(read.Int("dmx.universes.[3].tx_universe"), -1);
    QCOMPARE(read.Text("dmx.universes.[3].tx_ip"), QStringLiteral("10.0.3.7"));
    QCOMPARE(read.Int("dmx.universes.[4].channels"), 0);
    QVERIFY(!read.Exists("dmx.universes.[4].name"));
    // The list shows the new playbacks at once.
    QCOMPARE(panel->UniverseListBox()->CellText(panel->UniverseListBox()->RowCount() - 1, 0), QStringLiteral("  8"));
  }

  // More channels patched than allocated: the page warns, and the stored warning marks the item.
  void allocationWarning() {
    Section section;
    QVERIFY(section.Start(kSectionConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QVERIFY(!universes->WarningLabelYellow()->isVisible());
    QTest::mouseClick(universes->NewButton(), Qt::LeftButton);
    QVERIFY(universes->WarningLabelYellow()->isVisible());
    QCOMPARE(universes->WarningLabelYellow()->text(), QStringLiteral("Only 512 channels allocated in \"Resources\""));
    QVERIFY(!panel->channelWarning());
    QVERIFY(section.Apply(panel));
    QTRY_VERIFY(panel->channelWarning());
    const qint64 row = panel->UniverseListBox()->FindRowByName(QStringLiteral("Universe Patch"), 0);
    QCOMPARE(panel->UniverseListBox()->BadgeList(row).size(), 1);
  }

  // A show without a channel count allocates nothing: no warning, "not set" on the Resources page.
  void allocationNotSet() {
    Section section;
    QVERIFY(section.Start("name = \"Demo\";\ndmx = { universeCount = 2; };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    QVERIFY(!panel->channelWarning());
    auto* resources = Section::Choose<DMXSettingsEditorPanel>(panel, QStringLiteral("  Resources"));
    QVERIFY(resources);
    QCOMPARE(resources->ChannelsLabel()->text(), QStringLiteral("(not set)"));
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QVERIFY(!universes->WarningLabelYellow()->isVisible());
    QCOMPARE(universes->ListCaption()->Text(), QStringLiteral("1024 Channels, 2 Universes"));
  }

  // The Resources page and the item list read the counts as every page does: a count the show
  // does not set shows no segment and takes no more of the budget than its least, so that no bar
  // shows a count the show does not have; the Playbacks items follow the playback count.
  void countsAsTheShowReadsThem_data() {
    QTest::addColumn<QByteArray>("counts");
    QTest::addColumn<qint64>("blocks");  // the channels bar's value
    QTest::addColumn<qint64>("faders");  // the playbacks bar's value
    QTest::addColumn<qint64>("blockLimit");
    QTest::addColumn<qint64>("faderLimit");
    QTest::addColumn<QString>("label");
    QTest::newRow("no counts") << QByteArray() << qint64(-1) << qint64(-1) << qint64(31) << qint64(31) << "(not set)";
    QTest::newRow("playbacks only") << QByteArray("playbackCount = 1;") << qint64(-1) << qint64(0) << qint64(31)
                                    << qint64(31) << "(not set)";
    QTest::newRow("channels only") << QByteArray("channelCount = 2048;") << qint64(3) << qint64(-1) << qint64(31)
                                   << qint64(7) << "(2048 channels)";
    QTest::newRow("both, budget full") << QByteArray("channelCount = 2048; playbackCount = 8;") << qint64(3)
                                       << qint64(7) << qint64(3) << qint64(7) << "(2048 channels)";
    QTest::newRow("playbacks below 0") << QByteArray("channelCount = 512; playbackCount = -2;") << qint64(0)
                                       << qint64(-1) << qint64(31) << qint64(31) << "(512 channels)";
  }
  void countsAsTheShowReadsThem() {
    QFETCH(QByteArray, counts);
    QFETCH(qint64, blocks);
    QFETCH(qint64, faders);
    QFETCH(qint64, blockLimit);
    QFETCH(qint64, faderLimit);
    QFETCH(QString, label);
    Section section;
    QVERIFY(section.Start("name = \"Demo\";\ndmx = { universeCount = 1; universes = ( { channels = 512; } ); " +
                          counts + " };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    SuperListBox* list = panel->UniverseListBox();
    QCOMPARE(list->RowCount() - list->FindRowByName(QStringLiteral("-Playbacks"), 0) - 1,
             std::max<qint64>(faders + 1, 0));
    auto* resources = Section::Choose<DMXSettingsEditorPanel>(panel, QStringLiteral("  Resources"));
    QVERIFY(resources);
    QCOMPARE(resources->UniversesGraph()->value(), blocks);
    QCOMPARE(resources->PlaybacksGraph()->value(), faders);
    QCOMPARE(resources->UniversesGraph()->limitIndex(), blockLimit);
    QCOMPARE(resources->PlaybacksGraph()->limitIndex(), faderLimit);
    QCOMPARE(resources->ChannelsLabel()->text(), label);
    QVERIFY(!panel->touched());
  }

  // Choosing one count of a show that sets neither stores a whole allocation: the other count
  // takes its least, never 0 channels.
  void firstChoiceStoresAWholeAllocation_data() {
    QTest::addColumn<bool>("faders");  // the playbacks bar is clicked, else the channels bar
    QTest::newRow("playbacks") << true;
    QTest::newRow("channels") << false;
  }
  void firstChoiceStoresAWholeAllocation() {
    QFETCH(bool, faders);
    Section section;
    QVERIFY(section.Start("name = \"Demo\";\ndmx = { universeCount = 1; universes = ( { channels = 512; } ); };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* resources = Section::Choose<DMXSettingsEditorPanel>(panel, QStringLiteral("  Resources"));
    QVERIFY(resources);
    ClickSegment(faders ? resources->PlaybacksGraph() : resources->UniversesGraph(), 4);
    QCOMPARE(resources->UniversesGraph()->value(), faders ? 0 : 4);
    QCOMPARE(resources->PlaybacksGraph()->value(), faders ? 4 : 0);
    QCOMPARE(resources->ChannelsLabel()->text(), faders ? QStringLiteral("(512 channels)") : "(2560 channels)");
    QVERIFY(section.Apply(panel));
    const Read read(section.StoredConfig());
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.channelCount"), faders ? 512 : 2560);
    QCOMPARE(read.Int("dmx.playbackCount"), faders ? 5 : 1);
  }

  // Live values from the controller beside the stored defaults; a rename in letter case only is
  // stored, and Apply sends the line, its names as typed.
  void playbackLive() {
    Section section;
    QVERIFY(section.Start(kSectionConfig, true));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* page = Section::Choose<DMXPlaybackEditorPanel>(panel, QStringLiteral("  1 - wash"));
    QVERIFY(page);
    QCOMPARE(page->TitleLabel()->text(), QStringLiteral("Playback 1"));
    QVERIFY(!page->ModePopup()->isEnabled());
    QVERIFY(Subscribed(section.controller, 1));
    // Another playback's record changes nothing.
    QVERIFY(section.controller.Command(QStringLiteral("push PLAY 2 0 3 - %1").arg(Hex("Other"))));
    QVERIFY(
        section.controller.Command(QStringLiteral("push PLAY 1 %1 2 %2 %3").arg(0x01).arg(Hex("Main"), Hex("wash"))));
    QTRY_VERIFY(page->livePropertiesValid());
    QCOMPARE(page->NameField()->text(), QStringLiteral("wash"));
    QCOMPARE(page->ModePopup()->itemIndex(), 2);
    QVERIFY(page->StoppedCheckbox()->selected());
    QCOMPARE(page->StackPopup()->currentText(), QStringLiteral("Main"));
    QVERIFY(page->ModePopup()->isEnabled());
    // Live mode Scale differs from the stored Merge: its sync button offers the live value.
    QVERIFY(page->ModeSyncButton()->isVisibleTo(page));
    QVERIFY(!page->NameSyncButton()->isVisibleTo(page));
    // The sync button copies the live mode into the default and goes.
    QTest::mouseClick(page->ModeSyncButton(), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(panel->config->GetIntValue(DMXKeys::PlaybackPrefix(0) + QLatin1String(DMXKeys::kPlaybackMode), -1), 2);
    QVERIFY(!page->ModeSyncButton()->isVisibleTo(page));
    QVERIFY(panel->touched());

    DMXTest::Retype(page->NameField(), QStringLiteral("Wash"));
    QVERIFY(panel->touched());
    section.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(section.controller.WaitFor(
        QStringLiteral(
            "EXE usr=-1 cmd=P1 SET playback.name \"Wash\" SET playback.mode \"Scale\" ENA STO SET playback.ltp 1"),
        10000));
    QTRY_VERIFY(Read(section.StoredConfig()).Text("dmx.playbacks.[0].name") == QStringLiteral("Wash"));

    // A name that would end its string or add a command stays inside it.
    DMXTest::Retype(page->NameField(), QStringLiteral("Wash\" GO; P2 DIS \\"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(
        section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=P1 SET playback.name \"Wash\\\" GO; P2 DIS \\\\\" "
                                                  "SET playback.mode \"Scale\" ENA STO SET playback.ltp 1"),
                                   10000));
    QTRY_VERIFY(Read(section.StoredConfig()).Text("dmx.playbacks.[0].name") == QStringLiteral("Wash\" GO; P2 DIS \\"));
  }

  // A stored name differing from the live one is offered in the sync button's tip, which shows it as
  // it is and reads no file it names.
  void playbackNameTipShowsAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void playbackNameTipShowsAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    Section section;
    QVERIFY(section.Start(QByteArray(kSectionConfig).replace("\"wash\"", "\"" + name.toUtf8() + "\""), true));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* page = Section::Choose<DMXPlaybackEditorPanel>(panel, QStringLiteral("  1 - ") + name);
    QVERIFY(page);
    QVERIFY(Subscribed(section.controller, 1));
    QVERIFY(
        section.controller.Command(QStringLiteral("push PLAY 1 %1 2 %2 %3").arg(0x01).arg(Hex("Main"), Hex("wash"))));
    QTRY_VERIFY(page->livePropertiesValid());
    QVERIFY(page->NameSyncButton()->isVisibleTo(page));
    const MarkupProbe::Shown tip = MarkupProbe::Of(page->NameSyncButton()->toolTip());
    QCOMPARE(tip.text,
             QStringLiteral("The default setting is \"%1\".\nClick to change the default to \"wash\".").arg(name));
    QVERIFY(tip.asked.isEmpty());
  }

  // Once another show is active, Apply stores the defaults but sends the playback nothing.
  void applyOnlyWhileActive() {
    Section section;
    QVERIFY(section.Start(kSectionConfig, true));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* page = Section::Choose<DMXPlaybackEditorPanel>(panel, QStringLiteral("  2"));
    QVERIFY(page);
    QVERIFY(Subscribed(section.controller, 2));
    QVERIFY(section.controller.Command(QStringLiteral("push PLAY 2 0 1 - -")));
    QTRY_VERIFY(page->livePropertiesValid());
    section.window->setIsActive(false);
    DMXTest::Retype(page->NameField(), QStringLiteral("Spots"));
    section.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_VERIFY(Read(section.StoredConfig()).Text("dmx.playbacks.[1].name") == QStringLiteral("Spots"));
    QVERIFY(page->lastCommand().isEmpty());
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(section, toldSoFar));
    for (const QString& line : toldSoFar) QVERIFY2(!line.contains(QLatin1String("cmd=P2")), qPrintable(line));
  }

  // A universe renamed only in letter case marks the section and is stored; leaving the section
  // with unapplied edits stores them without asking.
  void caseRenameStoredOnLeaving() {
    Section section;
    QVERIFY(section.Start(kSectionConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QVERIFY(EditRow(universes, 0,
                    [](DMXUniverseDetailsWindow* w) { DMXTest::Retype(w->NameField(), QStringLiteral("stage")); }));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    section.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000));
    const Read read(section.StoredConfig());
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("stage"));
  }

  // Revert returns the tree, the list and the page to the text last loaded.
  void revert() {
    Section section;
    QVERIFY(section.Start(kSectionConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QTest::mouseClick(universes->NewButton(), Qt::LeftButton);
    SelectRow(universes->UniverseList(), 0);
    QVERIFY(universes->DeleteButton()->isEnabled());
    QTest::mouseClick(universes->DeleteButton(), Qt::LeftButton);
    QVERIFY(!universes->DeleteButton()->isEnabled());
    QCOMPARE(universes->UniverseList()->RowCount(), 1);
    QCOMPARE(DMXKeys::ReadPlayback(*panel->config, 0).name, QStringLiteral("wash"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->touched());
    QCOMPARE(universes->UniverseList()->RowCount(), 1);
    QCOMPARE(panel->config->GetStringValue(QStringLiteral("dmx,universes,0,name"), QString()), QStringLiteral("Stage"));
  }

  // With 128 entries the menu's items are disabled and the New button says why it adds nothing.
  void fullList() {
    QByteArray config = "dmx = { universeCount = 128; channelCount = 16384; universes = (";
    for (int i = 0; i < DMXKeys::kMostEntries; ++i) config += i ? ", { channels = 1; }" : "{ channels = 1; }";
    config += "); };\n";
    Section section;
    QVERIFY(section.Start(config));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    SelectRow(universes->UniverseList(), 5);
    const std::unique_ptr<QMenu> menu = universes->SettingsMenuBuild();
    for (QAction* item : menu->actions()) QVERIFY(item->isSeparator() || !item->isEnabled());
    QTest::mouseClick(universes->NewButton(), Qt::LeftButton);
    QCOMPARE(section.presenter.messages(),
             QStringList{QStringLiteral("No more than 128 Universes can be added to a project.")});
    QCOMPARE(universes->UniverseList()->RowCount(), 128);
    QVERIFY(!panel->touched());
  }

  // An entry without protocols reads Off in the list, exactly as one whose protocols are Off.
  void absentProtocolsReadOff() {
    Section section;
    QVERIFY(section.Start("name = \"Demo\";\ndmx = { universeCount = 3; channelCount = 2048; universes = ("
                          " { name = \"A\"; channels = 512; rx_protocol = 0; tx_protocol = 0; }, { channels = 0; },"
                          " { name = \"A\"; channels = 512; } ); };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    SuperListBox* list = universes->UniverseList();
    WindowFit::Settle(*section.window);
    const QImage rows = list->viewport()->grab().toImage();
    // Rows 0 and 2 are universes 1 and 2; inside the tiles the stripes do not show.
    for (const qint64 x : {universes->rxColumnX, universes->txColumnX}) {
      const qint64 width = x == universes->rxColumnX ? universes->rxColumnWidth : universes->txColumnWidth;
      const QRect first = list->visualRect(list->model()->index(0, 0));
      const QRect third = list->visualRect(list->model()->index(2, 0));
      const QRect tile(int(x) + 8, 10, int(width) - 16, first.height() - 20);
      QCOMPARE(rows.copy(tile.translated(first.topLeft())), rows.copy(tile.translated(third.topLeft())));
    }
  }

  // At 800×600 the name column takes the room its names need, beyond its quarter of the row, as
  // far as Input and Output have room their texts leave free (a new show's Off tiles: much), up to
  // half the row; Input and Output share the rest evenly.
  void namesTakeTheRoomTheyNeed_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("protocols");
    QTest::addColumn<bool>("whole");  // the name fits its tile
    // The column is wider than its quarter, and "512 channels" fits it (at 800×600 it needs more
    // than a quarter in either font).
    QTest::addColumn<bool>("grown");
    const QByteArray busy = " rx_protocol = 3; rx_universe = 4; rx_port = 2; tx_protocol = 3; tx_universe = 5;"
                            " tx_port = 3; tx_flags = 3; tx_offset = 0; tx_count = 170; tx_ip = \"10.0.3.102\";";
    for (const qreal points : WindowFit::ShotPoints()) {
      const QString size = QString::number(points) + QStringLiteral(" pt, ");
      QTest::newRow(qPrintable(size + QStringLiteral("short"))) << points << "A" << QByteArray() << true << true;
      QTest::newRow(qPrintable(size + QStringLiteral("a new show's")))
          << points << "Universe 1" << QByteArray() << true << true;
      QTest::newRow(qPrintable(size + QStringLiteral("long")))
          << points << "Stage left and right wash with a long name" << QByteArray() << false << true;
      QTest::newRow(qPrintable(size + QStringLiteral("long, tiles full")))
          << points << "Stage left and right wash with a long name" << busy << false << false;
    }
  }
  void namesTakeTheRoomTheyNeed() {
    QFETCH(qreal, points);
    QFETCH(QString, name);
    QFETCH(QByteArray, protocols);
    QFETCH(bool, whole);
    QFETCH(bool, grown);
    const WindowFit::ScopedFontSize font(points);
    Section section;
    DMXUniversesEditorPanel* universes = UniversesOfOne(section, name, protocols);
    QVERIFY(universes);
    const qint64 w = universes->UniverseList()->width() - 36;
    const QString widths = QStringLiteral("%1 of %2").arg(universes->chanColumnWidth).arg(w);
    QVERIFY2(universes->chanColumnWidth >= qint64(w * 0.24) && universes->chanColumnWidth <= qint64(w * 0.5),
             qPrintable(widths));
    QVERIFY2((universes->chanColumnWidth > qint64(w * 0.24)) == grown, qPrintable(widths));
    QFont bold = universes->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(name) + 6;
    QCOMPARE(universes->chanColumnWidth >= needed, whole);
    QCOMPARE(universes->chanColumnWidth >= QFontMetrics(universes->font()).horizontalAdvance("512 channels") + 6, grown);
    QVERIFY(qAbs(universes->rxColumnWidth - universes->txColumnWidth) <= 1);
    QCOMPARE(universes->txColumnX + universes->txColumnWidth, w + 8);
  }

  // At 800×600 every column heading has the room its lines need, in either font, a long name
  // widening its column as far as it may.
  void headingsHaveTheirRoom_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("name");
    for (const qreal points : WindowFit::ShotPoints()) {
      QTest::addRow("%gpt, a short name", points) << points << QStringLiteral("Stage");
      QTest::addRow("%gpt, a long name", points) << points << QStringLiteral("Stage left and right wash ").repeated(4);
    }
  }
  void headingsHaveTheirRoom() {
    QFETCH(qreal, points);
    QFETCH(QString, name);
    const WindowFit::ScopedFontSize font(points);
    Section section;
    DMXUniversesEditorPanel* universes = UniversesOfOne(section, name);
    QVERIFY(universes);
    const QList<HeadingLabel*> headings = universes->findChildren<HeadingLabel*>();
    QCOMPARE(headings.size(), 4);
    for (const HeadingLabel* heading : headings)
      QVERIFY2(heading->width() >= heading->LinesWidth(),
               qPrintable(QStringLiteral("\"%1\": %2 of %3").arg(heading->label()).arg(heading->width()).arg(heading->LinesWidth())));
  }

  // An entry's tile lays its lines out in their own text's direction, whichever way the list is:
  // cut, a Hebrew name's "…" stands at its left in a list laid out left to right, a Latin name's
  // (and its count's and range's) at its right in one laid out right to left.
  // At 800×600 in both palettes and both fonts, pictured.
  void tileLinesInTheirTextsDirection_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("points");
    const QList<std::tuple<const char*, bool, QString>> names = {
        {"a Hebrew name, left to right", false, QStringLiteral("שטיפה של הבמה משמאל ומימין עם שם ארוך מאוד ").repeated(4)},
        {"a Latin name, right to left", true, QStringLiteral("Stage left and right wash with a long name ").repeated(4)}};
    for (const auto& [row, rightToLeft, name] : names)
      for (const bool dark : {false, true})
        for (const qreal points : WindowFit::ShotPoints())
          QTest::addRow("%s, %s, %gpt", row, qPrintable(DesktopAppearance::Name(dark)), points)
              << rightToLeft << name << dark << points;
  }
  void tileLinesInTheirTextsDirection() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    Section section;
    DMXUniversesEditorPanel* universes = UniversesOfOne(section, name);
    QVERIFY(universes);
    SuperListBox* list = universes->UniverseList();
    list->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    WindowFit::Settle(*section.window);
    WindowFit::SavePicture(*section.window, QStringLiteral("DMX universes, ") + QTest::currentDataTag());
    // The entry's first row, its name tile: the name, its count and its range.
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const double left = double(universes->chanColumnX - universes->chanColumnWidth / 2);
    const double right = double(universes->chanColumnX + universes->chanColumnWidth / 2);
    QStringList lines;
    bool cut = false;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport())) {
      const QPointF centre = text.box.center();
      if (centre.y() < row.top() || centre.y() > row.bottom() || centre.x() < left || centre.x() > right ||
          !WindowFit::HasStrongLetter(text.text))
        continue;
      lines << text.text;
      cut = cut || text.text.contains(QChar(0x2026));
      const QString problem = WindowFit::DirectionProblem(text);
      QVERIFY2(problem.isEmpty(), qPrintable(problem + (rightToLeft ? " in a list laid out right to left"
                                                                    : " in a list laid out left to right")));
    }
    // The name cut, and its count drawn beside it.
    QVERIFY2(cut, qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(QStringLiteral("512 channels")), qPrintable(lines.join(u'|')));
  }

  // The Input and Output tiles print their words (protocol, universe, port) through the shared
  // print cursor: each is laid out in its own text's direction, in a list laid out either way.
  void inputOutputWordsInTheirTextsDirection_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
  }
  void inputOutputWordsInTheirTextsDirection() {
    QFETCH(bool, rightToLeft);
    Section section;
    DMXUniversesEditorPanel* universes = UniversesOfOne(
        section, QStringLiteral("Stage"),
        " rx_protocol = 3; rx_universe = 4; rx_port = 2; tx_protocol = 3; tx_universe = 5; tx_port = 3;");
    QVERIFY(universes);
    SuperListBox* list = universes->UniverseList();
    list->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    WindowFit::Settle(*section.window);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QStringList words;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport())) {
      const QPointF centre = text.box.center();
      if (centre.y() < row.top() || centre.y() > row.bottom() || centre.x() < double(universes->rxColumnX) ||
          !WindowFit::HasStrongLetter(text.text))
        continue;
      words << text.text;
      const QString problem = WindowFit::DirectionProblem(text);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // Both tiles' words were seen.
    QVERIFY2(words.size() >= 2, qPrintable(words.join(u'|')));
  }

  // Counts from the file far past what a show holds: the item list, the universe patch page and
  // the details popover of its entries (hostile keys included) open at once and show the bound.
  void hugeCountsShowTheBound() {
    Section section;
    QVERIFY(section.Start(
        "name = \"Demo\";\ndmx = { universeCount = 2000000000; playbackCount = 2000000000; channelCount = 512;\n"
        "  universes = ( { name = \"<img src=/dev/zero>\"; channels = 99999999999; rx_protocol = 2147483647;"
        " rx_universe = -99999999999; rx_port = 99999; tx_protocol = -1; tx_universe = 99999999999;"
        " tx_ip = \"1.2.3.4.5\"; tx_offset = 99999999999; tx_count = -3; tx_flags = -1; tx_mode = 77; },"
        " 7, { channels = 0; tx_protocol = 3; tx_ip = 5; tx_port = -9; } ); };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    SuperListBox* list = panel->UniverseListBox();
    const qint64 heading = list->FindRowByName(QStringLiteral("-Playbacks"), 0);
    QVERIFY(heading >= 0);
    QCOMPARE(list->RowCount() - heading - 1, DMXKeys::kMostPlaybacks);
    QCOMPARE(list->CellText(list->RowCount() - 1, 0), QStringLiteral("  32"));
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QCOMPARE(universes->UniverseList()->RowCount(), DMXKeys::kMostEntries);
    QString shownName;
    for (const qint64 row : {qint64(0), qint64(1), qint64(2), DMXKeys::kMostEntries - 1})
      QVERIFY(EditRow(universes, row, [&](DMXUniverseDetailsWindow* window) {
        if (row == 0) shownName = window->NameField()->text();
      }));
    QCOMPARE(shownName, QStringLiteral("<img src=/dev/zero>"));
  }

  // Two universes whose "channels" take every sign and length a file may hold: the Universe
  // Patch page lays out and draws them, and the section only looked at writes nothing.
  void lookedAtChannelsOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("text");
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(0, ShowConfig::kFullUniverseChannels))
      QTest::newRow(shape.name.constData()) << shape.text;
  }
  void lookedAtChannelsOutsideTheirRange() {
    QFETCH(QByteArray, text);
    Section section;
    QVERIFY(section.Start("name = \"Demo\";\ndmx = { universeCount = 2; universes = ( { name = \"A\"; channels = " +
                          text + "; }, { name = \"B\"; channels = " + text + "; } ); };\n"));
    const QString folder = section.apache.root() + u'/' + section.kShow;
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(folder);
    const qsizetype logged = section.apache.AccessLog().size();
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    QCOMPARE(universes->UniverseList()->RowCount(), 2);
    QVERIFY(!universes->UniverseList()->viewport()->grab().isNull());
    QVERIFY(Section::Choose<VSEditorPanel>(panel, QStringLiteral("  Resources")));
    QVERIFY(EditorTest::QueueIdle(section.window));
    QVERIFY(!panel->touched());
    QCOMPARE(ShowFilesSnapshot::Writes(section.apache.AccessLog().mid(logged)), QList<QByteArray>());
    QCOMPARE(ShowFilesSnapshot::Files(folder), before);
  }

  // In an offline project the playback page edits the stored defaults at once: its live controls
  // are enabled, it shows no sync button and Apply sends no line.
  void playbackOffline() {
    RecordingPresenter presenter;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    DMXEditorPanel::Register();
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Tour")));
    QFile file(dir.filePath("Tour/show.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kSectionConfig) > 0);
    file.close();
    std::unique_ptr<Vestro> project = EditorTest::Project(dir.filePath("Tour.vs2"));
    ShowEditorWindow* window = EditorTest::Open(project.get(), dir.filePath("Tour") + u'/');
    QVERIFY(window);
    window->bundlePath = dir.filePath("Tour.vs2");
    window->show();
    window->SelectItemByName(QStringLiteral("DMX"), QStringLiteral("SETTINGS"));
    auto* panel = dynamic_cast<DMXEditorPanel*>(window->currentPanel());
    QVERIFY(panel);
    QTRY_VERIFY(panel->config != nullptr);
    auto* page = Section::Choose<DMXPlaybackEditorPanel>(panel, QStringLiteral("  2"));
    QVERIFY(page);
    QVERIFY(page->offline());
    QVERIFY(page->ModePopup()->isEnabled());
    QCOMPARE(page->ModePopup()->itemIndex(), 1);
    QVERIFY(!page->ModeSyncButton()->isVisibleTo(page));
    page->ModePopup()->setItemIndex(3);
    emit page->ModePopup()->UserChanged();
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_VERIFY(!panel->touched());
    QVERIFY(page->lastCommand().isEmpty());
    QFile stored(dir.filePath("Tour/show.cfg"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(Read(stored.readAll()).Int("dmx.playbacks.[1].mode"), 3);
    window->setWindowModified(false);
    QVERIFY(EditorTest::CloseAndWait(window));
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDMX), nullptr);
  }
};

VS_TEST(DMXSectionTest)
#include "DMXSection_test.moc"
