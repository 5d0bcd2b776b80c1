// The metadata form of a plugin: it shows what "meta.json" held, every keystroke goes into the
// plugin and reports whether it now differs from what was loaded, the type buttons keep the
// class name, filling never reports a change, and with no loaded plugin nothing can be typed.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <nlohmann/json.hpp>

#include "../show/ShowTestDoubles.h"
#include "EventLoopWait.h"
#include "PluginMetaEditorPanel.h"
#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "TestRegistry.h"

namespace {

// A loaded plugin read from the meta.json given, with the snapshot a load takes.
std::shared_ptr<PluginResource> LoadedPlugin(EditorWindow& window, const QByteArray& meta) {
  auto plugin = std::make_shared<PluginResource>(window);
  plugin->name = QStringLiteral("Weather");
  plugin->ReadMeta(meta);
  plugin->valid = true;
  plugin->setOriginalResource(std::static_pointer_cast<PluginResource>(plugin->Clone()));
  return plugin;
}

const QByteArray kServiceMeta =
    R"({"name":"Weather","version":"1.2","date":"2024-05-01","author":"Ada","email":"ada@example.com",)"
    R"("web":"https://example.com","brief":"Forecasts","description":"Fetches the forecast.",)"
    R"("service":true,"class":"WeatherService",)"
    R"("settings":[{"name":"City","key":"city"},{"key":"hours"},{"name":7,"key":"n"}]})";

QVariant MetaValue(const std::shared_ptr<PluginResource>& plugin) { return QVariant::fromValue(plugin); }

}  // namespace

class PluginMetaEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheMeta() {
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, kServiceMeta);
    PluginMetaEditorPanel panel;
    QSignalSpy touched(&panel, &PluginMetaEditorPanel::MetaTouched);
    panel.CopyToFields(MetaValue(plugin), false);
    PluginMetaEditorContainer* form = panel.Form();
    QCOMPARE(form->VersionField()->text(), QStringLiteral("1.2"));
    QCOMPARE(form->DateField()->text(), QStringLiteral("2024-05-01"));
    QCOMPARE(form->AuthorField()->text(), QStringLiteral("Ada"));
    QCOMPARE(form->EmailField()->text(), QStringLiteral("ada@example.com"));
    QCOMPARE(form->WebSiteField()->text(), QStringLiteral("https://example.com"));
    QCOMPARE(form->BriefField()->text(), QStringLiteral("Forecasts"));
    QCOMPARE(form->DescriptionField()->toPlainText(), QStringLiteral("Fetches the forecast."));
    QVERIFY(form->ServiceRadio()->isChecked());
    QCOMPARE(form->ClassNameField()->text(), QStringLiteral("WeatherService"));
    QVERIFY(form->ClassNameField()->isEnabled());
    // Each setting by its name, "?" for one without; the other columns stay empty.
    QTreeWidget* settings = form->SettingsList();
    QCOMPARE(settings->topLevelItemCount(), 3);
    QCOMPARE(settings->topLevelItem(0)->text(0), QStringLiteral("City"));
    QCOMPARE(settings->topLevelItem(1)->text(0), QStringLiteral("?"));
    QCOMPARE(settings->topLevelItem(2)->text(0), QStringLiteral("7"));
    for (int row = 0; row < 3; ++row)
      for (int column = 1; column < 4; ++column) QVERIFY(settings->topLevelItem(row)->text(column).isEmpty());
    QVERIFY(!form->SettingAddButton()->isEnabled());
    QVERIFY(!form->SettingDeleteButton()->isEnabled());
    QVERIFY(touched.isEmpty());  // filling is no change

    // An extension without a class or settings: Extension chosen, the class field closed.
    auto extension = LoadedPlugin(window, R"({"name":"Clock","class":"Kept"})");
    panel.CopyToFields(MetaValue(extension), false);
    QVERIFY(form->ExtensionRadio()->isChecked());
    QVERIFY(form->ClassNameField()->text().isEmpty());
    QVERIFY(!form->ClassNameField()->isEnabled());
    QCOMPARE(settings->topLevelItemCount(), 0);
    QVERIFY(form->IconWell()->isEnabled());
    QVERIFY(form->IconWell()->pixmap().isNull());
    QVERIFY(touched.isEmpty());
  }

  // Typing one character into a field changes the plugin and reports a change; taking it back
  // reports none. Whatever is typed is stored as typed.
  void typing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("version in any notation") << "version"
                                             << "v 2 beta";
    QTest::newRow("date as words") << "date"
                                   << "first of May";
    QTest::newRow("author") << "author"
                            << "x";
    QTest::newRow("email") << "email"
                           << "@";
    QTest::newRow("web") << "web"
                         << "/";
    QTest::newRow("brief") << "brief"
                           << "!";
    QTest::newRow("description") << "description"
                                 << "\n";
    QTest::newRow("class name") << "class"
                                << "2";
  }
  void typing() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, kServiceMeta);
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    PluginMetaEditorContainer* form = panel.Form();
    const std::map<QString, std::pair<QWidget*, QString*>> fields = {
        {QStringLiteral("version"), {form->VersionField(), &plugin->version}},
        {QStringLiteral("date"), {form->DateField(), &plugin->date}},
        {QStringLiteral("author"), {form->AuthorField(), &plugin->author}},
        {QStringLiteral("email"), {form->EmailField(), &plugin->email}},
        {QStringLiteral("web"), {form->WebSiteField(), &plugin->web}},
        {QStringLiteral("brief"), {form->BriefField(), &plugin->brief}},
        {QStringLiteral("description"), {form->DescriptionField(), &plugin->description}},
        {QStringLiteral("class"), {form->ClassNameField(), &plugin->className}}};
    const auto [widget, member] = fields.at(field);
    const QString before = *member;
    QSignalSpy touched(&panel, &PluginMetaEditorPanel::MetaTouched);
    widget->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      line->selectAll();
      QTest::keyClicks(line, typed);
    } else {
      auto* area = static_cast<QPlainTextEdit*>(widget);
      area->moveCursor(QTextCursor::End);
      if (typed == u"\n")
        QTest::keyClick(area, Qt::Key_Return);
      else
        QTest::keyClicks(area, typed);
    }
    const QString expected = qobject_cast<QLineEdit*>(widget) ? typed : before + typed;
    QCOMPARE(*member, expected);
    QVERIFY(!touched.isEmpty());
    QCOMPARE(touched.constLast().at(0).toBool(), true);
    // And that is what "meta.json" is written with.
    const std::string key = field == u"class" ? "class" : field.toStdString();
    const auto written = nlohmann::json::parse(plugin->MetaText().toStdString());
    QCOMPARE(QString::fromStdString(written.value(key, std::string())), expected);

    // Back to what was loaded: no change any more.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      line->selectAll();
      QTest::keyClicks(line, before);
    } else {
      QTest::keyClick(widget, Qt::Key_Backspace);
    }
    QCOMPARE(*member, before);
    QCOMPARE(touched.constLast().at(0).toBool(), false);
  }

  // Choosing Extension keeps the class name in the plugin; choosing Service brings it back.
  void typeButtons() {
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, kServiceMeta);
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    PluginMetaEditorContainer* form = panel.Form();
    panel.resize(580, 400);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QSignalSpy touched(&panel, &PluginMetaEditorPanel::MetaTouched);
    // On the button's circle: a radio button takes clicks on its circle and caption only.
    const auto onCircle = [](QWidget* button) { return QPoint(6, button->height() / 2); };
    QTest::mouseClick(form->ExtensionRadio(), Qt::LeftButton, {}, onCircle(form->ExtensionRadio()));
    QVERIFY(!plugin->service);
    QCOMPARE(plugin->className, QStringLiteral("WeatherService"));
    QVERIFY(form->ClassNameField()->text().isEmpty());
    QVERIFY(!form->ClassNameField()->isEnabled());
    QVERIFY(!plugin->MetaText().contains("\"class\""));
    QCOMPARE(touched.size(), 1);
    QCOMPARE(touched.constLast().at(0).toBool(), true);
    QTest::mouseClick(form->ServiceRadio(), Qt::LeftButton, {}, onCircle(form->ServiceRadio()));
    QVERIFY(plugin->service);
    QCOMPARE(form->ClassNameField()->text(), QStringLiteral("WeatherService"));
    QVERIFY(form->ClassNameField()->isEnabled());
    QCOMPARE(touched.size(), 2);
    QCOMPARE(touched.constLast().at(0).toBool(), false);
  }

  // Nothing can be typed for no plugin or one still loading; clearing keeps the settings rows.
  void noPluginNoEdits_data() {
    QTest::addColumn<bool>("loading");
    QTest::newRow("no plugin") << false;
    QTest::newRow("plugin still loading") << true;
  }
  void noPluginNoEdits() {
    QFETCH(bool, loading);
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, kServiceMeta);
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    PluginMetaEditorContainer* form = panel.Form();
    if (loading) {
      auto pending = std::make_shared<PluginResource>(window);
      panel.CopyToFields(MetaValue(pending), false);
    } else {
      panel.ClearFields();
    }
    QVERIFY(!panel.plugin() || !panel.plugin()->valid);
    for (QWidget* field : std::initializer_list<QWidget*>{
             form->VersionField(), form->DateField(), form->AuthorField(), form->EmailField(), form->WebSiteField(),
             form->BriefField(), form->DescriptionField(), form->ClassNameField(), form->IconWell(),
             form->ExtensionRadio(), form->ServiceRadio()})
      QVERIFY2(!field->isEnabled(), field->metaObject()->className());
    QVERIFY(form->VersionField()->text().isEmpty());
    QVERIFY(form->DescriptionField()->toPlainText().isEmpty());
    QVERIFY(!form->ExtensionRadio()->isChecked() && !form->ServiceRadio()->isChecked());
    QCOMPARE(form->SettingsList()->topLevelItemCount(), 3);
    QCOMPARE(plugin->version, QStringLiteral("1.2"));  // the plugin left as it was
    QVERIFY(!plugin->Touched());
  }

  // With the flag set the panel keeps its plugin and fills the form from it again.
  void keepsItsPluginWithTheFlag() {
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, kServiceMeta);
    auto other = LoadedPlugin(window, R"({"name":"Clock","version":"9"})");
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    plugin->version = QStringLiteral("1.3");
    panel.CopyToFields(MetaValue(other), true);
    QCOMPARE(panel.plugin(), plugin);
    QCOMPARE(panel.Form()->VersionField()->text(), QStringLiteral("1.3"));
  }

  // A text too long to show whole is shown cut and cannot be edited; editing another field, key
  // by key, writes it back as the file had it, never its cut form.
  void longTextsStoredWhole_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("length");
    const int line = int(PluginResource::kLongestMetaLine);
    for (const char* key : {"author", "brief", "class", "date", "email", "version", "web"})
      QTest::newRow(key) << QString::fromLatin1(key) << line + 1;
    QTest::newRow("description") << QStringLiteral("description") << int(PluginResource::kLongestMetaDescription) + 1;
    QTest::newRow("7 MB description") << QStringLiteral("description") << 7 * 1024 * 1024;
  }
  void longTextsStoredWhole() {
    QFETCH(QString, key);
    QFETCH(int, length);
    nlohmann::json meta = nlohmann::json::parse(kServiceMeta.toStdString());
    const std::string whole = "x@example.org/" + std::string(size_t(length), 'w');
    meta[key.toStdString()] = whole;
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, QByteArray::fromStdString(meta.dump()));
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    PluginMetaEditorContainer* form = panel.Form();
    const std::map<QString, QWidget*> fields = {{QStringLiteral("version"), form->VersionField()},
                                                {QStringLiteral("date"), form->DateField()},
                                                {QStringLiteral("author"), form->AuthorField()},
                                                {QStringLiteral("email"), form->EmailField()},
                                                {QStringLiteral("web"), form->WebSiteField()},
                                                {QStringLiteral("brief"), form->BriefField()},
                                                {QStringLiteral("description"), form->DescriptionField()},
                                                {QStringLiteral("class"), form->ClassNameField()}};
    QWidget* longField = fields.at(key);
    const QString shown = qobject_cast<QLineEdit*>(longField) ? qobject_cast<QLineEdit*>(longField)->text()
                                                              : qobject_cast<QPlainTextEdit*>(longField)->toPlainText();
    QVERIFY(shown.endsWith(u'…'));
    QVERIFY(shown.size() <= PluginResource::kLongestMetaDescription);
    // Typing into the cut field changes nothing.
    longField->setFocus();
    QTest::keyClicks(longField, "zz");
    QVERIFY(!plugin->Touched());

    QLineEdit* other = key == u"brief" ? form->AuthorField() : form->BriefField();
    other->setFocus();
    other->selectAll();
    QTest::keyClicks(other, "New");
    QTest::keyClick(other, Qt::Key_Tab);
    QVERIFY(plugin->Touched());
    const nlohmann::json written = nlohmann::json::parse(plugin->MetaText().toStdString());
    QCOMPARE(QString::fromStdString(written.value(key.toStdString(), std::string())).size(), qsizetype(whole.size()));
    QVERIFY(written.value(key.toStdString(), std::string()) == whole);
    QCOMPARE(QString::fromStdString(written.value(key == u"brief" ? "author" : "brief", std::string())),
             QStringLiteral("New"));
  }

  // The card's links go to the whole address, though the field shows it cut.
  void cardLinksUseTheWholeAddress_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("web") << QStringLiteral("web") << QStringLiteral("Web Site:") << QStringLiteral("https://");
    QTest::newRow("email") << QStringLiteral("email") << QStringLiteral("Email:") << QStringLiteral("mailto:");
  }
  void cardLinksUseTheWholeAddress() {
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, scheme);
    const QString address =
        (key == u"web" ? QStringLiteral("https://example.org/") : QStringLiteral("ada@example.org")) +
        QStringLiteral("p").repeated(PluginResource::kLongestMetaLine) + QStringLiteral("end");
    nlohmann::json meta = nlohmann::json::parse(kServiceMeta.toStdString());
    meta[key.toStdString()] = address.toStdString();
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, QByteArray::fromStdString(meta.dump()));
    PluginOverviewPanel card;
    card.resize(800, 600);
    card.show();
    card.CopyToFields(MetaValue(plugin), false);
    const QString text = card.FactValue(caption)->text();
    const QString expected = (key == u"web" ? QString() : QStringLiteral("mailto:")) + address;
    QVERIFY2(text.contains(QStringLiteral("href=\"") + expected.toHtmlEscaped() + u'"'), qPrintable(text.left(400)));
    QVERIFY(text.contains(scheme));
  }

  // The settings list shows every setting a plugin may declare, names cut.
  void settingsListShowsEverySetting() {
    nlohmann::json settings = nlohmann::json::array();
    const int count = int(PluginResource::kMostSettings);
    for (int i = 0; i < count; ++i) settings.push_back({{"name", std::string(100000, 'n')}, {"key", "k"}});
    NullEditorWindow window;
    auto plugin = LoadedPlugin(window, QByteArray::fromStdString(nlohmann::json{{"settings", settings}}.dump()));
    PluginMetaEditorPanel panel;
    panel.CopyToFields(MetaValue(plugin), false);
    QTreeWidget* list = panel.Form()->SettingsList();
    QCOMPARE(list->topLevelItemCount(), count);
    for (int row = 0; row < count; ++row) {
      const QString name = list->topLevelItem(row)->text(0);
      QVERIFY(name.size() <= PluginResource::kLongestMetaLine && name.endsWith(u'…'));
    }
    QCOMPARE(plugin->settings.size(), count);
  }
};

VS_TEST(PluginMetaEditorTest)
#include "PluginMetaEditor_test.moc"
