#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "../controls/popovers/PopoverTestSupport.h"
#include "EventLoopWait.h"
#include "FixtureResource.h"
#include "GDTFHelpers.h"
#include "NumberNotations.h"
#include "ProjectBounds.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "WebLibChoosers.h"
#include "WebLibPresenter.h"
#include "WebLibTestSupport.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "help/HelpPopover.h"
#include "popovers/VSScriptWindow.h"

using namespace WebLibTest;

namespace {
// Answers the viewer's modal requests as the test says and remembers what it was asked.
class ScriptedPresenter : public WebLibPresenter {
 public:
  QAction* PopUp(QMenu& menu, const std::optional<QPoint>& at) override {
    popUps << (at ? QStringLiteral("%1,%2").arg(at->x()).arg(at->y()) : QStringLiteral("pointer"));
    for (QAction* action : menu.actions())
      if (action->text() == pick) return action;
    return nullptr;
  }
  std::optional<QString> ChooseFile(const QString& title, const QStringList& filters, const QString&) override {
    titles << title;
    lastFilters = filters;
    return file;
  }
  bool ChooseFixture(const std::function<void(const DMXMode&)>& add) override {
    if (!fixtures) return false;
    if (mode) add(*mode);
    return true;
  }
  QString pick;
  QStringList popUps;
  QStringList titles;
  QStringList lastFilters;
  std::optional<QString> file;
  bool fixtures = false;
  const DMXMode* mode = nullptr;

 private:
  ScopedInstall<WebLibPresenter> mInstalled{this};
};

// A dimmer with one mode, as the fixture library would offer it.
std::unique_ptr<AvailableFixtureDefinition> Dimmer() {
  return GDTFHelpers::LoadGDTFDescription(
      "<?xml version=\"1.0\"?><GDTF DataVersion=\"1.1\"><FixtureType Name=\"Dimmer\" Manufacturer=\"Acme\" "
      "FixtureTypeID=\"00001234-0000-0000-0000-000000000000\"><AttributeDefinitions><Attributes>"
      "<Attribute Name=\"Dimmer\"/></Attributes></AttributeDefinitions><DMXModes><DMXMode Name=\"1ch\">"
      "<DMXChannels><DMXChannel Offset=\"1\"><LogicalChannel Attribute=\"Dimmer\"><ChannelFunction Name=\"Dim\"/>"
      "</LogicalChannel></DMXChannel></DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>",
      QString());
}
}  // namespace

class WebLibBridgeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    mHarness = std::make_unique<Harness>();
    QVERIFY(Launch(*mHarness->viewer, QStringLiteral("stage")));
  }
  void cleanupTestCase() { mHarness.reset(); }
  void init() {
    Evaluate(viewer(), QStringLiteral("window.seen = []"));
    window().log.clear();
  }

  void filesRoundTripThroughTheQueue() {
    QJsonObject reply =
        Request(viewer(), "saveFile", "{\"path\":\"stations/1/html/0.layout\",\"uuid\":\"s1\",\"data\":\"aGVsbG8=\"}");
    QCOMPARE(reply.value("value").toString(), QStringLiteral("0"));
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    QCOMPARE(SeenNamed(viewer(), "handleSaveFileResult"), (QList<QJsonArray>{{"s1", "stations/1/html/0.layout", "0"}}));
    QCOMPARE(window().controller.files.value("stations/1/html/0.layout"), QByteArray("hello"));

    Request(viewer(), "loadFile", "{\"path\":\"stations/1/html/0.layout\",\"uuid\":7}");
    Request(viewer(), "loadFile", "{\"path\":\"stations/1/missing\",\"uuid\":{\"n\":8}}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 3"));
    const QList<QJsonArray> loads = SeenNamed(viewer(), "handleLoadFile");
    QCOMPARE(loads[0], (QJsonArray{"7", "stations/1/html/0.layout", "aGVsbG8=", "0"}));
    // An object context travels back as the object itself.
    QCOMPARE(loads[1], (QJsonArray{QJsonObject{{"n", 8}}, "stations/1/missing", "", "404"}));

    window().directories.insert("stations/");
    window().directories.insert("stations/1/");
    Request(viewer(), "getDirectory", "{\"path\":\"stations/1/\",\"uuid\":\"l\"}");
    Request(viewer(), "createDirectory", "{\"path\":\"stations/1/p2/\",\"uuid\":\"c\"}");
    Request(viewer(), "deleteFile", "{\"path\":\"stations/1/html/0.layout\",\"uuid\":\"d\"}");
    QVERIFY(WaitFor(viewer(), "window.seen.some(m => m[0] === 'handleDeleteFileResult')"));
    const QList<QJsonArray> listed = SeenNamed(viewer(), "handleGetDirectoryItem");
    QCOMPARE(listed.last(), (QJsonArray{"l", ""}));
    QCOMPARE(SeenNamed(viewer(), "handleCreateDirectory"), (QList<QJsonArray>{{"c", "0"}}));
    QCOMPARE(SeenNamed(viewer(), "handleDeleteFileResult"),
             (QList<QJsonArray>{{"d", "stations/1/html/0.layout", "0"}}));
    QVERIFY(!window().controller.files.contains("stations/1/html/0.layout"));
    // Replies come in the order of the requests, after what was queued before them.
    QStringList order;
    for (const QJsonValue& m : Seen(viewer())) order << m.toArray().first().toString();
    QCOMPARE(order.mid(order.indexOf("handleCreateDirectory")),
             (QStringList{"handleCreateDirectory", "handleDeleteFileResult"}));
  }

  void failedListingEndsWithItsError() {
    Request(viewer(), "getDirectory", "{\"path\":\"nowhere/\",\"uuid\":\"x\"}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    QCOMPARE(SeenNamed(viewer(), "handleGetDirectoryItem"), (QList<QJsonArray>{{"x", "", "404"}}));
  }

  void pathsOutsideTheShowAreRefused_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    for (const char* request : {"loadFile", "saveFile", "deleteFile", "createDirectory", "getDirectory"}) {
      for (const char* path : {"../show.cfg", "stations/../../etc/passwd", "/etc/passwd", "file:///etc/passwd",
                               "FILE:///etc/passwd", "stations\\x"})
        QTest::newRow(QByteArray(request) + " " + path) << QString(request) << QString(path);
    }
  }
  void pathsOutsideTheShowAreRefused() {
    QFETCH(QString, request);
    QFETCH(QString, path);
    const QJsonObject reply =
        Request(viewer(), request, QStringLiteral("{\"path\":%1,\"uuid\":\"h\",\"data\":\"\"}").arg(Quoted(path)));
    QCOMPARE(reply.value("ok").toBool(), false);
    QCOMPARE(reply.value("code").toString(), QStringLiteral("-1"));
    QVERIFY(reply.value("error").toString().contains("not a file of this show"));
    QVERIFY(SaveMarker());
    QVERIFY2(OnlyTheMarkerLogged(), qPrintable(window().log.join(u'\n')));
    QCOMPARE(Seen(viewer()).size(), 1);
  }

  // A file or folder the page would make where no project file could hold it (Save would write
  // a project that cannot be opened again) is refused with the reason, and nothing is queued;
  // the page may still read and remove it.
  void pathsNoProjectCanHoldAreNotWritten_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("written");
    const QString deepest = QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth) + "f";
    const QString longest = QString(100, u'n') + u'/' + QString(ProjectBounds::kMaxNameBytes - 101, u'f');
    QTest::newRow("save, deepest") << "saveFile" << deepest << true;
    QTest::newRow("save, a folder deeper") << "saveFile"
                                           << "d/" + deepest << false;
    QTest::newRow("save, longest") << "saveFile" << longest << true;
    QTest::newRow("save, a byte longer") << "saveFile" << longest + u'f' << false;
    QTest::newRow("make folder, deepest")
        << "createDirectory" << QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth + 1) << true;
    QTest::newRow("make folder, a folder deeper")
        << "createDirectory" << QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth + 2) << false;
  }
  void pathsNoProjectCanHoldAreNotWritten() {
    QFETCH(QString, request);
    QFETCH(QString, path);
    QFETCH(bool, written);
    const QJsonObject reply = Request(
        viewer(), request, QStringLiteral("{\"path\":%1,\"uuid\":\"w\",\"data\":\"aGVsbG8=\"}").arg(Quoted(path)));
    QCOMPARE(reply.value("ok").toBool(), written);
    if (written) {
      QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
      const QString done = (request == u"saveFile" ? QStringLiteral("store ") : QStringLiteral("mkdir ")) + path;
      QVERIFY2(window().log.contains(done), qPrintable(window().log.join(u'\n')));
      window().controller.files.remove(path);
      return;
    }
    QCOMPARE(reply.value("code").toString(), QStringLiteral("-1"));
    QVERIFY2(reply.value("error").toString().contains(ProjectBounds::RefusedPath(path)),
             qPrintable(reply.value("error").toString()));
    QVERIFY(SaveMarker());
    QVERIFY2(OnlyTheMarkerLogged(), qPrintable(window().log.join(u'\n')));
    QCOMPARE(Seen(viewer()).size(), 1);
    init();
    QVERIFY(!window().controller.files.contains(path));
    // Reading and removing it are no writes.
    for (const char* other : {"loadFile", "deleteFile"})
      QCOMPARE(Request(viewer(), other, QStringLiteral("{\"path\":%1,\"uuid\":\"r\"}").arg(Quoted(path)))
                   .value("ok")
                   .toBool(),
               true);
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
  }

  void invalidBase64IsNotStored() {
    const QJsonObject reply =
        Request(viewer(), "saveFile", "{\"path\":\"a.txt\",\"uuid\":\"b\",\"data\":\"not base64!\"}");
    QCOMPARE(reply.value("ok").toBool(), false);
    QVERIFY(reply.value("error").toString().contains("not valid Base64"));
    QVERIFY(window().log.isEmpty());
    QVERIFY(!window().controller.files.contains("a.txt"));
  }

  // A file of the page's own is bounded as a chosen file is: past it the page hears why and
  // nothing is decoded or queued; at the bound it is stored.
  void saveFileIsBounded_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("stored");
    QTest::newRow("at the bound") << WebLibChoosers::kMaxFileBytes << true;
    QTest::newRow("one byte more") << WebLibChoosers::kMaxFileBytes + 1 << false;
  }
  void saveFileIsBounded() {
    QFETCH(qint64, bytes);
    QFETCH(bool, stored);
    const QString data = QString::fromLatin1(QByteArray(bytes, '\0').toBase64());
    const WebLibViewer::Reply reply = viewer().SaveFileData(QStringLiteral("big.bin"), data, QJsonValue("c"));
    QCOMPARE(reply.error.isEmpty(), stored);
    if (!stored) QVERIFY2(reply.error.contains("larger than 64 MB"), qPrintable(reply.error));
    QTRY_COMPARE(window().controller.files.value("big.bin").size(), stored ? bytes : 0);
    window().controller.files.remove("big.bin");
  }

  void emptyPathAndNoWindowAreErrors() {
    QJsonObject reply = Request(viewer(), "loadFile", "{\"uuid\":\"e\"}");
    QCOMPARE(reply.value("code").toString(), QStringLiteral("-4"));
    WebLibViewer alone;
    alone.resize(200, 100);
    alone.show();
    QVERIFY(Launch(alone, QStringLiteral("zones")));
    for (const char* name : {"loadFile", "saveFile", "deleteFile", "createDirectory", "getDirectory"}) {
      reply = Request(alone, name, "{\"path\":\"x/\",\"uuid\":\"n\"}");
      QCOMPARE(reply.value("code").toString(), QStringLiteral("-2"));
    }
    QCOMPARE(Request(alone, "navigateTo", "{\"destination\":\"Stations\"}").value("code").toString(),
             QStringLiteral("-2"));
    QVERIFY(window().log.isEmpty());
  }

  void navigationGoesToTheWindow() {
    const QJsonObject reply = Request(viewer(), "navigateTo", "{\"destination\":\"DMX/Fixture Patch\"}");
    QCOMPARE(reply.value("value").toString(), QStringLiteral("0"));
    QCOMPARE(window().log.last(), QStringLiteral("navigate DMX/Fixture Patch"));
  }

  void zoomChangesTheTextSize() {
    const qreal before = viewer().zoomFactor();
    QVERIFY(Request(viewer(), "zoomIn").value("ok").toBool());
    QVERIFY(viewer().zoomFactor() > before);
    QVERIFY(Request(viewer(), "zoomOut", "{\"any\":1}").value("ok").toBool());
    QVERIFY(qAbs(viewer().zoomFactor() - before) < 0.001);
  }

  void menusReportTheChoice() {
    ScriptedPresenter presenter;
    presenter.pick = "Second";
    QJsonObject reply =
        Request(viewer(), "popupMenu",
                "{\"x\":-1,\"y\":-1,\"menu\":[{\"name\":\"First\",\"tag\":\"one\"},{\"name\":\"Second\",\"tag\":2}]}");
    QCOMPARE(reply.value("value").toString(), QStringLiteral("2"));
    presenter.pick = "None of them";
    Request(viewer(), "popupMenu", "{\"menu\":[{\"name\":\"First\"}]}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
    QCOMPARE(SeenNamed(viewer(), "handleContextMenuSelection"), (QList<QJsonArray>{{"2"}}));
    QCOMPARE(SeenNamed(viewer(), "handleContextMenuCancelled"), (QList<QJsonArray>{{}}));
    QCOMPARE(presenter.popUps, (QStringList{"pointer", "0,0"}));
    reply = Request(viewer(), "popupMenu", "{\"menu\":[{\"name\":\"Bad\",\"submenu\":\"x\"}]}");
    QCOMPARE(reply.value("ok").toBool(), false);
    QCOMPARE(presenter.popUps.size(), 2);
  }

  void dialogsAnswerWithThePressedButton_data() {
    QTest::addColumn<DialogPresenter::Button>("pressed");
    QTest::addColumn<QString>("caption");
    QTest::newRow("action") << DialogPresenter::Button::Action << "Delete";
    QTest::newRow("cancel") << DialogPresenter::Button::Cancel << "Keep";
    QTest::newRow("alternate") << DialogPresenter::Button::Alternate << "";
  }
  void dialogsAnswerWithThePressedButton() {
    QFETCH(DialogPresenter::Button, pressed);
    QFETCH(QString, caption);
    RecordingPresenter dialogs(pressed);
    Request(viewer(), "displayDialog",
            "{\"uuid\":\"q1\",\"type\":4,\"payload\":{\"message\":\"Delete it?\",\"explanation\":\"For "
            "good.\",\"actionButton\":\"Delete\",\"cancelButton\":\"Keep\",\"altButton\":\"\"}}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    QCOMPARE(SeenNamed(viewer(), "handleDialogResult"), (QList<QJsonArray>{{"q1", caption}}));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].icon, MessageDialog::Icon::Stop);
    QCOMPARE(dialogs.shown[0].explanation, QStringLiteral("For good."));
    QVERIFY(dialogs.shown[0].cancelVisible);
    QVERIFY(dialogs.shown[0].alternateVisible);
  }

  void dialogIconsAndDefaults() {
    RecordingPresenter dialogs;
    for (int type : {0, 1, 2, 3, 4, 5})
      Request(viewer(), "displayDialog", QStringLiteral("{\"type\":%1,\"payload\":{}}").arg(type));
    QList<MessageDialog::Icon> icons;
    for (const MessageDialog& dialog : dialogs.shown) icons << dialog.icon;
    using I = MessageDialog::Icon;
    QCOMPARE(icons, (QList<I>{I::None, I::Caution, I::Note, I::Question, I::Stop, I::None}));
    QCOMPARE(dialogs.shown[0].actionCaption, QStringLiteral("OK"));
    QVERIFY(!dialogs.shown[0].cancelVisible);
    QVERIFY(WaitFor(viewer(), "window.seen.length === 6"));
    QCOMPARE(SeenNamed(viewer(), "handleDialogResult").first(), (QJsonArray{"", "OK"}));
  }

  void helpPopoverReportsItsClosing() {
    Request(viewer(), "popover",
            "{\"uuid\":\"h1\",\"type\":2,\"payload\":{\"content\":\"<b>Help</b>\",\"width\":280}}");
    HelpPopoverHelper& help = HelpPopoverHelper::Instance();
    QVERIFY(help.isVisible());
    QCOMPARE(help.size(), QSize(280, 90));
    // The user turns to another window: the popover goes.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&help, &deactivate);
    QVERIFY(!help.isVisible());
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
    QCOMPARE(SeenNamed(viewer(), "handlePopoverDidOpen"), (QList<QJsonArray>{{}}));
    QCOMPARE(SeenNamed(viewer(), "handlePopoverDidClose"), (QList<QJsonArray>{{"h1"}}));
  }

  // A page's numbers beyond any integer are held at the popover's bounds.
  void popoverNumbersBeyondRangeAreHeld() {
    Request(viewer(), "popover",
            "{\"uuid\":\"h2\",\"type\":2,\"payload\":{\"content\":\"x\",\"width\":1e300,\"height\":-1e19,"
            "\"x\":9.3e18,\"y\":-1e300}}");
    HelpPopoverHelper& help = HelpPopoverHelper::Instance();
    QVERIFY(help.isVisible());
    QCOMPARE(help.size(), QSize(4000, 64));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&help, &deactivate);
    QVERIFY(!help.isVisible());
  }

  void scriptPopoverReturnsTheEditedScript() {
    PopoverTest::ManualCloseTrigger trigger;
    Request(viewer(), "popover", "{\"uuid\":\"s9\",\"type\":1,\"payload\":{\"script\":\"GO 1\",\"enableTest\":true}}");
    VSScriptWindow* popover = OpenScriptWindow();
    QVERIFY(popover);
    QCOMPARE(popover->ScriptTextArea()->toPlainText(), QStringLiteral("GO 1"));
    QVERIFY(popover->TestButton()->isVisibleTo(popover));
    popover->ScriptTextArea()->setPlainText(QStringLiteral("GO 1\r\nGO 2\rGO 3"));
    popover->OKButton()->click();
    QVERIFY(WaitFor(viewer(), "window.seen.length === 3"));
    QCOMPARE(SeenNamed(viewer(), "handlePopoverDidClose"),
             (QList<QJsonArray>{{"s9", "GO 1\nGO 2\nGO 3"}, {"s9", "-1"}}));
    // Cancelled: only the closing.
    Evaluate(viewer(), "window.seen = []");
    Request(viewer(), "popover",
            "{\"uuid\":\"s10\",\"type\":1,\"payload\":{\"location\":\"left\",\"x\":500,\"y\":200}}");
    popover = OpenScriptWindow();
    QVERIFY(popover);
    // Opened to the left of the anchor point.
    QVERIFY(popover->geometry().right() < viewer().mapToGlobal(QPoint(500, 200)).x());
    popover->CancelButton()->click();
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
    QCOMPARE(SeenNamed(viewer(), "handlePopoverDidClose"), (QList<QJsonArray>{{"s10", "-1"}}));
  }

  void popoverOfUnknownKindIsAnError() {
    for (const char* payload : {"{\"type\":0,\"payload\":{}}", "{\"type\":3,\"payload\":{}}", "{\"payload\":{}}"}) {
      const QJsonObject reply = Request(viewer(), "popover", payload);
      QCOMPARE(reply.value("error").toString(),
               QStringLiteral("Received popover message from WebLib with invalid 'type' parameter"));
    }
    QCOMPARE(Seen(viewer()).size(), 0);
  }

  void chosenFilesTravelAsBase64() {
    QTemporaryDir folder;
    QFile file(folder.filePath("logo.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    file.close();
    ScriptedPresenter presenter;
    presenter.file = file.fileName();
    Request(viewer(), "chooseFile", "{\"uuid\":\"f1\",\"type\":\"image\"}");
    presenter.file.reset();
    Request(viewer(), "chooseFile", "{\"uuid\":\"f2\",\"type\":\"sound\"}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
    QCOMPARE(SeenNamed(viewer(), "handleChooseFile"),
             (QList<QJsonArray>{{"f1", "logo.png", "iVBORw0KGgoAAQ=="}, {"f2", "NONE"}}));
    QCOMPARE(presenter.titles, (QStringList{"Select an Image", ""}));
    QVERIFY(presenter.lastFilters.isEmpty());
  }

  void fontsListBuiltInsThenInstalled() {
    Request(viewer(), "getFonts", "{\"uuid\":\"g\"}");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    const QJsonArray reply = SeenNamed(viewer(), "handleGetFonts").first();
    QCOMPARE(reply[0].toString(), QStringLiteral("g"));
    const QStringList lines = reply[1].toString().split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Akrobat"));
    QCOMPARE(lines.at(12), QStringLiteral("-"));
  }

  void panelMessagesReachTheHost() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    QVERIFY(Request(viewer(), "touchedChanged", "{\"value\":true}").value("ok").toBool());
    QVERIFY(Request(viewer(), "showButton").value("ok").toBool());
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("touchedChanged"));
    QCOMPARE(messages[0][1].value<QJsonValue>().toObject().value("value"), QJsonValue(true));
    QVERIFY(messages[1][1].value<QJsonValue>().isNull());
  }

  void fixtureChooserNeedsALibrary() {
    ScriptedPresenter presenter;
    const QJsonObject reply = Request(viewer(), "chooseFixture");
    QCOMPARE(reply.value("error").toString(), QStringLiteral("The fixture library is not available here."));
  }

  void chosenFixtureIsStoredThenAnnounced() {
    const auto dimmer = Dimmer();
    QVERIFY(dimmer);
    const quint32 uuid = dimmer->modes[0]->uuid;
    const QString folder = QStringLiteral("fixtures/") + StringConversions::Hex32(uuid) + '/';
    FixtureResourceManager fixtures(window());
    window().fixtureList = &fixtures;
    window().directories.insert("fixtures/");
    Subscriber subscriber;
    fixtures.Subscribe(&subscriber);
    QVERIFY(EventLoopWait::Until([&] { return fixtures.IsValid(); }, kTimeout));
    ScriptedPresenter presenter;
    presenter.fixtures = true;
    presenter.mode = dimmer->modes[0].get();

    Request(viewer(), "chooseFixture");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    QCOMPARE(SeenNamed(viewer(), "handleChooseFixture"), (QList<QJsonArray>{{QString::number(uuid, 16).toUpper()}}));
    // The command follows the profile's files.
    QCOMPARE(window().log.filter(QStringLiteral("talvic ")), QStringList{"talvic LOAD PATCH"});
    QVERIFY(window().log.indexOf("talvic LOAD PATCH") > window().log.indexOf("store " + folder + "profile.cfg"));
    QVERIFY(window().controller.files.contains(folder + "profile.json"));
    QVERIFY(window().controller.files.contains(folder + "profile.cfg"));
    // Chosen again: the show holds it, the page hears at once and nothing is written.
    window().log.clear();
    Request(viewer(), "chooseFixture");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 2"));
    QVERIFY(window().log.isEmpty());
    window().fixtureList = nullptr;
  }

  void failedFixtureStoreIsReported() {
    const auto dimmer = Dimmer();
    const QString folder = QStringLiteral("fixtures/") + StringConversions::Hex32(dimmer->modes[0]->uuid) + '/';
    FixtureResourceManager fixtures(window());
    window().fixtureList = &fixtures;
    window().directories.insert("fixtures/");
    window().controller.files.remove(folder + "profile.json");
    window().controller.files.remove(folder + "profile.cfg");
    window().directories.remove(folder);
    fixtures.Subscribe(nullptr);
    QVERIFY(EventLoopWait::Until([&] { return fixtures.IsValid(); }, kTimeout));
    window().storeErrors.insert(folder + "profile.cfg", 507);
    ScriptedPresenter presenter;
    presenter.fixtures = true;
    presenter.mode = dimmer->modes[0].get();
    Request(viewer(), "chooseFixture");
    QVERIFY(WaitFor(viewer(), "window.seen.length === 1"));
    const QJsonArray reply = SeenNamed(viewer(), "handleChooseFixture").first();
    QVERIFY(reply[0].toObject().value("error").toString().contains("profile.cfg (error 507)"));
    QVERIFY(window().log.filter(QStringLiteral("talvic ")).isEmpty());
    QVERIFY(!fixtures.FixtureWithUUID(dimmer->modes[0]->uuid));
    QVERIFY(EventLoopWait::Until([&] { return window().idle(); }, kTimeout));
    QVERIFY(!window().controller.files.contains(folder + "profile.json"));
    // The window hears the refusal once, after the half-made folder has gone again.
    QCOMPARE(window().log.filter(QStringLiteral("refused ")),
             QStringList{"refused The fixture profile \"Dimmer, 1ch\" could not be stored. (507)"});
    const QString refusal = window().log.filter(QStringLiteral("refused ")).value(0);
    QVERIFY(window().log.indexOf(refusal) > window().log.indexOf("delete " + folder));
    window().storeErrors.clear();
    window().fixtureList = nullptr;
  }

 private:
  WebLibViewer& viewer() { return *mHarness->viewer; }
  ShowWindow& window() { return mHarness->window; }
  // Every line the queue logged (its steps, then the store) names the marker's path.
  bool OnlyTheMarkerLogged() {
    const QStringList& log = window().log;
    return !log.isEmpty() && log.constLast() == QLatin1String("store marker.txt") &&
           std::ranges::all_of(log, [](const QString& line) { return line.endsWith(QLatin1String(" marker.txt")); });
  }
  // A store the page makes after a refused request, as a marker: once the page has heard it was
  // stored, whatever the refused request had queued or sent to the page would have come before.
  bool SaveMarker() {
    const QJsonObject reply =
        Request(viewer(), "saveFile", QStringLiteral("{\"path\":\"marker.txt\",\"uuid\":\"m\",\"data\":\"aGVsbG8=\"}"));
    const bool heard = reply.value("ok").toBool() && WaitFor(viewer(), "window.seen.length >= 1");
    window().controller.files.remove("marker.txt");
    return heard;
  }
  static VSScriptWindow* OpenScriptWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<VSScriptWindow*>(widget); window && window->isVisible() && !window->closing())
        return window;
    return nullptr;
  }
  std::unique_ptr<Harness> mHarness;
};

VS_TEST(WebLibBridgeTest)
#include "WebLibBridge_test.moc"
