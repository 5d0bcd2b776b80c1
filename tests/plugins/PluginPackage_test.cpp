// Installing a plugin before anything reaches the controller: which names are taken, the working
// copy of packages made with GNU tar and bzip2 (good and hostile) and of plugin folders, the name
// and version read from "meta.json", and the question asked before an installed plugin changes.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "../show/HostileArchives.h"
#include "PeakMemory.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "ProcessorTime.h"
#include "ProjectBounds.h"
#include "ScopedLog.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "WaitGuard.h"

namespace {

bool RunTool(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  return process.waitForFinished(WaitGuard::kGuardMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A ".v2p" package of the folder's contents: "Vestro 2" header line, NUL and the tar archive, or
// the archive's bzip2 form as a whole. Extra tar arguments come before the member list.
bool TarPackage(const QString& folder, const QString& output, bool bzip2, const QStringList& tarArguments = {}) {
  const QString tar = output + QStringLiteral(".tar");
  QStringList arguments{QStringLiteral("-cf"), tar};
  arguments << tarArguments << QStringLiteral(".");
  if (!RunTool(QStringLiteral("tar"), arguments, folder)) return false;
  if (bzip2) {
    if (!RunTool(QStringLiteral("bzip2"), {QStringLiteral("-f"), tar}, folder)) return false;
    return QFile::rename(tar + QStringLiteral(".bz2"), output);
  }
  const QByteArray archive = TestFiles::Read(tar);
  QFile::remove(tar);
  return !archive.isEmpty() && TestFiles::Write(output, QByteArray("Vestro 2 Plugin Package\n") + '\0' + archive);
}

// The same with bsdtar, the archive compressed (bsdtar's `filter` option, e.g. "-j" for bzip2)
// after the header line, its files' zeros written out in full (no sparse entries): what a package
// of a huge file of zeros really looks like.
bool CompressedPackage(const QString& folder, const QString& output, const QString& filter = QStringLiteral("-j")) {
  const QString tar = output + QStringLiteral(".tar.compressed");
  if (!RunTool(QStringLiteral("bsdtar"),
               {QStringLiteral("--no-read-sparse"), filter + QStringLiteral("cf"), tar, QStringLiteral(".")}, folder))
    return false;
  const QByteArray archive = TestFiles::Read(tar);
  QFile::remove(tar);
  return !archive.isEmpty() && TestFiles::Write(output, QByteArray("Vestro 2 Plugin Package\n") + '\0' + archive);
}

// The bytes this process has handed to write calls so far, as the kernel counts them.
qint64 PluginBytesWritten() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

QByteArray MetaJson(const QByteArray& name, const QByteArray& version = "1.0") {
  return "{\"name\": \"" + name + "\", \"version\": \"" + version + "\", \"brief\": \"Test\"}";
}

}  // namespace

class PluginPackageTest : public QObject {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("letters and digits") << "Weather2" << true;
    QTest::newRow("dash underscore dot") << "my-plugin_v1.2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("quote ends the command") << "x');[RESET ALL" << false;
    QTest::newRow("blank") << "my plugin" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("plügin") << false;
    QTest::newRow("longest folder name") << QStringLiteral("a").repeated(255) << true;
    QTest::newRow("longer than a folder name") << QStringLiteral("a").repeated(256) << false;
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(PluginPackage::IsSafeName(name), safe);
  }

  void commands() {
    QCOMPARE(PluginPackage::ReloadCommand(QStringLiteral("Weather")), QStringLiteral("[_pluginReload('Weather');]"));
    QCOMPARE(PluginPackage::RemovedCommand(QStringLiteral("Weather")), QStringLiteral("[_pluginRemoved('Weather');]"));
  }

  void questions_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("update") << "1.0"
                            << "1.1"
                            << "Update"
                            << "Version 1.0 is currently installed. You are updating to version 1.1.";
    QTest::newRow("beta to release") << "1.2.0b3"
                                     << "1.2.0"
                                     << "Update"
                                     << "Version 1.2.0b3 is currently installed. You are updating to version 1.2.0.";
    QTest::newRow("downgrade") << "2.0"
                               << "1.9.9"
                               << "Downgrade"
                               << "Version 2.0 is currently installed. You are downgrading to version 1.9.9.";
    QTest::newRow("no version is older") << "1.0"
                                         << ""
                                         << "Downgrade"
                                         << "Version 1.0 is currently installed. You are downgrading to version .";
    QTest::newRow("same number") << "1.0"
                                 << "1.0.0"
                                 << "Replace"
                                 << "Version 1.0 is being replaced.";
    QTest::newRow("neither has one") << ""
                                     << ""
                                     << "Replace"
                                     << "Version  is being replaced.";
  }
  void questions() {
    QFETCH(QString, installed);
    QFETCH(QString, incoming);
    QFETCH(QString, action);
    QFETCH(QString, explanation);
    const PluginPackage::Question question = PluginPackage::QuestionFor(QStringLiteral("Weather"), installed, incoming);
    QCOMPARE(question.action, action);
    QCOMPARE(question.explanation, explanation);
    const QString message = action == u"Update"
                                ? "An older version of \"Weather\" already exists. Do you want to update this plugin?"
                            : action == u"Downgrade"
                                ? "A newer version of \"Weather\" already exists. Do you want to downgrade this plugin?"
                                : "The plugin \"Weather\" already exists. Do you want to replace it?";
    QCOMPARE(question.message, message);
  }

  void meta_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");  // empty: refused
    QTest::addColumn<QString>("version");
    QTest::newRow("name and version") << MetaJson("Weather", "1.2.0b3") << "Weather"
                                      << "1.2.0b3";
    QTest::newRow("no version") << QByteArray("{\"name\":\"Weather\"}") << "Weather"
                                << "";
    QTest::newRow("numeric version") << QByteArray("{\"name\":\"Weather\",\"version\":2}") << "Weather"
                                     << "2";
    QTest::newRow("no name") << QByteArray("{\"version\":\"1\"}") << ""
                             << "";
    QTest::newRow("empty name") << MetaJson("") << ""
                                << "";
    QTest::newRow("dot dot") << MetaJson("..") << ""
                             << "";
    QTest::newRow("slash") << MetaJson("a/b") << ""
                           << "";
    QTest::newRow("quote") << MetaJson("it's") << ""
                           << "";
    QTest::newRow("array") << QByteArray("[\"Weather\"]") << ""
                           << "";
    QTest::newRow("not JSON") << QByteArray("{name: Weather") << ""
                              << "";
    // The Plugins page reads no plugin that declares more settings than a plugin has.
    const auto settings = [](int count) {
      QByteArray list;
      for (int i = 0; i < count; ++i) list += QByteArray(i ? "," : "") + "{\"key\":\"k\"}";
      return "{\"name\":\"Weather\",\"settings\":[" + list + "]}";
    };
    QTest::newRow("the most settings") << settings(int(PluginResource::kMostSettings)) << "Weather"
                                       << "";
    QTest::newRow("one setting more") << settings(int(PluginResource::kMostSettings) + 1) << ""
                                      << "";
  }
  void meta() {
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, version);
    QTemporaryDir folder;
    QVERIFY(TestFiles::Write(folder.filePath(QStringLiteral("meta.json")), json));
    const std::optional<PluginPackage::Meta> meta = PluginPackage::ReadMeta(folder.path());
    QCOMPARE(meta.has_value(), !name.isEmpty());
    if (!meta) return;
    QCOMPARE(meta->name, name);
    QCOMPARE(meta->version, version);
  }

  // Both package forms unpack into a working copy whose top holds "meta.json"; an earlier copy
  // of the same name is replaced.
  void packageForms_data() {
    QTest::addColumn<bool>("bzip2");
    QTest::newRow("header and tar") << false;
    QTest::newRow("bzip2") << true;
  }
  void packageForms() {
    QFETCH(bool, bzip2);
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("source"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/meta.json"), MetaJson("Weather")));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/plugin.js"), "exports.x = 1;\n"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/lib/util.js"), "// util\n"));
    const QString package = work.filePath(QStringLiteral("Weather.V2P"));
    QVERIFY(TarPackage(source, package, bzip2));
    const QString copy = work.filePath(QStringLiteral("copy"));
    QVERIFY(TestFiles::Write(copy + QStringLiteral("/stale.txt"), "old"));
    QString error;
    QVERIFY2(PluginPackage::MakeWorkingCopy(QFileInfo(package), copy, &error), qPrintable(error));
    QCOMPARE(TestFiles::Tree(copy), TestFiles::Tree(source));
    QCOMPARE(TestFiles::Read(copy + QStringLiteral("/lib/util.js")), QByteArray("// util\n"));
    QCOMPARE(PluginPackage::ReadMeta(copy)->name, QStringLiteral("Weather"));
  }

  // Packages that would bring something from elsewhere on the computer, or put something
  // elsewhere, are refused whole and leave no working copy.
  void hostilePackages_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file outside") << "outside link";
    QTest::newRow("link inside") << "inside link";
    QTest::newRow("hard link") << "hard link";
    QTest::newRow("dot dot") << "dotdot";
    QTest::newRow("not a package") << "text";
  }
  void hostilePackages() {
    QFETCH(QString, kind);
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("source"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/meta.json"), MetaJson("Weather")));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/plugin.js"), "exports.x = 1;\n"));
    QVERIFY(TestFiles::Write(work.filePath(QStringLiteral("secret.txt")), "secret"));
    const QString package = work.filePath(QStringLiteral("Weather.v2p"));
    QStringList tarArguments;
    if (kind == u"outside link") {
      QVERIFY(QFile::link(work.filePath(QStringLiteral("secret.txt")), source + QStringLiteral("/readme.md")));
    } else if (kind == u"inside link") {
      QVERIFY(QFile::link(QStringLiteral("plugin.js"), source + QStringLiteral("/readme.md")));
    } else if (kind == u"hard link") {
      QVERIFY(RunTool(QStringLiteral("ln"), {QStringLiteral("plugin.js"), QStringLiteral("readme.md")}, source));
    } else if (kind == u"dotdot") {
      tarArguments << QStringLiteral("-P") << QStringLiteral("--transform=s,^\\./plugin\\.js$,../escaped.js,");
    }
    if (kind == u"text")
      QVERIFY(TestFiles::Write(package, "just some text\n"));
    else
      QVERIFY(TarPackage(source, package, false, tarArguments));
    const QString copy = work.filePath(QStringLiteral("copy"));
    QString error;
    QVERIFY(!PluginPackage::MakeWorkingCopy(QFileInfo(package), copy, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("escaped.js"))));
  }

  // A plugin folder is copied file by file; a link in it, to a file or a folder, refuses it.
  void folders_data() {
    QTest::addColumn<QString>("link");  // what a link in the folder leads to; empty for none
    QTest::newRow("plain") << "";
    QTest::newRow("link to a file") << "secret.txt";
    QTest::newRow("link to a folder") << "private";
  }
  void folders() {
    QFETCH(QString, link);
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("Weather"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/meta.json"), MetaJson("Weather")));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/plugin.js"), "exports.x = 1;\n"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/._plugin.js"), "resource fork"));
    QVERIFY(TestFiles::Write(work.filePath(QStringLiteral("secret.txt")), "secret"));
    QVERIFY(TestFiles::Write(work.filePath(QStringLiteral("private/key")), "key"));
    if (!link.isEmpty()) QVERIFY(QFile::link(work.filePath(link), source + QStringLiteral("/lib")));
    const QString copy = work.filePath(QStringLiteral("copy"));
    const bool copied = PluginPackage::MakeWorkingCopy(QFileInfo(source), copy);
    QCOMPARE(copied, link.isEmpty());
    if (copied)
      QCOMPARE(TestFiles::Tree(copy), TestFiles::Tree(source));
    else
      QVERIFY(!QFileInfo::exists(copy));
  }

  // A package or folder whose files weigh more, or are more, than a plugin can need is refused
  // with words that say so. A package stops unpacking at the bound, having written no more than a
  // plugin may have: a small package may unpack to a sparse file of gigabytes, to gigabytes of
  // zeros, or to hundreds of thousands of empty files.
  void sizeBounds_data() {
    QTest::addColumn<QString>("form");         // "folder", "package" (GNU tar), "sparse package" or "bzip2 package"
    QTest::addColumn<QList<qint64>>("sizes");  // of files in "lib/", beside "meta.json"
    QTest::addColumn<QString>("reason");       // empty: taken
    const qint64 mb = 1024 * 1024;
    const QString fileTooLarge = QStringLiteral("is larger than the 8 MB a plugin's file may have");
    const QString pluginTooLarge = QStringLiteral("its files are larger than the 32 MB a plugin may have together");
    const QString tooMany = QStringLiteral("it holds more than the 1000 files and folders a plugin may have");
    // The plugin's folder, "meta.json" and "lib/" are three of its entries.
    const QList<qint64> mostFiles(PluginPackage::kMostPluginEntries - 3, 0);
    const QList<qint64> oneFileMore(PluginPackage::kMostPluginEntries - 2, 0);
    for (const QString& form : {QStringLiteral("folder"), QStringLiteral("package")}) {
      const QString row = form + QStringLiteral(": ");
      QTest::newRow(qPrintable(row + QStringLiteral("largest file"))) << form << QList<qint64>{8 * mb} << "";
      QTest::newRow(qPrintable(row + QStringLiteral("file too large")))
          << form << QList<qint64>{8 * mb + 1} << fileTooLarge;
      QTest::newRow(qPrintable(row + QStringLiteral("largest plugin")))
          << form << QList<qint64>{8 * mb, 8 * mb, 8 * mb, 8 * mb - 1000} << "";
      QTest::newRow(qPrintable(row + QStringLiteral("plugin too large")))
          << form << QList<qint64>{8 * mb, 8 * mb, 8 * mb, 8 * mb} << pluginTooLarge;
      QTest::newRow(qPrintable(row + QStringLiteral("most files"))) << form << mostFiles << "";
      QTest::newRow(qPrintable(row + QStringLiteral("one file more"))) << form << oneFileMore << tooMany;
    }
    QTest::newRow("folder: sparse file of 3 GiB") << "folder" << QList<qint64>{3 * 1024 * mb} << fileTooLarge;
    // GNU tar keeps the holes of a file that has them: a sparse entry, which no plugin needs.
    QTest::newRow("sparse package: file of 1 MB") << "sparse package" << QList<qint64>{mb} << "is a sparse file";
    QTest::newRow("bzip2 package: 64 MB of zeros") << "bzip2 package" << QList<qint64>{64 * mb} << fileTooLarge;
    QTest::newRow("bzip2 package: five files of 8 MB of zeros")
        << "bzip2 package" << QList<qint64>{8 * mb, 8 * mb, 8 * mb, 8 * mb, 8 * mb} << pluginTooLarge;
  }
  void sizeBounds() {
    QFETCH(QString, form);
    QFETCH(QList<qint64>, sizes);
    QFETCH(QString, reason);
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("Weather"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/meta.json"), MetaJson("Weather")));
    QVERIFY(QDir().mkpath(source + QStringLiteral("/lib")));
    for (int i = 0; i < sizes.size(); ++i) {
      QFile file(source + QStringLiteral("/lib/part%1.bin").arg(i));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(sizes[i]));
    }
    QString from = source;
    if (form != u"folder") {
      from = work.filePath(QStringLiteral("Weather.v2p"));
      QVERIFY(
          form == u"bzip2 package"
              ? CompressedPackage(source, from)
              : TarPackage(source, from, false, form == u"sparse package" ? QStringList{"--sparse"} : QStringList{}));
    }
    const QString copy = work.filePath(QStringLiteral("copy"));
    QString error;
    const qint64 writtenBefore = PluginBytesWritten();
    QVERIFY(writtenBefore >= 0);
    const bool copied = PluginPackage::MakeWorkingCopy(QFileInfo(from), copy, &error);
    const qint64 written = PluginBytesWritten() - writtenBefore;
    QCOMPARE(copied, reason.isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(QFileInfo::exists(copy), copied);
    if (!copied)
      QVERIFY2(written <= PluginPackage::kLargestPlugin, qPrintable(QStringLiteral("%1 bytes written").arg(written)));
  }

  // Packages made to cost the install preparation gigabytes or minutes while it reads a single
  // header, or to be taken for what they are not: each refused at once, in little memory, with
  // the reason it was refused for.
  void hostilePackageShapes_data() {
    using namespace HostileArchives;
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("reason");
    const QByteArray meta = TarEntry("./meta.json", '0', MetaJson("Weather"));
    // 16,777,216 pieces in the map of one sparse file, in 2.5 KB of bzip2 behind the header line.
    QTest::newRow("sparse map of 16 M pieces")
        << Container(Sparse10({}, 1 << 24, 0, QByteArray(), true)) << "the headers of one entry take more than 256 KB";
    QTest::newRow("old sparse map of 16 M pieces")
        << Container(Bzip2Repeated(OldSparseHeader({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, true, 0, 0),
                                   OldSparseExtension(true).repeated(2048), 390, OldSparseExtension(false) + TarEnd()))
        << "the headers of one entry take more than 256 KB";
    QTest::newRow("sparse file of two pieces")
        << Container(meta + Sparse10({{0, 5}, {4096, 5}}, 0, 8192, "helloworld")) << "is a sparse file";
    QTest::newRow("folder carrying 4 GiB of zeros")
        << Container(Bzip2Repeated(meta + TarHeader("./lib/", 'D', qint64(4) << 30), QByteArray(32 << 20, '\0'), 128,
                                   TarEnd()))
        << "carries data, which only a file may";
    const QByteArray compressed = Bzip2(meta + TarEntry("./plugin.js", '0', QByteArray(200000, 'j')) + TarEnd());
    QTest::newRow("bzip2 cut short") << compressed.left(compressed.size() / 2)
                                     << "the archive is damaged: the compressed data ends early";
    QTest::newRow("bzip2 cut short behind the header line") << Container(compressed.left(compressed.size() / 2))
                                                            << "the archive is damaged: the compressed data ends early";
  }
  void hostilePackageShapes() {
    QFETCH(QByteArray, package);
    QFETCH(QString, reason);
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(TestFiles::Write(file, package));
    const QString copy = work.filePath(QStringLiteral("copy"));
    QString error;
    ScopedLog log;
    const PeakMemory memory;
    bool copied = true;
    const qint64 spent = ProcessorTime::ThreadMsOf([&] { copied = PluginPackage::MakeWorkingCopy(QFileInfo(file), copy, &error); });
    const qint64 grown = memory.GrowthBytes();
    QVERIFY(!copied);
    QVERIFY2(spent < 5000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    QVERIFY2(grown < 16 << 20, qPrintable(QStringLiteral("%1 bytes").arg(grown)));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!QFileInfo::exists(copy));
  }

  // A package in any other archive format or compression than the ones packages are made in is
  // refused, saying so; a cancelled unpack stops, saying that, and neither leaves a copy.
  void otherFormatsAndCancel_data() {
    QTest::addColumn<QStringList>("tool");  // bsdtar's arguments before the archive's name
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("reason");
    const QString notOurs = QStringLiteral("\"Weather.v2p\" is not a tar archive, plain or compressed with bzip2");
    QTest::newRow("xz") << QStringList{"-Jcf"} << false << notOurs;
    QTest::newRow("gzip") << QStringList{"-zcf"} << false << notOurs;
    QTest::newRow("zip") << QStringList{"--format", "zip", "-cf"} << false << notOurs;
    QTest::newRow("cpio") << QStringList{"--format", "cpio", "-cf"} << false << notOurs;
    QTest::newRow("bzip2, cancelled") << QStringList{"-jcf"} << true << "the install was cancelled";
    QTest::newRow("bzip2") << QStringList{"-jcf"} << false << QString();
  }
  void otherFormatsAndCancel() {
    QFETCH(QStringList, tool);
    QFETCH(bool, cancel);
    QFETCH(QString, reason);
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("Weather"));
    QVERIFY(TestFiles::Write(source + QStringLiteral("/meta.json"), MetaJson("Weather")));
    const QString archive = work.filePath(QStringLiteral("archive"));
    QVERIFY(RunTool(QStringLiteral("bsdtar"), tool + QStringList{archive, QStringLiteral(".")}, source));
    const QString package = work.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(TestFiles::Write(package, QByteArray("Vestro 2 Plugin Package\n") + '\0' + TestFiles::Read(archive)));
    const QString copy = work.filePath(QStringLiteral("copy"));
    QString error;
    const std::atomic<bool> cancelled = cancel;
    const bool copied = PluginPackage::MakeWorkingCopy(QFileInfo(package), copy, &error, &cancelled);
    QCOMPARE(error, reason);
    QCOMPARE(copied, reason.isEmpty());
    QCOMPARE(QFileInfo::exists(copy + QStringLiteral("/meta.json")), copied);
  }

  // A refused name is logged on one line, short: a line break in it would forge a second line.
  void refusedNameLogged() {
    ScopedLog log;
    const QByteArray name = "Evil\\nINFO forged line" + QByteArray(4 * 1024 * 1024, 'n');
    QVERIFY(!PluginPackage::MetaFromText("{\"name\": \"" + name + "\"}"));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(!log.lines.first().contains(u'\n'));
    QVERIFY(log.lines.first().startsWith(
        QStringLiteral("Plugin meta.json refused. Its \"meta.json\" gives the plugin name \"Evil\\nINFO forged line")));
    QVERIFY2(log.lines.first().size() < 300, qPrintable(log.lines.first().left(400)));
  }

  // A meta.json nested too deep for the Plugins page fails the install check, with the reason
  // logged, rather than being installed and ending the program at the next listing.
  void deepMetaRefused_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("taken");
    QTest::newRow("shallow") << 8 << true;
    QTest::newRow("10,000 levels") << 10000 << false;
    QTest::newRow("100,000 levels") << 100000 << false;
  }
  void deepMetaRefused() {
    QFETCH(int, depth);
    QFETCH(bool, taken);
    ScopedLog log;
    const QByteArray text =
        "{\"name\":\"Deep\",\"settings\":" + QByteArray("[").repeated(depth) + QByteArray("]").repeated(depth) + "}";
    const std::optional<PluginPackage::Meta> meta = PluginPackage::MetaFromText(text);
    QCOMPARE(meta.has_value(), taken);
    if (taken) {
      QCOMPARE(meta->name, QStringLiteral("Deep"));
      QVERIFY(log.lines.isEmpty());
    } else {
      QCOMPARE(log.lines.size(), 1);
      QVERIFY2(log.lines.first().contains(QStringLiteral("deeper than")), qPrintable(log.lines.first()));
    }
  }

  // Packages admitted one after another into an offline project each cost what they hold, the
  // project walked once, at the first; the bound still counts the project with its plugins but
  // those replaced (a staging folder's files too) and every package admitted and not forgotten.
  void installTallyWalksEachOnce() {
    QTemporaryDir dir;
    const QString project = dir.filePath("Gala");
    QVERIFY(TestFiles::Write(project + "/show.cfg", "show"));
    // "show.cfg", "media", "plugins", "plugins/Old" and its 40 files, and the 5 files of a
    // staging folder of Old's, which the unpack makes: 50 entries besides the media files.
    for (int i = 0; i < 40; ++i) QVERIFY(TestFiles::Write(project + QStringLiteral("/plugins/Old/%1.js").arg(i), "//"));
    for (int i = 0; i < 5; ++i)
      QVERIFY(TestFiles::Write(project + QStringLiteral("/plugins/.TEMP_Old/%1.js").arg(i), "//"));
    const qint64 projectEntries = ProjectBounds::kMaxEntries - 30;
    QVERIFY(QDir().mkpath(project + "/media"));
    const QByteArray media = QFile::encodeName(project + "/media/");
    for (qint64 i = 0; i < projectEntries - 50; ++i) {
      const int fd = ::open((media + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    // Each package is its folder "plugins/<name>" and 10 files: 11 entries.
    const auto copyOf = [&](const QString& name) {
      const QString copy = dir.filePath("copies/" + name);
      for (int i = 0; i < 10; ++i) TestFiles::Write(copy + QStringLiteral("/%1.js").arg(i), "//");
      return PluginPackage::Incoming{name, copy};
    };
    const QString refused = QStringLiteral(
        "The show holds more than the 100000 files and folders a project file may "
        "hold. With the plugin installed, the project could not be saved.");
    struct Step {
      const char* name;
      bool forgetSecond;  // before it comes
      bool admitted;
    };
    // 100,000 entries at most: the project and each package admitted, but the folders replaced.
    const Step steps[] = {
        {"First", false, true},   // 99,981
        {"Second", false, true},  // 99,992
        {"Third", false, false},  // 100,003
        {"Third", true, true},    // 99,992 without Second
        {"Old", false, true},     // 99,956 in place of Old's 41 entries and its staging folder's 6
        {"Fourth", false, true},  // 99,967
        {"Fifth", false, true},   // 99,978
        {"Sixth", false, true},   // 99,989
        {"Last", false, true},    // 100,000
        // Dropped again while the first is on its way in: it takes the first one's place.
        {"Last", false, true},    // 100,000
    };
    PluginPackage::InstallTally tally(project);
    QList<PluginPackage::Incoming> copies;
    qint64 walked = 0;
    for (const Step& step : steps) {
      if (step.forgetSecond) tally.Forget(copies.at(1).copy);
      copies << copyOf(QString::fromLatin1(step.name));
      QCOMPARE(tally.Admit(copies.last()), step.admitted ? QString() : refused);
      // The first walks the project besides its own entries; each after it, its own only.
      QCOMPARE(tally.walked() - walked, copies.size() == 1 ? projectEntries + 11 : 11);
      walked = tally.walked();
    }
  }

  // A preparation cancelled before the tally walks anything: it walks no further than the
  // plugin's own folder, admits nothing and keeps no part of the project, which the next package
  // walks whole.
  void installTallyStopsOnCancel() {
    QTemporaryDir dir;
    const QString project = dir.filePath("Gala");
    for (int i = 0; i < 20; ++i) QVERIFY(TestFiles::Write(project + QStringLiteral("/media/%1.wav").arg(i), "RIFF"));
    const auto copyOf = [&](const QString& name) {
      const QString copy = dir.filePath("copies/" + name);
      for (int i = 0; i < 10; ++i) TestFiles::Write(copy + QStringLiteral("/%1.js").arg(i), "//");
      return PluginPackage::Incoming{name, copy};
    };
    PluginPackage::InstallTally tally(project);
    const std::atomic<bool> cancelled{true};
    QCOMPARE(tally.Admit(copyOf("First"), &cancelled), QString());
    QCOMPARE(tally.walked(), 1);
    // The project's "media" and its 20 files; the package's folder and its 10 files.
    QCOMPARE(tally.Admit(copyOf("Second")), QString());
    QCOMPARE(tally.walked() - 1, 21 + 11);
  }

  // The question before an update quotes the package's version as ShownText gives it.
  void questionShowsVersionsShort() {
    const PluginPackage::Question question =
        PluginPackage::QuestionFor(QStringLiteral("Weather"), QStringLiteral("1.0"),
                                   QStringLiteral("2.0\nforged line") + QStringLiteral("x").repeated(1000000));
    QCOMPARE(question.action, QStringLiteral("Update"));
    QVERIFY(!question.explanation.contains(u'\n'));
    QVERIFY2(question.explanation.size() < 200, qPrintable(question.explanation.left(300)));
  }
};

VS_TEST(PluginPackageTest)
#include "PluginPackage_test.moc"
