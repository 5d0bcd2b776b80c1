// The crash report's contents: the stack recorded where an exception is thrown, the cleaned and
// the raw stack, the plain text and the JSON the service receives, and the system description.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

#include "RuntimeException.h"
#include "TestRegistry.h"
#include "crash/CaughtException.h"
#include "crash/CrashReport.h"
#include "crash/OSVersion.h"
#include "crash/StackCleaner.h"

// Functions with names the cleaned stack must show: exported (the symbol lookup reads only
// exported names) and not inlined, so each keeps its frame. The inner one throws on a condition the
// compiler cannot see through: a call it knew never to return would end its caller, whose return
// address then lies past its end, in the next function (an optimised build named that one instead).
namespace CrashReportSamples {
volatile bool gThrows = true;
[[gnu::noinline]] void ThrowRuntimeInner() {
  if (gThrows) throw RuntimeException(QStringLiteral("show folder gone"), 42);
}
[[gnu::noinline]] void ThrowRuntimeOuter() {
  ThrowRuntimeInner();
  asm volatile("");
}
}  // namespace CrashReportSamples

namespace {
using namespace CrashReportSamples;

CaughtException Caught(const std::function<void()>& throwing) {
  try {
    throwing();
  } catch (...) {
    return CaughtException::From(std::current_exception());
  }
  return {};
}

CrashReport::Facts Facts() {
  CrashReport::Facts facts;
  facts.version = "5.2.4";
  facts.executable = "vestro-studio";
  facts.now = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
  facts.osText = "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))";
  facts.model = "QEMU Standard PC";
  return facts;
}

CaughtException Sample() {
  CaughtException error;
  error.className = "VestroExceptions::CloseEditorWindow";
  error.errorNumber = 7;
  error.message = "line one\nline two";
  error.stack = {"/x/vestro-studio(_ZN3App13Event_OpeningEv+0x1a) [0x1]", "/lib/libc.so.6(+0x271ca) [0x2]",
                 "/x/vestro-studio(main+0x40) [0x3]"};
  return error;
}
}  // namespace

class CrashReportTest : public QObject {
  Q_OBJECT

 private slots:
  // The stack comes from the throw, with the throwing functions by name, innermost first.
  void exceptionsCarryTheirStack() {
    const CaughtException caught = Caught([] { ThrowRuntimeOuter(); });
    QCOMPARE(caught.className, QString("RuntimeException"));
    QCOMPARE(caught.errorNumber, qint64(42));
    QCOMPARE(caught.message, QString("show folder gone"));
    const QStringList cleaned = StackCleaner::CleanStack(caught.stack);
    const qsizetype inner = cleaned.indexOf(QRegularExpression(".*ThrowRuntimeInner\\(\\)$"));
    const qsizetype outer = cleaned.indexOf(QRegularExpression(".*ThrowRuntimeOuter\\(\\)$"));
    QVERIFY2(inner > 0 && outer >= 0 && outer < inner, qPrintable(cleaned.join('\n')));
    // The throw machinery is not part of it.
    QVERIFY(!cleaned.join('\n').contains("cxa_throw"));
  }

  void foreignExceptionsAreDescribed() {
    const CaughtException standard = Caught([] { throw std::out_of_range("index 9"); });
    QCOMPARE(standard.className, QString("std::out_of_range"));
    QCOMPARE(standard.message, QString("index 9"));
    QVERIFY(!standard.stack.isEmpty());
    const CaughtException other = Caught([] { throw 17; });
    QCOMPARE(other.className, QString("int"));
    QCOMPARE(other.errorNumber, qint64(0));
  }

  void cleansFrames_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("method") << "/usr/bin/vestro-studio(_ZN3App13Event_OpeningEv+0x3c) [0x55d0]"
                            << "App::Event_Opening()";
    QTest::newRow("arguments") << "/b/vs(_ZN6Vestro10SendTalvicERK7QStringP14VSHTTPListenerRK8QVariantx+0x9) [0x1]"
                               << "Vestro::SendTalvic(QString const&, VSHTTPListener*, QVariant const&, long long)";
    QTest::newRow("library function") << "/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent-0x10) [0x2]"
                                      << "QObject::event(QEvent*)";
    QTest::newRow("plain C name") << "/lib/libz.so.1(inflate+0x22) [0x7]" << "inflate";
    QTest::newRow("no symbol") << "/usr/bin/vestro-studio(+0x1234) [0x55d0]" << "";
    QTest::newRow("address only") << "[0x7ffd1234]" << "";
    QTest::newRow("start-up") << "/usr/bin/vestro-studio(main+0x10) [0x1]" << "";
    QTest::newRow("libc start") << "/lib/libc.so.6(__libc_start_main+0x85) [0x1]" << "";
    QTest::newRow("run loop") << "/lib/libQt6Core.so.6(_ZN16QCoreApplication4execEv+0x99) [0x1]" << "";
    QTest::newRow("parenthesis in the path") << "/opt/a (b)/vs(_ZN3App4QuitEv+0x1) [0x1]" << "App::Quit()";
    QTest::newRow("undecodable kept") << "/x/vs(_Zbroken+0x1) [0x1]" << "_Zbroken";
    QTest::newRow("text") << "" << "";
  }
  void cleansFrames() {
    QFETCH(QString, frame);
    QTEST(StackCleaner::CleanMangledFunction(frame), "cleaned");
  }

  // Numbered from the outermost frame; left-out frames keep their numbers.
  void numbersTheCleanStack() {
    const QStringList frames = {"/x/vs(_ZN1A1aEv+0x1) [0x0]", "/x/vs(+0x2) [0x0]", "/x/vs(_ZN1A1cEv+0x1) [0x0]",
                                "/x/vs(+0x3) [0x0]", "/x/vs(+0x4) [0x0]", "/x/vs(_ZN1A1fEv+0x1) [0x0]"};
    QCOMPARE(StackCleaner::CleanStack(frames), QStringList({"(0)  A::f()", "(3)  A::c()", "(5)  A::a()"}));
    QVERIFY(StackCleaner::CleanStack({}).isEmpty());
  }

  void plainTextLayout() {
    const QString text = CrashReport::PlainText(Sample(), Facts());
    QVERIFY(text.startsWith("\nThis crash report was generated by Vestro Studio v5.2.4 on "));
    QVERIFY(text.endsWith("(2)  /x/vestro-studio(_ZN3App13Event_OpeningEv+0x1a) [0x1]\n\n"));
    const QStringList lines = text.split('\n');
    QCOMPARE(lines.at(2), QString());
    QCOMPARE(lines.at(3), QString("Executable: vestro-studio"));
    QCOMPARE(lines.at(4), QString("Version:    5.2.4"));
    QCOMPARE(lines.at(5), QString("OS:         Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"));
    QCOMPARE(lines.at(6), QString("Mac Model:  QEMU Standard PC"));
    QCOMPARE(lines.at(7), QString("Error:      VestroExceptions::CloseEditorWindow"));
    QCOMPARE(lines.at(8), QString("Error ID:   7"));
    QCOMPARE(lines.at(9), QString("Error Msg:  line one"));
    QCOMPARE(lines.at(10), QString("line two"));
    QCOMPARE(lines.at(12), QString("Clean Stack:"));
    QCOMPARE(lines.at(13), QString("(2)  App::Event_Opening()"));
    QCOMPARE(lines.at(15), QString("Raw Stack:"));
    QCOMPARE(lines.at(16), QString("(0)  /x/vestro-studio(main+0x40) [0x3]"));
    // An empty stack: the headings with nothing between them.
    CaughtException empty = Sample();
    empty.stack.clear();
    QVERIFY(CrashReport::PlainText(empty, Facts()).endsWith("Clean Stack:\n\nRaw Stack:\n\n"));
  }

  void jsonReport() {
    CrashReport::Submission submission;
    submission.name = "Ana";
    submission.ipAddress = "203.0.113.9";
    submission.description = "  pressed Go\n";
    submission.devices = {{"V-1", "5.2.0", QString("Gala")}, {"N-7", "2.0.1", std::nullopt}};
    const std::string text = CrashReport::Json(Sample(), Facts(), submission).dump();
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    const QStringList keys = {"Name", "Email", "IP Address", "Description", "info", "executable", "version", "OS",
                              "Mac Model", "Error", "Error ID", "Error Msg", "Clean Stack", "Raw Stack", "devices"};
    // Key order as written: the service reads a flat object in this order.
    qsizetype last = -1;
    for (const QString& key : keys) {
      const qsizetype at = QString::fromStdString(text).indexOf('"' + key + "\":");
      QVERIFY2(at > last, qPrintable(key));
      last = at;
    }
    QCOMPARE(report.value("Error ID").toString(), QString("7"));
    QCOMPARE(report.value("Description").toString(), QString("  pressed Go\n"));
    QCOMPARE(report.value("Clean Stack").toString(), QString("(2)  App::Event_Opening()\\n"));
    QVERIFY(report.value("Raw Stack").toString().startsWith("(0)  /x/vestro-studio(main+0x40) [0x3]\\n(1)  "));
    QVERIFY(report.value("info").toString().startsWith("This crash report was generated by Vestro Studio v5.2.4"));
    const QJsonArray devices = report.value("devices").toArray();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).toObject(), QJsonObject({{"serial", "V-1"}, {"firmware", "5.2.0"}, {"show", "Gala"}}));
    QCOMPARE(devices.at(1).toObject(), QJsonObject({{"serial", "N-7"}, {"firmware", "2.0.1"}}));
    QVERIFY(!report.contains("Further Errors"));
  }

  void releaseNames_data() {
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QString>("name");
    QTest::newRow("pretty name") << QByteArray("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")
                                 << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("name only") << QByteArray("# comment\nNAME='Arch Linux'\n") << "Arch Linux";
    QTest::newRow("escapes") << QByteArray("PRETTY_NAME=\"A \\\"B\\\" C\"") << "A \"B\" C";
    QTest::newRow("nothing") << QByteArray() << "Linux";
  }
  void releaseNames() {
    QFETCH(QByteArray, osRelease);
    QTEST(OSVersion::ReleaseName(osRelease), "name");
  }

  void modelNames_data() {
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("model");
    QTest::newRow("both") << "LENOVO" << "20XW0055GE\n" << "LENOVO 20XW0055GE";
    QTest::newRow("placeholders") << "To Be Filled By O.E.M." << "System Product Name" << "x86_64";
    QTest::newRow("none") << "" << "" << "x86_64";
  }
  void modelNames() {
    QFETCH(QString, vendor);
    QFETCH(QString, product);
    QTEST(OSVersion::ModelName(vendor, product, "x86_64"), "model");
    QVERIFY(OSVersion::MacOSName(true).startsWith(" ("));
    QVERIFY(OSVersion::versionLong().startsWith("Linux "));
  }
};

VS_TEST(CrashReportTest)
#include "CrashReport_test.moc"
