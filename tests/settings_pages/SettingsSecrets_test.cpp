// The touchscreen PINs and the console password stay in "/show.cfg", in clear, because the
// controller reads them there; they never reach a log line, also when loading or storing fails.
#include <QTest>

#include "ConsoleSettingsPanel.h"
#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "ScopedLog.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TouchscreenEditorPanel.h"
#include "base/SuperTextField.h"

using SettingsTest::Section;

namespace {
const QByteArray kSecretsConfig =
    "name = \"Demo\";\npreferredModel = 8256;\nlcd = { macrosPIN = \"135792\"; lockScreenPIN = \"864200\"; };\n"
    "talvic = { protocol = 2; password = \"Tr0ub4dor\"; };\n";
const QStringList kSecrets{QStringLiteral("135792"), QStringLiteral("864200"), QStringLiteral("Tr0ub4dor"),
                           QStringLiteral("975310"), QStringLiteral("C0rrectHorse")};
}  // namespace

class SettingsSecretsTest : public QObject {
  Q_OBJECT
 private slots:
  // Both pages load the secrets, the user changes them, and the controller refuses the store:
  // the failures are logged, the secrets are not.
  void secretsStayOutOfTheLog() {
    ScopedLog log;
    {
      Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
      section.apache.Refuse("PUT", section.kShow + QStringLiteral("show.cfg"));
      QVERIFY(section.Start(kSecretsConfig));
      auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
      QVERIFY(panel);
      Section::Click(panel->SettingListBox(), HardwareEditorPanel::kDisplayRow);
      auto* page = dynamic_cast<TouchscreenEditorPanel*>(panel->currentPage());
      QVERIFY(page);
      SuperTextField* pin = page->PINField(TouchscreenEditorPanel::kMenuMacros);
      QCOMPARE(pin->mText(), QStringLiteral("135792"));
      pin->setFocus();
      pin->selectAll();
      QTest::keyClicks(pin, QStringLiteral("975310"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return log.all().contains(QStringLiteral("show.cfg")); }, 10000));
      QVERIFY(panel->touched());
    }
    {
      Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
      section.apache.Refuse("PUT", section.kShow + QStringLiteral("show.cfg"));
      QVERIFY(section.Start(kSecretsConfig));
      auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
      QVERIFY(panel);
      Section::Click(panel->SettingListBox(), GeneralEditorPanel::kTalvicRow);
      auto* page = dynamic_cast<ConsoleSettingsPanel*>(panel->currentPage());
      QVERIFY(page);
      QCOMPARE(page->currentPassword(), QStringLiteral("Tr0ub4dor"));
      const qsizetype before = log.lines.size();
      page->ServerPasswordField()->setFocus();
      page->ServerPasswordField()->selectAll();
      QTest::keyClicks(page->ServerPasswordField(), QStringLiteral("C0rrectHorse"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return log.lines.size() > before; }, 10000));
    }
    // A show whose file cannot be read is logged by line, without quoting it.
    {
      Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
      QVERIFY(section.Start("name = \"Demo\";\n"));
      QVERIFY(section.apache.WriteFile(section.kShow + QStringLiteral("show.cfg"),
                                       "name = \"Demo\";\ntalvic = { password \"Tr0ub4dor\"; };\n"));
      section.window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
      QVERIFY(EventLoopWait::Until([&] { return log.all().contains(QStringLiteral("Could not read")); }, 10000));
    }
    for (const QString& secret : kSecrets) QVERIFY2(!log.all().contains(secret), qPrintable(log.all()));
  }
};

VS_TEST(SettingsSecretsTest)
#include "SettingsSecrets_test.moc"
