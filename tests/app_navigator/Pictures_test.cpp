// Pictures of the navigator and its sheets in a light and a dark appearance, left in the test
// output for a person to look at: controllers online with their shows, offline, connecting,
// offering a firmware update, asking for a password; projects; the empty lists' banners.
#include "../ui/controls/DrawnControlTestSupport.h"
#include "DesktopAppearance.h"
#include "NavigatorTestSupport.h"
#include "TestRegistry.h"
#include "devicelist/DeviceContext.h"
#include "dialogs/IdentifyWindow.h"
#include "navigator/AddRemoteWindow.h"
#include "navigator/NewOrRenameShowWindow.h"
#include "navigator/SendCommandWindow.h"

using namespace NavigatorTest;
using namespace DrawnControlTest;

namespace {
QString Suffix(bool dark) { return dark ? QStringLiteral("-dark") : QStringLiteral("-light"); }

void KeepWindow(QWidget& window, const QString& name, bool dark) {
  window.show();
  QApplication::processEvents();
  Keep(Grab(window), name + Suffix(dark));
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void navigator_data() { AppearanceRows(); }
  void navigator() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Fixture f;
    f.app.vestro2Version = StringConversions::VersionStringToNumber(u"5.2.4");
    f.app.vestro2VersionStr = "5.2.4";
    f.navigator->AppearanceChanged();
    f.navigator->resize(940, 560);
    Vestro* stage = f.Add("Main Stage", "VS2-10041", 224, Device::kStateAnswering, "10.0.0.21");
    stage->setActiveShowPath("shows/Summer Gala/");
    stage->pingInterface = Device::kInterfaceA;
    Vestro* booth = f.Add("Booth", "VS3-20117", 8256, Device::kStateAnswering, "10.0.0.22");
    booth->hasPassword = true;
    Vestro* old = f.Add("Foyer", "VS2-10007", 224, Device::kStateOldFirmware, "10.0.0.23");
    old->firmware = "4.9.2";
    Vestro* update = f.Add("Lobby", "VS2-10019", 224, Device::kStateNoLiveChannel, "169.254.10.4");
    update->firmware = "5.1.0";
    Vestro* remote = f.Add("Arena (remote)", "VS3-20230", 8256, Device::kStateNotAnswering, "arena.example.com:8080", true);
    remote->stateUnknown = false;
    f.Add<Node>("Quenta Node 4", "00:1a:2b:3c:4d:5e", 12300, Device::kStateAnswering, "10.0.0.40");
    f.Add("Backstage", "VS2-10099", 224, Device::kStateAnswering, "0.0.0.0");
    for (Device* device : f.app.deviceManager->devices) f.devices().RefreshRow(f.devices().RowForDevice(device));
    const qint64 row = f.devices().RowForDevice(stage);
    f.devices().SetRowExpanded(row, true);
    for (const char* name : {"Summer Gala", "Rehearsal", "Winter Concert 2025 — extended version with encores"})
      f.devices().FILE_ReceiveDirectoryItem(QStringLiteral("shows/%1/").arg(QString::fromUtf8(name)), {}, 0, true,
                                            DeviceContexts::Of(stage));
    f.devices().FILE_ReceiveDirectoryItem(QString(), {}, 0, false, DeviceContexts::Of(stage));
    QTemporaryDir folder;
    for (const char* name : {"Tour 2024.vs2", "Festival.vs2"}) {
      QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath(QLatin1String(name)));
      f.navigator->AddFolderItemToProjectList(QFileInfo(folder.filePath(QLatin1String(name))), false);
    }
    f.SelectDevice(f.ShowRow(stage, "Rehearsal"));
    QApplication::processEvents();
    const QImage picture = Grab(*f.navigator);
    Keep(picture, "navigator" + Suffix(dark));

    // Every device's address is readable, the warning colours included: judged over the text.
    for (Device* device : f.app.deviceManager->devices) {
      const qint64 r = f.devices().RowForDevice(device);
      QRect cell = f.devices().RowRect(r);
      cell.setLeft(f.devices().columnViewportPosition(VSDeviceListBox::kAddress) + 3);
      const QString text = f.devices().CellText(r, VSDeviceListBox::kAddress) == "0.0.0.0"
                               ? QStringLiteral("No IP Address")
                               : f.devices().CellText(r, VSDeviceListBox::kAddress);
      cell.setWidth(QFontMetrics(f.devices().font()).horizontalAdvance(text) + 2);
      // Rows scrolled out of the list are not in the picture.
      if (!f.devices().viewport()->rect().contains(cell)) continue;
      cell.translate(f.devices().viewport()->mapTo(f.navigator, QPoint(0, 0)));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, cell);
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(device->deviceName + ": " + seen.Describe()));
    }
  }

  // A selected controller stays readable when the user turns to another window: its row is then
  // drawn unemphasized, and its texts with it.
  void selectionOfAnInactiveWindow_data() { AppearanceRows(); }
  void selectionOfAnInactiveWindow() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Fixture f;
    f.navigator->AppearanceChanged();
    Vestro* stage = f.Add("Main Stage", "VS2-10041", 224, Device::kStateAnswering, "10.0.0.21");
    f.SelectDevice(f.devices().RowForDevice(stage));
    QWidget other;
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!f.navigator->isActiveWindow());
    f.devices().viewport()->update();
    QApplication::processEvents();
    const QImage picture = Grab(*f.navigator);
    Keep(picture, "navigator-inactive-selection" + Suffix(dark));
    const qint64 row = f.devices().RowForDevice(stage);
    QRect cell = f.devices().RowRect(row);
    for (const auto column : {VSDeviceListBox::kName, VSDeviceListBox::kAddress, VSDeviceListBox::kSerial}) {
      QRect text = cell;
      text.setLeft(f.devices().columnViewportPosition(int(column)) + 3);
      text.setWidth(QFontMetrics(f.devices().font()).horizontalAdvance(f.devices().CellText(row, column)) + 2);
      text.translate(f.devices().viewport()->mapTo(f.navigator, QPoint(0, 0)));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, text);
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
               qPrintable(f.devices().CellText(row, column) + ": " + seen.Describe()));
    }
  }

  void emptyLists_data() { AppearanceRows(); }
  void emptyLists() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Fixture f;
    f.devices().EnableNoDevicesMessage();
    KeepWindow(*f.navigator, "navigator-empty", dark);
  }

  void sheets_data() { AppearanceRows(); }
  void sheets() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Vestro vestro;
    NewOrRenameShowWindow create(&vestro, QString(), false);
    KeepWindow(create, "sheet-new-show", dark);
    create.NameField->setText("Late: night");
    KeepWindow(create, "sheet-new-show-refused", dark);
    NewOrRenameShowWindow rename(&vestro, "Summer Gala", true);
    KeepWindow(rename, "sheet-rename-show", dark);
    IdentifyWindow* identify = IdentifyWindow::Shared();
    KeepWindow(*identify, "sheet-identify", dark);
    delete identify;
    AddRemoteWindow* remote = AddRemoteWindow::Shared(nullptr);
    remote->IPField->setText("arena.example.com");
    KeepWindow(*remote, "sheet-add-remote", dark);
    delete remote;
    SendCommandWindow* command = SendCommandWindow::Shared();
    command->CmdField->setText("GO 1");
    KeepWindow(*command, "sheet-send-command", dark);
    delete command;
  }
};
VS_TEST(PicturesTest)

#include "Pictures_test.moc"
