// The Hardware section in the show editor window against Apache (the file channel) and the fake
// controller (previews and command lines): a page left alone stores nothing, what the user sets
// reaches "/show.cfg" (read back with libconfig) with every value left alone exactly as it was,
// and the previews arrive bounded, coalesced and with their last value.
#include <QFont>
#include <QFontMetricsF>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include "AsyncItem.h"
#include "AudioEditorPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LCDDisplayEditorPanel.h"
#include "LCDView.h"
#include "LivePreview.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "catalogue/DeviceExtensions.h"
#include "editor/FileOperationQueue.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/ModelEditorPanel.h"

using SettingsTest::Read;
using SettingsTest::Requests;
using SettingsTest::Section;

namespace {
// A generation-2 model with the LCD; values the percentages cannot show exactly, and text the
// program would write in another form.
const QByteArray kHardwareConfig =
    "name = \"Demo\";\npreferredModel = 224;\nlcd = {\n  top-left = 1;\n  top-right = 11;\n  bottom-left = 16;\n"
    "  bottom-right = 12;\n  backlight = 127;\n};\naudio = {\n  volume = 55;\n};\n"
    "unknown = { keep = \"this\"; };  // a comment\n";

int MostOpen(ControllerPeer& peer) {
  return peer.Ask(QStringLiteral("maxopen"), QStringLiteral("MAXOPEN ")).mid(8).toInt();
}
}  // namespace

class HardwareSectionTest : public QObject {
  Q_OBJECT

  template <typename Page>
  Page* Choose(HardwareEditorPanel* panel, qint64 row) {
    Section::Click(panel->SettingListBox(), row);
    return dynamic_cast<Page*>(panel->currentPage());
  }

 private slots:
  // Opening every page, showing its values and leaving them alone stores nothing: the file stays
  // byte for byte as it was, comment and unknown group included.
  void untouchedPagesStoreNothing() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kHardwareConfig));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* lcd = Choose<LCDDisplayEditorPanel>(panel, HardwareEditorPanel::kDisplayRow);
    QVERIFY(lcd);
    QCOMPARE(lcd->BrightnessSlider()->value(), 49);
    QCOMPARE(lcd->CornerMenu(2)->itemIndex(), 11);
    QCOMPARE(lcd->LCDSample()->textTR(), QStringLiteral("IP: xx.xx.xx.xx"));
    QVERIFY(!panel->touched());
    auto* audio = Choose<AudioEditorPanel>(panel, HardwareEditorPanel::kAudioRow);
    QVERIFY(audio);
    QCOMPARE(audio->VolumeSlider()->value(), 55);
    QVERIFY(!panel->touched());
    QVERIFY(!panel->ApplyButton()->isEnabled());
    panel->ApplyChanges();
    QCOMPARE(section.StoredConfig(), kHardwareConfig);
    QCOMPARE(panel->SettingListBox()->CellText(HardwareEditorPanel::kPortsRow, 0), QStringLiteral("DMX Ports"));
  }

  // A corner change is previewed and stored; the backlight the user left alone is written back
  // as stored (127, not the 124 its 49 % stands for), then a brightness the user sets is written
  // as its own level.
  void lcdEditsReachTheFileAndTheController() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kHardwareConfig));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* lcd = Choose<LCDDisplayEditorPanel>(panel, HardwareEditorPanel::kDisplayRow);
    QVERIFY(lcd);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=127"), 5000));
    SuperPopupMenu* menu = lcd->CornerMenu(1);
    menu->setFocus();
    menu->setItemIndex(9);
    emit menu->UserChanged();
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&field=1&id=9"), 5000));
    QCOMPARE(lcd->LCDSample()->textTL(), QStringLiteral("HH:MM:SS"));
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    {
      const Read read(section.StoredConfig());
      QVERIFY(read.ok);
      QCOMPARE(read.Int("lcd.top-left"), 9);
      QCOMPARE(read.Int("lcd.top-right"), 11);
      QCOMPARE(read.Int("lcd.bottom-right"), 12);
      QCOMPARE(read.Int("lcd.backlight"), 127);
      QCOMPARE(read.Int("audio.volume"), 55);
      QVERIFY(read.Exists("unknown.keep"));
    }
    SettingsTest::Section::Click(panel->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    SuperTextField* field = lcd->BrightnessField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("50"));
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=127"), 5000));
    QTest::keyClicks(field, QStringLiteral("0"));  // 500 clamps to 100
    QCOMPARE(field->mText(), QStringLiteral("100"));
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=255"), 5000));
    QVERIFY(section.Apply(panel->ApplyButton()));
    QCOMPARE(Read(section.StoredConfig()).Int("lcd.backlight"), 255);
  }

  // A drag of 200 steps on a controller answering late: never more requests out than the preview
  // road allows, fewer requests than steps, the last value arrives; Revert restores the stored
  // volume on the controller and in the page, and stores nothing.
  void volumeDragIsCoalescedAndRevertRestores() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kHardwareConfig));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* audio = Choose<AudioEditorPanel>(panel, HardwareEditorPanel::kAudioRow);
    QVERIFY(audio);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=audio&volume=55"), 5000));
    QVERIFY(section.controller.Command(QStringLiteral("delay 50")));
    section.controller.Clear();
    for (int step = 0; step < 200; ++step) audio->VolumeSlider()->setValue(step % 101);
    QCOMPARE(audio->VolumeField()->mText(), QStringLiteral("98"));
    QVERIFY(panel->touched());
    LivePreview& preview = LivePreview::For(*section.vestro);
    QVERIFY(preview.inFlight() <= LivePreview::kInFlight);
    QVERIFY(EventLoopWait::Until([&] { return preview.waiting() == 0 && preview.inFlight() == 0; }, 10000));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*section.vestro, section.controller, toldSoFar));
    const QStringList sent = Requests(toldSoFar, QStringLiteral("SET dst=audio&volume="));
    QVERIFY2(!sent.isEmpty() && sent.size() < 20, qPrintable(sent.join(u' ')));
    QCOMPARE(sent.last(), QStringLiteral("98"));
    QVERIFY(MostOpen(section.controller) <= LivePreview::kInFlight);

    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=audio&volume=55"), 5000));
    QCOMPARE(audio->VolumeSlider()->value(), 55);
    QVERIFY(!panel->touched());
    QCOMPARE(section.StoredConfig(), kHardwareConfig);
  }

  // A volume typed back to the one the page loaded, after another was applied, is an edit of what
  // the controller holds now: the section stays touched, and its leave stores it.
  void volumeTypedBackAfterAnApplyIsStored() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    GeneralEditorPanel::Register();
    QVERIFY(section.Start(kHardwareConfig));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* audio = Choose<AudioEditorPanel>(panel, HardwareEditorPanel::kAudioRow);
    QVERIFY(audio);
    SuperTextField* field = audio->VolumeField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("70"));
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    QCOMPARE(Read(section.StoredConfig()).Int("audio.volume"), 70);
    QVERIFY(!panel->touched());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("55"));
    QCOMPARE(audio->VolumeSlider()->value(), 55);
    QVERIFY2(panel->touched(), "the volume typed shows 55, the controller holds 70, and nothing is pending");
    section.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
    QVERIFY(EventLoopWait::Until([&] { return section.window->Queue().idle(); }, 10000));
    QCOMPARE(Read(section.StoredConfig()).Int("audio.volume"), 55);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kGeneral), nullptr);
  }

  // A volume stored as the section is left, and a threshold set through the window's own copy of
  // "/show.cfg" right behind it (as Set Threshold does): the section is released before its store
  // ends, and the file still holds both changes.
  void storeOfALeftSectionReachesTheWindowsCopy() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    GeneralEditorPanel::Register();
    const QByteArray text = kHardwareConfig + "dmx = { ports = ( { threshold = 100; } ); };\n";
    QVERIFY(section.Start(text));
    QPointer<HardwareEditorPanel> panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* audio = Choose<AudioEditorPanel>(panel, HardwareEditorPanel::kAudioRow);
    QVERIFY(audio);
    audio->VolumeSlider()->setValue(70);
    QVERIFY(panel->touched());
    section.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
    ShowEditorWindow* window = section.window;
    window->AsyncAdd(AsyncItem::Callback(
        [window](const QVariant&) {
          window->config->config()->SetIntValue(QStringLiteral("dmx,ports,0,threshold"), 1900);
          window->StoreConfig();
        },
        QVariant()));
    QVERIFY(EventLoopWait::Until([&] { return panel.isNull(); }, 5000));
    QVERIFY(EventLoopWait::Until([&] { return window->Queue().idle(); }, 10000));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QCOMPARE(read.Int("audio.volume"), 70);
    QCOMPARE(read.Int("dmx.ports.[0].threshold"), 1900);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kGeneral), nullptr);
  }

  // The model row names the model as the catalogue does, model 0 included, and follows an
  // applied model at once, with the Ports row's label.
  void modelRowFollowsTheAppliedModel() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\npreferredModel = 0;\n"));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    SuperListBox* list = panel->SettingListBox();
    QCOMPARE(panel->modelText(), QStringLiteral("Unknown  Generic Vestro"));
    QCOMPARE(list->CellText(HardwareEditorPanel::kPortsRow, 0), QStringLiteral("Ports/Modules"));
    auto* model = Choose<ModelEditorPanel>(panel, HardwareEditorPanel::kModelRow);
    QVERIFY(model);
    model->DoSelectModel(224);
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    QCOMPARE(Read(section.StoredConfig()).Int("preferredModel"), 224);
    QCOMPARE(panel->modelText(),
             DeviceExtensions::GetModelFromID(224) + QStringLiteral("  ") + DeviceExtensions::GetNameFromID(224));
    QCOMPARE(list->CellText(HardwareEditorPanel::kPortsRow, 0), HardwareEditorPanel::PortsLabel(224));
  }

  // At the smallest window the Hardware list and the model page beside it read whole in either
  // font and palette: "Ports/Modules" and "Generic Vestro" take the room the page leaves, and each
  // model's title and the "(LIVE)" mark of the connected one fit beside its picture.
  void hardwareTextsReadWhole_data() {
    WindowFit::AddPaletteAndFontRows();
  }
  void hardwareTextsReadWhole() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\npreferredModel = 0;\n"));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* model = Choose<ModelEditorPanel>(panel, HardwareEditorPanel::kModelRow);
    QVERIFY(model);
    const QString shot =
        QStringLiteral("hardware-no-model-800x600-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QStringList problems = WindowFit::RunAt(*section.window, QSize(800, 600), points, shot);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    const WindowFit::ScopedFontSize font(points);
    WindowFit::Settle(*section.window);
    // The words column of the model list holds the longest title with the "(LIVE)" mark, drawn in
    // its bold 11-pixel font beside the cell's insets.
    QFont bold = model->ModelList->font();
    bold.setPixelSize(11);
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    for (const qint64 id : ModelEditorPanel::ModelIDs()) {
      const QString title = DeviceExtensions::GetModelFromID(id) + u' ' + DeviceExtensions::GetNameFromID(id) +
                            QStringLiteral("  (LIVE)");
      QVERIFY2(metrics.horizontalAdvance(title) + 16 <= model->ModelList->columnWidth(2), qPrintable(title));
    }
  }

  // Ticking a model and applying it leaves no row lit: the ticked row shows its tick on the
  // list's own ground, with no focus frame beside its box (the choice is made by mouse only).
  void appliedModelLeavesNoHighlight_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void appliedModelLeavesNoHighlight() {
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\npreferredModel = 0;\n"));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* model = Choose<ModelEditorPanel>(panel, HardwareEditorPanel::kModelRow);
    QVERIFY(model);
    SuperListBox* list = model->ModelList;
    QTRY_VERIFY(list->RowCount() > 2);
    constexpr int kTicked = 2;
    const QRect ticked = list->visualRect(list->model()->index(kTicked, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ticked.center());
    QCOMPARE(model->GetSelectedModel(), ModelEditorPanel::ModelIDs().at(kTicked));
    QVERIFY(section.Apply(panel->ApplyButton()));
    // Right of the box, the ticked row's first cell is drawn as the same cell of an unticked row.
    const QImage shown = list->viewport()->grab().toImage();
    shown.save(TestSupport::OutputDir() + QStringLiteral("/model-applied-%1.png").arg(DesktopAppearance::Name(dark)));
    const QRect plain = list->visualRect(list->model()->index(0, 0));
    const int boxRight = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 4;
    for (int y = 2; y < ticked.height() - 2; ++y)
      for (int x = boxRight; x < ticked.width(); ++x)
        QVERIFY2(shown.pixel(ticked.left() + x, ticked.top() + y) == shown.pixel(plain.left() + x, plain.top() + y),
                 qPrintable(QStringLiteral("%1,%2 of the ticked row").arg(x).arg(y)));
    QVERIFY(list->SelectedRows().isEmpty());
  }

  // The model block's five rows are chosen as one: any of them opens the model page (a fresh one
  // for another row of the block) and the window keeps the block's name.
  void modelBlockIsChosenAsOne() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kHardwareConfig));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    QPointer<ModelEditorPanel> first = Choose<ModelEditorPanel>(panel, HardwareEditorPanel::kModelRow + 3);
    QVERIFY(first);
    QCOMPARE(section.window->lastPages()->hardware, QStringLiteral(" "));
    QPointer<ModelEditorPanel> second = Choose<ModelEditorPanel>(panel, HardwareEditorPanel::kModelRow);
    QVERIFY(second);
    QVERIFY(second != first);
    // The page left is released.
    QVERIFY(EventLoopWait::Until([&] { return first.isNull(); }, 2000));
    QVERIFY(Choose<AudioEditorPanel>(panel, HardwareEditorPanel::kAudioRow));
    QCOMPARE(section.window->lastPages()->hardware, QStringLiteral("Audio"));
  }

  // Without an "lcd" group the corners show blank and "?", and the brightness is 100 %; the Ports
  // row shows that its page is not built yet.
  void defaultsAndPagesNotYetBuilt() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\npreferredModel = 224;\n"));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    auto* lcd = Choose<LCDDisplayEditorPanel>(panel, HardwareEditorPanel::kDisplayRow);
    QVERIFY(lcd);
    QCOMPARE(lcd->BrightnessSlider()->value(), 100);
    QCOMPARE(lcd->LCDSample()->textBL(), QStringLiteral("?"));
    QVERIFY(!panel->touched());
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kPortsRow);
    QVERIFY(panel->currentPage());
    QVERIFY(panel->currentPage()->findChild<QLabel*>(QStringLiteral("NotAvailableLabel")));
  }
};

VS_TEST(HardwareSectionTest)
#include "HardwareSection_test.moc"
