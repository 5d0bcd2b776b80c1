// The main road, end to end, as a technician takes it: the program's own application object and
// windows (discovery, navigator, open gate, show editor, transfers) against a simulated
// controller on a venue network of the test's own, under a real X server (xcb). The steps run in
// order on one controller and one program, each starting where the one before left off; the
// simulator's files are the proof of what the program stored.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include "../editors/cues/CueEditorTestSupport.h"
#include "../editors/rules/RulesEditorTestSupport.h"
#include "../ui/rules/RuleViewTestSupport.h"
#include "App.h"
#include "CueResource.h"
#include "CuePropertiesPanel.h"
#include "CueCapturePanel.h"
#include "CuesEditorPanel.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorPanel.h"
#include "ScriptedChooser.h"
#include "WebEngineTest.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "bundle/DownloadBundleWindow.h"
#include "lists/VSResourceListBox.h"
#include "RecordingPresenter.h"
#include "RoadTestSupport.h"
#include "StallProbe.h"
#include "TextResources.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "TestRegistry.h"
#include "catalogue/Device.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "base/SuperPushButton.h"
#include "dialogs/WindowShield.h"
#include "dialogs/PasswordWindow.h"
#include "discovery/DeviceManager.h"
#include "editor/ShowEditorWindow.h"
#include "navigator/NavigatorWindow.h"
#include "sourcelist/SourceList.h"
#include "view/VSRuleView.h"

namespace {
const QString kPassword = QStringLiteral("gala-2026");
const QByteArray kGalaConfig =
    "name = \"Gala\";\ndmx = {\n    universeCount = 1;\n    universes = (\n        {\n"
    "            name = \"Universe 1\";\n            channels = 512;\n        }\n    );\n};\n";
// A cue's record file with levels on some channels (channel -> level).
QByteArray CueFile(qint64 id, const QString& name, const QMap<qint64, qint64>& levels) {
  CueResource cue(id);
  cue.name = name;
  cue.mask = QByteArray(int(cue.channels / 8), '\0');
  cue.levels = QByteArray(int(cue.channels), '\0');
  for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
    cue.mask[int((it.key() - 1) / 8)] = char(quint8(cue.mask.at(int((it.key() - 1) / 8))) | (0x80 >> ((it.key() - 1) % 8)));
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
    if (!QTest::qWaitFor([] { return Road::Window<PasswordWindow>() != nullptr; }, 10000)) return false;
    PasswordWindow* prompt = Road::Window<PasswordWindow>();
    ++mPrompts;
    if (!picture.isEmpty() && !Road::Picture(prompt, picture)) return false;
    QTest::keyClicks(prompt->PasswordField, kPassword);
    QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
    return QTest::qWaitFor([] { return Road::Window<PasswordWindow>() == nullptr; }, 5000);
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

  // The cue stack editor of the window on the named stack, once it has listed and loaded its
  // cues; none when it did not.
  static CuesEditorPanel* OpenStack(ShowEditorWindow* window, const QString& name, int cues) {
    if (!QTest::qWaitFor([&] { return window->stackList.contains(name); }, 10000)) return nullptr;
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
    // The editors the program registers as it starts.
    CuesEditorPanel::Register();
    RulesEditorPanel::Register();
    App::Services services;
    services.internetTest = [] { return false; };
    mApp = std::make_unique<App>(std::move(services));
    mApp->Event_Opening();
    mNavigator = dynamic_cast<NavigatorWindow*>(mApp->NavigatorWindow());
    QVERIFY(mNavigator);
    QVERIFY(QTest::qWaitForWindowExposed(mNavigator));
  }

  void cleanupTestCase() {
    for (ShowEditorWindow* editor : Road::Windows<ShowEditorWindow>()) editor->close();
    mApp.reset();
    for (const char* kind : {EditorPanelRegistry::kCues, EditorPanelRegistry::kRules, EditorPanelRegistry::kTimers})
      EditorPanelRegistry::Register(QLatin1String(kind), nullptr);
  }

  // Discovery finds the controller by multicast; opened, it asks for the password once and
  // lists the shows on its card.
  void navigatorListsTheControllerAndItsShows() {
    QVERIFY(QTest::qWaitFor([&] { return Devices().FindDeviceBySerial(mSimulator.identity().serialNumber); }, 15000));
    mController = qobject_cast<Vestro*>(Devices().FindDeviceBySerial(mSimulator.identity().serialNumber));
    QVERIFY(mController);
    const qint64 row = ControllerRow();
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kName), mSimulator.identity().deviceName);
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kAddress), QStringLiteral("127.0.0.1"));
    QCOMPARE(Devices().CellText(row, VSDeviceListBox::kVersion), mSimulator.identity().firmware);
    // The live channel comes up through the card's server to the fake controller.
    QVERIFY2(QTest::qWaitFor([&] { return State() == Device::kStateAnswering; }, 15000),
             qPrintable(QStringLiteral("state %1; controller: %2").arg(State()).arg(mSimulator.controller().Pending().join(u' '))));

    OpenControllerRow();
    QVERIFY2(AnswerPasswordPrompt(QStringLiteral("password-prompt")), "no password prompt");
    QVERIFY(QTest::qWaitFor([&] { return ShowRows() == QStringList{"Gala", "Rehearsal"}; }, 10000));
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
    QVERIFY(QTest::qWaitFor([] { return Road::Window<ShowEditorWindow>() != nullptr; }, 15000));
    mEditor = Road::Window<ShowEditorWindow>();
    QCOMPARE(mEditor->EditorShowPath(), QStringLiteral("shows/Gala/"));
    QCOMPARE(mEditor->vestro(), mController.data());
    QVERIFY(QTest::qWaitForWindowExposed(mEditor));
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
      QTest::mouseClick(stack->NewButton(), Qt::LeftButton);
      stack->ShowTabPanel(1);
      QVERIFY(WebPageScript::WaitFor(*page->page(), QStringLiteral("document.querySelector('.command-input') && "
                                                                   "!document.querySelector('.command-input').disabled")));
      WebPageScript::TypeLine(*page->page(), QStringLiteral(".command-input"), cue.line);
      QVERIFY(EventLoopWait::Until([&] { return stack->ApplyButton()->isEnabled(); }, 20000));
      QTest::mouseClick(stack->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return mSimulator.card().Exists(QStringLiteral("shows/Gala/cues/Finale/") + cue.file); }, 20000));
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
    QVERIFY(QTest::qWaitForWindowActive(mEditor));
    auto* rules = NewRecordIn<RulesEditorPanel>(QStringLiteral("Global Rules"), QStringLiteral("Show start"));
    QVERIFY(rules);
    VSRuleView* view = rules->propertiesPanel()->RuleView();
    {
      RuleViewSupport::MenuAnswers answers({QStringLiteral("The Show"), QStringLiteral("Set Channel")});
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
      RuleViewSupport::MenuAnswers answers({QStringLiteral("Perform Macro")});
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
    QVERIFY(QTest::qWaitFor([] { return Road::Window<DownloadBundleWindow>() != nullptr; }, 5000));
    QVERIFY(Road::Picture(Road::Window<DownloadBundleWindow>(), QStringLiteral("download-bundle")));
    QVERIFY(mSimulator.Thaw());
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(bundle) && !Road::Window<DownloadBundleWindow>(); }, 20000));
    QVERIFY(mSimulator.controller().WaitFor(QStringLiteral("DOWNLOAD Gala")));
    const QByteArray downloaded = Road::Tar(bundle, {QStringLiteral("-tf"), QStringLiteral("-")});
    QVERIFY2(downloaded.contains("./cues/Main/1.00.cue\n"), downloaded.constData());

    mChooser.answers = {bundle};
    QVERIFY(Road::ChooseMenuItem(mNavigator, QStringLiteral("FileOpen")));
    ShowEditorWindow* offline = nullptr;
    QVERIFY(QTest::qWaitFor(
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
    QVERIFY(QTest::qWaitFor([&] { return stack->cue() && stack->cue()->name == QLatin1String("Walk-in"); }, 10000));
    SuperTextField* name = stack->PropertiesPanel()->NameField();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Doors open"));
    QVERIFY(QTest::qWaitFor([&] { return stack->ApplyButton()->isEnabled(); }, 5000));
    QVERIFY(Road::Picture(offline, QStringLiteral("show-editor-offline-project")));
    QTest::mouseClick(stack->ApplyButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !stack->ApplyButton()->isEnabled(); }, 10000));

    const QDateTime before = QFileInfo(bundle).lastModified();
    offline->close();
    QVERIFY(QTest::qWaitFor([&] { return Road::Windows<ShowEditorWindow>().size() == 1 && QFileInfo(bundle).lastModified() != before; }, 20000));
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
    QVERIFY(Road::Picture(mNavigator, QStringLiteral("navigator-not-answering")));
    QVERIFY(Road::Picture(mEditor, QStringLiteral("show-editor-offline")));
    probe.Stop();
    // Nothing waited for the silent controller on the UI thread.
    QVERIFY2(probe.LongestGapMs() < 1000, qPrintable(QString::number(probe.LongestGapMs())));
    QCOMPARE(mPrompts, 1);

    QVERIFY(mSimulator.Thaw());
    QVERIFY(QTest::qWaitFor([&] { return State() == Device::kStateAnswering; }, 30000));
    OpenControllerRow();
    QVERIFY(QTest::qWaitFor([&] { return ShowRows() == QStringList{"Gala", "Rehearsal"}; }, 15000));
    QVERIFY(QTest::qWaitFor([&] { return !mEditor->OfflineWindowShield()->isVisible(); }, 5000));
    QCOMPARE(mPrompts, 1);
  }
};
VS_TEST(MainRoadTest)

#include "MainRoad_test.moc"
