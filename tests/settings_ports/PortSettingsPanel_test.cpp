// The port table as Settings > Hardware > Ports shows it in a show editor window: the show on
// Apache (the file channel), live records and commands through the fake controller, and every
// "/show.cfg" stored read back with libconfig.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include "../settings_pages/SettingsPagesTestSupport.h"
#include "../status_iomodules/ModuleRecordBuilder.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HardwareEditorPanel.h"
#include "PortSettingsPanel.h"
#include "NumberShapes.h"
#include "PortTable.h"
#include "ShowConfig.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/ShowWarnings.h"
#include "options/ChannelOptionsWindow.h"
#include "options/PortNameEditorWindow.h"

using SettingsTest::Read;

namespace {
// A VM-3D (four module slots) with two configured ports it does not have.
const QByteArray kPortsConfig =
    "name = \"Demo\";\npreferredModel = 8352;\ndmx = {\n  universeCount = 2;\n  ports = (\n"
    "    { type = 10; direction = 2; universe = 2; speed = 3; },\n"
    "    { type = 20; direction = 20; channels = ( { mode = 1; io = 5; } ); },\n"
    "    { },\n"
    "    { type = 24; direction = 24; portID = 1; },\n"
    "    { type = 30; direction = 30; hubID = 3; },\n"
    "    { type = 1; name = \"Extra\"; }\n  );\n};\n";

QList<qint64> Tags(const SuperListBox* list) {
  QList<qint64> tags;
  for (qint64 row = 0; row < list->RowCount(); ++row) tags << list->RowTag(row).toLongLong();
  return tags;
}

// The name a screen reader reads for the row's cell, through the list's accessible table.
QString ReaderText(SuperListBox& list, qint64 row) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
  QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(int(row), 0) : nullptr;
  return cell ? cell->text(QAccessible::Name) : QString();
}

// Resizes the window and waits until it has that size and the layouts it posted have run, so a
// picture taken then shows the window laid out at that size.
bool ResizeTo(QWidget& window, QSize size) {
  window.resize(size);
  return EventLoopWait::Until([&] { return window.size() == size; }, 10000) && EventLoopWait::Turn();
}
}  // namespace

class PortSettingsPanelTest : public QObject {
  Q_OBJECT

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app;
  // A controller of its own for each test: Apache in front of the fake controller.
  std::unique_ptr<ControllerPeer> peer;
  std::unique_ptr<ApachePeer> apache;
  std::unique_ptr<Vestro> vestro;
  QPointer<ShowEditorWindow> window;
  HardwareEditorPanel* hardware = nullptr;
  PortSettingsPanel* ports = nullptr;

  bool Push(const QByteArray& record) { return peer->Command(QStringLiteral("hex ") + record.toHex()); }

  // Opens the show with `file` and the Ports page of its Hardware section, live.
  bool OpenPorts(const QByteArray& file) {
    if (!apache->WriteFile(kShow + QStringLiteral("show.cfg"), file)) return false;
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    window->SelectItemByName(QStringLiteral("Hardware"), QStringLiteral("SETTINGS"));
    hardware = dynamic_cast<HardwareEditorPanel*>(window->currentPanel());
    if (!hardware || !EventLoopWait::Until([&] { return hardware->config != nullptr; }, 10000)) return false;
    SettingsTest::Section::Click(hardware->SettingListBox(), HardwareEditorPanel::kPortsRow);
    ports = dynamic_cast<PortSettingsPanel*>(hardware->currentPage());
    return ports != nullptr;
  }

  // Presses a cell of a row as the user does: x is in the list's row coordinates.
  void Press(qint64 row, int x) {
    SuperListBox* list = ports->PortList();
    list->scrollTo(list->model()->index(int(row), 0));
    const QRect cell = list->visualRect(list->model()->index(int(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
  }
  int LabelX() const { return ports->columns().labelLeft + ports->columns().labelWidth / 2; }
  int TypeX() const { return ports->columns().typeLeft + ports->columns().typeWidth / 2; }
  int FunctionX() const { return ports->columns().functionLeft + 20; }

  // Chooses the entry of the type menu that the next press opens.
  void ChooseTypeOnOpen(const QString& entry) {
    QTimer::singleShot(0, this, [entry] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      for (QAction* action : menu->actions()) {
        if (action->text().trimmed() != entry) continue;
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
      menu->close();
      QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
    });
  }

  bool Apply() {
    peer->Clear();
    QTest::mouseClick(hardware->ApplyButton(), Qt::LeftButton);
    return peer->WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000);
  }

 private slots:
  void initTestCase() {
    HardwareEditorPanel::Register();
    HardwareEditorPanel::SetPortsMaker([](EditorWindow*) { return new PortSettingsPanel; });
    app = EditorTest::MakeApp();
  }

  void init() {
    peer = std::make_unique<ControllerPeer>();
    apache = std::make_unique<ApachePeer>();
    QVERIFY(peer->Start());
    apache->ForwardOtherRequestsTo(peer->port());
    QVERIFY(apache->Start());
    vestro = EditorTest::Controller(*apache, kShow);
    // A controller whose live channel opens once it has an address.
    vestro->model = 100;
    vestro->setIPAddress(QString());
    vestro->setIPAddress(apache->address());
    QVERIFY(peer->WaitFor(QStringLiteral("OPEN"), 10000));
  }

  void cleanup() {
    if (window) EditorTest::Dismiss(window);
    presenter.shown.clear();
    presenter.answers.clear();
    vestro.reset();
    apache.reset();
    peer.reset();
  }

  void cleanupTestCase() {
    HardwareEditorPanel::SetPortsMaker(nullptr);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware), nullptr);
  }

  // The Ports row's mark and the Ports page read the same slots: modules reported while the
  // window's show is the controller's active one count; a slot that changes while it is not
  // becomes "not reported" (240) on both, and the mark agrees with the page's cells each time.
  void portsRowMarkAgreesWithThePage() {
    QVERIFY(OpenPorts("name = \"Demo\";\npreferredModel = 8352;\ndmx = {\n  universeCount = 2;\n  ports = (\n"
                      "    { type = 10; direction = 2; universe = 1; },\n"
                      "    { type = 20; direction = 20; channels = ( { mode = 1; io = 5; } ); },\n"
                      "    { },\n    { type = 24; direction = 24; portID = 1; }\n  );\n};\n"));
    const auto pageWarns = [this] {
      const QList<quint8>& modules = ports->live().moduleMap();
      for (qint64 port = 0; port < 4; ++port) {
        if (PortTable::DescribeType(*hardware->config, port, modules).warned) return true;
        const PortTable::FunctionCell function = PortTable::DescribeFunction(*hardware->config, port, modules, 200);
        if (function.tinted || !function.warning.isEmpty()) return true;
      }
      return false;
    };
    struct Step {
      bool active;
      QList<quint8> reported;
      QList<quint8> known;
      bool warned;
    };
    // Slot 4 holds a relay module where port 4 is a MIDI port.
    const QList<Step> steps = {
        {true, {14, 4, 255, 5}, {14, 4, 255, 5, 255, 255, 255, 255}, true},
        {false, {14, 4, 255, 7}, {14, 4, 255, 240, 255, 255, 255, 255}, false},
        {true, {14, 4, 255, 5}, {14, 4, 255, 5, 255, 255, 255, 255}, true},
    };
    for (const Step& step : steps) {
      window->setIsActive(step.active);
      QVERIFY(Push(ModuleRecordBuilder::StatusRecord(step.reported)));
      QVERIFY(EventLoopWait::Until(
          [&] { return ports->live().moduleMap() == step.known && hardware->moduleMap() == step.known; }, 5000));
      QCOMPARE(pageWarns(), step.warned);
      QCOMPARE(hardware->portsWarning(), pageWarns());
      QCOMPARE(hardware->SettingListBox()->BadgeList(HardwareEditorPanel::kPortsRow).size(), step.warned ? 1 : 0);
      // The mark's tool tip says what it means.
      QCOMPARE(hardware->SettingListBox()->CellValue(HardwareEditorPanel::kPortsRow, 0, Qt::ToolTipRole).toString(),
               step.warned ? ShowWarnings::Meaning(ShowWarnings::kPortWarning) : QString());
    }
  }

  // The model block carries the warning mark when the connected controller is another model; an
  // offline project never does.
  void modelMarkFollowsTheConnectedModel_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("marked");
    QTest::newRow("same model") << qint64(8352) << true << false;
    QTest::newRow("same model, other variant") << qint64(8352 | 0x0F0F) << true << false;
    QTest::newRow("other model") << qint64(8256) << true << true;
    QTest::newRow("offline project") << qint64(8256) << false << false;
  }
  void modelMarkFollowsTheConnectedModel() {
    QFETCH(qint64, model);
    QFETCH(bool, real);
    QFETCH(bool, marked);
    vestro->model = model;
    vestro->setIsRealDevice(real);
    QVERIFY(OpenPorts(kPortsConfig));
    QCOMPARE(hardware->modelWarning(), marked);
    // The block's tool tip names its model and, while marked, what the mark means and what the
    // controller is.
    const QString tip =
        hardware->SettingListBox()->CellValue(HardwareEditorPanel::kModelRow, 0, Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(hardware->modelText()), qPrintable(tip));
    QCOMPARE(tip.contains(QStringLiteral("The controller is not the model this show is set up for.")), marked);
    QCOMPARE(tip.contains(QStringLiteral(" It is a ") + HardwareEditorPanel::ModelText(model & 0xF0F0)), marked);
  }

  // A navigation to "Settings/Hardware/Ports/n" opens the Ports page at the port of module n.
  void navigationArrivesAtAPort_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<qint64>("port");
    QTest::newRow("port 1") << "Settings/Hardware/Ports/1" << qint64(0);
    QTest::newRow("port 4") << "Settings/Hardware/Ports/4" << qint64(3);
    QTest::newRow("no port") << "Settings/Hardware/Ports/x" << qint64(-1);
  }
  void navigationArrivesAtAPort() {
    QFETCH(QString, destination);
    QFETCH(qint64, port);
    QVERIFY(apache->WriteFile(kShow + QStringLiteral("show.cfg"), kPortsConfig));
    window = EditorTest::Open(vestro.get(), kShow);
    QVERIFY(window);
    window->resize(1000, 700);
    window->show();
    window->NavigateTo(destination);
    QVERIFY(EventLoopWait::Until(
        [&] {
          hardware = dynamic_cast<HardwareEditorPanel*>(window->currentPanel());
          ports = hardware ? dynamic_cast<PortSettingsPanel*>(hardware->currentPage()) : nullptr;
          return ports != nullptr;
        },
        10000));
    QCOMPARE(hardware->SettingListBox()->selectedRow(), HardwareEditorPanel::kPortsRow);
    const qint64 row = ports->PortList()->selectedRow();
    QCOMPARE(row < 0 ? -1 : ports->PortList()->RowTag(row).toLongLong(), port);
    QVERIFY(window->lastPages()->hardwareSubpanel.isEmpty());
  }

  // The rows, the live modules and LEDs, a type change through the menu, the sync, a label typed
  // in its popover: one Apply stores them all, and nothing else of the file changes.
  void editsReachTheFile() {
    QVERIFY(OpenPorts(kPortsConfig));
    SuperListBox* list = ports->PortList();
    QCOMPARE(Tags(list), (QList<qint64>{0, 1, 2, 3, -1, 4, 5}));
    QCOMPARE(ports->TitleLabel()->text(), QStringLiteral("Module Settings"));
    // The show is the controller's active show: the sync button shows, and goes with that.
    QVERIFY(ports->isActive());
    QVERIFY(ports->TypeSyncButton()->isVisible());
    window->setIsActive(false);
    QVERIFY(!ports->isActive());
    QVERIFY(!ports->TypeSyncButton()->isVisible());
    window->setIsActive(true);
    QVERIFY(ports->isActive());
    QVERIFY(ports->TypeSyncButton()->isVisible());
    QVERIFY(!ports->TypeSyncButton()->isEnabled());
    // Slot 4 (the relay module) does not fit port 4's MIDI type.
    QVERIFY(Push(ModuleRecordBuilder::StatusRecord({14, 4, 255, 5})));
    QVERIFY(EventLoopWait::Until([&] { return ports->live().moduleMap()[3] == 5; }, 5000));
    QVERIFY(ports->TypeSyncButton()->isEnabled());
    QVERIFY(Push(ModuleRecordBuilder::FrontPanelRecord({1})));
    QVERIFY(EventLoopWait::Until([&] { return ports->live().shown(0) != QColor(Qt::black); }, 5000));

    QTest::mouseClick(ports->TypeSyncButton(), Qt::LeftButton);
    QVERIFY(!ports->TypeSyncButton()->isEnabled());
    QVERIFY(hardware->touched());

    // The first press selects; the next on the Type cell opens the menu.
    Press(0, TypeX());
    QCOMPARE(list->selectedRow(), 0);
    ChooseTypeOnOpen(QStringLiteral("DMX 5-pin XLR Male"));
    Press(0, TypeX());
    QCOMPARE(ports->selectedTypeRow(), -1);

    Press(1, LabelX());
    Press(1, LabelX());
    PortNameEditorWindow* label = ports->labelPopover();
    QVERIFY(label);
    QCOMPARE(ports->selectedLabelRow(), 1);
    QTest::keyClicks(label->NameField(), QStringLiteral("Stage"));
    QTest::keyClick(label->NameField(), Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([&] { return !ports->labelPopover() && ports->selectedLabelRow() == -1; }, 5000));

    QVERIFY(Apply());
    const Read read(apache->ReadFile(kShow + QStringLiteral("show.cfg")));
    QVERIFY(read.ok);
    QCOMPARE(read.Int("dmx.ports.[0].type"), 11);
    QCOMPARE(read.Int("dmx.ports.[0].direction"), 1);
    QCOMPARE(read.Int("dmx.ports.[0].universe"), 2);
    QVERIFY(!read.Exists("dmx.ports.[0].speed"));
    std::string name;
    QVERIFY(read.config.lookupValue("dmx.ports.[1].name", name));
    QCOMPARE(QString::fromStdString(name), QStringLiteral("Stage"));
    QCOMPARE(read.Int("dmx.ports.[1].channels.[0].io"), 5);
    QCOMPARE(read.Int("dmx.ports.[2].type"), 0);
    QCOMPARE(read.Int("dmx.ports.[3].type"), 21);
    QCOMPARE(read.Int("dmx.ports.[3].direction"), 21);
    QVERIFY(!read.Exists("dmx.ports.[3].portID"));
    // The sync also reaches the configured ports the model does not have: slots 5 and 6 are empty.
    QCOMPARE(read.Int("dmx.ports.[4].type"), 0);
    QVERIFY(!read.Exists("dmx.ports.[4].hubID"));
    QVERIFY(read.config.lookupValue("dmx.ports.[5].name", name));
    QCOMPARE(QString::fromStdString(name), QStringLiteral("Extra"));
    QCOMPARE(read.Int("dmx.universeCount"), 2);
  }

  // The option popover of an I/O port opens on its Function cell, highlights its row while open,
  // and an empty port opens none.
  void functionPopoverFollowsThePortType() {
    QVERIFY(OpenPorts(kPortsConfig));
    // Port 3 has no type on a model whose ports default to empty.
    Press(2, FunctionX());
    QCOMPARE(ports->PortList()->selectedRow(), 2);
    Press(2, FunctionX());
    QVERIFY(!ports->functionPopover());
    QCOMPARE(ports->selectedFunctionRow(), -1);
    Press(1, FunctionX());
    Press(1, FunctionX());
    QVERIFY(qobject_cast<IOOptionsWindow*>(ports->functionPopover()));
    QCOMPARE(ports->selectedFunctionRow(), 1);
    ports->functionPopover()->Close();
    QVERIFY(
        EventLoopWait::Until([&] { return !ports->functionPopover() && ports->selectedFunctionRow() == -1; }, 5000));
    QVERIFY(!hardware->touched());
  }

  // Without a mouse: arrows choose the port, F2 edits its label, Space opens its type menu and
  // Return its options; with no port chosen, or an empty one, the keys open nothing.
  void keyboardReachesEveryCell() {
    QVERIFY(OpenPorts(kPortsConfig));
    SuperListBox* list = ports->PortList();
    list->setFocus();
    list->setSelectedRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedRow(), 1);

    QTest::keyClick(list, Qt::Key_F2);
    PortNameEditorWindow* label = ports->labelPopover();
    QVERIFY(label);
    QCOMPARE(ports->selectedLabelRow(), 1);
    QVERIFY(EventLoopWait::Until([&] { return label->NameField()->hasFocus(); }, 5000));
    QTest::keyClicks(label->NameField(), QStringLiteral("Desk"));
    QTest::keyClick(label->NameField(), Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([&] { return !ports->labelPopover(); }, 5000));
    QCOMPARE(hardware->config->GetStringValue(QStringLiteral("dmx,ports,1,name"), QString()), QStringLiteral("Desk"));

    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(qobject_cast<IOOptionsWindow*>(ports->functionPopover()));
    ports->functionPopover()->Close();
    QVERIFY(EventLoopWait::Until([&] { return !ports->functionPopover(); }, 5000));

    list->setFocus();
    list->setSelectedRow(0);
    ChooseTypeOnOpen(QStringLiteral("DMX 5-pin XLR Male"));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(hardware->config->GetIntValue(QStringLiteral("dmx,ports,0,type"), -1), 11);
    QCOMPARE(ports->selectedTypeRow(), -1);

    // Port 3 has no type: no options.
    list->setSelectedRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!ports->functionPopover());
    QCOMPARE(window->currentPanel(), hardware);
    list->setSelectedRow(-1);
    for (const int key : {Qt::Key_F2, Qt::Key_Space, Qt::Key_Return}) QVERIFY(!ports->OpenCellEditorForKey(key));
    QVERIFY(!ports->labelPopover());
    QVERIFY(!ports->functionPopover());
  }

  // The ports the model does not have go only when the user agrees, all of them at once.
  void virtualPortsAreRemovedAfterAsking() {
    QVERIFY(OpenPorts(kPortsConfig));
    SuperListBox* list = ports->PortList();
    const qint64 header = 4;
    const QRect cell = list->visualRect(list->model()->index(int(header), 0));
    const QPoint mark(list->viewport()->width() - 26 + 7, cell.top() + 22 + 7);
    presenter.answers = {DialogPresenter::Button::Cancel};
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark);
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(Tags(list), (QList<qint64>{0, 1, 2, 3, -1, 4, 5}));
    QVERIFY(!hardware->touched());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark);
    QCOMPARE(presenter.shown.size(), 2);
    QCOMPARE(Tags(list), (QList<qint64>{0, 1, 2, 3}));
    QVERIFY(Apply());
    const Read read(apache->ReadFile(kShow + QStringLiteral("show.cfg")));
    QVERIFY(read.ok);
    QCOMPARE(read.config.lookup("dmx.ports").getLength(), 4);
    QCOMPARE(read.Int("dmx.ports.[3].portID"), 1);
  }

  // The page with a selected row and its open popovers, light and dark, left in the test output:
  // the open row's tile takes the selection colour, its text stays readable.
  void pictures() {
    QVERIFY(OpenPorts(kPortsConfig));
    for (const bool dark : {false, true}) {
      const DesktopAppearance::ScopedAppearance appearance(dark);
      const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
      // Presses right after a popover closed are that close's: press until one opens.
      QVERIFY(EventLoopWait::Until(
          [&] {
            Press(1, FunctionX());
            return ports->functionPopover() != nullptr;
          },
          5000));
      PortPopover* popover = ports->functionPopover();
      QVERIFY(
          ports->grab().save(TestSupport::OutputDir() + QStringLiteral("/port-table-function-open-%1.png").arg(theme)));
      QVERIFY(
          popover->grab().save(TestSupport::OutputDir() + QStringLiteral("/port-table-io-popover-%1.png").arg(theme)));
      popover->Close();
      QVERIFY(EventLoopWait::Until([&] { return !ports->functionPopover(); }, 5000));
      QVERIFY(EventLoopWait::Until(
          [&] {
            Press(3, LabelX());
            return ports->labelPopover() != nullptr;
          },
          5000));
      QVERIFY(
          ports->grab().save(TestSupport::OutputDir() + QStringLiteral("/port-table-label-open-%1.png").arg(theme)));
      ports->labelPopover()->Close();
      QVERIFY(EventLoopWait::Until([&] { return !ports->labelPopover(); }, 5000));
      ports->PortList()->setSelectedRow(-1);
      // The smallest window the program fits: every column's heading and cells still read.
      QVERIFY(ResizeTo(*window, QSize(800, 600)));
      QVERIFY(window->grab().save(TestSupport::OutputDir() + QStringLiteral("/port-table-800x600-%1.png").arg(theme)));
      window->resize(1000, 700);
    }
  }

  // At the smallest window every column reads whole in either font and palette: the ports' own
  // "Port A" labels as well as the placeholders, the headings and the Hardware list beside them.
  // Every port shows its label, cut if it must be, and a label cut has its whole in a tooltip.
  void columnsReadWholeAtTheSmallestWindow_data() {
    WindowFit::AddPaletteAndFontRows();
  }
  void columnsReadWholeAtTheSmallestWindow() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    QVERIFY(OpenPorts(kPortsConfig));
    const QString shot = QStringLiteral("port-table-fit-800x600-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QStringList problems = WindowFit::RunAt(*window, QSize(800, 600), points, shot);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    SuperListBox* list = ports->PortList();
    const QList<WindowFit::DrawnText> drawn = WindowFit::DrawnTexts(*list->viewport());
    const PortTable::Columns& columns = ports->columns();
    int labels = 0;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      if (list->RowTag(row).toLongLong() < 0) continue;
      const QRect cell = list->visualRect(list->model()->index(int(row), 0));
      if (cell.bottom() > list->viewport()->height()) break;
      const double left = cell.left() + columns.labelLeft, right = left + columns.labelWidth;
      QString label;
      for (const WindowFit::DrawnText& text : drawn) {
        const QPointF centre = text.box.center();
        if (centre.y() > cell.top() && centre.y() < cell.bottom() && centre.x() > left && centre.x() < right)
          label += text.text;
      }
      QVERIFY2(!label.isEmpty(), qPrintable(QStringLiteral("row %1 shows no label").arg(row)));
      ++labels;
      // A screen reader, moved along the rows by the arrow keys, reads the whole label.
      const QString read = ReaderText(*list, row);
      if (!label.endsWith(QChar(0x2026))) {
        QVERIFY2(read.startsWith(label), qPrintable(QStringLiteral("row %1 reads \"%2\"").arg(row).arg(read)));
        continue;
      }
      const QString start = label.chopped(1);
      const QStringList& tips = ports->toolTipStrings();
      QVERIFY2(std::any_of(tips.begin(), tips.end(),
                           [&](const QString& tip) { return tip.startsWith(start) && tip.size() > start.size(); }),
               qPrintable(QStringLiteral("row %1's label \"%2\" has no tooltip: %3").arg(row).arg(label, tips.join(u'|'))));
      // The label the row reads is the whole of the one it cuts, the text of its tooltip.
      const QString whole = read.section(QStringLiteral(", "), 0, 0);
      QVERIFY2(whole.startsWith(start) && whole.size() > start.size() && tips.contains(whole),
               qPrintable(QStringLiteral("row %1's label \"%2\" reads \"%3\"").arg(row).arg(label, read)));
    }
    QVERIFY(labels > 0);
  }

  // A show without a model has no ports to list: the empty table says why and what to do.
  void emptyTableSaysWhatToDo() {
    QVERIFY(OpenPorts("name = \"Demo\";\npreferredModel = 0;\n"));
    SuperListBox* list = ports->PortList();
    QCOMPARE(list->RowCount(), qint64(0));
    QCOMPARE(list->emptyText(), QStringLiteral("No ports to show: the show has no controller model.\n"
                                               "Choose the model at the top of the list at the left."));
    for (const bool dark : {false, true}) {
      const DesktopAppearance::ScopedAppearance appearance(dark);
      QVERIFY(ResizeTo(*window, QSize(800, 600)));
      const QImage image = list->viewport()->grab().toImage();
      const DesktopAppearance::TextSample banner =
          DesktopAppearance::MeasureText(image, QRect(40, 16, image.width() - 80, list->fontMetrics().height()));
      QVERIFY2(banner.inkPixels > 0 && banner.ratio >= DesktopAppearance::kTextContrast, qPrintable(banner.Describe()));
      QVERIFY(window->grab().save(
          TestSupport::OutputDir() +
          QStringLiteral("/port-table-no-model-800x600-%1.png").arg(DesktopAppearance::Name(dark))));
    }
  }

  // At the smallest window a port's name starts inside its cell: no part of it is cut at the
  // cell's left edge, whether it is "DMX" over the port's role or a letter.
  void portNamesStartInsideTheirCell_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("roles") << QByteArray("name = \"Demo\";\npreferredModel = 224;\n");
    QTest::newRow("letters") << kPortsConfig;
  }
  void portNamesStartInsideTheirCell() {
    QFETCH(QByteArray, file);
    QVERIFY(OpenPorts(file));
    for (const bool dark : {false, true}) {
      const DesktopAppearance::ScopedAppearance appearance(dark);
      QVERIFY(ResizeTo(*window, QSize(800, 600)));
      SuperListBox* list = ports->PortList();
      const QImage image = list->viewport()->grab().toImage();
      QVERIFY(image.save(TestSupport::OutputDir() + QStringLiteral("/port-table-names-%1-%2.png")
                                                       .arg(QString::fromLatin1(QTest::currentDataTag()),
                                                            DesktopAppearance::Name(dark))));
      const int portWidth = ports->columns().portWidth;
      int rows = 0;
      const qint64 physical = PortTable::PhysicalPorts(hardware->config->PreferredModel());
      for (qint64 row = 0; row < list->RowCount(); ++row) {
        // Headings, and the striped rows of ports the model does not have, have no plain ground.
        const qint64 port = list->RowTag(row).toLongLong();
        if (port < 0 || port >= physical) continue;
        const QRect cell = list->visualRect(list->model()->index(int(row), 0));
        if (cell.bottom() >= image.height()) break;
        ++rows;
        // The cell's first pixels are the row's own background, as in the gap after the column.
        for (int y = cell.top() + 4; y < cell.bottom() - 4; ++y)
          for (int x = cell.left(); x < cell.left() + 2; ++x)
            QVERIFY2(image.pixel(x, y) == image.pixel(cell.left() + portWidth + 2, y),
                     qPrintable(QStringLiteral("row %1 at %2,%3").arg(row).arg(x).arg(y)));
      }
      QVERIFY(rows > 0);
    }
  }

  // Records that are short or hostile change nothing outside their bounds; a port beyond the
  // eight module slots has a type menu of its own; a double press opens the port's module view.
  // A port number outside its module's ports in "/show.cfg", in every sign and length: the page
  // lays out and draws it, and a page only looked at writes nothing.
  void lookedAtNumbersOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("text");
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(0, ShowConfig::kModulePorts - 1))
      QTest::newRow(shape.name.constData()) << shape.text;
  }
  void lookedAtNumbersOutsideTheirRange() {
    QFETCH(QByteArray, text);
    const QByteArray file = "name = \"Demo\";\npreferredModel = 8256;\ndmx = {\n  ports = ( { type = 23; direction = 23; "
                            "portID = " + text + "; }, { type = 22; portID = " + text + "; }, { type = 24; portID = " +
                            text + "; } );\n};\n";
    const QString folder = apache->root() + u'/' + kShow;
    QVERIFY(apache->WriteFile(kShow + QStringLiteral("show.cfg"), file));
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(folder);
    const qsizetype logged = apache->AccessLog().size();
    QVERIFY(OpenPorts(file));
    QCOMPARE(ports->PortList()->RowCount(), 4);
    QVERIFY(!ports->PortList()->viewport()->grab().isNull());
    SettingsTest::Section::Click(hardware->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    QVERIFY(EditorTest::QueueIdle(window));
    QVERIFY(!hardware->touched());
    QCOMPARE(ShowFilesSnapshot::Writes(apache->AccessLog().mid(logged)), QList<QByteArray>());
    QCOMPARE(ShowFilesSnapshot::Files(folder), before);
  }

  void portsBeyondTheSlotsAndBadRecords() {
    QByteArray many = "name = \"Demo\";\npreferredModel = 8256;\ndmx = {\n  ports = ( ";
    for (int i = 0; i < 10; ++i) many += i ? ", { type = 10; }" : "{ type = 10; }";
    many += " );\n};\n";
    QVERIFY(OpenPorts(many));
    SuperListBox* list = ports->PortList();
    QCOMPARE(list->RowCount(), 11);
    window->setIsActive(true);
    QVERIFY(Push(ModuleRecordBuilder::StatusRecord({22, 22, 22, 22, 22, 22, 22, 22}).left(20)));
    QVERIFY(Push(QByteArray("FPIN\0\0\0\x08", 8)));
    QVERIFY(Push(ModuleRecordBuilder::StatusRecord({1})));
    QVERIFY(EventLoopWait::Until([&] { return ports->live().moduleMap()[0] == 1; }, 5000));
    Press(10, TypeX());
    ChooseTypeOnOpen(QStringLiteral("RS-485 Module"));
    Press(10, TypeX());
    QCOMPARE(ports->selectedTypeRow(), -1);
    QCOMPARE(hardware->config->GetIntValue(QStringLiteral("dmx,ports,9,type"), -1), 23);
    QCOMPARE(hardware->config->GetIntValue(QStringLiteral("dmx,ports,9,direction"), -1), 23);

    list->setSelectedRow(7);
    emit list->DoublePressed();
    QCOMPARE(window->lastPages()->status, QStringLiteral("I/O Modules"));
    QCOMPARE(window->lastPages()->statusSubpanel, QStringLiteral("7"));
  }
};

VS_TEST(PortSettingsPanelTest)
#include "PortSettingsPanel_test.moc"
