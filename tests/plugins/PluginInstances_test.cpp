// The instances of a service plugin: the defaults a new instance gets, the names new instances
// are given, renames that would lose an instance refused, the values number fields report, and
// the property form built from the settings, row by row.
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <limits>

#include "../show/ShowTestDoubles.h"
#include "PluginInstances.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"

using PluginInstances::Json;

namespace {

// A loaded service plugin with the settings given and one instance "Roof".
std::shared_ptr<PluginResource> ServicePlugin(EditorWindow& window, const char* settings) {
  auto plugin = std::make_shared<PluginResource>(window);
  plugin->name = QStringLiteral("Weather");
  plugin->ReadMeta(QByteArray("{\"name\":\"Weather\",\"service\":true,\"settings\":") + settings + "}");
  plugin->ReadConfig("{\"instances\":{\"Roof\":{\"host\":\"10.0.0.9\",\"port\":8080}}}");
  plugin->valid = true;
  return plugin;
}

const char kSettings[] =
    "[{\"type\":\"section\",\"name\":\"Connection\"},"
    "{\"type\":\"ip\",\"key\":\"host\",\"name\":\"Host\",\"default\":\"10.0.0.1\"},"
    "{\"type\":\"Number\",\"key\":\"port\",\"name\":\"Port\",\"default\":8080},"
    "{\"type\":\"slider\",\"key\":\"level\",\"name\":\"Level\",\"default\":\"3\"},"
    "{\"type\":\"section\",\"name\":\"Display\"},"
    "{\"type\":\"TEXT\",\"key\":\"label\",\"name\":\"Label\",\"ALLOW_CR\":true}]";

}  // namespace

class PluginInstancesTest : public QObject {
  Q_OBJECT

 private slots:
  void defaults_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("instance");
    QTest::newRow("definition of every kind")
        << QByteArray(kSettings) << QByteArray("{\"host\":\"10.0.0.1\",\"port\":\"8080\",\"level\":\"3\"}");
    QTest::newRow("empty default adds nothing") << QByteArray("[{\"key\":\"a\",\"default\":\"\"}]") << QByteArray("{}");
    QTest::newRow("later entry wins") << QByteArray(
                                             "[{\"key\":\"a\",\"default\":\"1\"},{\"key\":\"a\",\"default\":\"2\"}]")
                                      << QByteArray("{\"a\":\"2\"}");
    QTest::newRow("no settings") << QByteArray("[]") << QByteArray("{}");
    // Made without a search of the keys so far for each entry: 40,000 distinct keys took seconds.
    QByteArray many = "[";
    QByteArray made = "{";
    for (int i = 0; i < 40000; ++i) {
      const QByteArray key = "\"k" + QByteArray::number(i) + "\"";
      many += (i ? ",{\"key\":" : "{\"key\":") + key + ",\"default\":\"v\"}";
      made += (i ? "," : "") + key + (i == 7 ? ":\"last\"" : ":\"v\"");
    }
    QTest::newRow("40,000 keys, one again") << many + ",{\"key\":\"k7\",\"default\":\"last\"}]" << made + "}";
  }
  void defaults() {
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, instance);
    QList<Json> entries;
    for (const Json& entry : Json::parse(settings.toStdString())) entries << entry;
    QCOMPARE(QByteArray::fromStdString(PluginInstances::DefaultInstance(entries).dump()), instance);
  }

  void newNames_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QStringList{} << "Untitled_Instance";
    QTest::newRow("first taken") << QStringList{"Untitled_Instance"} << "Untitled_Instance_2";
    QTest::newRow("gap") << QStringList{"Untitled_Instance", "Untitled_Instance_3"} << "Untitled_Instance_2";
    QTest::newRow("two taken") << QStringList{"Untitled_Instance", "Untitled_Instance_2"} << "Untitled_Instance_3";
  }
  void newNames() {
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(PluginInstances::NewInstanceName(taken), name);
  }

  void renames_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("names");
    using R = PluginInstances::RenameResult;
    QTest::newRow("renamed") << "Roof"
                             << "pump" << int(R::Renamed) << QStringList{"Stage", "pump"};
    QTest::newRow("own name") << "Roof"
                              << "Roof" << int(R::Unchanged) << QStringList{"Roof", "Stage"};
    QTest::newRow("empty") << "Roof"
                           << "" << int(R::EmptyName) << QStringList{"Roof", "Stage"};
    QTest::newRow("another's name") << "Roof"
                                    << "Stage" << int(R::NameTaken) << QStringList{"Roof", "Stage"};
    QTest::newRow("no such instance") << "Cellar"
                                      << "x" << int(R::NoSuchInstance) << QStringList{"Roof", "Stage"};
  }
  void renames() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, result);
    QFETCH(QStringList, names);
    Json instances = Json::parse(R"({"Stage":{"a":"1"},"Roof":{"b":2}})");
    QCOMPARE(int(PluginInstances::Rename(instances, from, to)), result);
    QCOMPARE(PluginInstances::Names(instances), names);
    if (result == int(PluginInstances::RenameResult::Renamed)) QCOMPARE(instances["pump"]["b"], Json(2));
    QCOMPARE(instances["Stage"]["a"], Json("1"));
  }

  void numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("integer") << "12" << QVariant(qint64(12));
    QTest::newRow("decimal") << "12.5" << QVariant(QStringLiteral("12.5"));
    QTest::newRow("trailing point") << "3." << QVariant(QStringLiteral("3.0"));
    QTest::newRow("rounded") << "1.23456" << QVariant(QStringLiteral("1.2346"));
    QTest::newRow("negative") << "-12.25" << QVariant(QStringLiteral("-12.25"));
    QTest::newRow("empty") << "" << QVariant(qint64(0));
    QTest::newRow("minus") << "-" << QVariant(qint64(0));
    QTest::newRow("point") << "." << QVariant(QStringLiteral("0.0"));
    QTest::newRow("20 digits") << "99999999999999999999" << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("20 digits below") << "-99999999999999999999" << QVariant(std::numeric_limits<qint64>::min());
  }
  void numbers() {
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const QVariant reported = PluginInstances::NumberValue(text);
    QCOMPARE(reported.typeId(), value.typeId());
    QCOMPARE(reported, value);
  }

  // One form row per entry of a known kind, sections as bold headings (a separator before all
  // but a first one), the instance's values in the fields; an edit lands in the instance.
  void form() {
    NullEditorWindow window;
    PluginSettingsPanel panel;
    auto plugin = ServicePlugin(window, kSettings);
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    QCOMPARE(panel.InstanceList()->count(), 1);
    panel.InstanceList()->setCurrentRow(0);
    QCOMPARE(panel.currentInstance(), QStringLiteral("Roof"));
    QFormLayout* form = panel.PropertyPanel()->Form();
    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
      QWidget* label =
          form->itemAt(row, QFormLayout::LabelRole) ? form->itemAt(row, QFormLayout::LabelRole)->widget() : nullptr;
      QWidget* field =
          form->itemAt(row, QFormLayout::FieldRole) ? form->itemAt(row, QFormLayout::FieldRole)->widget() : nullptr;
      QWidget* spanning = form->itemAt(row, QFormLayout::SpanningRole)
                              ? form->itemAt(row, QFormLayout::SpanningRole)->widget()
                              : nullptr;
      if (auto* heading = qobject_cast<QLabel*>(spanning))
        rows << QStringLiteral("section ") + heading->text();
      else if (spanning)
        rows << QStringLiteral("separator");
      else
        rows << qobject_cast<QLabel*>(label)->text() + u'=' + qobject_cast<QLineEdit*>(field)->text();
    }
    QCOMPARE(rows, (QStringList{"section Connection", "Host=10.0.0.9", "Port=8080", "separator", "section Display",
                                "Label="}));
    auto* port = qobject_cast<QLineEdit*>(form->itemAt(2, QFormLayout::FieldRole)->widget());
    QSignalSpy touched(&panel, &PluginSettingsPanel::PluginTouched);
    port->setFocus();
    port->selectAll();
    QTest::keyClicks(port, "9a1");  // the letter is refused by the number field
    QCOMPARE(port->text(), QStringLiteral("91"));
    QCOMPARE(plugin->instances["Roof"]["port"], Json(91));
    QVERIFY(!touched.isEmpty() && touched.last().at(0).toBool());
    auto* label = qobject_cast<QLineEdit*>(form->itemAt(5, QFormLayout::FieldRole)->widget());
    label->setFocus();
    QTest::keyClicks(label, "a");
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClicks(label, "b");
    QCOMPARE(plugin->instances["Roof"]["label"], Json("a\nb"));
  }

  // A form with no field says why in words: no instance chosen, or settings with nothing of a kind
  // the form shows.
  void emptyFormSaysWhy_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("says");
    QTest::newRow("no instance chosen") << QByteArray(kSettings) << false << "No instance chosen.";
    QTest::newRow("settings of no kind the form shows")
        << QByteArray("[{\"type\":\"slider\",\"key\":\"level\",\"name\":\"Level\"},{\"type\":\"section\",\"name\":\"Look\"}]")
        << true << "Nothing to set here.";
    QTest::newRow("no settings") << QByteArray("[]") << true << "Nothing to set here.";
  }
  void emptyFormSaysWhy() {
    QFETCH(QByteArray, settings);
    QFETCH(bool, chosen);
    QFETCH(QString, says);
    NullEditorWindow window;
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(ServicePlugin(window, settings.constData())), false);
    if (chosen) panel.InstanceList()->setCurrentRow(0);
    // The form holds the words alone: no field, no heading over nothing.
    QFormLayout* form = panel.PropertyPanel()->Form();
    QCOMPARE(form->rowCount(), 1);
    auto* words = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::SpanningRole)->widget());
    QVERIFY(words);
    QVERIFY2(words->text().startsWith(says), qPrintable(words->text()));
  }

  // A value longer than a field holds is shown but not edited there: typing would store it cut.
  void longValueKeptWhole() {
    NullEditorWindow window;
    PluginSettingsPanel panel;
    auto plugin = ServicePlugin(window, kSettings);
    const std::string whole(40000, 'v');
    plugin->instances["Roof"]["label"] = whole;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    panel.InstanceList()->setCurrentRow(0);
    auto* label = qobject_cast<QLineEdit*>(panel.PropertyPanel()->Form()->itemAt(5, QFormLayout::FieldRole)->widget());
    QVERIFY(label);
    QVERIFY(label->isReadOnly());
    QVERIFY(!label->toolTip().isEmpty());
    label->setFocus();
    QTest::keyClicks(label, "x");
    QTest::keyClick(label, Qt::Key_Backspace);
    QCOMPARE(plugin->instances["Roof"]["label"], Json(whole));
  }

  // Add, rename to a taken or empty name (refused, the row shows the old name), rename, delete.
  void addRenameDelete() {
    NullEditorWindow window;
    PluginSettingsPanel panel;
    auto plugin = ServicePlugin(window, kSettings);
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    panel.DoInstanceAdd();
    QCOMPARE(panel.currentInstance(), QStringLiteral("Untitled_Instance"));
    QCOMPARE(QByteArray::fromStdString(plugin->instances["Untitled_Instance"].dump()),
             QByteArray(R"({"host":"10.0.0.1","port":"8080","level":"3"})"));
    panel.ChangeInstanceName(QStringLiteral("Untitled_Instance"), QStringLiteral("Roof"));
    QCOMPARE(PluginInstances::Names(plugin->instances), (QStringList{"Roof", "Untitled_Instance"}));
    QCOMPARE(plugin->instances["Roof"]["port"], Json(8080));
    QCOMPARE(panel.InstanceList()->currentItem()->text(), QStringLiteral("Untitled_Instance"));
    panel.ChangeInstanceName(QStringLiteral("Untitled_Instance"), QString());
    QCOMPARE(PluginInstances::Names(plugin->instances), (QStringList{"Roof", "Untitled_Instance"}));
    panel.ChangeInstanceName(QStringLiteral("Untitled_Instance"), QStringLiteral("pump"));
    QCOMPARE(PluginInstances::Names(plugin->instances), (QStringList{"Roof", "pump"}));
    QCOMPARE(panel.currentInstance(), QStringLiteral("pump"));
    panel.DoInstanceDelete(QStringLiteral("pump"));
    QCOMPARE(PluginInstances::Names(plugin->instances), QStringList{"Roof"});
    QVERIFY(panel.currentInstance().isEmpty());
    QVERIFY(!panel.DeleteButton()->isEnabled());
  }

  // As many settings as a plugin may declare, or a name of megabytes: the form lays out every
  // setting, names cut, and the plugin keeps every setting as the file has them.
  void manySettingsShown_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("the most") << int(PluginResource::kMostSettings) << 8;
    QTest::newRow("7 MB name") << 1 << 7 * 1024 * 1024;
  }
  void manySettingsShown() {
    QFETCH(int, count);
    QFETCH(int, nameLength);
    Json settings = Json::array();
    for (int i = 0; i < count; ++i)
      settings.push_back({{"type", "text"},
                          {"key", "k" + std::to_string(i)},
                          {"name", std::string(size_t(nameLength), 'n') + std::to_string(i)}});
    NullEditorWindow window;
    auto plugin = ServicePlugin(window, settings.dump().c_str());
    QVERIFY(plugin->metaError.isEmpty());
    QCOMPARE(plugin->settings.size(), count);
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    panel.InstanceList()->setCurrentRow(0);
    QFormLayout* form = panel.PropertyPanel()->Form();
    QCOMPARE(form->rowCount(), count);
    for (int row = 0; row < form->rowCount(); ++row) {
      const QString text = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
      QVERIFY2(text.size() <= PluginResource::kLongestMetaLine, qPrintable(QString::number(text.size())));
      if (nameLength > PluginResource::kLongestMetaLine) QVERIFY(text.endsWith(u'…'));
    }
    // The last setting's field stores under its own key.
    auto* field = qobject_cast<QLineEdit*>(form->itemAt(count - 1, QFormLayout::FieldRole)->widget());
    field->setFocus();
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(plugin->instances["Roof"]["k" + std::to_string(count - 1)], Json("ab"));
    // What is written back is every setting, names whole.
    const Json written = Json::parse(plugin->MetaText().toStdString());
    QCOMPARE(written["settings"], settings);
  }

  // A plugin holds no more instances than its instance file's reader takes: one more is refused
  // and the user told, and the file the page writes reads back with every instance.
  void instancesAtTheMostRefuseAnother() {
    RecordingPresenter presenter;
    NullEditorWindow window;
    auto plugin = ServicePlugin(window, kSettings);
    Json instances = Json::object();
    for (qsizetype i = 1; i < PluginInstances::kMostInstances; ++i)
      instances["Site_" + std::to_string(i)] = Json::object();
    plugin->instances = instances;
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    QTest::mouseClick(panel.AddButton(), Qt::LeftButton);
    QCOMPARE(qsizetype(plugin->instances.size()), PluginInstances::kMostInstances);
    QVERIFY(presenter.shown.isEmpty());
    QTest::mouseClick(panel.AddButton(), Qt::LeftButton);
    QCOMPARE(qsizetype(plugin->instances.size()), PluginInstances::kMostInstances);
    QCOMPARE(presenter.messages(), QStringList{"This plugin has 1000 instances, the most a plugin can have."});
    QCOMPARE(presenter.explanations(), QStringList{"Delete an instance it no longer needs, then add the new one."});
    auto again = std::make_shared<PluginResource>(window);
    again->ReadConfig(plugin->InstancesText());
    QVERIFY(again->instancesError.isEmpty());
    QCOMPARE(again->instances, plugin->instances);
  }

  // An instance holding as many values as the reader takes gets no other: the field of a setting
  // it has no value for is shown read-only and says why.
  void fullInstanceTakesNoOtherValue() {
    NullEditorWindow window;
    auto plugin = ServicePlugin(window, kSettings);
    Json roof = Json::object();
    for (qsizetype i = 0; i < PluginInstances::kMostValues - 1; ++i) roof["v" + std::to_string(i)] = "x";
    roof["host"] = "10.0.0.9";
    plugin->instances["Roof"] = roof;
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    panel.InstanceList()->setCurrentRow(0);
    QFormLayout* form = panel.PropertyPanel()->Form();
    auto* host = qobject_cast<QLineEdit*>(form->itemAt(1, QFormLayout::FieldRole)->widget());
    auto* port = qobject_cast<QLineEdit*>(form->itemAt(2, QFormLayout::FieldRole)->widget());
    QVERIFY(!host->isReadOnly());
    QVERIFY(port->isReadOnly());
    QCOMPARE(port->toolTip(), QStringLiteral("This instance already holds 1000 values, the most an instance can hold, "
                                             "so this one cannot be added."));
    port->setFocus();
    QTest::keyClicks(port, "91");
    QVERIFY(!plugin->instances["Roof"].contains("port"));
    host->setFocus();
    host->selectAll();
    QTest::keyClicks(host, "10.0.0.7");
    QCOMPARE(plugin->instances["Roof"]["host"], Json("10.0.0.7"));
    QCOMPARE(qsizetype(plugin->instances["Roof"].size()), PluginInstances::kMostValues);
  }

  // An instance file that could not be read still holds the user's instances: the tab says so and
  // adds none, so that no store replaces the file.
  void unreadableInstanceFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QByteArray wide = "{\"instances\":{";
    for (int i = 0; i <= 1000; ++i) wide += (i ? ",\"s" : "\"s") + QByteArray::number(i) + "\":{}";
    QTest::newRow("1001 instances") << wide + "}}" << "It holds an object of more than 1000 members.";
    QTest::newRow("no JSON") << QByteArray("{\"instances\":") << "It is not valid JSON.";
    QTest::newRow("instances no object") << QByteArray("{\"instances\":[]}")
                                         << "Its \"instances\" member holds no JSON object.";
  }
  void unreadableInstanceFileIsLeftAlone() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    NullEditorWindow window;
    auto plugin = std::make_shared<PluginResource>(window);
    plugin->name = QStringLiteral("Weather");
    plugin->directory = QStringLiteral("plugins/Weather/");
    plugin->ReadMeta(QByteArray("{\"name\":\"Weather\",\"service\":true,\"settings\":") + kSettings + "}");
    plugin->ReadConfig(file);
    plugin->valid = true;
    plugin->setOriginalResource(std::dynamic_pointer_cast<PluginResource>(plugin->Clone()));
    QCOMPARE(plugin->instancesError, reason);
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    QVERIFY(!panel.AddButton()->isEnabled());
    // Said in the tab's layout in place of the empty list, so that it is read whole.
    QVERIFY(!panel.UnreadNote()->isHidden());
    QVERIFY(panel.InstanceList()->isHidden());
    QCOMPARE(panel.UnreadNote()->text(),
             QStringLiteral("The show\u2019s file \u201Cplugins/Weather.conf\u201D could not be read, so its instances "
                            "are not shown and none can be added. ") +
                 reason + QStringLiteral(" Correct the file, then open the show again."));
    panel.DoInstanceAdd();
    QVERIFY(plugin->instances.is_null());
    QVERIFY(!plugin->IsInstancesChanged());
    // Read once it can be, the tab adds again.
    plugin->ReadConfig("{\"instances\":{}}");
    QVERIFY(plugin->instancesError.isEmpty());
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    QVERIFY(panel.UnreadNote()->isHidden());
    QVERIFY(!panel.InstanceList()->isHidden());
    QVERIFY(panel.AddButton()->isEnabled());
    QTest::mouseClick(panel.AddButton(), Qt::LeftButton);
    QCOMPARE(PluginInstances::Names(plugin->instances), QStringList{"Untitled_Instance"});
  }
};

VS_TEST(PluginInstancesTest)
#include "PluginInstances_test.moc"
