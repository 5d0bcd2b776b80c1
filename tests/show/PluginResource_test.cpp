#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <functional>
#include <string>

#include "AsyncItem.h"
#include "JsonReading.h"
#include "PluginResource.h"
#include "ProjectBounds.h"
#include "ShowTestDoubles.h"
#include "StringHelpers.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "transport/ListenerErrors.h"

namespace {
using Json = PluginResource::Json;

const char* kMeta =
    R"({"name":"Clock","author":"Ann","brief":"Shows time","class":"Clock","date":"2026-01-01",)"
    R"("description":"A clock","email":"ann@example.org","service":true,"version":2,"web":"https://example.org",)"
    R"("exports":[{"name":"now","params":"","returns":"time"}],"handlers":[{"name":"tick"}],)"
    R"("instanceExports":[],"instanceHandlers":[],"settings":[{"name":"Zone","type":"text","key":"zone"}],)"
    R"("extra":1})";

struct PluginSetup {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  PluginResourceManager plugins{window};

  std::shared_ptr<PluginResource> Make(const QString& entry) {
    return std::static_pointer_cast<PluginResource>(plugins.CreateResource(entry, QDateTime(), 0, true));
  }
  // Loads plugins/<name>/ from the files given and waits for the queue.
  std::shared_ptr<PluginResource> Loaded(const QString& name, int* told = nullptr) {
    auto record = Make(name + "/");
    record->Load([told](Resource&) {
      if (told) ++*told;
    });
    // A queue that never ends is told by the wait; the checks that follow fail on it.
    (void)EventLoopWait::Until([&] { return window.idle(); });
    window.log.clear();
    return record;
  }
  void PutAll(const QString& name) {
    vestro.files.insert("plugins/" + name + "/meta.json", kMeta);
    vestro.files.insert("plugins/" + name + "/plugin.js", "export const a = 1;");
    vestro.files.insert("plugins/" + name + "/readme.md", "# Clock");
    vestro.files.insert("plugins/" + name + "/icon.png", "\x89PNG");
    vestro.files.insert("plugins/" + name + ".conf", R"({"instances":{"main":{"zone":"UTC"}},"other":1})");
  }
  QStringList Writes() const { return window.log.filter(QRegularExpression("^(store|delete)")); }
};
}  // namespace

class PluginResourceTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsAllFiles() {
    PluginSetup s;
    s.PutAll("Clock");
    int told = 0;
    const auto p = s.Loaded("Clock", &told);
    QCOMPARE(told, 1);
    QVERIFY(p->valid);
    QCOMPARE(p->name, QString("Clock"));
    QCOMPARE(p->Path(), QString("plugins/Clock/"));
    QCOMPARE(p->author, QString("Ann"));
    QCOMPARE(p->className, QString("Clock"));
    QVERIFY(p->service);
    QCOMPARE(p->version, QString("2"));
    QCOMPARE(p->exports.size(), 1);
    QCOMPARE(p->settings.size(), 1);
    QCOMPARE(p->instances, Json::parse(R"({"main":{"zone":"UTC"}})"));
    QCOMPARE(p->code, QString("export const a = 1;"));
    QCOMPARE(p->info, QString("# Clock"));
    QCOMPARE(p->icon, QByteArray("\x89PNG"));
    QVERIFY(!p->Touched());
  }

  // An instance file at its bounds (1,000 instances of 999 values, 8.9 MB) took half a second to
  // read on the interface thread: it is read on the plugin's file readers, the record loading
  // meanwhile (not valid, its delegate not told) while the interface goes on, and its values
  // arrive once read. The readers are held to one thread, kept busy until every file has come.
  void instanceFileAtItsBoundsReadOffTheInterface() {
    PluginSetup s;
    s.PutAll("Big");
    std::string file = R"({"instances":{)";
    for (int i = 0; i < JsonReading::kMostMembers; ++i) {
      file += (i ? ",\"i" : "\"i") + std::to_string(i) + "\":{";
      for (int v = 0; v < JsonReading::kMostMembers - 1; ++v)
        file += (v ? ",\"key" : "\"key") + std::to_string(v) + "\":\"value\"";
      file += '}';
    }
    s.vestro.files.insert("plugins/Big.conf", QByteArray::fromStdString(file + "}}"));
    QThreadPool& readers = PluginResource::FileReaders();
    const int threads = readers.maxThreadCount();
    readers.setMaxThreadCount(1);
    QSemaphore release;
    readers.start([&release] { release.acquire(); });
    const auto restore = qScopeGuard([&] {
      release.release();
      readers.waitForDone();
      readers.setMaxThreadCount(threads);
    });
    int told = 0;
    const auto p = s.Make("Big/");
    p->Load([&told](Resource&) { ++told; });
    const QString reading = QStringLiteral("run Read plugins/Big.conf and plugins/Big/meta.json");
    QVERIFY(EventLoopWait::Until([&] { return s.window.log.contains(reading); }, 10000));
    // The readers are held, so nothing can come of the read but what was posted meanwhile.
    QVERIFY(EventLoopWait::Turn());
    QCOMPARE(told, 0);
    QVERIFY(!p->valid);
    QVERIFY(p->instances.is_null());
    QVERIFY(!s.window.idle());
    release.release();
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }, 60000));
    QCOMPARE(told, 1);
    QVERIFY(p->valid);
    QCOMPARE(p->instances.size(), size_t(JsonReading::kMostMembers));
    QCOMPARE(p->instances["i999"].size(), size_t(JsonReading::kMostMembers - 1));
    QCOMPARE(p->author, QString("Ann"));
    QVERIFY(!p->Touched());
  }

  void onlyCode() {
    PluginSetup s;
    s.vestro.files.insert("plugins/a b.c/plugin.js", "x");
    int told = 0;
    const auto p = s.Loaded("a b.c", &told);
    QCOMPARE(told, 1);
    QVERIFY(p->valid);
    QVERIFY(p->author.isEmpty() && !p->service && p->exports.isEmpty());
    QVERIFY(p->instances.is_null());
    QVERIFY(p->icon.isEmpty());
    QCOMPARE(p->code, QString("x"));
    QCOMPARE(p->InstanceFilePath(), QString("plugins/a b.c.conf"));
  }

  // A file that is not read keeps the instances there were and says why: they are still in it.
  void instanceFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("instances");  // "null": absent
    QTest::addColumn<QString>("error");
    QTest::newRow("empty instances") << QByteArray(R"({"instances":{}})") << QByteArray("{}") << QString();
    QTest::newRow("no member") << QByteArray(R"({"other":{}})") << QByteArray("null") << QString();
    QTest::newRow("no file keeps old") << QByteArray() << QByteArray("{\"x\":1}") << QString();
    QTest::newRow("member not an object keeps old")
        << QByteArray(R"({"instances":[1]})") << QByteArray("{\"x\":1}")
        << QStringLiteral("Its \"instances\" member holds no JSON object.");
    QTest::newRow("not JSON keeps old") << QByteArray("{") << QByteArray("{\"x\":1}")
                                        << QStringLiteral("It is not valid JSON.");
  }

  void instanceFile() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, instances);
    PluginSetup s;
    auto p = s.Make("P/");
    p->instances = Json::parse(R"({"x":1})");
    p->instancesError = QStringLiteral("from before");
    p->ReadConfig(content);
    QCOMPARE(p->instances, Json::parse(instances.toStdString()));
    QTEST(p->instancesError, "error");
    QCOMPARE(std::dynamic_pointer_cast<PluginResource>(p->Clone())->instancesError, p->instancesError);
  }

  // An instance file that holds no instances (none there, or another member only) is no change
  // of the record's: the plugin is not edited once loaded, and a store of its code leaves the
  // file as it is (it had been taken as changed for good, and its store wrote "instances": null,
  // which the next load refused).
  void instanceFileWithoutInstancesIsNoChange_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("another member") << QByteArray(R"({"other":1})");
    QTest::newRow("instances") << QByteArray(R"({"instances":{"main":{"zone":"UTC"}}})");
  }
  void instanceFileWithoutInstancesIsNoChange() {
    QFETCH(QByteArray, content);
    PluginSetup s;
    s.PutAll("Clock");
    s.vestro.files.insert("plugins/Clock.conf", content);
    const auto p = s.Loaded("Clock");
    QVERIFY(p->valid);
    QVERIFY(!p->IsInstancesChanged());
    QVERIFY(!p->Touched());
    p->code = QStringLiteral("export const a = 2;");
    QVERIFY(p->Touched());
    p->Store();
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }, 20000));
    QCOMPARE(s.vestro.files.value("plugins/Clock.conf"), content);
    QCOMPARE(s.vestro.files.value("plugins/Clock/plugin.js"), QByteArray("export const a = 2;"));
    QVERIFY(!p->Touched());
  }

  // A meta.json that declares more settings than a plugin has is refused as it is read, and the
  // record keeps what it had; one at the bound is read whole.
  void settingsBounded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("the most") << int(PluginResource::kMostSettings) << QString();
    QTest::newRow("one more") << int(PluginResource::kMostSettings) + 1
                              << QStringLiteral("It declares 257 settings; a plugin has at most 256.");
    QTest::newRow("10,000") << 10000 << QStringLiteral("It declares 10000 settings; a plugin has at most 256.");
  }
  void settingsBounded() {
    QFETCH(int, count);
    QFETCH(QString, error);
    Json settings = Json::array();
    for (int i = 0; i < count; ++i) settings.push_back({{"key", "k" + std::to_string(i)}, {"default", "1"}});
    PluginSetup s;
    auto p = s.Make("P/");
    p->author = QStringLiteral("Old");
    p->ReadMeta(QByteArray::fromStdString(Json{{"author", "New"}, {"settings", settings}}.dump()));
    QCOMPARE(p->metaError, error);
    QCOMPARE(p->author, error.isEmpty() ? QStringLiteral("New") : QStringLiteral("Old"));
    QCOMPARE(p->settings.size(), error.isEmpty() ? count : 0);
  }

  void metaReading_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("exports");
    QTest::addColumn<int>("handlers");
    QTest::addColumn<int>("settings");
    QTest::newRow("service absent, class still read") << QByteArray(R"({"class":"K"})") << false << "K" << 9 << 9 << 9;
    QTest::newRow("handlers not a list stops reading")
        << QByteArray(R"({"exports":[{"a":1},{"b":2}],"handlers":"x","settings":[]})") << false << "" << 2 << 0 << 9;
    QTest::newRow("element not an object stops")
        << QByteArray(R"({"exports":[{"a":1},3,{"c":1}],"settings":[]})") << false << "" << 1 << 9 << 9;
    QTest::newRow("not JSON changes nothing") << QByteArray("nope") << true << "Old" << 9 << 9 << 9;
  }

  void metaReading() {
    QFETCH(QByteArray, content);
    PluginSetup s;
    auto p = s.Make("P/");
    p->service = true;
    p->className = "Old";
    const PluginResource::JsonList nine(9, Json::object());
    p->exports = p->handlers = p->settings = nine;
    p->ReadMeta(content);
    QTEST(p->service, "service");
    QTEST(p->className, "className");
    QTEST(int(p->exports.size()), "exports");
    QTEST(int(p->handlers.size()), "handlers");
    QTEST(int(p->settings.size()), "settings");
  }

  // A text of meta.json is kept up to its bound and cut there with "…" past it, never within a
  // character; a package's megabytes never reach the card or the editor.
  void metaTextBounds_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const qsizetype line = PluginResource::kLongestMetaLine;
    const qsizetype description = PluginResource::kLongestMetaDescription;
    const QString words = QStringLiteral("word ").repeated(7 * 1024 * 1024 / 5);
    const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
    QTest::newRow("brief at the bound") << QByteArray("brief") << QStringLiteral("b").repeated(line)
                                        << QStringLiteral("b").repeated(line);
    QTest::newRow("brief past it") << QByteArray("brief") << QStringLiteral("b").repeated(line + 1)
                                   << QStringLiteral("b").repeated(line - 1) + u'…';
    QTest::newRow("7 MB brief") << QByteArray("brief") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB author") << QByteArray("author") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB e-mail") << QByteArray("email") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB web site") << QByteArray("web") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB version") << QByteArray("version") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB date") << QByteArray("date") << words << words.left(line - 1) + u'…';
    QTest::newRow("7 MB class") << QByteArray("class") << words << words.left(line - 1) + u'…';
    QTest::newRow("description at the bound")
        << QByteArray("description") << words.left(description) << words.left(description);
    QTest::newRow("7 MB description") << QByteArray("description") << words << words.left(description - 1) + u'…';
    QTest::newRow("pair across the cut") << QByteArray("brief") << QStringLiteral("b").repeated(line - 2) + face + u'b'
                                         << QStringLiteral("b").repeated(line - 2) + u'…';
    QTest::newRow("pair before the cut") << QByteArray("brief")
                                         << QStringLiteral("b").repeated(line - 3) + face + QStringLiteral("bb")
                                         << QStringLiteral("b").repeated(line - 3) + face + u'…';
  }
  void metaTextBounds() {
    QFETCH(QByteArray, key);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    PluginSetup s;
    auto p = s.Make("P/");
    Json meta = Json::object();
    meta[key.toStdString()] = text.toStdString();
    p->ReadMeta(QByteArray::fromStdString(meta.dump()));
    const QMap<QByteArray, QString> read{
        {"author", p->author}, {"brief", p->brief},     {"class", p->className}, {"date", p->date},
        {"email", p->email},   {"version", p->version}, {"web", p->web},         {"description", p->description}};
    QCOMPARE(read.value(key), kept);
  }

  // An Apply's instance file is formatted on the plugin's file readers, not on the interface
  // thread (the readers are held here until the store has begun), and within the bound in bytes
  // that its reading keeps too, counted as compact JSON on both roads: instances that make a file
  // of the bound written compactly are stored (compactly, as indented they would pass it) and read
  // again; a byte more and they are neither stored (the refusal says why, the instances stay
  // changed) nor read.
  void instancesStoredOffTheInterfaceWithinTheBound_data() {
    QTest::addColumn<qint64>("past");  // bytes past the bound
    QTest::newRow("at the bound") << qint64(0);
    QTest::newRow("a byte past the bound") << qint64(1);
  }
  void instancesStoredOffTheInterfaceWithinTheBound() {
    QFETCH(qint64, past);
    PluginSetup s;
    s.PutAll("Big");
    auto p = s.Loaded("Big");
    p->instances = Json::parse(R"({"main":{"zone":""}})");
    const qint64 around = qint64(Json{{"instances", p->instances}}.dump().size());
    p->instances["main"]["zone"] = std::string(size_t(ProjectBounds::kMaxInstanceFileBytes - around + past), 'x');
    QThreadPool& readers = PluginResource::FileReaders();
    const int threads = readers.maxThreadCount();
    readers.setMaxThreadCount(1);
    QSemaphore release;
    readers.start([&release] { release.acquire(); });
    const auto restore = qScopeGuard([&] {
      release.release();
      readers.waitForDone();
      readers.setMaxThreadCount(threads);
    });
    const qint64 formatted = PluginResource::InstancesFormattedOnInterfaceThread();
    QList<qint64> results;
    QString refusal;
    p->Store([&](qint64 result, const QString& why) {
      results << result;
      refusal = why;
    });
    QVERIFY(EventLoopWait::Until([&] { return s.window.log.contains("run Store plugins/Big.conf"); }, 10000));
    QCOMPARE(PluginResource::InstancesFormattedOnInterfaceThread() - formatted, qint64(0));
    QCOMPARE(s.Writes(), QStringList());
    release.release();
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }, 60000));
    QCOMPARE(PluginResource::InstancesFormattedOnInterfaceThread() - formatted, qint64(0));
    const QByteArray text = p->InstancesText();
    QCOMPARE(text.size(), ProjectBounds::kMaxInstanceFileBytes + past);
    if (past == 0) {
      QCOMPARE(results, QList<qint64>{AsyncItem::kResultSuccess});
      QVERIFY(refusal.isEmpty());
      QVERIFY(!p->Touched());
      QCOMPARE(s.vestro.files.value("plugins/Big.conf"), text);
      QCOMPARE(s.Loaded("Big")->instances, p->instances);
      return;
    }
    QCOMPARE(results, QList<qint64>{ListenerErrors::kNotHandedOver});
    QCOMPARE(refusal, QStringLiteral("Its instances would make a file of 33 MB, more than the 32 MB a plugin's "
                                     "instance file may have."));
    QCOMPARE(s.Writes(), QStringList());
    QVERIFY(p->IsInstancesChanged());
    // Such a file put there otherwise is not read, and says why.
    // Nor fetched whole: its read stops a byte past the bound.
    s.vestro.files.insert("plugins/Big.conf", text);
    const qint64 readBefore = s.vestro.bytesRead;
    const auto again = s.Loaded("Big");
    QVERIFY(again->instances.is_null());
    QCOMPARE(again->instancesError,
             QStringLiteral("It holds more than the 32 MB a plugin's instance file may have."));
    qint64 others = 0;
    for (auto file = s.vestro.files.cbegin(); file != s.vestro.files.cend(); ++file)
      if (file.key().startsWith(QLatin1String("plugins/Big/"))) others += file.value().size();
    QVERIFY(s.vestro.bytesRead - readBefore <= ProjectBounds::kMaxInstanceFileBytes + 1 + others);
  }

  // A file the program reads is one it can store back after an edit: a compact file of 1,000
  // instances of 999 values (20.9 MB, 35 MB indented), one value changed, is stored compactly and
  // read again as edited; a small one keeps the indented form the Plugins page writes. Opened and
  // left as it was, it is not written at all.
  void fileReadIsStoredBackAfterOneEdit_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("indented");  // as stored after the edit
    std::string wide = R"({"instances":{)";
    for (int i = 0; i < JsonReading::kMostMembers; ++i) {
      wide += (i ? ",\"i" : "\"i") + std::to_string(i) + "\":{";
      for (int v = 0; v < JsonReading::kMostMembers - 1; ++v)
        wide += (v ? ",\"key" : "\"key") + std::to_string(v) + "\":\"vvvvvvvvv\"";
      wide += '}';
    }
    wide += "}}";
    QTest::newRow("compact, 1,000 instances of 999 values") << QByteArray::fromStdString(wide) << false;
    QTest::newRow("indented, one instance")
        << QByteArray::fromStdString(Json::parse(R"({"instances":{"i0":{"key0":"vvvvvvvvv"}}})").dump(4)) << true;
  }
  void fileReadIsStoredBackAfterOneEdit() {
    QFETCH(QByteArray, file);
    QFETCH(bool, indented);
    PluginSetup s;
    s.PutAll("Big");
    s.vestro.files.insert("plugins/Big.conf", file);
    auto p = s.Loaded("Big");
    QVERIFY2(p->instancesError.isEmpty(), qPrintable(p->instancesError));
    p->Store();
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }, 60000));
    QCOMPARE(s.Writes(), QStringList());
    QCOMPARE(s.vestro.files.value("plugins/Big.conf"), file);
    p->instances["i0"]["key0"] = "VVVVVVVVV";
    QList<qint64> results;
    QString refusal;
    p->Store([&](qint64 result, const QString& why) {
      results << result;
      refusal = why;
    });
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }, 120000));
    QCOMPARE(results, QList<qint64>{AsyncItem::kResultSuccess});
    QCOMPARE(refusal, QString());
    QVERIFY(!p->Touched());
    const QByteArray stored = s.vestro.files.value("plugins/Big.conf");
    QVERIFY2(stored.size() <= ProjectBounds::kMaxInstanceFileBytes, qPrintable(QString::number(stored.size())));
    QCOMPARE(stored.contains('\n'), indented);
    const auto again = s.Loaded("Big");
    QVERIFY2(again->instancesError.isEmpty(), qPrintable(again->instancesError));
    QCOMPARE(again->instances, p->instances);
  }

  // Instances that would pass the bound written again are not read, whatever the file's own
  // length: numbers in a notation shorter than the one a store writes ("1E14" for
  // 100000000000000.0) make a file of 10 MB instances of 34 MB. The reason is the store's own.
  void fileWhoseStoreWouldPassTheBoundIsNotRead() {
    PluginSetup s;
    s.PutAll("Big");
    const QByteArray file = "{\"instances\":{\"main\":{\"levels\":[" + QByteArray("1E14,").repeated(2000000) + "0]}}}";
    QVERIFY(file.size() < ProjectBounds::kMaxInstanceFileBytes);
    s.vestro.files.insert("plugins/Big.conf", file);
    const auto p = s.Loaded("Big");
    QVERIFY(p->instances.is_null());
    QVERIFY2(
        p->instancesError.startsWith(QStringLiteral("Its instances would make a file of ")) &&
            p->instancesError.endsWith(QStringLiteral(" MB, more than the 32 MB a plugin's instance file may have.")),
        qPrintable(p->instancesError));
    QVERIFY(!p->IsInstancesChanged());
  }

  void unchangedStoreWritesNothing() {
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    p->Store();
    QVERIFY(s.window.idle());
    QVERIFY(s.Writes().isEmpty());
  }

  // Edits are seen exactly: letter case counts, and changes inside lists count.
  void editsAreChanges_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("writes");
    const QStringList meta{"store plugins/Clock/meta.json"};
    QTest::newRow("description case") << "description" << meta;
    QTest::newRow("entry inside exports") << "exports" << meta;
    QTest::newRow("settings replaced") << "settings" << meta;
    QTest::newRow("instance added") << "instances" << QStringList{"store plugins/Clock.conf"};
    QTest::newRow("code") << "code" << QStringList{"store plugins/Clock/plugin.js"};
    QTest::newRow("all") << "all"
                         << QStringList({"store plugins/Clock.conf", "store plugins/Clock/meta.json",
                                         "store plugins/Clock/plugin.js", "store plugins/Clock/readme.md"});
  }

  void editsAreChanges() {
    QFETCH(QString, edit);
    QFETCH(QStringList, writes);
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    if (edit == "description") p->description = "A CLOCK";
    if (edit == "exports") p->exports[0]["params"] = "zone";
    if (edit == "settings") p->settings = {Json::parse(R"({"name":"Other"})")};
    if (edit == "instances" || edit == "all") p->instances["second"] = Json::object();
    if (edit == "code" || edit == "all") p->code += "\n";
    if (edit == "all") {
      p->author = "Bob";
      p->info = "changed";
    }
    QVERIFY(p->Touched());
    p->Store();
    QVERIFY(!p->Touched());
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes(), writes);
    // What was stored reads back as the record holds it.
    auto again = s.Loaded("Clock");
    QCOMPARE(again->MetaText(), p->MetaText());
    QCOMPARE(again->instances, p->instances);
    QCOMPARE(again->code, p->code);
  }

  void failedStoreKeepsEditsUnsaved() {
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    s.window.storeErrors.insert("plugins/Clock/meta.json", 507);
    p->author = "Bob";
    p->code = "new";
    p->Store();
    QTRY_VERIFY(s.window.idle());
    QVERIFY(p->Touched());
    QVERIFY(p->IsMetaChanged());
    QVERIFY(!p->IsCodeChanged());  // plugin.js was written
    s.window.storeErrors.clear();
    s.window.log.clear();
    p->Store();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes(), QStringList{"store plugins/Clock/meta.json"});
    QVERIFY(!p->Touched());
  }

  // Instances at their bounds (1,000 of 999 values) copied whole at each Apply held the interface
  // for a tenth of a second: a snapshot copies on the interface thread only the instances changed
  // since the last one, and stores what the record holds. A store that fails keeps its instances
  // changed.
  void instancesSnapshotCopiesOnlyWhatChanged() {
    PluginSetup s;
    s.PutAll("Big");
    auto p = s.Loaded("Big");
    constexpr qint64 kValues = JsonReading::kMostMembers - 1;
    Json all = Json::object();
    for (int i = 0; i < JsonReading::kMostMembers; ++i) {
      Json values = Json::object();
      // Straight into the list: a search of the keys for each would take minutes here.
      auto& list = values.get_ref<Json::object_t&>();
      for (int v = 0; v < kValues; ++v) list.Container::emplace_back("key" + std::to_string(v), "value");
      all.get_ref<Json::object_t&>().Container::emplace_back("i" + std::to_string(i), std::move(values));
    }
    p->instances = std::move(all);
    struct Step {
      const char* edit;
      std::function<void(Json&)> change;
      qint64 copied;  // values copied on the interface thread
      bool stores = true;  // the instance file
      bool fails = false;  // its store
    };
    const Step steps[] = {
        {"every instance new", [](Json&) {}, JsonReading::kMostMembers * kValues},
        {"nothing", [](Json&) {}, 0, false},
        {"a value changed", [](Json& j) { j["i500"]["key7"] = "other"; }, kValues},
        {"an instance removed, another renamed",
         [](Json& j) {
           j.erase("i3");
           Json moved = std::move(j["i4"]);
           j.erase("i4");
           j["r4"] = std::move(moved);
         },
         kValues},
        {"a value added, an instance added",
         [](Json& j) {
           j["i999"]["extra"] = 1;
           j["new"] = Json::object({{"zone", "UTC"}});
         },
         kValues + 1 + 1},
        {"a value changed, its store failing", [](Json& j) { j["i0"]["key0"] = "lost"; }, kValues, true, true},
        {"the same again", [](Json&) {}, kValues},
    };
    for (const Step& step : steps) {
      s.window.storeErrors.clear();
      if (step.fails) s.window.storeErrors.insert("plugins/Big.conf", 507);
      s.window.log.clear();
      step.change(p->instances);
      const qint64 before = PluginResource::InstanceValuesCopiedOnInterfaceThread();
      qint64 result = -1;
      p->Store([&result](qint64 stored, const QString&) { result = stored; });
      QCOMPARE(PluginResource::InstanceValuesCopiedOnInterfaceThread() - before, step.copied);
      QVERIFY2(EventLoopWait::Until([&] { return s.window.idle(); }, 120000), step.edit);
      QVERIFY2((result == AsyncItem::kResultSuccess) != step.fails, step.edit);
      QVERIFY2(p->IsInstancesChanged() == step.fails, step.edit);
      QVERIFY2(s.Writes().contains("store plugins/Big.conf") == step.stores, step.edit);
    }
    // What was stored last is what the record holds.
    QVERIFY(s.vestro.files.value("plugins/Big.conf") == p->InstancesText());
    p->instances["i1"]["key1"] = "reverted";
    p->Revert();
    QCOMPARE(p->instances["i1"]["key1"], Json("value"));
    QCOMPARE(p->instances["i0"]["key0"], Json("lost"));
    QVERIFY(!p->Touched());
  }

  void serviceFalseWritesNoClass() {
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    p->service = false;
    p->Store();
    QTRY_VERIFY(s.window.idle());
    const Json meta = Json::parse(s.vestro.files.value("plugins/Clock/meta.json").toStdString());
    QVERIFY(!meta.contains("class"));
    QVERIFY(!meta.contains("name"));
    QVERIFY(!meta.contains("extra"));
    QCOMPARE(meta["service"], Json(false));
  }

  void revertKeepsName() {
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    p->name = "Renamed";
    p->author = "Bob";
    p->instances["main"]["zone"] = "CET";
    p->exports[0]["name"] = "later";
    p->Revert();
    QCOMPARE(p->name, QString("Renamed"));
    QCOMPARE(p->author, QString("Ann"));
    QCOMPARE(p->instances["main"]["zone"], Json("UTC"));
    QCOMPARE(p->exports[0]["name"], Json("now"));
    QVERIFY(!p->Touched());
  }

  void cloneIsIndependent() {
    PluginSetup s;
    s.PutAll("Clock");
    auto p = s.Loaded("Clock");
    auto copy = std::static_pointer_cast<PluginResource>(p->Clone());
    copy->instances["main"]["zone"] = "CET";
    copy->exports.clear();
    QCOMPARE(p->instances["main"]["zone"], Json("UTC"));
    QCOMPARE(p->exports.size(), 1);
    QVERIFY(!copy->mOriginal);
    QVERIFY(!copy->valid);
  }

  void deleteQueuesFolderAndInstanceFile() {
    PluginSetup s;
    s.Make("Clock/")->Delete();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes(), QStringList({"delete plugins/Clock/", "delete plugins/Clock.conf"}));
  }

  void managerListsFoldersSorted() {
    PluginSetup s;
    s.window.directories = {"plugins/", "plugins/beta/", "plugins/Alpha/", "plugins/a/", "plugins/B/"};
    s.vestro.files.insert("plugins/Alpha.conf", "{}");
    s.vestro.files.insert("plugins/notes.txt", "x");
    s.plugins.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    QStringList names;
    for (const auto& r : s.plugins.List()) names << static_cast<PluginResource&>(*r).name;
    QCOMPARE(names, QStringList({"Alpha", "B", "a", "beta"}));
    const auto first = s.plugins.List()[0];
    s.plugins.Refresh();  // folders already held are kept
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.plugins.List()[0], first);
  }

  // A plugin whose folder a listing finds changed is read again into a copy: the listed record,
  // the same object, takes every file as it is now but what was typed, which keeps what was typed
  // and alone is still to be stored: meta.json member by member, a text by its whole form (one
  // changed past where it is shown cut is changed). A store after the listing writes only the
  // files typed in, never the older content of the rest back over what another client wrote.
  void changedPluginIsReadAgain_data() {
    QTest::addColumn<QString>("typed");  // "instances", "author", "description" or "code"; empty for none
    // The description longer than shown, and changed past its cut alone (no other member of
    // meta.json changed, the forms shown the same).
    QTest::addColumn<bool>("longText");
    QTest::addColumn<QStringList>("stored");
    const QStringList meta{"store plugins/Clock/meta.json"};
    QTest::newRow("no edits") << QString() << false << QStringList();
    QTest::newRow("instances typed") << "instances" << false << QStringList{"store plugins/Clock.conf"};
    QTest::newRow("author typed") << "author" << false << meta;
    QTest::newRow("description typed") << "description" << false << meta;
    QTest::newRow("code typed") << "code" << false << QStringList{"store plugins/Clock/plugin.js"};
    QTest::newRow("author typed, description changed past its cut") << "author" << true << meta;
    QTest::newRow("code typed, description changed past its cut")
        << "code" << true << QStringList{"store plugins/Clock/plugin.js"};
  }
  void changedPluginIsReadAgain() {
    QFETCH(QString, typed);
    QFETCH(bool, longText);
    QFETCH(QStringList, stored);
    const QString longest = QString(PluginResource::kLongestMetaDescription + 100, u'x');
    const QString ours = longText ? longest + u'1' : QStringLiteral("A clock");
    const QString theirs = longText ? longest + u'2' : QStringLiteral("Later");
    const QByteArray meta = QByteArray(kMeta).replace("A clock", ours.toUtf8());
    PluginSetup s;
    s.window.directories = {"plugins/", "plugins/Clock/"};
    s.PutAll("Clock");
    s.vestro.files.insert("plugins/Clock/meta.json", meta);
    s.window.modified.insert("plugins/Clock/", QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC));
    s.plugins.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    const auto p = std::static_pointer_cast<PluginResource>(s.plugins.List().value(0));
    QVERIFY(p && !p->Touched());
    QCOMPARE(p->WholeText(&PluginResource::description), ours);
    if (typed == "instances") p->instances["main"]["zone"] = "CET";
    if (typed == "author") p->author = "Cid";
    if (typed == "description") p->description = "Mine";
    if (typed == "code") p->code = "export const a = 3;";
    const QByteArray theirAuthor = longText ? "Ann" : "Bea";
    s.vestro.files.insert("plugins/Clock/meta.json",
                          QByteArray(meta).replace("\"Ann\"", "\"" + theirAuthor + "\"").replace(ours.toUtf8(), theirs.toUtf8()));
    s.vestro.files.insert("plugins/Clock/plugin.js", "export const a = 2;");
    s.vestro.files.insert("plugins/Clock/readme.md", "# Clock 2");
    s.vestro.files.insert("plugins/Clock/icon.png", "\x89PNG2");
    s.vestro.files.insert("plugins/Clock.conf", R"({"instances":{"main":{"zone":"EST"}}})");
    s.window.modified.insert("plugins/Clock/", QDateTime(QDate(2026, 1, 1), QTime(11, 0), Qt::UTC));
    s.plugins.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.plugins.List().value(0), p);
    QCOMPARE(p->instances, Json::parse(typed == "instances" ? R"({"main":{"zone":"CET"}})" : R"({"main":{"zone":"EST"}})"));
    const QString author = typed == "author" ? QStringLiteral("Cid") : QString::fromUtf8(theirAuthor);
    const QString description = typed == "description" ? QStringLiteral("Mine") : theirs;
    QCOMPARE(p->author, author);
    QCOMPARE(p->WholeText(&PluginResource::description), description);
    QCOMPARE(p->code, QString(typed == "code" ? "export const a = 3;" : "export const a = 2;"));
    QCOMPARE(p->info, QString("# Clock 2"));
    QCOMPARE(p->icon, QByteArray("\x89PNG2"));
    QCOMPARE(p->Touched(), !typed.isEmpty());
    QCOMPARE(p->IsInstancesChanged(), typed == "instances");
    QCOMPARE(p->IsMetaChanged(), typed == "author" || typed == "description");
    QCOMPARE(p->IsCodeChanged(), typed == "code");
    QVERIFY(!p->IsInfoChanged());
    const qsizetype before = s.Writes().size();
    p->Store();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes().mid(before), stored);
    const Json written = Json::parse(s.vestro.files.value("plugins/Clock/meta.json").toStdString());
    QCOMPARE(QString::fromStdString(written.value("author", "")), author);
    QCOMPARE(QString::fromStdString(written.value("description", "")), description);
    QCOMPARE(s.vestro.files.value("plugins/Clock/readme.md"), QByteArray("# Clock 2"));
  }

  // Another client's meta.json read in part (a list that is no array, an entry that is no object)
  // while an author is typed: the page tells it, and none of its lists is taken over the ones the
  // record holds, so that the store of what was typed keeps them. (The lists from the one it
  // stopped at came empty and were stored so.)
  void metaReadInPartUnderEdits_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("exports no array")
        << QByteArray(R"("exports":[{"name":"now","params":"","returns":"time"}])") << QByteArray(R"("exports":"now")");
    QTest::newRow("a handler no object") << QByteArray(R"("handlers":[{"name":"tick"}])")
                                         << QByteArray(R"("handlers":[{"name":"tock"},1])");
  }
  void metaReadInPartUnderEdits() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    PluginSetup s;
    s.window.directories = {"plugins/", "plugins/Clock/"};
    s.PutAll("Clock");
    s.window.modified.insert("plugins/Clock/", QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC));
    s.plugins.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    const auto p = std::static_pointer_cast<PluginResource>(s.plugins.List().value(0));
    QVERIFY(p && !p->Touched());
    const Json lists = Json::parse(kMeta);
    p->author = "Cid";
    const QByteArray theirs = QByteArray(kMeta).replace(from, to);
    QVERIFY(theirs != kMeta);
    s.vestro.files.insert("plugins/Clock/meta.json", theirs);
    s.window.modified.insert("plugins/Clock/", QDateTime(QDate(2026, 1, 1), QTime(11, 0), Qt::UTC));
    s.plugins.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.plugins.List().value(0), p);
    QVERIFY(!p->metaError.isEmpty());
    p->Store();
    QTRY_VERIFY(s.window.idle());
    const Json written = Json::parse(s.vestro.files.value("plugins/Clock/meta.json").toStdString());
    QCOMPARE(QString::fromStdString(written.value("author", "")), QStringLiteral("Cid"));
    for (const char* key : {"exports", "handlers", "instanceExports", "instanceHandlers", "settings"})
      QVERIFY2(written.value(key, Json()) == lists.at(key), key);
  }

  void createResourceNames_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("isDirectory");
    QTest::addColumn<QString>("directory");  // null: none
    QTest::newRow("folder") << "X/" << true << "plugins/X/";
    QTest::newRow("folder without slash") << "X" << true << "plugins/X/";
    QTest::newRow("file") << "X.conf" << false << QString();
    QTest::newRow("parent") << "../" << true << QString();
    QTest::newRow("nested") << "a/b/" << true << QString();
    QTest::newRow("empty") << "/" << true << QString();
    QTest::newRow("longest folder name") << QStringLiteral("n").repeated(255) + u'/' << true
                                         << QStringLiteral("plugins/") + QStringLiteral("n").repeated(255) + u'/';
    QTest::newRow("longer than a folder name") << QStringLiteral("n").repeated(256) + u'/' << true << QString();
    QTest::newRow("longer in UTF-8 bytes") << QStringLiteral("\u00e9").repeated(128) + u'/' << true << QString();
    QTest::newRow("7 MB") << QStringLiteral("n").repeated(7 * 1024 * 1024) + u'/' << true << QString();
  }

  void createResourceNames() {
    QFETCH(QString, entry);
    QFETCH(bool, isDirectory);
    QFETCH(QString, directory);
    PluginSetup s;
    const auto r = s.plugins.CreateResource(entry, QDateTime(), 0, isDirectory);
    QCOMPARE(bool(r), !directory.isNull());
    if (r) QCOMPARE(r->directory, directory);
  }

  // A file nested thousands of levels deep is refused as it is read: the record keeps what it
  // had, and copying, comparing and storing it stay safe.
  void deepFilesRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("depth");
    QTest::newRow("meta.json, 10,000 levels") << QStringLiteral("plugins/Clock/meta.json") << 10000;
    QTest::newRow("meta.json, 100,000 levels") << QStringLiteral("plugins/Clock/meta.json") << 100000;
    QTest::newRow("instance file, 10,000 levels") << QStringLiteral("plugins/Clock.conf") << 10000;
  }
  void deepFilesRefused() {
    QFETCH(QString, file);
    QFETCH(int, depth);
    PluginSetup s;
    s.PutAll("Clock");
    const QByteArray deep = QByteArray("[").repeated(depth) + QByteArray("]").repeated(depth);
    const bool meta = file.endsWith(QStringLiteral("meta.json"));
    s.vestro.files.insert(file, meta ? R"({"author":"Deep","settings":[{"name":"a","x":)" + deep + "}]}"
                                     : R"({"instances":{"main":)" + deep + "}}");
    const auto p = s.Loaded("Clock");
    QVERIFY(p->valid);
    QCOMPARE(p->author, meta ? QString() : QString("Ann"));
    QCOMPARE(p->settings.size(), meta ? 0 : 1);
    QCOMPARE(p->instances, meta ? Json::parse(R"({"main":{"zone":"UTC"}})") : Json());
    QVERIFY(!p->Touched());
    QCOMPARE(p->metaError.contains(QStringLiteral("deeper than")), meta);
  }

  // Texts cut for showing are written back as the file has them, whatever else is edited.
  void longTextsStoredWhole() {
    PluginSetup s;
    const QString description = QStringLiteral("d").repeated(PluginResource::kLongestMetaDescription * 3);
    const QString web = QStringLiteral("https://example.org/") + QStringLiteral("w").repeated(400);
    Json meta = Json::parse(kMeta);
    meta["description"] = description.toStdString();
    meta["web"] = web.toStdString();
    s.vestro.files.insert("plugins/Clock/meta.json", QByteArray::fromStdString(meta.dump()));
    auto p = s.Loaded("Clock");
    QCOMPARE(p->description, StringExtensions::CutText(description, PluginResource::kLongestMetaDescription));
    QCOMPARE(p->WholeText(&PluginResource::description), description);
    QCOMPARE(p->WholeText(&PluginResource::web), web);
    p->author = "Bea";
    p->Store();
    QVERIFY(EventLoopWait::Until([&] { return s.window.idle(); }));
    const Json written = Json::parse(s.vestro.files.value("plugins/Clock/meta.json").toStdString());
    QCOMPARE(QString::fromStdString(written["description"].get<std::string>()), description);
    QCOMPARE(QString::fromStdString(written["web"].get<std::string>()), web);
    QCOMPARE(QString::fromStdString(written["author"].get<std::string>()), QString("Bea"));
    // A cut field the user rewrote is stored as typed.
    p->web = "example.com";
    QCOMPARE(p->WholeText(&PluginResource::web), QString("example.com"));
  }
};

VS_TEST(PluginResourceTest)
#include "PluginResource_test.moc"
