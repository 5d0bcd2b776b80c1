// The touchscreen page of the Hardware section against Apache (the file channel, "/show.cfg" and
// "lock_screen.png") and the fake controller (brightness previews, "LOAD CONFIG"); every file the
// page stores is read back with libconfig.
#include <QBuffer>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "EventLoopWait.h"
#include "HardwareEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TouchscreenEditorPanel.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "editor/ShowEditorWindow.h"
#include "popovers/VSHeaderButton.h"
#include "popovers/VSHomeImageWell.h"

using SettingsTest::Read;
using SettingsTest::Section;
using Touch = TouchscreenEditorPanel;

namespace {
// A generation-3 model; a backlight its percentage cannot show exactly, a permission of each
// kind, and a group the page does not know.
const QByteArray kTouchConfig =
    "name = \"Demo\";\npreferredModel = 8256;\nlcd = {\n  backlight = 200;\n  homeScreen = 2;\n  returnTime = 0;\n"
    "  dimTime = 30;\n  lockScreenType = 0;\n  lockScreenPIN = \"*\";\n  macrosPIN = \"4321\";\n"
    "  settingsPIN = \"\";\n  headerTR = 8;\n};\nunknown = { keep = \"this\"; };\n";

QByteArray TouchPicture(const QSize& size, const char* format, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return data;
}

QString TouchString(const Read& read, const char* path) {
  std::string value;
  return read.config.lookupValue(path, value) ? QString::fromStdString(value) : QStringLiteral("<missing>");
}
}  // namespace

class TouchscreenPageTest : public QObject {
  Q_OBJECT

  static Touch* OpenTouch(Section& section, HardwareEditorPanel*& panel) {
    panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    if (!panel) return nullptr;
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    return dynamic_cast<Touch*>(panel->currentPage());
  }

 private slots:
  // A show without any "lcd" setting shows the defaults, counts as unchanged and stores nothing.
  void defaultsAreShownAndNothingIsStored() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    const QByteArray plain = "name = \"Demo\";\npreferredModel = 0;\n";
    QVERIFY(section.Start(plain));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QCOMPARE(page->BrightnessSlider()->value(), 100);
    QCOMPARE(page->HomeMenu()->itemIndex(), 0);
    QVERIFY(page->TimerCheckbox(Touch::kReturnTimer)->selected());
    QCOMPARE(page->TimerField(Touch::kReturnTimer)->mText(), QStringLiteral("45"));
    QVERIFY(!page->TimerCheckbox(Touch::kDimTimer)->selected());
    QVERIFY(!page->TimerField(Touch::kOffTimer)->isEnabled());
    QCOMPARE(page->LockTypeMenu()->itemIndex(), 0);
    QVERIFY(!page->LockImageWell()->p().isNull());
    for (int i = 0; i < Touch::kPermissionCount; ++i) {
      QVERIFY(page->PermissionBox(Touch::Permission(i))->selected());
      QVERIFY(!page->PINCheckmark(Touch::Permission(i))->selected());
      QVERIFY(page->PINCheckmark(Touch::Permission(i))->isEnabled());
    }
    const quint32 masks[] = {1, 1026, 512, 32768};
    for (int corner = 0; corner < 4; ++corner)
      QCOMPARE(page->HeaderButton(Touch::Corner(corner))->headerMask(), masks[corner]);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=255"), 5000));
    QVERIFY(!panel->touched());
    panel->ApplyChanges();
    QCOMPARE(section.StoredConfig(), plain);
  }

  // The stored values show as the three states of a permission; one change writes all seventeen
  // settings, the brightness the user left alone as stored (200, not the 198 of its 78 %).
  void oneChangeWritesEverySettingExactly() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kTouchConfig));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QCOMPARE(page->BrightnessSlider()->value(), 78);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=200"), 5000));
    QCOMPARE(page->HomeMenu()->itemIndex(), 2);
    QVERIFY(!page->TimerCheckbox(Touch::kReturnTimer)->selected());
    QCOMPARE(page->TimerField(Touch::kDimTimer)->mText(), QStringLiteral("30"));
    QVERIFY(!page->PermissionBox(Touch::kLockExit)->selected());
    QVERIFY(!page->PINCheckmark(Touch::kLockExit)->isEnabled());
    QVERIFY(page->PINCheckmark(Touch::kMenuMacros)->selected());
    QCOMPARE(page->PINField(Touch::kMenuMacros)->mText(), QStringLiteral("4321"));
    QVERIFY(page->PINField(Touch::kMenuMacros)->isEnabled());
    QVERIFY(!page->PINCheckmark(Touch::kMenuSettings)->selected());
    QCOMPARE(page->HeaderButton(Touch::kTopRight)->headerMask(), 8u);
    QVERIFY(!panel->touched());

    // Turning Dim Screen off and on empties its field; the user types a new time.
    QTest::mouseClick(page->TimerCheckbox(Touch::kDimTimer), Qt::LeftButton);
    QVERIFY(panel->touched());
    QTest::mouseClick(page->TimerCheckbox(Touch::kDimTimer), Qt::LeftButton);
    QCOMPARE(page->TimerField(Touch::kDimTimer)->mText(), QString());
    QTest::keyClicks(page->TimerField(Touch::kDimTimer), QStringLiteral("90"));
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QCOMPARE(read.Int("lcd.backlight"), 200);
    QCOMPARE(read.Int("lcd.homeScreen"), 2);
    QCOMPARE(read.Int("lcd.returnTime"), 0);
    QCOMPARE(read.Int("lcd.dimTime"), 90);
    QCOMPARE(read.Int("lcd.sleepTime"), 0);
    QCOMPARE(read.Int("lcd.lockScreenType"), 0);
    QCOMPARE(TouchString(read, "lcd.lockScreenPIN"), QStringLiteral("*"));
    QCOMPARE(TouchString(read, "lcd.buttonsScreenPIN"), QString());
    QCOMPARE(TouchString(read, "lcd.macrosPIN"), QStringLiteral("4321"));
    for (const char* path : {"lcd.buttonsPIN", "lcd.showsPIN", "lcd.utilitiesPIN", "lcd.settingsPIN"})
      QCOMPARE(TouchString(read, path), QString());
    QCOMPARE(read.Int("lcd.headerTL"), 1);
    QCOMPARE(read.Int("lcd.headerTR"), 8);
    QCOMPARE(read.Int("lcd.headerBL"), 512);
    QCOMPARE(read.Int("lcd.headerBR"), 32768);
    QVERIFY(read.Exists("unknown.keep"));
    QVERIFY(!panel->touched());
  }

  // "Require PIN" ticked without digits is refused with a message and nothing is stored; the PIN
  // field takes digits only, six at most; with digits the PIN is stored.
  void requirePINWithoutDigitsIsRefused() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kTouchConfig));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    SuperCheckbox* require = page->PINCheckmark(Touch::kMenuShows);
    QTest::mouseClick(require, Qt::LeftButton);
    QVERIFY(require->selected());
    SuperTextField* pin = page->PINField(Touch::kMenuShows);
    QVERIFY(pin->isEnabled());
    QVERIFY(pin->hasFocus());
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(section.presenter.shown.size(), 1);
    QVERIFY2(section.presenter.messages().first().contains(QStringLiteral("Shows")),
             qPrintable(section.presenter.messages().first()));
    QVERIFY(panel->touched());
    QCOMPARE(section.StoredConfig(), kTouchConfig);
    // Leaving the page does not store it either.
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kAudioRow);
    QCOMPARE(panel->currentPage(), page);
    QCOMPARE(section.StoredConfig(), kTouchConfig);

    pin->setFocus();
    QTest::keyClicks(pin, QStringLiteral("12a345678"));
    QCOMPARE(pin->mText(), QStringLiteral("123456"));
    QVERIFY(section.Apply(panel->ApplyButton()));
    QCOMPARE(TouchString(Read(section.StoredConfig()), "lcd.showsPIN"), QStringLiteral("123456"));
    QCOMPARE(TouchString(Read(section.StoredConfig()), "lcd.macrosPIN"), QStringLiteral("4321"));
  }

  // Turning an entry off discards its PIN and stores "*"; on again, it is open without a PIN.
  void permissionBoxDiscardsThePIN() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kTouchConfig));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QTest::mouseClick(page->PermissionBox(Touch::kMenuMacros), Qt::LeftButton);
    QVERIFY(!page->PINCheckmark(Touch::kMenuMacros)->isEnabled());
    QCOMPARE(page->PINField(Touch::kMenuMacros)->mText(), QString());
    QTest::mouseClick(page->PermissionBox(Touch::kLockExit), Qt::LeftButton);
    QVERIFY(page->PINCheckmark(Touch::kLockExit)->isEnabled());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QCOMPARE(TouchString(read, "lcd.macrosPIN"), QStringLiteral("*"));
    QCOMPARE(TouchString(read, "lcd.lockScreenPIN"), QString());
  }

  // A 480 × 128 picture (PNG or JPEG) is taken, a picture of another size is refused; Apply
  // stores "lock_screen.png" ahead of "/show.cfg"; "Default Image" deletes it again.
  void lockImageIsStoredBeforeTheConfigAndDeleted_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("png");
    QTest::newRow("jpeg") << QByteArray("jpg");
  }
  void lockImageIsStoredBeforeTheConfigAndDeleted() {
    QFETCH(QByteArray, format);
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kTouchConfig));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QTemporaryDir folder;
    const QString wrong = folder.filePath(QStringLiteral("wrong.") + QString::fromLatin1(format));
    const QString right = folder.filePath(QStringLiteral("right.") + QString::fromLatin1(format));
    {
      QFile file(wrong);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(TouchPicture(QSize(480, 129), format.constData(), 0xff2040));
    }
    {
      QFile file(right);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(TouchPicture(QSize(480, 128), format.constData(), 0x2080ff));
    }
    const QByteArray before = page->LockImageWell()->rawData();
    page->LockImageWell()->ImportImage(wrong);
    QCOMPARE(section.presenter.messages(),
             QStringList{QStringLiteral("Splash screens only support resolutions of 480 x 128.")});
    QCOMPARE(page->LockImageWell()->rawData(), before);
    QVERIFY(!panel->touched());

    page->LockImageWell()->ImportImage(right);
    QCOMPARE(page->LockTypeMenu()->itemIndex(), 1);
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    // The controller reloads its settings after the picture is there.
    const QByteArray stored = section.apache.ReadFile(section.kShow + QStringLiteral("lock_screen.png"));
    QCOMPARE(stored, page->LockImageWell()->rawData());
    QCOMPARE(QImage::fromData(stored).size(), QSize(480, 128));
    QCOMPARE(Read(section.StoredConfig()).Int("lcd.lockScreenType"), 1);
    QVERIFY(!panel->touched());

    page->LockTypeMenu()->setItemIndex(0);
    emit page->LockTypeMenu()->UserChanged();
    QVERIFY(page->LockImageWell()->rawData() != stored);
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    QVERIFY(!section.apache.Exists(section.kShow + QStringLiteral("lock_screen.png")));
    QCOMPARE(Read(section.StoredConfig()).Int("lcd.lockScreenType"), 0);
  }

  // "Default Image" chosen and the window closed: the deletion of the stored image is a store of
  // the window, whose refusal the window tells once and which keeps the window open.
  void refusedLockImageDeletionStopsTheClose() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QByteArray config = kTouchConfig;
    config.replace("lockScreenType = 0", "lockScreenType = 1");
    const QString image = section.kShow + QStringLiteral("lock_screen.png");
    section.apache.Refuse("DELETE", image);
    QVERIFY(section.Start(config));
    QVERIFY(section.apache.WriteFile(image, TouchPicture(QSize(480, 128), "png", 0x40c040)));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QVERIFY(EventLoopWait::Until([&] { return !page->LockImageWell()->p().isNull(); }, 5000));
    page->LockTypeMenu()->setItemIndex(0);
    emit page->LockTypeMenu()->UserChanged();
    QVERIFY(panel->touched());
    QPointer<ShowEditorWindow> window = section.window;
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
    QVERIFY(window && window->isVisible() && !window->closing());
    QCOMPARE(section.presenter.messages(), QStringList{QStringLiteral("The lock screen image could not be deleted.")});
    QVERIFY2(section.presenter.shown.constFirst().explanation.endsWith(QStringLiteral("The window stays open.")),
             qPrintable(section.presenter.shown.constFirst().explanation));
    QVERIFY(section.apache.Exists(image));
  }

  // A stored user image comes back into the well untouched; with the file missing, the menu
  // falls back to "Default Image", and choosing "User Image" with the well empty is refused.
  void userImageLoadsAndAnEmptyWellIsRefused() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QByteArray config = kTouchConfig;
    config.replace("lockScreenType = 0", "lockScreenType = 1");
    const QByteArray picture = TouchPicture(QSize(480, 128), "png", 0x40c040);
    QVERIFY(section.Start(config));
    QVERIFY(section.apache.WriteFile(section.kShow + QStringLiteral("lock_screen.png"), picture));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QVERIFY(EventLoopWait::Until([&] { return !page->LockImageWell()->p().isNull(); }, 5000));
    QCOMPARE(page->LockImageWell()->p().pixel(10, 10), QColor(0x40c040).rgb());
    QCOMPARE(page->LockTypeMenu()->itemIndex(), 1);
    QVERIFY(!panel->touched());

    QVERIFY(
        QFile::remove(section.apache.root() + QStringLiteral("/") + section.kShow + QStringLiteral("lock_screen.png")));
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kAudioRow);
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    page = dynamic_cast<Touch*>(panel->currentPage());
    QVERIFY(page);
    QVERIFY(EventLoopWait::Until([&] { return page->LockTypeMenu()->itemIndex() == 0; }, 5000));
    QVERIFY(page->LockImageWell()->p().isNull());
    // Back at the stored type with nothing to store: refused once another change makes Apply
    // possible.
    page->LockTypeMenu()->setItemIndex(1);
    emit page->LockTypeMenu()->UserChanged();
    page->HomeMenu()->setItemIndex(0);
    emit page->HomeMenu()->UserChanged();
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(section.presenter.shown.size(), 1);
    QVERIFY(section.presenter.messages().first().contains(QStringLiteral("Default Image")));
    QCOMPARE(section.StoredConfig(), config);
  }

  // Revert shows the stored values again and restores the stored brightness on the controller.
  void revertRestoresTheControllerAndThePage() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start(kTouchConfig));
    HardwareEditorPanel* panel = nullptr;
    Touch* page = OpenTouch(section, panel);
    QVERIFY(page);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=200"), 5000));
    page->BrightnessSlider()->setValue(20);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=51"), 5000));
    page->HeaderButton(Touch::kBottomLeft)->setHeaderMask(4);
    emit page->HeaderButton(Touch::kBottomLeft)->UserChanged();
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=200"), 5000));
    page = dynamic_cast<Touch*>(panel->currentPage());
    QVERIFY(page);
    QCOMPARE(page->BrightnessSlider()->value(), 78);
    QCOMPARE(page->HeaderButton(Touch::kBottomLeft)->headerMask(), 512u);
    QVERIFY(!panel->touched());
    QCOMPARE(section.StoredConfig(), kTouchConfig);
  }
};

VS_TEST(TouchscreenPageTest)
#include "TouchscreenPage_test.moc"
