// The main road, end to end, as a technician takes it: the program's own application object and
// windows (discovery, navigator, open gate, show editor, transfers) against a simulated
// controller on a venue network of the test's own, under a real X server (xcb). The steps run in
// order on one controller and one program, each starting where the one before left off; the
// simulator's files are the proof of what the program stored.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <nlohmann/json.hpp>

#include "../editors/cues/CueEditorTestSupport.h"
#include "../editors/rules/RulesEditorTestSupport.h"
#include "../ui/rules/RuleViewTestSupport.h"
#include "AddFixtureWindow.h"
#include "App.h"
#include "AppDeviceWindows.h"
#include "ConsoleContainer.h"
#include "ConsoleLog.h"
#include "ConsoleSettingsPanel.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueCapturePanel.h"
#include "CuesEditorPanel.h"
#include "DMXEditorPanel.h"
#include "DMXFixtureEditorPanel.h"
#include "DMXKeys.h"
#include "DMXSettingsEditorPanel.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "DeviceSettingsDialogs.h"
#include "DisclosureListBox.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "FixtureResource.h"
#include "FunctionResource.h"
#include "FunctionsAddEventWindow.h"
#include "FunctionsEditorPanel.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LCDDisplayEditorPanel.h"
#include "LiveWindows.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorPanel.h"
#include "MulticastReceiver.h"
#include "NetworkSettingsAdvancedWindow.h"
#include "NetworkSettingsWindow.h"
#include "NetworkWindow.h"
#include "OLASource.h"
#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "PluginsEditorPanel.h"
#include "RecordingPresenter.h"
#include "RoadTestSupport.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorPanel.h"
#include "SACNMonitorWindow.h"
#include "ScopedInstall.h"
#include "ScriptedChooser.h"
#include "StallProbe.h"
#include "StationEditorPanel.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "WaitGuard.h"
#include "WebEngineTest.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/UniverseVisualizer.h"
#include "bundle/DownloadBundleWindow.h"
#include "catalogue/Device.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/PasswordWindow.h"
#include "dialogs/WindowShield.h"
#include "discovery/CommandMulticast.h"
#include "discovery/DeviceManager.h"
#include "editor/ConsoleView.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "fixtures/FixtureLibrary.h"
#include "graphs/BarGraph.h"
#include "help/HelpRegionControl.h"
#include "lists/VSResourceListBox.h"
#include "navigator/NavigatorWindow.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/ColorPropertyPalette.h"
#include "popovers/ColorPropertyWindow.h"
#include "sourcelist/SourceList.h"
#include "view/VSRuleView.h"
#include "views/CPUInfoViewPanel.h"
#include "views/LogViewPanel.h"
#include "web/LiveWebViewPanel.h"

namespace {
const QString kPassword = QStringLiteral("gala-2026");
const QByteArray kGalaConfig =
    "name = \"Gala\";\ndmx = {\n    universeCount = 1;\n    universes = (\n        {\n"
    "            name = \"Universe 1\";\n            channels = 512;\n        }\n    );\n};\n";  // A cue's record file
                                                                                                 // with levels on some
                                                                                                 // channels (channel ->
                                                                                                 // level).
QByteArray CueFile(qint64 id, const QString& name, const QMap<qint64, qint64>& levels) {
  CueResource cue(id);
  cue.name = name;
  cue.mask = QByteArray(int(cue.channels / 8), '\0');
  cue.levels = QByteArray(int(cue.channels), '\0');
  for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
    cue.mask[int((it.key() - 1) / 8)] =
        char(quint8(cue.mask.at(int((it.key() - 1) / 8))) | (0x80 >> ((it.key() - 1) % 8)));
    cue.levels[int(it.key() - 1)] = char(it.value());
  }
  return cue.StringValue();
}
}  // namespace

class MainRoadTest : public QObject {
  Q_OBJECT

  QTemporaryDir mHome;
  ControllerSimulator mSimulator;
  std::unique_ptr<RecordingPresenter> mPresenter;
  ScriptedChooser mChooser;
  // The device windows the navigator's Device menu opens, as the program installs them.
  AppDeviceWindows mDeviceWindows;
  std::unique_ptr<App> mApp;
  QPointer<NavigatorWindow> mNavigator;
  QPointer<Vestro> mController;
  QPointer<ShowEditorWindow> mEditor;
  // The editor's native window and place as it first opened.
  WId mEditorNative = 0;
  QPoint mEditorPlace;
  int mPrompts = 0;

  VSDeviceListBox& Devices() { return *mNavigator->DeviceList(); }
  qint64 ControllerRow() { return Devices().RowForDevice(mController); }
  QStringList ShowRows() {
    QStringList names;
    const qint64 row = ControllerRow();
    for (qint64 r = row + 1; row >= 0 && r < Devices().RowCount() && Devices().RowDepth(r) > 0; ++r)
      names << Devices().CellText(r, VSDeviceListBox::kName);
    return names;
  }
  qint64 State() { return VSDeviceListBox::StatusCode(Devices().CellText(ControllerRow(), VSDeviceListBox::kStatus)); }
  // The controller's row, selected and opened into its shows from the keyboard.
  void OpenControllerRow() {
    Road::ClickRow(Devices(), ControllerRow());
    QTest::keyClick(&Devices(), Qt::Key_Right);
  }
  // Answers the password prompt the way the user does; false when none came.
  bool AnswerPasswordPrompt(const QString& picture = QString()) {
    if (!EventLoopWait::Until([] { return Road::Window<PasswordWindow>() != nullptr; }, 10000)) return false;
    PasswordWindow* prompt = Road::Window<PasswordWindow>();
    ++mPrompts;
    if (!picture.isEmpty() && !Road::Picture(prompt, picture)) return false;
    QTest::keyClicks(prompt->PasswordField, kPassword);
    QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
    return EventLoopWait::Until([] { return Road::Window<PasswordWindow>() == nullptr; }, 5000);
  }

  // Opens the editor of a TRIGGERS item by clicking it in the editor window's navigator, waits
  // for its empty list, adds a record with the "+" button and types its name over the one given:
  // the editor, none when it is not of that kind or the record did not come.
  template <typename Panel>
  Panel* NewRecordIn(const QString& item, const QString& name) {
    SourceList* list = mEditor->SourceListControl();
    const qint64 row = list->RowNumberOfItem(list->ChildWithParent(item, QStringLiteral("TRIGGERS")));
    if (row < 0) return nullptr;
    // The navigator's rows are 20 high; the window shows it unscrolled.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, int(row) * 20 + 10));
    auto* panel = dynamic_cast<Panel*>(mEditor->currentPanel());
    if (!panel || !RulesEditorTest::Show::Loaded(panel, 0)) return nullptr;
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    if (panel->ObjectList()->RowCount() != 1 || panel->newResource() != 1) return nullptr;
    RulesEditorTest::Retype(Header(panel)->NameField(), name);
    return panel;
  }
  static RecordHeaderPanel* Header(RulesEditorPanel* rules) { return rules->propertiesPanel(); }
  static RecordHeaderPanel* Header(TimersEditorPanel* timers) { return timers->panelHeader(); }
  // Applies the editor's new record with its button, then waits for its file on the card, for
  // the controller to be told the reload line and for the list to show the record as stored: the
  // record the file decodes to, none when any of them did not come.
  template <typename Record>
  std::shared_ptr<Record> ApplyAndRead(ListEditorPanel* panel, const QString& file, const QString& reload) {
    mSimulator.controller().Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    const QString path = QStringLiteral("shows/Gala/") + file;
    if (!EventLoopWait::Until([&] { return mSimulator.card().Exists(path); }, 10000)) return nullptr;
    if (!mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=") + reload, 10000)) return nullptr;
    if (!RulesEditorTest::Show::Loaded(panel, 1) || panel->ApplyButton()->isEnabled()) return nullptr;
    return RulesEditorTest::Decoded<Record>(mSimulator.card().ReadFile(path));
  }
  // Clicks the first part of the rule view that reads so (RuleViewSupport::Describe) where it is
  // drawn; false when the view has none.
  static bool ClickPart(VSRuleView* view, const QString& reads) {
    const VSRulePart::Part part = RuleViewSupport::Find(*view, reads);
    if (part) QTest::mouseClick(view, Qt::LeftButton, {}, RuleViewSupport::Centre(*part));
    return part != nullptr;
  }
  // Types a value into the field of the rule view that reads so, ending with Return.
  static bool TypeInPart(VSRuleView* view, const QString& reads, const QString& typed) {
    if (!ClickPart(view, reads)) return false;
    QTest::keyClicks(view, typed);
    QTest::keyClick(view, Qt::Key_Return);
    return true;
  }

  // Clicks an item of the editor window's navigator, as the user opens an editor: the panel it
  // shows, none when it is not of that kind. The navigator's rows are 20 high; the window is tall
  // enough to show them all unscrolled.
  template <typename Panel>
  Panel* OpenItem(const QString& item, const QString& section) {
    // Large enough for the whole navigator, as a technician makes it.
    if (mEditor->width() < 1000 || mEditor->height() < 760) mEditor->resize(1000, 760);
    mEditor->activateWindow();
    QApplication::setActiveWindow(mEditor);
    SourceList* list = mEditor->SourceListControl();
    const qint64 row = list->RowNumberOfItem(list->ChildWithParent(item, section));
    if (row < 0 || (row + 1) * 20 > list->height()) return nullptr;
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, int(row) * 20 + 10));
    return dynamic_cast<Panel*>(mEditor->currentPanel());
  }
  // The row of a list whose first cell reads exactly so (indentation included); -1 when none.
  static qint64 RowReading(SuperListBox* list, const QString& text) {
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (list->CellText(row, 0) == text) return row;
    return -1;
  }
  // A settings section once its configuration has arrived.
  template <typename Panel>
  Panel* OpenSection(const QString& item) {
    auto* panel = OpenItem<Panel>(item, QStringLiteral("SETTINGS"));
    // Loaded, and nothing more on its way from the card.
    return panel && EventLoopWait::Until([&] { return panel->config != nullptr && mEditor->Queue().idle(); }, 10000)
               ? panel
               : nullptr;
  }
  // Clicks a row of a settings section's page list: the page it shows, none when it is not one of
  // that kind.
  template <typename Page, typename Section>
  static Page* ChoosePage(Section* section, SuperListBox* list, qint64 row) {
    if (row < 0) return nullptr;
    list->scrollTo(list->model()->index(int(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(int(row), 0)).center());
    return dynamic_cast<Page*>(section->currentPage());
  }
  // Presses a section's Apply and waits for its end: the controller told to load the file again
  // (the stored "/show.cfg" as libconfig reads it), or the user told why not. An Apply that starts
  // no store and says nothing fails at once; the guard is only against a hang, far past any load.
  Road::Config ApplySettings(QAbstractButton* apply, const QString& reload = QStringLiteral("LOAD CONFIG")) {
    mSimulator.controller().Clear();
    const qsizetype told = mPresenter->shown.size();
    const auto said = [&] { return mPresenter->messages().mid(told).join(QStringLiteral(" | ")); };
    const auto missing = [](const QString& why) { return Road::Config(Road::Config::Missing{why}); };
    QTest::mouseClick(apply, Qt::LeftButton);
    // The click has run the section's Apply: its store is the window's from here on.
    if (!mEditor->storesPending() && mPresenter->shown.size() == told)
      return missing(QStringLiteral("Apply (%1) started no store and said nothing")
                         .arg(apply->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    const QString line = QStringLiteral("EXE usr=-1 cmd=") + reload;
    constexpr int kHangGuardMs = 180000;
    if (!EventLoopWait::Until(
            [&] { return mSimulator.controller().Pending().contains(line) || mPresenter->shown.size() > told; },
            kHangGuardMs))
      return missing(QStringLiteral("no end of the store after %1 s (a hang); the controller heard: %2")
                         .arg(kHangGuardMs / 1000)
                         .arg(mSimulator.controller().Pending().join(QStringLiteral(" | "))));
    if (mPresenter->shown.size() > told) return missing(QStringLiteral("the Apply was told: ") + said());
    mSimulator.controller().Clear();
    return Road::Config(mSimulator.card().ReadFile(QStringLiteral("shows/Gala/show.cfg")));
  }
  // Follows a link of a panel's help page, as the help popover hands it to the panel's region.
  static bool FollowHelpLink(HelpRegionControl* region, const QString& link) {
    return region && region->HandleInternalLinkEvent(link);
  }
  // Moves the pointer onto the button at the right of a list row and clicks it.
  static bool ClickRowButton(SuperListBox& list, qint64 row) {
    const QRect rect = list.RowRect(row);
    const QPoint at(list.columnViewportPosition(0) + list.columnWidth(0) - 10, rect.center().y());
    // The pointer moves over the window on top there: the list's own.
    list.window()->raise();
    list.window()->activateWindow();
    if (!EventLoopWait::WindowActive(list.window())) return false;
    QTest::mouseMove(list.viewport(), at);
    // The button lights up under the pointer, then takes the click.
    if (!EventLoopWait::Until([&] { return list.hoverButtonRow() == row; }, 5000)) return false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    return true;
  }

  // The cue stack editor of the window on the named stack, once it has listed and loaded its
  // cues; none when it did not.
  static CuesEditorPanel* OpenStack(ShowEditorWindow* window, const QString& name, int cues) {
    if (!EventLoopWait::Until([&] { return window->stackList.contains(name); }, 10000)) return nullptr;
    window->SelectItemByName(name, QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(window->currentPanel());
    return panel && CueEditorTest::Show::Loaded(panel, cues) ? panel : nullptr;
  }

 private slots:
  void initTestCase() {
    // The program's preferences, and anything else it keeps, in a home of the test's own.
    qputenv("XDG_CONFIG_HOME", mHome.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", mHome.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", mHome.path().toUtf8());

    ControllerSimulator::Identity identity;
    identity.activeShow = QStringLiteral("Gala");
    QVERIFY2(mSimulator.Start(identity, 80, kPassword), qPrintable(mSimulator.errorText()));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Gala/show.cfg"), kGalaConfig));
    for (const char* folder : {"cues", "presets", "functions", "handlers", "plugins", "fixtures"})
      QVERIFY(mSimulator.card().MakeFolder(QStringLiteral("shows/Gala/") + QLatin1String(folder)));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Gala/cues/Main/1.00.cue"),
                                        CueFile(100, QStringLiteral("Walk-in"), {{1, 128}, {2, 128}})));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Gala/cues/Main/2.00.cue"),
                                        CueFile(200, QStringLiteral("House out"), {{1, 0}, {2, 0}})));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Rehearsal/show.cfg"), "name = \"Rehearsal\";\n"));

    // Messages are answered as a cautious user does (Cancel), and every one is kept: the road
    // meets none.
    mPresenter = std::make_unique<RecordingPresenter>(DialogPresenter::Button::Cancel);
    // The fixture library holds the example definitions the program ships from the first start.

    // The editors, console and windows the program registers as it starts.
    CuesEditorPanel::Register();
    RulesEditorPanel::Register();
    ConsoleContainer::Register();
    DMXEditorPanel::Register();
    DMXFixtureEditorPanel::Register();
    FunctionsEditorPanel::Register();
    GeneralEditorPanel::Register();
    HardwareEditorPanel::Register();
    MacrosEditorPanel::Register();
    PluginsEditorPanel::Register();
    LiveWebViewPanel::Register();
    StatusEditorPanel::Register();
    App::Services services;
    services.internetTest = [] { return false; };
    services.showNetworkSettings = [](Device* device) { DeviceSettingsDialogs::ShowNetworkSettings(device); };
    mApp = std::make_unique<App>(std::move(services));
    mApp->SetToolWindowMaker(QStringLiteral("DiagnosticsShowNetworkInfo"), [] { return new NetworkWindow; });
    mApp->SetToolWindowMaker(QStringLiteral("DiagnosticsSACN"), [] { return new SACNMonitorWindow; });
    LiveWindows::Register(*mApp);
    mApp->Event_Opening();
    mNavigator = dynamic_cast<NavigatorWindow*>(mApp->NavigatorWindow());
    QVERIFY(mNavigator);
    QVERIFY(EventLoopWait::WindowExposed(mNavigator));
  }

  void cleanupTestCase() {
    for (ShowEditorWindow* editor : Road::Windows<ShowEditorWindow>()) editor->close();
    mApp.reset();
    for (const char* kind :
         {EditorPanelRegistry::kCues, EditorPanelRegistry::kRules, EditorPanelRegistry::kTimers,
          EditorPanelRegistry::kDMX, EditorPanelRegistry::kFunctions, EditorPanelRegistry::kGeneral,
          EditorPanelRegistry::kHardware, EditorPanelRegistry::kMacros, EditorPanelRegistry::kPlugins,
          EditorPanelRegistry::kStatus, EditorPanelRegistry::kLiveWebView})
      EditorPanelRegistry::Register(QLatin1String(kind), nullptr);
    DMXEditorPanel::SetFixturePatchMaker(nullptr);
    ConsoleView::SetContainerMaker(nullptr);
  }

  // Discovery finds the controller by multicast; opened, it asks for the password once and
  // lists the shows on its card.
  void navigatorListsTheControllerAndItsShows() {
    QVERIFY(
        EventLoopWait::Until([&] { return Devices().FindDeviceBySerial(mSimulator.identity().serialNumber); }, 15000));
    mController = qobject_cast<Vestro*>(Devices().FindDeviceBySerial(mSimulator.identity().serialNumber));
    QVERIFY(mController);
    const qint64 row = ControllerRow();
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kName), mSimulator.identity().deviceName);
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kAddress), QStringLiteral("127.0.0.1"));
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kVersion), mSimulator.identity().firmware);
    // The live channel comes up through the card's server to the fake controller.
    QVERIFY2(
        EventLoopWait::Until([&] { return State() == Device::kStateAnswering; }, 15000),
        qPrintable(
            QStringLiteral("state %1; controller: %2").arg(State()).arg(mSimulator.controller().Pending().join(u' '))));

    OpenControllerRow();
    QVERIFY2(AnswerPasswordPrompt(QStringLiteral("password-prompt")), "no password prompt");
    QVERIFY(EventLoopWait::Until([&] { return ShowRows() == QStringList{"Gala", "Rehearsal"}; }, 10000));
    QVERIFY(Road::Picture(mNavigator, QStringLiteral("navigator")));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // Return on a show opens it: the gate lets it through with the password already given, and the
  // show editor window opens on it.
  void openingAShowOpensItsEditor() {
    const qint64 gala = Devices().FindShowForDevice(mController, QStringLiteral("Gala"));
    QVERIFY(gala > ControllerRow());
    Road::ClickRow(Devices(), gala);
    QTest::keyClick(&Devices(), Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([] { return Road::Window<ShowEditorWindow>() != nullptr; }, 15000));
    mEditor = Road::Window<ShowEditorWindow>();
    QCOMPARE(mEditor->EditorShowPath(), QStringLiteral("shows/Gala/"));
    QCOMPARE(mEditor->vestro(), mController.data());
    QVERIFY(EventLoopWait::WindowExposed(mEditor));
    mEditorNative = mEditor->winId();
    mEditorPlace = mEditor->pos();
    QCOMPARE(mPrompts, 1);
    QVERIFY(Road::Picture(mEditor, QStringLiteral("show-editor")));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // In the cue stack editor: a new stack, three cues whose levels are typed on the content page's
  // command line, each applied: the cue files on the card decode to those levels, and the
  // controller was told to load the cues.
  void cueStackEditedOnTheController() {
    QVERIFY(mEditor);
    mEditor->NavigateTo(QStringLiteral("Resources/Cues"));
    auto* cues = dynamic_cast<CuesEditorPanel*>(mEditor->currentPanel());
    QVERIFY(cues);
    cues->CreateNewCueStack(QStringLiteral("Finale"));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STACKS"), 10000));
    CuesEditorPanel* stack = OpenStack(mEditor, QStringLiteral("Finale"), 0);
    QVERIFY(stack);
    auto* page = qobject_cast<WebLibViewer*>(stack->ContentPage()->widget());
    QVERIFY(page);
    const struct {
      QString line;
      QString file;
      QList<qint64> channels;
      qint64 level;
    } typed[] = {{QStringLiteral("1 thru 4 @ 50"), QStringLiteral("1.00.cue"), {1, 2, 3, 4}, 128},
                 {QStringLiteral("5 @ full"), QStringLiteral("2.00.cue"), {5}, 255},
                 {QStringLiteral("6 thru 8 @ 25"), QStringLiteral("3.00.cue"), {6, 7, 8}, 64}};
    for (const auto& cue : typed) {
      // New waits for the listing the last Apply asked for: the user types once the new cue shows.
      const qint64 rows = stack->ObjectList()->RowCount();
      QTest::mouseClick(stack->NewButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until(
          [&] { return stack->ObjectList()->RowCount() == rows + 1 && stack->ObjectList()->selectedRow() >= 0; }, 20000));
      stack->ShowTabPanel(1);
      QVERIFY(
          WebPageScript::WaitFor(*page->page(), QStringLiteral("document.querySelector('.command-input') && "
                                                               "!document.querySelector('.command-input').disabled")));
      WebPageScript::TypeLine(*page->page(), QStringLiteral(".command-input"), cue.line);
      QVERIFY(EventLoopWait::Until([&] { return stack->ApplyButton()->isEnabled(); }, 20000));
      QTest::mouseClick(stack->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until(
          [&] { return mSimulator.card().Exists(QStringLiteral("shows/Gala/cues/Finale/") + cue.file); }, 20000));
    }
    QVERIFY(Road::Picture(mEditor, QStringLiteral("cue-stack-editor")));
    // The content page was the window's first web panel: the window kept its native window and
    // its place (made anew, it would jump back to where it opened and lose the focus).
    QCOMPARE(mEditor->winId(), mEditorNative);
    QCOMPARE(mEditor->pos(), mEditorPlace);
    for (const auto& cue : typed) {
      const std::shared_ptr<CueResource> stored =
          CueEditorTest::Decoded(mSimulator.card().ReadFile(QStringLiteral("shows/Gala/cues/Finale/") + cue.file));
      QVERIFY2(stored, qPrintable(cue.file));
      for (qint64 channel = 1; channel <= 9; ++channel)
        QCOMPARE(stored->ChannelValue(channel), cue.channels.contains(channel) ? cue.level : qint64(-1));
    }
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CUES"), 10000));
    // The Capture tab of the last cue: the running show's output captured into its channels.
    QTest::mouseClick(stack->TabButtons(), Qt::LeftButton, {}, stack->TabButtons()->tabRect(2).center());
    CueCapturePanel* capture = stack->CapturePanel();
    QVERIFY(capture && capture->active());
    QVERIFY(EventLoopWait::Until([&] { return capture->SnapshotButton()->isEnabled(); }, 10000));
    QTest::mouseClick(capture->SnapshotButton(), Qt::LeftButton);
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=0 cmd=Update Stack \"Finale\" Cue 3"), 10000));
    QVERIFY(EventLoopWait::Until([&] { return capture->SnapshotSuccessLabel()->isVisible(); }, 10000));
  }

  // In the global rules editor a new rule from the "+" button, named and built in its rule view
  // (whenever the show has loaded, set channel 12 to 50), applied; in the timers editor a new
  // timer named, timed from the keyboard and given a macro, applied. Their files on the card
  // decode to what was typed, and the controller was told to load each kind again.
  void ruleAndTimerStoredOnTheController() {
    QVERIFY(mEditor);
    // The window made large enough for the whole navigator, as a technician would.
    mEditor->resize(1000, 760);
    mEditor->activateWindow();
    QApplication::setActiveWindow(mEditor);
    QVERIFY(EventLoopWait::WindowActive(mEditor));
    auto* rules = NewRecordIn<RulesEditorPanel>(QStringLiteral("Global Rules"), QStringLiteral("Show start"));
    QVERIFY(rules);
    VSRuleView* view = rules->propertiesPanel()->RuleView();
    {
      MenuAnswers answers({QStringLiteral("The Show"), QStringLiteral("Set Channel")});
      // The whenever subject first, then the action: each menu reads "Choose…" until chosen.
      QVERIFY(ClickPart(view, QStringLiteral("{Choose\u2026}")));
      QVERIFY(ClickPart(view, QStringLiteral("{Choose\u2026}")));
      QVERIFY(answers.AllUsed());
    }
    QVERIFY(TypeInPart(view, QStringLiteral("[1]"), QStringLiteral("12")));
    QVERIFY(TypeInPart(view, QStringLiteral("[100]"), QStringLiteral("50")));
    const auto rule =
        ApplyAndRead<RuleResource>(rules, QStringLiteral("rules/1.rule"), QStringLiteral("LOAD STATIONS"));
    QVERIFY(rule);
    QCOMPARE(rule->name, QStringLiteral("Show start"));
    QCOMPARE(rule->ruleStr, RuleTest::Text(QStringLiteral("W:102{US}1{GS}{GS}T:920{US}12{US}50{US}*{US}*")));
    QCOMPARE(rules->ObjectList()->CellText(0, 2), QStringLiteral("Show start"));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("rules-editor")));

    auto* timers = NewRecordIn<TimersEditorPanel>(QStringLiteral("Timers"), QStringLiteral("House to half"));
    QVERIFY(timers);
    QTimeEdit* start = timers->panelTime()->StartTime();
    // Reached from the start kind's menu with Tab, as the keyboard goes: the hours are selected.
    timers->panelTime()->StartType()->setFocus();
    QTest::keyClick(timers->panelTime()->StartType(), Qt::Key_Tab);
    QVERIFY(start->hasFocus());
    // The field moves on to the minutes once the hours are typed.
    QTest::keyClicks(start, QStringLiteral("1930"));
    QCOMPARE(start->time(), QTime(19, 30));
    VSRuleView* action = timers->panelTime()->OnAction();
    {
      MenuAnswers answers({QStringLiteral("Perform Macro")});
      QVERIFY(ClickPart(action, QStringLiteral("{None}")));
      QVERIFY(answers.AllUsed());
    }
    QVERIFY(TypeInPart(action, QStringLiteral("[1]"), QStringLiteral("4")));
    const auto timer =
        ApplyAndRead<TimerResource>(timers, QStringLiteral("timers/1.timer"), QStringLiteral("LOAD TIMERS"));
    QVERIFY(timer);
    QCOMPARE(timer->name, QStringLiteral("House to half"));
    QCOMPARE(timer->timerType, 0);
    QCOMPARE(timer->time, 19 * 3600 + 30 * 60);
    QCOMPARE(timer->fn[0], quint8(52));
    QCOMPARE(timer->param1[0], QStringLiteral("4"));
    QCOMPARE(timers->ObjectList()->CellText(0, 2), QStringLiteral("House to half"));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("timers-editor")));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // The show downloaded as one project file, opened offline, a cue renamed there and the window
  // closed: the file is packed anew, GNU tar lists it, and the renamed cue is in it.
  void bundleEditedOfflineIsRepacked() {
    const QString folder = mHome.filePath(QStringLiteral("Shows"));
    QVERIFY(QDir().mkpath(folder));
    const QString bundle = folder + QStringLiteral("/Gala.vs2");
    mChooser.answers = {folder};
    Road::ClickRow(Devices(), Devices().FindShowForDevice(mController, QStringLiteral("Gala")));
    // The controller holds its answer while the transfer window is pictured.
    QVERIFY(mSimulator.Freeze());
    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("VestroDownloadShow")));
    QVERIFY(EventLoopWait::Until([] { return Road::Window<DownloadBundleWindow>() != nullptr; }, 5000));
    QVERIFY(Road::Picture(Road::Window<DownloadBundleWindow>(), QStringLiteral("download-bundle")));
    QVERIFY(mSimulator.Thaw());
    QVERIFY(EventLoopWait::Until([&] { return QFileInfo::exists(bundle) && !Road::Window<DownloadBundleWindow>(); },
                                 20000));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("DOWNLOAD Gala")));
    const QByteArray downloaded = Road::Tar(bundle, {QStringLiteral("-tf"), QStringLiteral("-")});
    QVERIFY2(downloaded.contains("./cues/Main/1.00.cue\n"), downloaded.constData());

    mChooser.answers = {bundle};
    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("FileOpen")));
    ShowEditorWindow* offline = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] {
          for (ShowEditorWindow* window : Road::Windows<ShowEditorWindow>())
            if (window != mEditor) offline = window;
          return offline != nullptr;
        },
        20000));
    QVERIFY(!offline->isRealDevice());
    CuesEditorPanel* stack = OpenStack(offline, QStringLiteral("Main"), 2);
    QVERIFY(stack);
    VSResourceListBox* list = stack->ObjectList();
    Road::ClickRow(*list, 0, 2);
    QVERIFY(
        EventLoopWait::Until([&] { return stack->cue() && stack->cue()->name == QLatin1String("Walk-in"); }, 10000));
    SuperTextField* name = stack->PropertiesPanel()->NameField();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Doors open"));
    QVERIFY(EventLoopWait::Until([&] { return stack->ApplyButton()->isEnabled(); }, 5000));
    QVERIFY(Road::Picture(offline, QStringLiteral("show-editor-offline-project")));
    QTest::mouseClick(stack->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !stack->ApplyButton()->isEnabled(); }, 10000));

    const QDateTime before = QFileInfo(bundle).lastModified();
    offline->close();
    QVERIFY(EventLoopWait::Until(
        [&] { return Road::Windows<ShowEditorWindow>().size() == 1 && QFileInfo(bundle).lastModified() != before; },
        20000));
    const QByteArray listing = Road::Tar(bundle, {QStringLiteral("-tvf"), QStringLiteral("-")});
    QVERIFY2(listing.contains("./cues/Main/1.00.cue\n") && listing.contains("./show.cfg\n"), listing.constData());
    const std::shared_ptr<CueResource> edited = CueEditorTest::Decoded(
        Road::Tar(bundle, {QStringLiteral("-xOf"), QStringLiteral("-"), QStringLiteral("./cues/Main/1.00.cue")}));
    QVERIFY(edited);
    QCOMPARE(edited->name, QStringLiteral("Doors open"));
    QCOMPARE(edited->ChannelValue(1), qint64(128));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // The controller goes silent while its shows are being listed: the list marks it as not
  // answering, the window keeps running its event loop all along, and once the controller is
  // back the shows are listed again.
  void controllerStopsAnsweringMidListing() {
    QVERIFY(mController);
    QTest::keyClick(&Devices(), Qt::Key_Left);
    Road::ClickRow(Devices(), ControllerRow());
    StallProbe probe;
    probe.Start();
    QTest::keyClick(&Devices(), Qt::Key_Right);
    QVERIFY(mSimulator.Freeze());
    // A controller is taken for gone once its live channel has been silent for its time-out and
    // the next discovery pass brings no reply.
    QVERIFY(probe.RunUntil([&] { return State() == Device::kStateNotAnswering; }, 60000));
    // The open editor says so too: its content is shielded until the controller is back.
    QVERIFY(mEditor && probe.RunUntil([&] { return mEditor->OfflineWindowShield()->isVisible(); }, 5000));
    probe.Stop();
    // No turn of the UI thread worked on for the silent controller (the pictures below, each taken
    // in two appearances, are the test's own work and not measured). Its processor time is what
    // the program did; the longest gap, which the machine's load stretches too, is the benchmark's.
    QVERIFY2(probe.MostWorkInAGapMs() < 1000, qPrintable(QStringLiteral("%1 ms of processor time").arg(probe.MostWorkInAGapMs())));
    QVERIFY(Road::Picture(mNavigator, QStringLiteral("navigator-not-answering")));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("show-editor-offline")));
    QCOMPARE(mPrompts, 1);

    QVERIFY(mSimulator.Thaw());
    QVERIFY(EventLoopWait::Until([&] { return State() == Device::kStateAnswering; }, 30000));
    OpenControllerRow();
    QVERIFY(EventLoopWait::Until([&] { return ShowRows() == QStringList{"Gala", "Rehearsal"}; }, 15000));
    QVERIFY(EventLoopWait::Until([&] { return !mEditor->OfflineWindowShield()->isVisible(); }, 5000));
    QCOMPARE(mPrompts, 1);
  }

  // General and Hardware settings for the venue: the Talvic console served by TELNET on port 2323
  // with a password, one default indicator colour picked in its popover, and one corner of the
  // LCD changed with its brightness left alone; each section applied on its own. "/show.cfg" read
  // with libconfig holds the new values and keeps the backlight exactly as stored (127, which no
  // whole percentage stands for); "LOAD CONFIG" followed each store.
  void settingsSetForTheVenue() {
    QVERIFY(mEditor);
    // The venue's controller model, and an LCD brightness that no whole percentage stands for.
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Gala/show.cfg"),
                                        "preferredModel = 224;\nlcd = {\n    backlight = 127;\n};\n" + kGalaConfig));

    auto* general = OpenSection<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(general);
    auto* talvic = ChoosePage<ConsoleSettingsPanel>(general, general->SettingListBox(), GeneralEditorPanel::kTalvicRow);
    QVERIFY(talvic);
    QVERIFY(Road::PickText(talvic->ServerModePopup(), QStringLiteral("TELNET")));
    QVERIFY(talvic->ServerPortField()->isEnabled());
    Road::Retype(talvic->ServerPortField(), QStringLiteral("2323"));
    Road::Retype(talvic->ServerPasswordField(), QStringLiteral("house-9"));
    QVERIFY(general->touched());
    QVERIFY(Road::Picture(mEditor, QStringLiteral("general-talvic")));

    auto* indicators =
        ChoosePage<StationEditorPanel>(general, general->SettingListBox(), GeneralEditorPanel::kIndicatorsRow);
    QVERIFY(indicators);
    // "User 2" starts red; its popover's palette makes it green.
    ColorPropertyButton* user2 = indicators->Indicator(1);
    QTest::mouseClick(user2, Qt::LeftButton, {}, QPoint(8, user2->height() / 2));
    QPointer<ColorPropertyWindow> popover = user2->colorWindow();
    QVERIFY(popover && EventLoopWait::WindowExposed(popover));
    QVERIFY(Road::Picture(popover, QStringLiteral("indicator-colour-popover")));
    QTest::mouseClick(popover->Palette(), Qt::LeftButton, {}, QPoint(11 * 4 + 7, 11 * 3 + 7));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("SET dst=stcol&user2=00FF00"), 5000));
    QTest::mouseClick(popover->DoneButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !popover || !popover->isVisible(); }, 5000));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("general-indicators")));
    {
      const Road::Config stored = ApplySettings(general->ApplyButton());
      QVERIFY2(stored.ok, qPrintable(stored.error));
      QCOMPARE(stored.Int("talvic.protocol"), 2);
      QCOMPARE(stored.Int("talvic.port"), 2323);
      QCOMPARE(stored.Text("talvic.password"), QStringLiteral("house-9"));
      QCOMPARE(stored.Text("station.user2"), QStringLiteral("00FF00"));
      QCOMPARE(stored.Text("station.user1"), QStringLiteral("00FF00"));
      QCOMPARE(stored.Int("lcd.backlight"), 127);
      QCOMPARE(stored.Text("dmx.universes.[0].name"), QStringLiteral("Universe 1"));
    }
    QVERIFY(!general->touched());

    auto* hardware = OpenSection<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(hardware);
    auto* lcd =
        ChoosePage<LCDDisplayEditorPanel>(hardware, hardware->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    QVERIFY(lcd);
    QCOMPARE(lcd->BrightnessSlider()->value(), 49);
    // The top-left corner shows the time.
    QVERIFY(Road::PickTag(lcd->CornerMenu(1), 9));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("SET dst=lcd&field=1&id=9"), 5000));
    QVERIFY(hardware->touched());
    QVERIFY(Road::Picture(mEditor, QStringLiteral("hardware-display")));
    const Road::Config stored = ApplySettings(hardware->ApplyButton());
    QVERIFY2(stored.ok, qPrintable(stored.error));
    QCOMPARE(stored.Int("lcd.top-left"), 9);
    QCOMPARE(stored.Int("lcd.backlight"), 127);
    // What the General section stored before is kept.
    QCOMPARE(stored.Int("talvic.port"), 2323);
    QCOMPARE(stored.Text("station.user2"), QStringLiteral("00FF00"));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // The DMX section: 4 channel blocks and 8 playbacks set on the graphs, the first universe sending
  // sACN universe 5 and a new one receiving Art-Net 1:2:3, applied and read back with libconfig;
  // then four fixtures of a shipped example definition added from the add-fixture dialog, one
  // renumbered in place, applied: "fixtures/patch.cfg" and the definition's profile folder are on
  // the card, and "LOAD PATCH" followed the store.
  void dmxAndPatchSetUp() {
    QVERIFY(mEditor);
    auto* dmx = OpenSection<DMXEditorPanel>(QStringLiteral("DMX"));
    QVERIFY(dmx);
    SuperListBox* items = dmx->UniverseListBox();
    auto* resources = ChoosePage<DMXSettingsEditorPanel>(dmx, items, RowReading(items, QStringLiteral("  Resources")));
    QVERIFY(resources);
    // A show that stores neither count lets each bar reach only as far as the other allows: one
    // block first, then the 8 playbacks, then the 4 blocks.
    const std::pair<BarGraphControl*, qint64> picks[] = {
        {resources->UniversesGraph(), 0}, {resources->PlaybacksGraph(), 7}, {resources->UniversesGraph(), 3}};
    for (const auto& pick : picks) {
      BarGraphControl* graph = pick.first;
      const qint64 segment = pick.second;
      // The page settles its layout just after it opens: a click that lands before then picks
      // nothing, and the user clicks again.
      QVERIFY(EventLoopWait::Until(
          [&] {
            if (graph->isVisible() && graph->SegmentRect(segment).width() > 2)
              QTest::mouseClick(graph, Qt::LeftButton, {}, graph->SegmentRect(segment).center().toPoint());
            return graph->value() == segment;
          },
          5000));
    }
    QCOMPARE(resources->PlaybacksGraph()->value(), 7);
    QCOMPARE(resources->ChannelsLabel()->text(), QStringLiteral("(2048 channels)"));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("dmx-resources")));

    auto* universes =
        ChoosePage<DMXUniversesEditorPanel>(dmx, items, RowReading(items, QStringLiteral("  Universe Patch")));
    QVERIFY(universes);
    QTest::mouseClick(universes->NewButton(), Qt::LeftButton);
    QCOMPARE(universes->UniverseList()->RowCount(), 2);
    // Return on a row opens its details popover; Escape closes it.
    const auto details = [&](qint64 row, const QString& picture,
                             const std::function<bool(DMXUniverseDetailsWindow*)>& edit) {
      Road::ClickRow(*universes->UniverseList(), row, 0);
      QTest::keyClick(universes->UniverseList(), Qt::Key_Return);
      QPointer<DMXUniverseDetailsWindow> window = mEditor->findChild<DMXUniverseDetailsWindow*>();
      if (!window || window->index() != row || !edit(window)) return false;
      if (!picture.isEmpty() && !Road::Picture(window, picture)) return false;
      QTest::keyClick(window, Qt::Key_Escape);
      return EventLoopWait::Until([&] { return window.isNull(); }, 5000);
    };
    QVERIFY(details(0, QStringLiteral("dmx-universe-details"), [](DMXUniverseDetailsWindow* window) {
      if (!Road::PickTag(window->TxProtocolMenu(), DMXKeys::kSACN)) return false;
      Road::Retype(window->TxUniverseField(), QStringLiteral("5"));
      return true;
    }));
    QVERIFY(details(1, QString(), [](DMXUniverseDetailsWindow* window) {
      return Road::PickTag(window->RxProtocolMenu(), DMXKeys::kArtNet) && Road::PickTag(window->RxArtNetMenu(), 1) &&
             Road::PickTag(window->RxArtSubMenu(), 2) && Road::PickTag(window->RxArtUnivMenu(), 3);
    }));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("dmx-universes")));
    {
      const Road::Config stored = ApplySettings(dmx->ApplyButton());
      QVERIFY2(stored.ok, qPrintable(stored.error));
      QCOMPARE(stored.Int("dmx.channelCount"), 2048);
      QCOMPARE(stored.Int("dmx.playbackCount"), 8);
      QCOMPARE(stored.Int("dmx.universeCount"), 2);
      QCOMPARE(stored.Int("dmx.universes.[0].tx_protocol"), 1);
      QCOMPARE(stored.Int("dmx.universes.[0].tx_universe"), 5);
      QCOMPARE(stored.Int("dmx.universes.[1].rx_protocol"), 4);
      // Net 1, subnet 2, universe 3.
      QCOMPARE(stored.Int("dmx.universes.[1].rx_universe"), 1 * 256 + 2 * 16 + 3);
      QCOMPARE(stored.Int("talvic.port"), 2323);
      QCOMPARE(stored.Int("lcd.backlight"), 127);
    }

    auto* patch = ChoosePage<DMXFixtureEditorPanel>(dmx, items, RowReading(items, QStringLiteral("  Fixture Patch")));
    QVERIFY(patch);
    FixtureLibrary& library = App::Instance()->fixtureLibrary();
    QVERIFY(EventLoopWait::Until(
        [&] {
          return !library.isLoading() && mEditor->fixtures()->IsValid() && !patch->rows().empty() &&
                 patch->patchReadable();
        },
        20000));
    QTest::mouseClick(patch->NewButton(), Qt::LeftButton);
    QPointer<AddFixtureWindow> dialog = patch->findChild<AddFixtureWindow*>();
    QVERIFY(dialog && EventLoopWait::WindowExposed(dialog));
    // Found by name, then taken from the tree with the keys: the maker, opened; the fixture,
    // opened; its first mode.
    QTest::keyClicks(dialog->SearchField(), QStringLiteral("PAR"));
    QTreeWidget* tree = dialog->FixtureTree();
    QTreeWidgetItem* maker = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !maker; ++i)
      if (!tree->topLevelItem(i)->isHidden()) maker = tree->topLevelItem(i);
    QVERIFY2(maker, qPrintable(QStringLiteral("%1 makers, %2 definitions in %3")
                                   .arg(tree->topLevelItemCount())
                                   .arg(library.availableFixtureDefinitions().size())
                                   .arg(FileExtensions::GetDocumentsFolder()->absoluteFilePath())));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(maker).center());
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) QTest::keyClick(tree, key);
    const DMXMode* mode = dialog->SelectedMode();
    QVERIFY2(mode, qPrintable(tree->currentItem() ? tree->currentItem()->text(0) : QStringLiteral("nothing")));
    QVERIFY(mode->channels > 0);
    Road::Retype(dialog->CountField(), QStringLiteral("4"));
    QVERIFY(Road::Picture(dialog, QStringLiteral("add-fixture-dialog")));
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return dialog.isNull(); }, 5000));
    QCOMPARE(int(patch->patch().size()), 4);
    // Fixture 2 renumbered 12 in its number cell: a double click opens it, Enter ends it.
    SuperListBox* fixtures = patch->FixtureList();
    qint64 second = -1;
    for (qint64 row = 0; row < qint64(patch->rows().size()); ++row) {
      const PatchList::Row& r = patch->rows()[size_t(row)];
      if (r.kind == PatchList::kFixtureRow && patch->patch()[size_t(r.fixtureIndex)].fixtureNumber == 2) second = row;
    }
    QVERIFY(second >= 0);
    mEditor->activateWindow();
    QApplication::setActiveWindow(mEditor);
    fixtures->scrollTo(fixtures->model()->index(int(second), 0));
    const QPoint cell = fixtures->visualRect(fixtures->model()->index(int(second), 0)).center();
    QTest::mouseClick(fixtures->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(fixtures->viewport(), Qt::LeftButton, {}, cell);
    QLineEdit* number = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] {
          for (QLineEdit* field : fixtures->findChildren<QLineEdit*>())
            if (field->isVisible()) number = field;
          return number != nullptr;
        },
        2000));
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(EventLoopWait::Until([&] { return patch->patch()[1].fixtureNumber == 12; }, 5000));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("fixture-patch")));

    mSimulator.controller().Clear();
    QTest::mouseClick(dmx->ApplyButton(), Qt::LeftButton);
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD PATCH"), 10000));
    const Road::Config stored(mSimulator.card().ReadFile(QStringLiteral("shows/Gala/fixtures/patch.cfg")));
    QVERIFY2(stored.ok, qPrintable(stored.error));
    const QString uuid = QStringLiteral("%1").arg(mode->uuid, 8, 16, QLatin1Char('0')).toUpper();
    const qint64 numbers[] = {1, 12, 3, 4};
    for (int i = 0; i < 4; ++i) {
      const QByteArray at = "patch.[" + QByteArray::number(i) + "].";
      QCOMPARE(stored.Int(at + "fixture"), numbers[i]);
      QCOMPARE(stored.Int(at + "channel"), 1 + i * mode->channels);
      QCOMPARE(stored.Text(at + "uuid"), uuid);
    }
    QVERIFY(!stored.Exists("patch.[4]"));
    const QString profile = QStringLiteral("shows/Gala/fixtures/") + uuid + QStringLiteral("/");
    QVERIFY(mSimulator.card().Exists(profile + QStringLiteral("profile.json")));
    const Road::Config profileConfig(mSimulator.card().ReadFile(profile + QStringLiteral("profile.cfg")));
    QVERIFY2(profileConfig.ok, qPrintable(profileConfig.error));
    // The section is changed until "/show.cfg", stored after the patch, has been acknowledged.
    QTRY_VERIFY(!dmx->touched());
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // Programming: the example macro made from the help page's link, tested (its lines reach the
  // controller) and applied: "macros/1.macro" decodes to it and "LOAD MACROS" followed. Then a
  // function made from the JavaScript example, a built-in call inserted at its end from the
  // picker, applied: "functions/Example.code" holds it and the reload notice came after the store.
  void macroAndFunctionProgrammed() {
    QVERIFY(mEditor);
    auto* macros = OpenItem<MacrosEditorPanel>(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
    QVERIFY(macros && RulesEditorTest::Show::Loaded(macros, 0));
    QVERIFY(FollowHelpLink(macros->TitleHelpRegion(), QStringLiteral("help://macros//Example/")));
    QCOMPARE(macros->newResource(), 1);
    MacroPropertiesPanel* macro = macros->propertiesPanel();
    QCOMPARE(macro->NameField()->mText(), QStringLiteral("Example Macro"));
    mSimulator.controller().Clear();
    QTest::mouseClick(macro->TestButton(), Qt::LeftButton);
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=Playback 1 Cue 1 Go<LF>Playback 2 Clear")));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("macros-editor")));
    const auto stored =
        ApplyAndRead<MacroResource>(macros, QStringLiteral("macros/1.macro"), QStringLiteral("LOAD MACROS"));
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("Example Macro"));
    QCOMPARE(stored->action.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("Playback 1 Cue 1 Go"), QStringLiteral("Playback 2 Clear")}));
    QVERIFY(stored->enabled);

    auto* functions = OpenItem<FunctionsEditorPanel>(QStringLiteral("Functions"), QStringLiteral("RESOURCES"));
    QVERIFY(functions);
    QVERIFY(EventLoopWait::Until([&] { return functions->LoadingPlacard()->isHidden(); }, 15000));
    QVERIFY(FollowHelpLink(functions->TitleHelpRegion(), QStringLiteral("http://localhost//example2/")));
    QVERIFY(functions->shownFunction());
    QCOMPARE(functions->shownFunction()->name, QStringLiteral("Example"));
    // The new row's name is open for typing; Return keeps the name it has.
    QVERIFY(EventLoopWait::Until([&] { return functions->List()->editingRow() >= 0; }, 2000));
    QLineEdit* name = nullptr;
    for (QLineEdit* candidate : functions->List()->viewport()->findChildren<QLineEdit*>())
      if (!candidate->isHidden()) name = candidate;
    QVERIFY(name);
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([&] { return functions->List()->editingRow() < 0; }, 2000));
    // The call goes at the end of the code, where the text cursor is put.
    SuperTextArea* code = functions->CodeField();
    QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([&] { return functions->InsertFunctionButton()->isEnabled(); }, 2000));
    QTest::mouseClick(functions->InsertFunctionButton(), Qt::LeftButton);
    FunctionsAddEventWindow* picker = nullptr;
    QVERIFY(EventLoopWait::Until([&] { return (picker = Road::Window<FunctionsAddEventWindow>()) != nullptr; }, 5000));
    SuperListBox* modules = picker->PluginList();
    QVERIFY(EventLoopWait::Until([&] { return modules->FindRowByName(QStringLiteral("Built-In"), 0) >= 0; }, 10000));
    // The built-in modules open under their row with the Right key.
    Road::ClickRow(*modules, modules->FindRowByName(QStringLiteral("Built-In"), 0), 0);
    QTest::keyClick(modules, Qt::Key_Right);
    QVERIFY(EventLoopWait::Until([&] { return modules->FindRowByName(QStringLiteral("Channels"), 0) >= 0; }, 5000));
    // The module's group of calls, under it.
    Road::ClickRow(*modules, modules->FindRowByName(QStringLiteral("Channels"), 0), 0);
    QTest::keyClick(modules, Qt::Key_Right);
    QVERIFY(EventLoopWait::Until([&] { return modules->FindRowByName(QStringLiteral("Levels"), 0) >= 0; }, 5000));
    Road::ClickRow(*modules, modules->FindRowByName(QStringLiteral("Levels"), 0), 0);
    SuperListBox* calls = picker->HandlerList();
    const qint64 call = calls->FindRowByNameStartsWith(QStringLiteral("setChannelLevel("), 0);
    QStringList moduleRows;
    for (qint64 row = 0; row < modules->RowCount(); ++row)
      moduleRows << modules->CellText(row, 0) + (modules->RowSelected(row) ? QStringLiteral("*") : QString());
    QVERIFY2(call >= 0, qPrintable(QString::number(calls->RowCount()) + u' ' + moduleRows.join(u'|')));
    Road::ClickRow(*calls, call, 0);
    QVERIFY(picker->AddButton()->isEnabled());
    QVERIFY(Road::Picture(picker, QStringLiteral("function-picker")));
    QTest::mouseClick(picker->AddButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return Road::Window<FunctionsAddEventWindow>() == nullptr; }, 5000));
    const QString written = code->toPlainText();
    QCOMPARE(written.count(QStringLiteral("setChannelLevel(")), 2);
    QVERIFY2(written.endsWith(QStringLiteral("setChannelLevel(__playback__, __channel__, __level__);")),
             qPrintable(written));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("functions-editor")));

    mSimulator.controller().Clear();
    QTest::mouseClick(functions->ApplyButton(), Qt::LeftButton);
    const QString path = QStringLiteral("shows/Gala/functions/Example.code");
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=[_functionReload('Example');]"), 10000));
    // The notice came once the file was stored.
    QVERIFY(mSimulator.card().Exists(path));
    const nlohmann::json file = nlohmann::json::parse(mSimulator.card().ReadFile(path).toStdString(), nullptr, false);
    QVERIFY(file.is_object());
    QCOMPARE(QString::fromStdString(file.value("name", std::string())), QStringLiteral("Example"));
    QCOMPARE(QString::fromStdString(file.value("language", std::string())), QStringLiteral("JavaScript"));
    QCOMPARE(QString::fromStdString(file.value("params", std::string())), QStringLiteral("srcChannel, dstChannel"));
    QCOMPARE(QString::fromStdString(file.value("code", std::string())), written);
    QVERIFY(!functions->touched());
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // The console, shown from the Edit menu: a command typed in it reaches the controller, and the
  // controller's reply is written under it in the log.
  void consoleCommandAnswered() {
    QVERIFY(mEditor);
    QVERIFY(Road::ChooseMenuItem(mEditor, QStringLiteral("EditTalvic")));
    auto* console = dynamic_cast<ConsoleContainer*>(mEditor->Console()->container());
    QVERIFY(console && EventLoopWait::Until([&] { return console->TalvicInputField()->isVisible(); }, 5000));
    QTest::keyClicks(console->TalvicInputField(), QStringLiteral("Playback 1 Cue 2 Go"));
    QTest::keyClick(console->TalvicInputField(), Qt::Key_Return);
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=0 cmd=Playback 1 Cue 2 Go"), 10000));
    QVERIFY(EventLoopWait::Until(
        [&] {
          return console->TalvicLogField()->AllText().endsWith(
              QStringLiteral("# Playback 1 Cue 2 Go \u2192 OK Playback 1 Cue 2 Go"));
        },
        10000));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("console")));
    QVERIFY(Road::ChooseMenuItem(mEditor, QStringLiteral("EditHideConsole")));
  }

  // A plugin package made with GNU tar, dropped on the Plugins list: "plugins/<name>/" is on the
  // card with every file by the time the controller is told to reload it, and its Information tab
  // shows its readme.
  void pluginDroppedAndInstalled() {
    QVERIFY(mEditor);
    auto* plugins = OpenItem<PluginsEditorPanel>(QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
    QVERIFY(plugins);
    QVERIFY(EventLoopWait::Until([&] { return plugins->LoadingPlacard()->isHidden(); }, 15000));
    QCOMPARE(plugins->List()->count(), 0);
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("meta.json"),
         R"({"name": "Stagehand", "version": "1.0", "author": "Crew", "brief": "Cues the crew"})"},
        {QStringLiteral("plugin.js"), "// stagehand 1.0\n"},
        {QStringLiteral("readme.md"), "# Stagehand\n\nCues the *crew* over the intercom.\n"},
        {QStringLiteral("lib/calls.js"), "// calls\n"}};
    QTemporaryDir source;
    for (const auto& [file, data] : files) {
      QVERIFY(QDir().mkpath(QFileInfo(source.filePath(file)).path()));
      QFile out(source.filePath(file));
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
    }
    QProcess tar;
    tar.setWorkingDirectory(source.path());
    tar.start(QStringLiteral("tar"), {QStringLiteral("-cf"), QStringLiteral("-"), QStringLiteral(".")});
    QVERIFY(tar.waitForFinished(WaitGuard::kGuardMs) && tar.exitCode() == 0);
    const QString package = mHome.filePath(QStringLiteral("Stagehand.v2p"));
    {
      QFile out(package);
      const QByteArray data = QByteArray("Vestro 2 Plugin Package\n") + '\0' + tar.readAllStandardOutput();
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
    }
    mSimulator.controller().Clear();
    QVERIFY(Road::Drop(plugins->List()->viewport(), {package}));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("EXE usr=-1 cmd=[_pluginReload('Stagehand');]"), 20000));
    // Told after the move: the folder is in place with every file.
    QVERIFY(!mSimulator.card().Exists(QStringLiteral("shows/Gala/plugins/.TEMP_Stagehand/")));
    for (const auto& [file, data] : files)
      QCOMPARE(mSimulator.card().ReadFile(QStringLiteral("shows/Gala/plugins/Stagehand/") + file), data);
    QVERIFY(EventLoopWait::Until([&] { return plugins->List()->count() == 1; }, 10000));
    QListWidgetItem* row = plugins->List()->item(0);
    QTest::mouseClick(plugins->List()->viewport(), Qt::LeftButton, {}, plugins->List()->visualItemRect(row).center());
    QVERIFY(EventLoopWait::Until([&] { return plugins->DisplayedPlugin() != nullptr; }, 5000));
    QCOMPARE(plugins->DisplayedPlugin()->name, QStringLiteral("Stagehand"));
    QTabBar* tabs = plugins->TabButtons();
    int information = -1;
    for (int tab = 0; tab < tabs->count(); ++tab)
      if (tabs->tabText(tab) == QStringLiteral("Information")) information = tab;
    QVERIFY(information >= 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(information).center());
    QVERIFY(EventLoopWait::Until([&] { return plugins->InfoPanel() != nullptr; }, 5000));
    QVERIFY(EventLoopWait::Until(
        [&] {
          return plugins->InfoPanel()->View()->toPlainText().simplified() ==
                 QStringLiteral("Stagehand Cues the crew over the intercom.");
        },
        5000));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("plugins-information")));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }

  // LIVE > Status: the CPU information and the system log of the controller in the page's views;
  // the row's button opens the controller's own CPU info window beside the editor. LIVE >
  // Playbacks shows the running show's playbacks.
  void liveStatusOfTheController() {
    QVERIFY(mEditor);
    auto* status = OpenItem<StatusEditorPanel>(QStringLiteral("Status"), QStringLiteral("LIVE"));
    QVERIFY(status);
    SuperListBox* rows = status->SourceListBox();
    const qint64 cpuRow = rows->FindRowByName(QStringLiteral("CPU Info"), 0);
    QVERIFY(cpuRow >= 0);
    Road::ClickRow(*rows, cpuRow, 0);
    auto* cpu = qobject_cast<CPUInfoViewPanel*>(status->currentPanel());
    QVERIFY(cpu);
    QVERIFY(
        EventLoopWait::Until([&] { return cpu->UptimeLabel()->text() == QStringLiteral("1 hour, 0 minutes"); }, 10000));
    QCOMPARE(cpu->MemoryLabel()->text(), QStringLiteral("7.7%"));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("status-cpu-info")));
    Road::ClickRow(*rows, rows->FindRowByName(QStringLiteral("System Log"), 0), 0);
    auto* log = qobject_cast<LogViewPanel*>(status->currentPanel());
    QVERIFY(log);
    // This firmware sends its log over the live channel when asked: the controller answers with
    // a log record.
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("RLOG text="), 10000));
    QVERIFY(mSimulator.controller().Command(QStringLiteral("push LOGREC 1 pos-1 line one\\nline two\\n")));
    QVERIFY2(EventLoopWait::Until(
                 [&] { return log->LogField()->toPlainText().contains(QStringLiteral("line one\nline two")); }, 10000),
             qPrintable(log->LogField()->toPlainText() + u'\n' + mSimulator.controller().Pending().join(u'\n')));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("status-system-log")));

    QVERIFY(ClickRowButton(*rows, cpuRow));
    QWidget* window = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (window = Road::WindowTitled(QStringLiteral("CPU Info (Main Stage)"))) != nullptr; }, 5000));
    QVERIFY(EventLoopWait::WindowExposed(window));
    auto* own = window->findChild<CPUInfoViewPanel*>();
    QVERIFY(own);
    QVERIFY(
        EventLoopWait::Until([&] { return own->UptimeLabel()->text() == QStringLiteral("1 hour, 0 minutes"); }, 10000));
    // Beside the editor: a window of its own, not over the page that opened it.
    QVERIFY(window != mEditor->window());
    QVERIFY(Road::Picture(window, QStringLiteral("cpu-info-window")));
    window->close();
    QVERIFY(EventLoopWait::Until([] { return !Road::WindowTitled(QStringLiteral("CPU Info (Main Stage)")); }, 5000));

    // LIVE > Playbacks: the running show's eight playbacks, set up in the DMX section before.
    auto* playbacks = OpenItem<LiveWebViewPanel>(QStringLiteral("Playbacks"), QStringLiteral("LIVE"));
    QVERIFY(playbacks);
    QWebEnginePage& page = *playbacks->WebLibView()->page();
    QVERIFY(EventLoopWait::Until([&] { return !playbacks->WebLibView()->isHidden(); }, 20000));
    QVERIFY(WebPageScript::WaitFor(page, QStringLiteral("document.body.dataset.route === 'playbacks' && "
                                                        "document.querySelector('.live-title') && "
                                                        "!document.querySelector('.live-loading')")));
    QVERIFY(
        WebPageScript::WaitFor(page, QStringLiteral("document.querySelectorAll('tr[data-playback]').length === 8")));
    QCOMPARE(WebPageScript::Evaluate(page, QStringLiteral("[...document.querySelectorAll('tr[data-playback]')]"
                                                          ".map(row => row.dataset.playback).join(',')"))
                 .toString(),
             QStringLiteral("1,2,3,4,5,6,7,8"));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("live-playbacks")));
  }

  // The network and diagnostics: the controller's network settings dialog, opened from the Device
  // menu, renames it; the multicast receiver hears the "#SET|" line. With OLA's daemon sending a
  // universe from a namespace joined to the venue, Network Information lists the venue's
  // interfaces and the sACN monitor lists that universe and its source.
  void networkAndDiagnostics() {
    QVERIFY(mNavigator && mController);
    ScopedInstall<DeviceWindowPresenter> deviceWindows(&mDeviceWindows);
    Road::ClickRow(Devices(), ControllerRow());
    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("VestroNetworkSettings")));
    NetworkSettingsWindow* settings = nullptr;
    QVERIFY(EventLoopWait::Until([&] { return (settings = Road::Window<NetworkSettingsWindow>()) != nullptr; }, 5000));
    QVERIFY(EventLoopWait::WindowExposed(settings));
    QCOMPARE(settings->DeviceNameField()->text(), mSimulator.identity().deviceName);
    Road::Retype(settings->DeviceNameField(), QStringLiteral("Gala Stage"));
    QVERIFY(Road::Picture(settings, QStringLiteral("network-settings")));
    // The receiver listens from just before OK until a marker sent once the window has gone.
    MulticastReceiver receiver;
    QVERIFY(receiver.Start(QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                           VestroDeviceExtensions::kCommandPort, QStringLiteral("127.0.0.1")));
    QTest::mouseClick(settings->OKButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([] { return Road::Window<NetworkSettingsWindow>() == nullptr; }, 5000));
    const std::optional<QList<MulticastReceiver::Datagram>> datagrams =
        receiver.HeardBefore([](const QByteArray& marker) { VestroDeviceExtensions::SendTalvicUDPMulticast(marker); });
    QVERIFY(datagrams);
    // The group is the machine's: tests running beside this one ping on it and answer, so only the
    // settings lines for this controller are counted. Each datagram heard, with the interface it
    // came in on, is in the account of a wrong count.
    const QByteArray ours = "#SET|" + mSimulator.identity().serialNumber.toLatin1() + '|';
    QList<QByteArray> heard;
    QStringList account;
    for (const MulticastReceiver::Datagram& datagram : *datagrams) {
      if (datagram.bytes.startsWith(ours)) heard << datagram.bytes;
      account << QString::fromLatin1(datagram.interface + ": " + datagram.bytes.left(120));
    }
    QVERIFY2(heard.size() == 1, qPrintable(account.join(QStringLiteral(" | "))));
    QVERIFY2(heard.at(0).contains("|Gala Stage|"), heard.at(0).constData());

    OLASource console;
    const QString why = console.Start(1, QStringLiteral("Road Console"), 1);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const int stream = console.Stream(0, 7, 120);
    QVERIFY(stream >= 0);
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] { console.Send(stream, QByteArray::fromHex("FF8040")); });
    frames.start(25);

    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("DiagnosticsShowNetworkInfo")));
    NetworkWindow* info = nullptr;
    QVERIFY(EventLoopWait::Until([&] { return (info = Road::Window<NetworkWindow>()) != nullptr; }, 5000));
    QVERIFY(Road::PickText(info->ModeMenu(), info->ModeMenu()->itemText(1)));
    const QString interfaces = info->NetworkTextArea()->toPlainText();
    QVERIFY2(interfaces.contains(QStringLiteral("(lo):")) && interfaces.contains(QStringLiteral("(vsola1):")),
             qPrintable(interfaces));
    QVERIFY2(interfaces.contains(QStringLiteral("10.77.1.1")), qPrintable(interfaces));
    QVERIFY(Road::Picture(info, QStringLiteral("network-information")));
    info->close();

    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("DiagnosticsSACN")));
    SACNMonitorWindow* monitor = nullptr;
    QVERIFY(EventLoopWait::Until([&] { return (monitor = Road::Window<SACNMonitorWindow>()) != nullptr; }, 5000));
    QVERIFY2(monitor->SocketLabel()->isHidden(), qPrintable(monitor->SocketLabel()->text()));
    QVERIFY(EventLoopWait::Until(
        [&] { return !monitor->UniverseList()->findItems(QStringLiteral("7"), Qt::MatchExactly).isEmpty(); }, 15000));
    QListWidgetItem* seven = monitor->UniverseList()->findItems(QStringLiteral("7"), Qt::MatchExactly).first();
    QTest::mouseClick(monitor->UniverseList()->viewport(), Qt::LeftButton, {},
                      monitor->UniverseList()->visualItemRect(seven).center());
    QVERIFY(EventLoopWait::Until([&] { return monitor->SourceList()->rowCount() == 1; }, 5000));
    QCOMPARE(monitor->SourceList()->item(0, 0)->text(), console.address());
    QCOMPARE(monitor->SourceList()->item(0, 1)->text(), QStringLiteral("120"));
    QCOMPARE(monitor->SourceList()->item(0, 3)->text(), QStringLiteral("Road Console"));
    QVERIFY(EventLoopWait::Until([&] { return monitor->Visualizer()->data().left(3) == QByteArray::fromHex("FF8040"); },
                                 5000));
    QVERIFY(Road::Picture(monitor, QStringLiteral("sacn-monitor")));
    frames.stop();
    monitor->close();
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
  }
};
VS_TEST(MainRoadTest)

#include "MainRoad_test.moc"
