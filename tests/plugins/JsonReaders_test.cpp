// Every reader of outside JSON below the Plugins page, crossed with the forms of JSON text
// nobody lists (JsonForms): a plugin's meta.json at the install check and on the Plugins page, its
// instance file, a fixture description, a function record, a function module's meta.json and the
// preferences file. Each row reads one form once and is held to the same bounds: no crash, time
// and peak memory within JsonForms' bounds, and for a form JsonReading refuses, its reason told
// (to the user where the reader tells the user, else in the log).
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "../show/ShowTestDoubles.h"
#include "DictionaryExtensions.h"
#include "FixtureResource.h"
#include "FunctionModules.h"
#include "FunctionResource.h"
#include "JsonForms.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "PreferencesModule.h"
#include "ScopedLog.h"
#include "TestFiles.h"
#include "TestRegistry.h"

namespace {
const QString kJsonReadersApp = QStringLiteral("Vestro Studio JSON Readers");

// One reader: `prepare` puts the text where the reader finds it (not measured), `read` reads it
// and answers what it told of it.
struct JsonReader {
  QString name;
  std::function<bool(const QByteArray& text)> prepare;
  std::function<QString(const QByteArray& text, const ScopedLog& log)> read;
};

const QList<JsonForms::Form>& JsonReadersForms() {
  static const QList<JsonForms::Form> forms = JsonForms::All();
  return forms;
}
}  // namespace

class JsonReadersTest : public QObject {
  Q_OBJECT

  QTemporaryDir mFolder;
  QByteArray mOldConfigHome;
  NullEditorWindow mWindow;

  QString ModulesFolder() const { return mFolder.filePath(QStringLiteral("functions")); }
  QString PreferencesFile() const {
    return mFolder.filePath(QStringLiteral("config/") + kJsonReadersApp + u'/' + kJsonReadersApp + ".pref");
  }

  QList<JsonReader> Readers() {
    const auto none = [](const QByteArray&) { return true; };
    const auto logged = [](const ScopedLog& log) { return log.all(); };
    return {
        {QStringLiteral("install check"), none,
         [](const QByteArray& text, const ScopedLog&) {
           QString refusal;
           (void)PluginPackage::MetaFromText(text, &refusal);
           return refusal;
         }},
        {QStringLiteral("Plugins page meta.json"), none,
         [this](const QByteArray& text, const ScopedLog&) {
           PluginResource plugin(mWindow);
           plugin.directory = QStringLiteral("plugins/Odd/");
           plugin.ReadMeta(text);
           (void)plugin.Clone();
           return plugin.metaError;
         }},
        {QStringLiteral("instance file"), none,
         [this, logged](const QByteArray& text, const ScopedLog& log) {
           PluginResource plugin(mWindow);
           plugin.directory = QStringLiteral("plugins/Odd/");
           plugin.ReadConfig(text);
           const auto copy = std::static_pointer_cast<PluginResource>(plugin.Clone());
           (void)DictionaryExtensions::DeepEqual(plugin.instances, copy->instances);
           return logged(log);
         }},
        {QStringLiteral("fixture description"), none,
         [this, logged](const QByteArray& text, const ScopedLog& log) {
           FixtureResource fixture(mWindow);
           fixture.directory = QStringLiteral("fixtures/0A1B2C3D/");
           bool uuidRead = false;
           if (fixture.ReadJSON(text, &uuidRead)) (void)DictionaryExtensions::DeepEqual(fixture.json, fixture.json);
           return logged(log);
         }},
        {QStringLiteral("function record"), none,
         [this, logged](const QByteArray& text, const ScopedLog& log) {
           FunctionResource function(mWindow);
           function.directory = QStringLiteral("functions/");
           (void)function.ReadJSON(text);
           return logged(log);
         }},
        {QStringLiteral("function module"),
         [this](const QByteArray& text) {
           return TestFiles::Write(ModulesFolder() + QStringLiteral("/Odd/meta.json"), text);
         },
         [this, logged](const QByteArray&, const ScopedLog& log) {
           const auto modules = FunctionModules::LoadModules(mWindow, QDir(ModulesFolder()));
           for (const auto& module : modules) (void)FunctionModules::Groups(*module);
           return logged(log);
         }},
        {QStringLiteral("preferences"),
         [this](const QByteArray& text) {
           QFile::remove(PreferencesFile());
           return TestFiles::Write(PreferencesFile(), text);
         },
         [logged](const QByteArray&, const ScopedLog& log) {
           PreferencesModule::Prefs prefs(kJsonReadersApp);
           (void)prefs.Load();
           return logged(log);
         }},
    };
  }

 private slots:
  void initTestCase() {
    QVERIFY(mFolder.isValid());
    mOldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", mFolder.filePath(QStringLiteral("config")).toLocal8Bit());
  }
  void cleanupTestCase() {
    if (mOldConfigHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", mOldConfigHome);
  }

  void everyReaderTakesEveryForm_data() {
    QTest::addColumn<int>("reader");
    QTest::addColumn<int>("form");
    const QList<JsonReader> readers = Readers();
    for (int r = 0; r < readers.size(); ++r)
      for (int f = 0; f < JsonReadersForms().size(); ++f)
        QTest::newRow(qPrintable(readers[r].name + QStringLiteral(", ") + JsonReadersForms()[f].name)) << r << f;
  }
  void everyReaderTakesEveryForm() {
    QFETCH(int, reader);
    QFETCH(int, form);
    const JsonReader read = Readers().at(reader);
    const JsonForms::Form& shape = JsonReadersForms().at(form);
    QVERIFY(read.prepare(shape.text));
    ScopedLog log;
    QString told;
    const JsonForms::Cost cost = JsonForms::Measure([&] { told = read.read(shape.text, log); });
    QVERIFY2(cost.processorMs <= JsonForms::kMostProcessorMs, qPrintable(QString::number(cost.processorMs)));
    QVERIFY2(cost.bytes <= JsonForms::MostBytes(shape.text.size()), qPrintable(QString::number(cost.bytes >> 20) + " MB"));
    if (shape.refusal.isEmpty())
      QVERIFY2(told.isEmpty(), qPrintable(told.left(300)));
    else
      QVERIFY2(told.contains(shape.refusal), qPrintable(told.left(300)));
  }
};

VS_TEST(JsonReadersTest)
#include "JsonReaders_test.moc"
