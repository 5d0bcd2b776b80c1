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
  }
  void defaults() {
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, instance);
    QList<Json> entries;
    for (const Json& entry : Json::parse(settings.toStdString())) entries << entry;
    QCOMPARE(QByteArray::fromStdString(PluginInstances::DefaultInstance(entries).dump()),
             QByteArray::fromStdString(Json::parse(instance.toStdString()).dump()));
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

  // Thousands of settings, or a name of megabytes: the form lays out the first ones, names cut,
  // says how many are left out, and the plugin keeps every setting as the file has them.
  void manySettingsBounded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("note");
    const int most = int(PluginResource::kMostShownSettings);
    QTest::newRow("at the bound") << most << 8 << most << QString();
    // Where the others can be set, and that the form keeps them.
    const QString where = QStringLiteral(" Values of settings not shown stay as they are; to change them, edit the "
                                         "instance \u201CRoof\u201D in the show\u2019s file "
                                         "\u201Cplugins/Weather.conf\u201D.");
    QTest::newRow("one past") << most + 1 << 8 << most + 1 << QStringLiteral("1 more setting is not shown.") + where;
    QTest::newRow("10,000") << 10000 << 8 << most + 1 << QStringLiteral("9744 more settings are not shown.") + where;
    QTest::newRow("7 MB name") << 1 << 7 * 1024 * 1024 << 1 << QString();
  }
  void manySettingsBounded() {
    QFETCH(int, count);
    QFETCH(int, nameLength);
    QFETCH(int, rows);
    QFETCH(QString, note);
    Json settings = Json::array();
    for (int i = 0; i < count; ++i)
      settings.push_back({{"type", "text"},
                          {"key", "k" + std::to_string(i)},
                          {"name", std::string(size_t(nameLength), 'n') + std::to_string(i)}});
    NullEditorWindow window;
    auto plugin = ServicePlugin(window, settings.dump().c_str());
    plugin->directory = QStringLiteral("plugins/Weather/");
    // A value of the last setting, which the form leaves out.
    const std::string lastKey = "k" + std::to_string(count - 1);
    const bool leftOut = count > PluginResource::kMostShownSettings;
    if (leftOut) plugin->instances["Roof"][lastKey] = "kept";
    QCOMPARE(plugin->settings.size(), count);
    PluginSettingsPanel panel;
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    panel.InstanceList()->setCurrentRow(0);
    QFormLayout* form = panel.PropertyPanel()->Form();
    QCOMPARE(form->rowCount(), rows);
    for (int row = 0; row < form->rowCount(); ++row) {
      if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole)) {
        const QString text = qobject_cast<QLabel*>(label->widget())->text();
        QVERIFY2(text.size() <= PluginResource::kLongestMetaLine, qPrintable(QString::number(text.size())));
        if (nameLength > PluginResource::kLongestMetaLine) QVERIFY(text.endsWith(u'…'));
      }
    }
    QLayoutItem* last = form->itemAt(form->rowCount() - 1, QFormLayout::SpanningRole);
    QCOMPARE(last ? qobject_cast<QLabel*>(last->widget())->text() : QString(), note);
    // The first setting's field still stores under its own key.
    auto* field = qobject_cast<QLineEdit*>(form->itemAt(0, QFormLayout::FieldRole)->widget());
    field->setFocus();
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(plugin->instances["Roof"]["k0"], Json("ab"));
    if (leftOut) QCOMPARE(plugin->instances["Roof"][lastKey], Json("kept"));
    // What is written back is every setting, names whole.
    const Json written = Json::parse(plugin->MetaText().toStdString());
    QCOMPARE(written["settings"], settings);
  }
};

VS_TEST(PluginInstancesTest)
#include "PluginInstances_test.moc"
