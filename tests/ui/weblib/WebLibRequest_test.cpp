#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "ProjectBounds.h"
#include "TestRegistry.h"
#include "WebLibMessage.h"
#include "WebLibPaths.h"
#include "WebLibRequest.h"

using WebLibRequest::Kind;

class WebLibRequestTest : public QObject {
  Q_OBJECT
 private slots:
  void checkedRequestsNeedOneParameter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    for (const char* name : {"popover", "popupMenu", "displayDialog", "createDirectory", "saveFile", "loadFile",
                             "deleteFile", "getDirectory", "chooseFile", "getFonts", "navigateTo"}) {
      const QString line = QStringLiteral("Received %1 message from WebLib with wrong number of parameters").arg(name);
      QTest::newRow(QByteArray(name) + " none") << QString(name) << 0 << line;
      QTest::newRow(QByteArray(name) + " two") << QString(name) << 2 << line;
    }
  }
  void checkedRequestsNeedOneParameter() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, error);
    const WebLibRequest::Parsed parsed = WebLibRequest::Parse(name, QVariantList(count, QStringLiteral("{}")));
    QVERIFY(!parsed.request);
    QCOMPARE(parsed.error, error);
  }

  void uncheckedRequestsTakeAnyParameters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("zoomIn") << "zoomIn" << int(Kind::ZoomIn);
    QTest::newRow("zoomOut") << "zoomOut" << int(Kind::ZoomOut);
    QTest::newRow("chooseFixture") << "chooseFixture" << int(Kind::ChooseFixture);
  }
  void uncheckedRequestsTakeAnyParameters() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    for (int count : {0, 1, 3}) {
      const WebLibRequest::Parsed parsed = WebLibRequest::Parse(name, QVariantList(count, QStringLiteral("not json")));
      QVERIFY(parsed.request);
      QCOMPARE(int(parsed.request->kind), kind);
    }
  }

  void malformedParametersAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("error");
    QTest::newRow("popover not json") << "popover" << "{"
                                      << "Error occurred while parsing JSON popover data from WebLib. It is not valid "
                                         "JSON: unterminated object at byte 1.";
    QTest::newRow("popover without payload") << "popover" << "{\"type\":2}" << "Error occurred while parsing JSON popover data from WebLib";
    QTest::newRow("popover payload text") << "popover" << "{\"payload\":\"x\"}" << "Error occurred while parsing JSON popover data from WebLib";
    QTest::newRow("menu without menu") << "popupMenu" << "{\"x\":1}" << "Error occurred while parsing JSON menu data from WebLib";
    QTest::newRow("menu x not a number") << "popupMenu" << "{\"x\":\"left\",\"menu\":[]}" << "Error occurred while parsing JSON menu data from WebLib";
    QTest::newRow("dialog list") << "displayDialog" << "[1,2]" << "Error occurred while parsing JSON dialog data from WebLib";
    QTest::newRow("save path object") << "saveFile" << "{\"path\":{}}" << "Error occurred while parsing JSON saveFile data from WebLib";
    QTest::newRow("load text") << "loadFile" << "stations"
                               << "Error occurred while parsing JSON loadFile data from WebLib. It is not valid JSON: "
                                  "illegal value at byte 1.";
    QTest::newRow("menu nested too deep")
        << "popupMenu" << "{\"menu\":" + QString("[").repeated(64) + QString("]").repeated(64) + "}"
        << "Error occurred while parsing JSON menu data from WebLib. It nests deeper than 64 levels of lists and objects.";
    QString members;
    for (int i = 0; i <= 1000; ++i) members += QStringLiteral(",\"k%1\":1").arg(i);
    QTest::newRow("dialog payload too wide")
        << "displayDialog" << "{\"payload\":{" + members.mid(1) + "}}"
        << "Error occurred while parsing JSON dialog data from WebLib. It holds an object of more than 1000 members.";
    QTest::newRow("menu longer than any") << "popupMenu" << "{\"menu\":[\"" + QString(2 << 20, u'x') + "\"]}"
                                          << "Received popupMenu message from WebLib with a parameter of more than "
                                             "2097152 characters";
  }
  void malformedParametersAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, parameter);
    QFETCH(QString, error);
    const WebLibRequest::Parsed parsed = WebLibRequest::Parse(name, {parameter});
    QVERIFY(!parsed.request);
    QCOMPARE(parsed.error, error);
  }

  void keysTakeTheirDefaults() {
    const auto popover = WebLibRequest::Parse(QStringLiteral("popover"), {"{\"payload\":{}}"}).request;
    QVERIFY(popover);
    QCOMPARE(popover->uuid, QJsonValue(QString()));
    QCOMPARE(popover->type, 0);
    const auto menu = WebLibRequest::Parse(QStringLiteral("popupMenu"), {"{\"menu\":[]}"}).request;
    QVERIFY(menu);
    QCOMPARE(menu->x, 0);
    QCOMPARE(menu->y, 0);
    const auto load = WebLibRequest::Parse(QStringLiteral("loadFile"), {"{}"}).request;
    QVERIFY(load);
    QCOMPARE(load->path, QString());
    QCOMPARE(load->uuid, QJsonValue(QString()));
  }

  void contextComesBackUnchanged_data() {
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << "\"a'b\\\"c\"" << "a'b\"c";
    QTest::newRow("number") << "42" << "42";
    QTest::newRow("object") << "{\"n\":1}" << "{\"n\":1}";
    QTest::newRow("empty") << "\"\"" << "";
  }
  void contextComesBackUnchanged() {
    QFETCH(QString, uuid);
    QFETCH(QString, text);
    const auto request = WebLibRequest::Parse(QStringLiteral("deleteFile"), {QStringLiteral("{\"path\":\"a\",\"uuid\":%1}").arg(uuid)}).request;
    QVERIFY(request);
    QCOMPARE(WebLibRequest::ContextText(request->uuid), text);
  }

  void otherNamesGoToThePanel() {
    const auto touched = WebLibRequest::Parse(QStringLiteral("touchedChanged"), {"{\"value\":true}"}).request;
    QVERIFY(touched);
    QCOMPARE(touched->kind, Kind::Panel);
    QCOMPARE(touched->message.toObject().value("value"), QJsonValue(true));
    const auto bare = WebLibRequest::Parse(QStringLiteral("touchedChanged"), {}).request;
    QVERIFY(bare);
    QVERIFY(bare->message.isNull());
    const auto broken = WebLibRequest::Parse(QStringLiteral("touchedChanged"), {"{value"});
    QVERIFY(!broken.request);
    QCOMPARE(broken.error, QStringLiteral("Error occurred while parsing JSON message from WebLib. It is not valid JSON: "
                                          "unterminated object at byte 2."));
  }

  void messageArgumentsTravelAsValues_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("json");
    QTest::newRow("number") << QVariant(5) << "[\"5\"]";
    QTest::newRow("nothing") << QVariant() << "[\"\"]";
    QTest::newRow("object text") << QVariant("{\"stationID\":7,\"pageID\":-1}") << "[{\"pageID\":-1,\"stationID\":7}]";
    QTest::newRow("broken object") << QVariant("{stationID") << "[\"{stationID\"]";
    QTest::newRow("map") << QVariant(QVariantMap{{"stationID", 7}, {"pageID", 2}, {"name", "it's"}})
                         << "[{\"name\":\"it's\",\"pageID\":2,\"stationID\":7}]";
    QTest::newRow("script characters") << QVariant("it's \\ \"x\"\n');alert(1)//\u2028")
                                       << "[\"it's \\\\ \\\"x\\\"\\n');alert(1)//\u2028\"]";
  }
  void messageArgumentsTravelAsValues() {
    QFETCH(QVariant, argument);
    QFETCH(QString, json);
    const QJsonArray values = WebLibMessage::Arguments({argument});
    QCOMPARE(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)), json);
  }

  void showPathsOnly_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("showFolder");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("layout") << "stations/3/html/2.layout" << false << true;
    QTest::newRow("folder") << "stations/3/p2/" << false << true;
    QTest::newRow("show folder listing") << "/" << true << true;
    QTest::newRow("show folder otherwise") << "/" << false << false;
    QTest::newRow("parent") << "../other/show.cfg" << false << false;
    QTest::newRow("inner parent") << "stations/../../x" << false << false;
    QTest::newRow("trailing parent") << "stations/.." << true << false;
    QTest::newRow("dot") << "./show.cfg" << false << false;
    QTest::newRow("absolute") << "/etc/passwd" << true << false;
    QTest::newRow("file url") << "file:///etc/passwd" << false << false;
    QTest::newRow("file url capitals") << "FILE:///etc/passwd" << false << false;
    QTest::newRow("http") << "http://host/x" << false << false;
    QTest::newRow("drive") << "C:/Windows/win.ini" << false << false;
    QTest::newRow("backslash") << "stations\\..\\x" << false << false;
    QTest::newRow("control") << QStringLiteral("a\nb") << false << false;
    QTest::newRow("double slash") << "stations//x" << false << false;
  }
  void showPathsOnly() {
    QFETCH(QString, path);
    QFETCH(bool, showFolder);
    QFETCH(bool, allowed);
    QCOMPARE(WebLibPaths::Refusal(path, showFolder ? WebLibPaths::Use::List : WebLibPaths::Use::Read).isEmpty(),
             allowed);
  }

  // What the page writes is a file a project file can hold: exactly what the one table of project
  // bounds takes, refused with its reason. Reading, listing and removing such a path stay allowed,
  // so a show that holds one can be mended.
  void writtenPathsAProjectCanHold_data() {
    QTest::addColumn<QString>("path");
    const QString deepest = QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth) + "f";
    QTest::newRow("deepest file") << deepest;
    QTest::newRow("a folder deeper") << "d/" + deepest;
    QTest::newRow("deepest folder") << QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth + 1);
    QTest::newRow("folder a folder deeper") << QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth + 2);
    QTest::newRow("40 folders deep") << QStringLiteral("stations/").repeated(40) + "0.layout";
    const QString longest = QString(100, u'n') + u'/' + QString(ProjectBounds::kMaxNameBytes - 101, u'f');
    QTest::newRow("longest name") << longest;
    QTest::newRow("a byte longer") << longest + u'f';
    QTest::newRow("1,113 bytes") << QString(100, u'n') + u'/' + QString(1012, u'f');
    QTest::newRow("longest name in letters of two bytes")
        << QString(100, u'n') + u'/' + QStringLiteral("ü").repeated((ProjectBounds::kMaxNameBytes - 101) / 2);
    QTest::newRow("letters of two bytes, a byte longer")
        << QString(100, u'n') + u'/' + QStringLiteral("ü").repeated((ProjectBounds::kMaxNameBytes - 101) / 2) + u'f';
  }
  void writtenPathsAProjectCanHold() {
    QFETCH(QString, path);
    const QString bound = ProjectBounds::RefusedPath(path);
    const QString refusal = WebLibPaths::Refusal(path, WebLibPaths::Use::Write);
    QCOMPARE(refusal.isEmpty(), bound.isEmpty());
    QVERIFY2(refusal.contains(bound), qPrintable(refusal));
    if (!bound.isEmpty()) QVERIFY2(refusal.endsWith("nothing was stored."), qPrintable(refusal));
    QCOMPARE(WebLibPaths::Refusal(path, WebLibPaths::Use::Read), QString());
    QCOMPARE(WebLibPaths::Refusal(path, WebLibPaths::Use::List), QString());
  }
};

VS_TEST(WebLibRequestTest)
#include "WebLibRequest_test.moc"
