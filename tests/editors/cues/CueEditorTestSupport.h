#pragma once
// The cue stack editor of a show on Apache (the file channel) forwarding the rest to the fake
// controller (commands, cue-stack-info replies, live channel), or of an offline project, opened in
// a show editor window. The content page is a double that keeps what the panel sends it, unless a
// test installs the real one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "CueListTexts.h"
#include "CueResource.h"
#include "CuesEditorPanel.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "ShowFilesSnapshot.h"
#include "TestFiles.h"
#include "VestroProjectArchiver.h"
#include "ZoneResource.h"
#include "lists/VSResourceListBox.h"

namespace CueEditorTest {

inline const QByteArray kShowConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n    universeCount = 1;\n    channelCount = 512;\n"
    "    playbackCount = 4;\n};\n";

// The page double: every message the panel sends, in order; `Answer` plays the page's replies and
// `Gone` its renderer ending.
class FakePage : public CueContentPage {
 public:
  FakePage(QWidget* parent, std::function<void(const QString&, const QJsonValue&)> message, std::function<void()> gone)
      : mWidget(new QWidget(parent)), mMessage(std::move(message)), mGone(std::move(gone)) {}
  QWidget* widget() override { return mWidget; }
  void Launch(const QString& address, const QString& route) override { launched << address + u' ' + route; }
  void SendMessage(const QString& name, const QVariantList& arguments) override {
    sent << (arguments.isEmpty() ? name : name + u' ' + arguments.first().toString());
  }
  void Answer(const QString& name, const QByteArray& json) { mMessage(name, QJsonDocument::fromJson(json).object()); }
  void Gone() { mGone(); }
  QStringList launched;
  QStringList sent;

 private:
  QWidget* mWidget;
  std::function<void(const QString&, const QJsonValue&)> mMessage;
  std::function<void()> mGone;
};

// The line the fake controller prints for a command line it ran.
inline QString Exe(const QString& line, int user = -1) { return QStringLiteral("EXE usr=%1 cmd=").arg(user) + line; }

// A cue's record file.
inline QByteArray CueFile(qint64 id, const QString& name, qint64 type = CueResource::kCue) {
  CueResource cue(id);
  cue.type = type;
  cue.name = name;
  cue.setFadeTimes({3, 0, 3, 0});
  return cue.StringValue();
}

// The record a file holds, read back with the record decoder.
inline std::shared_ptr<CueResource> Decoded(const QByteArray& file) {
  auto cue = std::make_shared<CueResource>(-1);
  cue->SetStringValue(file);
  return cue->valid ? cue : nullptr;
}

// "number: name" of every row, in list order ("1.5: Intro"); "?" for a row not read.
inline QStringList Rows(CuesEditorPanel* panel) {
  QStringList rows;
  VSResourceListBox* list = panel->ObjectList();
  for (qint64 row = 0; row < list->RowCount(); ++row) {
    const VSResourceListRowDataPtr data = list->rowData(row);
    const auto cue = data ? std::dynamic_pointer_cast<CueResource>(data->res()) : nullptr;
    rows << (cue && cue->valid ? CueListTexts::CueNumberText(data->resID()) + QStringLiteral(": ") + cue->name
                               : QStringLiteral("?"));
  }
  return rows;
}

struct Show {
  // The content page: the double, or the web library's real page.
  enum Page { kFakePage, kRealPage };
  explicit Show(Page page = kFakePage) {
    pages = CuesEditorPanel::ContentPages();
    CuesEditorPanel::ContentPages() = nullptr;
    if (page == kFakePage)
      CuesEditorPanel::ContentPages() = [this](QWidget* parent,
                                               std::function<void(const QString&, const QJsonValue&)> m,
                                               std::function<void()> gone) {
        auto page = std::make_unique<FakePage>(parent, std::move(m), std::move(gone));
        lastPage = page.get();
        return page;
      };
    CuesEditorPanel::Register();
  }
  ~Show() {
    // A listing still on its way when the window closes is never answered, and its reply guard
    // would stay behind: the last listing is let finish first.
    if (window) {
      (void)EventLoopWait::Until(
          [this] {
            for (const CuesEditorPanel* panel : window->findChildren<CuesEditorPanel*>())
              if (panel->ObjectList()->listingInProgress()) return false;
            return true;
          },
          5000);
      EditorTest::Dismiss(window);
    }
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kCues), nullptr);
    CuesEditorPanel::ContentPages() = pages;
  }

  // Starts the peers with the files given (paths below the show folder), or opens the offline
  // project of them; false when a peer could not start or the project not open.
  bool Start(const QList<std::pair<QString, QByteArray>>& files, bool activeShow = true) {
    if (offline) {
      window = EditorTest::OpenProject(*app, projectDir, showConfig, files, bundle, vestro);
      return window && Shown();
    }
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) return false;
    if (!apache.WriteFile(QStringLiteral("shows/Demo/show.cfg"), showConfig)) return false;
    for (const auto& [path, data] : files) {
      const bool written = path.endsWith(u'/') ? apache.MakeFolder(kShow + path) : apache.WriteFile(kShow + path, data);
      if (!written) return false;
    }
    vestro = EditorTest::Controller(apache, activeShow ? QStringLiteral("shows/Demo/") : QString());
    if (replyDelay > 0) {
      // Every reply of the controller comes that much later, through the delaying proxy.
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QString::number(replyDelay)}))
        return false;
      vestro->setIPAddress(proxy.Address());
    }
    window = EditorTest::Open(vestro.get(), QStringLiteral("shows/Demo/"));
    return window && Shown();
  }
  bool Shown() {
    window->resize(1100, 700);
    window->show();
    return EditorTest::WaitIdle(window);
  }

  // Selects the item and waits until its panel has listed and loaded every record.
  CuesEditorPanel* Select(const QString& name, const QString& parent, int rows) {
    if (!EventLoopWait::Until(
            [&] {
              return EditorTest::ChildNames(parent == "Cues" ? window->cuesItem() : window->presetsItem())
                  .contains(name);
            },
            10000))
      return nullptr;
    window->SelectItemByName(name, parent);
    auto* panel = dynamic_cast<CuesEditorPanel*>(window->currentPanel());
    if (!panel || !Loaded(panel, rows)) return nullptr;
    return panel;
  }
  // Whether the list has the rows, each with its record read, and no listing under way.
  static bool AllLoaded(CuesEditorPanel* panel, int rows) {
    VSResourceListBox* list = panel->ObjectList();
    if (list->RowCount() != rows || list->listingInProgress()) return false;
    for (qint64 row = 0; row < rows; ++row) {
      const VSResourceListRowDataPtr rd = list->rowData(row);
      if (!rd || !rd->res() || !rd->res()->valid || rd->loading) return false;
    }
    return true;
  }
  static bool Loaded(CuesEditorPanel* panel, int rows) {
    if (EventLoopWait::Until([&] { return AllLoaded(panel, rows); }, 10000)) return true;
    qWarning("%s", qPrintable(LoadState(panel, rows)));
    return false;
  }
  // What the list holds, for a failure's message.
  static QString LoadState(CuesEditorPanel* panel, int rows) {
    VSResourceListBox* list = panel->ObjectList();
    QString state = QStringLiteral("the list has %1 rows of %2").arg(list->RowCount()).arg(rows);
    if (list->listingInProgress()) state += QStringLiteral(", a listing on its way");
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr rd = list->rowData(row);
      state += QStringLiteral("; row %1: ").arg(row);
      if (!rd || !rd->res())
        state += QStringLiteral("no record");
      else
        state += QStringLiteral("%1%2%3")
                     .arg(rd->res()->resID)
                     .arg(rd->res()->valid ? QString() : QStringLiteral(" not read"),
                          rd->loading ? QStringLiteral(" loading") : QString());
    }
    return state;
  }
  static void SelectRow(CuesEditorPanel* panel, qint64 row) {
    VSResourceListBox* list = panel->ObjectList();
    list->setFocus();
    // A narrow list (a large font at a small window) shows its Name column only when scrolled to.
    const QModelIndex name = list->model()->index(int(row), 2);
    list->scrollTo(name);
    const QRect cell = list->visualRect(name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The show folder the page's files are in: on the controller, or the project's working folder.
  QString Folder() const {
    if (!offline) return apache.root() + u'/' + kShow;
    return window ? QDir::cleanPath(window->showPath) + u'/' : QString();
  }
  QByteArray File(const QString& path) const {
    if (!offline) return apache.ReadFile(kShow + path);
    return QFileInfo(Folder() + path).isFile() ? TestFiles::Read(Folder() + path) : QByteArray();
  }
  static QByteArray File(const Show& show, const QString& path) { return show.File(path); }
  // A file, or a folder (a path ending in "/").
  bool Exists(const QString& path) const {
    return offline ? QFileInfo::exists(Folder() + path) : apache.Exists(kShow + path);
  }
  // A file written behind the window's back, as another program writes it.
  bool Write(const QString& path, const QByteArray& data) {
    return offline ? TestFiles::Write(Folder() + path, data) : apache.WriteFile(kShow + path, data);
  }
  // Offline: a folder where the page writes `path`, so that its stores are refused.
  bool FolderInPlaceOf(const QString& path) const {
    const QString target = Folder() + path;
    return (!QFileInfo::exists(target) || QFile::remove(target)) && QDir().mkpath(target);
  }
  // Offline: every file the project file holds, unpacked; none when it does not unpack.
  std::optional<QMap<QString, QByteArray>> Packed() const {
    QTemporaryDir into;
    if (!VestroProjectArchiver::UnpackProject(bundle, QFileInfo(into.path()))) return std::nullopt;
    return ShowFilesSnapshot::Files(into.path());
  }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  FakePage* lastPage = nullptr;
  CuesEditorPanel::ContentPageMaker pages;
  // Milliseconds added to every reply (before Start); 0 talks to Apache directly.
  int replyDelay = 0;
  // The show's "show.cfg" (before Start).
  QByteArray showConfig = kShowConfig;
  PeerProcess proxy;
  // Before Start: the show is an offline project packed from the files given, opened as the
  // navigator opens a project file; its project file is `bundle`.
  bool offline = false;
  QTemporaryDir projectDir;
  QString bundle;
};

}  // namespace CueEditorTest
