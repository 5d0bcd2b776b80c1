// The program itself under a private X server, in a network namespace of its own so that its
// discovery and internet probes stay on this test's loop-back: it shows the splash, then the main
// window; a second launch with a project file hands it to the first and ends; Ctrl+Q quits.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "AppTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VestroProjectArchiver.h"

class ProgramTest : public QObject {
  Q_OBJECT

  QString mIP;
  QString mNamespace;

  bool Run(const QStringList& arguments) { return QProcess::execute(mIP, arguments) == 0; }

  // Runs a script of tests/support under the private X server with the program and the project
  // file, HOME and the user's folders in `home`; the script's output, or nothing when it did not
  // end well (the output is then in the test's log). The script waits for events only, each
  // with a last guard of its own, so it ends by itself: it is waited for without a bound.
  std::optional<QString> RunScript(const QTemporaryDir& home, const QString& script, const QStringList& files) {
    if (!QDir().mkpath(home.filePath("runtime"))) return std::nullopt;
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    environment.insert("VESTRO_SERVICE_ROOT", "http://127.0.0.1:9");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    environment.remove("DISPLAY");
    // The program's own exit is not judged here, only what it showed.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0:new_delete_type_mismatch=0");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments = {"netns", "exec", mNamespace, TestSupport::SupportDir() + u'/' + script,
                                   QStringLiteral(VS_PROGRAM)};
    program.start(mIP, arguments + files);
    if (!program.waitForStarted()) return std::nullopt;
    const bool ended = program.waitForFinished(-1);
    const QString output = QString::fromUtf8(program.readAll());
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
      qWarning("%s", qPrintable(output));
      return std::nullopt;
    }
    return output;
  }

  // The lines of the output that are among `known`, in order.
  static QStringList Steps(const QString& output, const QStringList& known) {
    QStringList steps;
    for (const QString& line : output.split('\n'))
      if (known.contains(line.trimmed())) steps << line.trimmed();
    return steps;
  }

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
      QSKIP("Xvfb and xdotool are needed");
    mIP = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (::geteuid() == 0 && !mIP.isEmpty()) {
      mNamespace = QStringLiteral("vsprog%1").arg(QCoreApplication::applicationPid());
      if (Run({"netns", "add", mNamespace})) {
        QVERIFY(Run({"-n", mNamespace, "link", "set", "lo", "up"}));
      } else {
        mNamespace.clear();
      }
    }
    if (mNamespace.isEmpty()) QSKIP("needs a network namespace of its own (root)");
  }
  void cleanupTestCase() {
    if (!mNamespace.isEmpty()) Run({"netns", "delete", mNamespace});
  }

  void startsAndTakesHandedOverDocuments() {
    QTemporaryDir home;
    QVERIFY(AppTest::WriteShow(home.filePath("Demo")));
    const QString project = home.filePath("Demo.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(home.filePath("Demo"), project));
    const std::optional<QString> output = RunScript(home, "program_under_xvfb.sh", {project});
    QVERIFY(output);
    const QStringList steps = Steps(*output, {"splash", "main", "handed-over", "quit"});
    QCOMPARE(steps, QStringList({"splash", "main", "handed-over", "quit"}));
  }

  // Killed with applied offline work, the program offers the work back at its next start; Recover
  // opens the project with it and Save packs it into the file, after which nothing is left of it.
  void killedWorkIsOfferedAndRecovered() {
    QTemporaryDir home;
    QVERIFY(AppTest::WriteShow(home.filePath("Gala")));
    const QString project = home.filePath("Gala.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(home.filePath("Gala"), project));
    const QStringList known = {"opened", "applied", "killed", "offered", "recovered", "saved", "quit"};
    const std::optional<QString> output = RunScript(home, "recovery_under_xvfb.sh", {project});
    QVERIFY(output);
    const QStringList steps = Steps(*output, known);
    QCOMPARE(steps, known);
    QTemporaryDir unpacked;
    QVERIFY(VestroProjectArchiver::UnpackProject(project, QFileInfo(unpacked.path())));
    QFile notes(unpacked.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("applied offline"));
    QVERIFY(QDir(home.filePath("data/Vestro Studio/Working Projects")).isEmpty());
  }

  // Killed with applied offline work, and the project file replaced by a newer one meanwhile
  // (saved on another computer): Recover opens the work, Save asks before replacing the newer
  // file, Cancel keeps it, and the close at Quit packs nothing over it either, saying so; the
  // work stays, to be offered again.
  void recoveredWorkIsNotPackedOverANewerFile() {
    QTemporaryDir home;
    QVERIFY(AppTest::WriteShow(home.filePath("Gala")));
    const QString project = home.filePath("Gala.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(home.filePath("Gala"), project));
    QVERIFY(AppTest::WriteShow(home.filePath("Newer"), "name = \"Newer\";\n"));
    const QString newer = home.filePath("newer.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(home.filePath("Newer"), newer));
    const QStringList known = {"opened",    "applied", "killed", "replaced", "offered",
                               "recovered", "asked",   "kept",   "told",     "quit"};
    const std::optional<QString> output = RunScript(home, "recovery_under_xvfb.sh", {project, newer});
    QVERIFY(output);
    QCOMPARE(Steps(*output, known), known);
    QFile file(project);
    QFile copy(newer);
    QVERIFY(file.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), copy.readAll());
    // The work is kept where it was, for the next start to offer.
    QDir working(home.filePath("data/Vestro Studio/Working Projects"));
    const QStringList folders = working.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QFile notes(working.filePath(folders.constFirst() + "/Gala.vs2/notes.txt"));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("applied offline"));
  }
};

VS_TEST(ProgramTest)
#include "Program_test.moc"
