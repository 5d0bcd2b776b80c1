// The texts of the functions editor that follow from a function's fields: naming rule, header and
// footer, inserted calls, names proposed for copies and the notices to the controller.
#include <QTest>

#include "FunctionTexts.h"
#include "TestRegistry.h"

using Json = nlohmann::ordered_json;

class FunctionTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void namingRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("validName");
    QTest::addColumn<bool>("validParameters");
    QTest::newRow("plain") << "fade" << true << true;
    QTest::newRow("capitals and underscore") << "Fade_In2" << true << true;
    QTest::newRow("leading digit") << "2fade" << false << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("hyphen") << "a-b" << false << true;
    QTest::newRow("parameter list") << "level=100, mode.x" << false << true;
    QTest::newRow("quote") << "a'b" << false << false;
    QTest::newRow("bracket") << "a]" << false << false;
    QTest::newRow("non-ASCII letter") << "fad\u00e9" << false << false;
  }
  void namingRule() {
    QFETCH(QString, text);
    QFETCH(bool, validName);
    QFETCH(bool, validParameters);
    QCOMPARE(FunctionTexts::IsValidName(text), validName);
    QCOMPARE(FunctionTexts::IsValidParameters(text), validParameters);
  }

  void characterSets() {
    for (QChar c : QStringLiteral("azAZ09_")) {
      QVERIFY(FunctionTexts::IsNameCharacter(c));
      QVERIFY(FunctionTexts::IsParameterCharacter(c));
    }
    for (QChar c : QStringLiteral(" ,.=-")) {
      QVERIFY(!FunctionTexts::IsNameCharacter(c));
      QVERIFY(FunctionTexts::IsParameterCharacter(c));
    }
    for (QChar c : QStringLiteral("'\"()[];\\")) QVERIFY(!FunctionTexts::IsParameterCharacter(c));
  }

  void codeFrame_data() {
    QTest::addColumn<qint64>("language");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::newRow("JavaScript") << qint64(1) << ""
                                << ""
                                << "fade = function(level, time) {"
                                << "}";
    QTest::newRow("JavaScript returns") << qint64(1) << ""
                                        << "level"
                                        << "fade = function(level, time) {"
                                        << "} \u2192 level";
    QTest::newRow("JavaScript class") << qint64(1) << "lights"
                                      << ""
                                      << "lights.fade = function(level, time) {"
                                      << "}";
    QTest::newRow("Talvic") << qint64(0) << ""
                            << ""
                            << "[fade(level, time)] = "
                            << "";
    QTest::newRow("Talvic returns") << qint64(0) << ""
                                    << "level"
                                    << "[fade(level, time)] = "
                                    << " \u2192 level";
    QTest::newRow("Talvic class") << qint64(0) << "lights"
                                  << "ok"
                                  << "[lights.fade(level, time)] = "
                                  << " \u2192 ok";
  }
  void codeFrame() {
    QFETCH(qint64, language);
    QFETCH(QString, className);
    QFETCH(QString, returns);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    const FunctionTexts::Frame frame = FunctionTexts::CodeFrame(language, className, "fade", "level, time", returns);
    QCOMPARE(frame.header, header);
    QCOMPARE(frame.footer, footer);
  }

  void insertedCall_data() {
    QTest::addColumn<qint64>("language");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("call");
    QTest::newRow("Talvic instance") << qint64(0) << "lights"
                                     << R"({"name":"fade","params":"level, time"})"
                                     << "[lights.fade(__level__, __time__);]";
    QTest::newRow("JavaScript instance") << qint64(1) << "lights"
                                         << R"({"name":"fade","params":"level, time"})"
                                         << "lights.fade(__level__, __time__);";
    QTest::newRow("Talvic no owner") << qint64(0) << ""
                                     << R"({"name":"fade","params":"level, time"})"
                                     << "[fade(__level__, __time__);]";
    QTest::newRow("JavaScript no owner") << qint64(1) << ""
                                         << R"({"name":"fade","params":"level, time"})"
                                         << "fade(__level__, __time__);";
    QTest::newRow("no parameters") << qint64(0) << "lights"
                                   << R"({"name":"fade","params":""})"
                                   << "[lights.fade();]";
    QTest::newRow("missing parameters") << qint64(1) << "lights"
                                        << R"({"name":"fade"})"
                                        << "lights.fade();";
    QTest::newRow("other characters") << qint64(1) << ""
                                      << R"({"name":"f","params":"level=100, mode"})"
                                      << "f(__level__=__100__, __mode__);";
    QTest::newRow("runs") << qint64(1) << ""
                          << R"({"name":"f","params":"a-b, x_1, Level"})"
                          << "f(__a-b__, __x_1__, __Level__);";
    QTest::newRow("no name") << qint64(0) << ""
                             << R"({"params":"x"})"
                             << "[?(__x__);]";
  }
  void insertedCall() {
    QFETCH(qint64, language);
    QFETCH(QString, owner);
    QFETCH(QString, entry);
    QFETCH(QString, call);
    QCOMPARE(FunctionTexts::InsertedCall(language, owner, Json::parse(entry.toStdString())), call);
  }

  void duplicateProposal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("no number") << "Untitled" << QStringList() << "Untitled2";
    QTest::newRow("number") << "fade5" << QStringList() << "fade6";
    QTest::newRow("leading zero") << "fade09" << QStringList() << "fade10";
    QTest::newRow("zero") << "x0" << QStringList() << "x1";
    QTest::newRow("taken") << "Untitled" << QStringList({"untitled2", "Untitled3"}) << "Untitled4";
    QTest::newRow("long run of digits") << "a12345678901234567890" << QStringList() << "a123456789012345678902";
  }
  void duplicateProposal() {
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, proposal);
    QCOMPARE(FunctionTexts::DuplicateProposal(
                 name, [&](const QString& candidate) { return taken.contains(candidate, Qt::CaseInsensitive); }),
             proposal);
  }

  void notices_data() {
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reload");  // null: no notice
    QTest::addColumn<QString>("removal");
    QTest::newRow("function") << false << ""
                              << "fade"
                              << "[_functionReload('fade');]"
                              << "[_functionRemoved('fade');]";
    QTest::newRow("function ignores class") << false << "lights"
                                            << "fade"
                                            << "[_functionReload('fade');]"
                                            << "[_functionRemoved('fade');]";
    QTest::newRow("handler") << true << "Stage"
                             << "onLoad"
                             << "[_handlerReload('Stage.onLoad');]"
                             << "[_handlerRemoved('Stage.onLoad');]";
    QTest::newRow("handler without class") << true << ""
                                           << "onLoad"
                                           << "[_handlerReload('onLoad');]"
                                           << "[_handlerRemoved('onLoad');]";
    QTest::newRow("quote in class") << true << "x');[GO"
                                    << "onLoad" << QString() << QString();
    QTest::newRow("quote in name") << true << "Stage"
                                   << "a'b" << QString() << QString();
    QTest::newRow("point in name") << false << ""
                                   << "a.b" << QString() << QString();
  }
  void notices() {
    QFETCH(bool, eventMode);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, reload);
    QFETCH(QString, removal);
    const std::optional<QString> reloadNotice = FunctionTexts::ReloadNotice(eventMode, className, name);
    const std::optional<QString> removalNotice = FunctionTexts::RemovalNotice(eventMode, className, name);
    QCOMPARE(reloadNotice.has_value(), !reload.isNull());
    QCOMPARE(removalNotice.has_value(), !removal.isNull());
    if (reloadNotice) QCOMPARE(*reloadNotice, reload);
    if (removalNotice) QCOMPARE(*removalNotice, removal);
  }

  void safeFileNameParts_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "Stage" << true;
    QTest::newRow("spaces and quotes") << "Stage 'Left'" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("hidden") << ".x" << false;
    QTest::newRow("slash") << "../../x" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("control") << "a\nb" << false;
    QTest::newRow("longest") << QStringLiteral("n").repeated(250) << true;
    QTest::newRow("no file name so long") << QStringLiteral("n").repeated(251) << false;
    QTest::newRow("longer in UTF-8 bytes") << QStringLiteral("\u00e9").repeated(126) << false;
  }
  void safeFileNameParts() {
    QFETCH(QString, part);
    QFETCH(bool, safe);
    QCOMPARE(FunctionTexts::IsSafeFileNamePart(part), safe);
  }

  void examples() {
    const FunctionTexts::Example talvic = FunctionTexts::ExampleFunction(1);
    QCOMPARE(talvic.language, qint64(0));
    QCOMPARE(talvic.parameters, QStringLiteral("srcChannel, dstChannel"));
    QCOMPARE(talvic.code.split(u'\n').size(), 2);
    QVERIFY(talvic.code.endsWith("Channel 'dstChannel' At ((Channel 'srcChannel' ?) / 2.55)"));
    const FunctionTexts::Example javaScript = FunctionTexts::ExampleFunction(2);
    QCOMPARE(javaScript.language, qint64(1));
    QCOMPARE(javaScript.code.split(u'\n').size(), 4);
    QVERIFY(javaScript.code.endsWith("setChannelLevel(playback, dstChannel, value);"));
  }
};

VS_TEST(FunctionTextsTest)
#include "FunctionTexts_test.moc"
