// The sounds and web pages sections against Apache: listed when opened, the caption and Delete
// following the selection, a file added and deleted, Refresh, and "Open in Browser" opening the
// very file selected, whatever its name holds.
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "../lists/ListEditorTestSupport.h"
#include "AppUploadWindows.h"
#include "EventLoopWait.h"
#include "ListControlFillerBar.h"
#include "ScopedInstall.h"
#include "ScriptedChooser.h"
#include "SoundsEditorPanel.h"
#include "TestRegistry.h"
#include "WebEditorPanel.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "lists/UploadWindowFactory.h"
#include "lists/VSFileBrowserListBox.h"

namespace {
struct Show : ListEditorTest::Show {
  Show()
      : ListEditorTest::Show([] { SoundsEditorPanel::Register(); },
                             {EditorPanelRegistry::kSounds, EditorPanelRegistry::kWeb}) {}
  // Selects the item and waits until its list shows `rows` rows.
  FileBrowserPanel* Open(const QString& item, int rows) {
    window->SelectItemByName(item, QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<FileBrowserPanel*>(window->currentPanel());
    if (!panel) return nullptr;
    if (!EventLoopWait::Until([&] { return panel->ObjectList()->RowCount() == rows; }, 10000)) return nullptr;
    return panel;
  }
};

void Select(VSFileBrowserListBox* list, const QString& path) {
  list->setFocus();
  const QRect cell = list->visualItemRect(list->topLevelItem(int(list->RowWithPath(path))));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Takes the addresses the program hands to the browser.
class Browser : public QObject {
  Q_OBJECT
 public:
  Browser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
  ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};
}  // namespace

class FileBrowserPanelsTest : public QObject {
  Q_OBJECT
 private slots:
  void soundsListedAddedAndDeleted();
  void emptyFolderSaysWhatToDo_data();
  void emptyFolderSaysWhatToDo();
  void browserAddress_data();
  void browserAddress();
  void openInBrowserOpensTheSelectedFile();
};

void FileBrowserPanelsTest::soundsListedAddedAndDeleted() {
  Show show;
  QVERIFY(show.Start(
      {{QStringLiteral("audio/door.wav"), QByteArray("RIFF")}, {QStringLiteral("audio/music/"), QByteArray()}}));
  FileBrowserPanel* panel = show.Open(QStringLiteral("Sounds"), 2);
  QVERIFY(panel);
  QVERIFY(dynamic_cast<SoundsEditorPanel*>(panel));
  QCOMPARE(panel->TitleLabel()->text(), QStringLiteral("Sound Files"));
  // With nothing chosen the caption counts what the list holds.
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 items"));
  QVERIFY(!panel->DeleteButton()->isEnabled());
  VSFileBrowserListBox* list = panel->ObjectList();
  Select(list, QStringLiteral("audio/door.wav"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("/show/audio/door.wav"));
  QVERIFY(panel->DeleteButton()->isEnabled());

  // Added from the computer with the add button, through the program's upload window.
  AppUploadWindows uploads;
  ScopedInstall<UploadWindowFactory> installed(&uploads);
  QTemporaryDir dir;
  QFile bell(dir.filePath(QStringLiteral("bell.wav")));
  QVERIFY(bell.open(QIODevice::WriteOnly) && bell.write("RIFFbell") == 8);
  bell.close();
  ScriptedChooser chooser;
  chooser.answers = {bell.fileName()};
  QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(list->RowWithPath(QStringLiteral("audio/bell.wav")) >= 0, 10000);
  QCOMPARE(show.File(QStringLiteral("audio/bell.wav")), QByteArray("RIFFbell"));
  // The chooser offers the sound files the controller plays first, then every file.
  QCOMPARE(chooser.requests.size(), 1);
  QCOMPARE(chooser.requests.first().nameFilter, QStringLiteral("Sound Files (*.wav *.mp3);;All Files (*)"));

  // Deleted after the question.
  Select(list, QStringLiteral("audio/door.wav"));
  QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
  QTRY_VERIFY(!show.Exists(QStringLiteral("audio/door.wav")));
  QTRY_COMPARE(list->RowWithPath(QStringLiteral("audio/door.wav")), qint64(-1));

  // A file written on the controller appears on Refresh; the list is not emptied first.
  QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("audio/horn.wav"), "RIFF"));
  Select(list, QStringLiteral("audio/bell.wav"));
  panel->RefreshList();
  QTRY_VERIFY(list->RowWithPath(QStringLiteral("audio/horn.wav")) >= 0);
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("/show/audio/bell.wav"));
}

void FileBrowserPanelsTest::emptyFolderSaysWhatToDo_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("empty");
  QTest::newRow("sounds") << "Sounds" << "audio/" << "Sound Files"
                          << "No Sound Files (Click \"+\" to add a new Sound File, or drag sound files here)";
  QTest::newRow("web pages") << "Web Pages" << "web/" << "Web Pages"
                             << "No Web Pages (Click \"+\" to add a new Web Page, or drag the pages and their files "
                                "here)";
}

// An empty folder's list says what to do once its listing has ended; a file written there is listed.
void FileBrowserPanelsTest::emptyFolderSaysWhatToDo() {
  QFETCH(QString, item);
  QFETCH(QString, folder);
  Show show;
  QVERIFY(show.Start({{folder, QByteArray()}}));
  FileBrowserPanel* panel = show.Open(item, 0);
  QVERIFY(panel);
  QTEST(panel->TitleLabel()->text(), "title");
  VSFileBrowserListBox* list = panel->ObjectList();
  QTRY_VERIFY(!list->emptyText().isEmpty());
  // The list and its caption say it in the one form of every empty list, not "No selection".
  QTEST(list->emptyText(), "empty");
  QTEST(panel->ListCaption()->Text(), "empty");
  QVERIFY(show.apache.WriteFile(show.kShow + folder + QStringLiteral("a.txt"), "x"));
  panel->RefreshList();
  QTRY_COMPARE(list->RowCount(), qint64(1));
  QTRY_COMPARE(panel->ListCaption()->Text(), QStringLiteral("1 item"));
}

void FileBrowserPanelsTest::browserAddress_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("address");
  QTest::newRow("page") << "10.0.0.5"
                        << "web/index.html"
                        << "http://10.0.0.5/index.html";
  QTest::newRow("subfolder file") << "10.0.0.5"
                                  << "web/css/site.css"
                                  << "http://10.0.0.5/css/site.css";
  QTest::newRow("folder") << "10.0.0.5"
                          << "web/css/"
                          << "http://10.0.0.5/css/";
  QTest::newRow("with a port") << "127.0.0.1:8080"
                               << "web/a.html"
                               << "http://127.0.0.1:8080/a.html";
  QTest::newRow("spaces") << "10.0.0.5"
                          << "web/my page.html"
                          << "http://10.0.0.5/my%20page.html";
  QTest::newRow("hash and question mark") << "10.0.0.5"
                                          << "web/a#b?c.html"
                                          << "http://10.0.0.5/a%23b%3Fc.html";
  QTest::newRow("percent") << "10.0.0.5"
                           << "web/100%.html"
                           << "http://10.0.0.5/100%25.html";
  QTest::newRow("outside the web folder") << "10.0.0.5"
                                          << "audio/a.wav"
                                          << "";
  QTest::newRow("offline") << ""
                           << "web/index.html"
                           << "";
  // Only a host and a port are taken from the controller's address: whatever else it carries
  // would pick another host.
  QTest::newRow("user part before another host") << "1.2.3.4@evil.example"
                                                 << "web/index.html"
                                                 << "";
  QTest::newRow("port and another host") << "10.0.0.5:80@evil.example"
                                         << "web/index.html"
                                         << "";
  QTest::newRow("a path in the address") << "10.0.0.5/other"
                                         << "web/index.html"
                                         << "";
  QTest::newRow("host name with a port") << "stage.example.com:8080"
                                         << "web/index.html"
                                         << "http://stage.example.com:8080/index.html";
}

void FileBrowserPanelsTest::browserAddress() {
  QFETCH(QString, host);
  QFETCH(QString, path);
  QFETCH(QString, address);
  const QUrl url = WebEditorPanel::BrowserAddress(host, path);
  QCOMPARE(QString::fromUtf8(url.toEncoded()), address);
  if (url.isValid()) QCOMPARE(url.path(QUrl::FullyDecoded), path.mid(3));
}

void FileBrowserPanelsTest::openInBrowserOpensTheSelectedFile() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("web/index.html"), QByteArray("<html></html>")},
                      {QStringLiteral("web/my page #2?.html"), QByteArray("<html></html>")}}));
  FileBrowserPanel* panel = show.Open(QStringLiteral("Web Pages"), 2);
  auto* web = dynamic_cast<WebEditorPanel*>(panel);
  QVERIFY(web);
  QVERIFY(!web->MenuEnableOpenInBrowser());
  Browser browser;
  Select(web->ObjectList(), QStringLiteral("web/my page #2?.html"));
  QVERIFY(web->MenuEnableOpenInBrowser());
  web->OpenInBrowser();
  QCOMPARE(browser.opened.size(), 1);
  const QUrl opened = browser.opened.first();
  QCOMPARE(opened.host(), QStringLiteral("127.0.0.1"));
  QCOMPARE(opened.path(QUrl::FullyDecoded), QStringLiteral("/my page #2?.html"));
  QVERIFY(!opened.hasQuery());
  QVERIFY(!opened.hasFragment());

  // Without a controller's address (a show edited offline): a beep and nothing opened.
  int beeps = 0;
  const auto saved = SystemBeep::SetBeep([&] { ++beeps; });
  WebEditorPanel offline;
  offline.OpenInBrowser();
  SystemBeep::SetBeep(saved);
  QCOMPARE(beeps, 1);
  QCOMPARE(browser.opened.size(), 1);
}

VS_TEST(FileBrowserPanelsTest)
#include "FileBrowserPanels_test.moc"
