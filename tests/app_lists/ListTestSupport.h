#pragma once
// Helpers of the list tests and benchmarks: an owner that drives a resource list as the editors
// do, a show with record files in memory (the show library's editor window double) or with cue
// files on Apache, and the recorder of alert sounds.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "../app_editor/EditorTestSupport.h"
#include "../show/ShowTestDoubles.h"
#include "CueResource.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "TextResources.h"
#include "base/SystemBeep.h"
#include "lists/VSResourceListBox.h"

namespace ListTest {

// A macro record of that number and name, as its file holds it.
inline QByteArray MacroFile(qint64 number, const QString& name) {
  MacroResource macro(number);
  macro.name = name;
  return macro.StringValue();
}

// The owning panel of a resource list, doing what the editors do: it accepts the files of one
// extension, makes the placeholder records, gives the cells (column 0 the number as a sortable
// key, column 1 the number as shown and the record's name), and loads the dirty rows one at a
// time as DirectoryUpdated asks, each loaded record refreshing its row and asking for the next.
class ListOwner : public QObject, public VSWebDAVListener {
 public:
  using Maker = std::function<std::shared_ptr<Resource>(qint64 number)>;
  ListOwner(VSResourceListBox& list, const QString& extension, Maker maker) : list(list) {
    list.setColumnCount(2);
    list.ValidateFilePath = [extension](const QString& path) {
      return path.endsWith(u'.' + extension, Qt::CaseInsensitive);
    };
    list.MakeNewResource = [maker](qint64 number, qint64) { return maker(number); };
    list.IsResourceUnsaved = [this](const std::shared_ptr<Resource>& res) { return res && res->resID == unsaved; };
    list.GetCellTextEvent = [](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
      if (!res) return QString();
      if (column == 0) return QStringLiteral("%1").arg(res->resID, 12, 10, QLatin1Char('0'));
      return res->IDString() + QStringLiteral(" ") + Name(*res);
    };
    QObject::connect(&list, &VSResourceListBox::DirectoryUpdated, this, [this] {
      ++directoryUpdates;
      if (loadRows) this->list.RequestNextDirtyRow(this);
    });
    QObject::connect(&list, &VSResourceListBox::Loading, this, [this](bool on) { loading << on; });
  }

  static QString Name(const Resource& res) {
    if (const auto* macro = dynamic_cast<const MacroResource*>(&res)) return macro->name;
    if (const auto* cue = dynamic_cast<const CueResource*>(&res)) return cue->name;
    return QString();
  }

  // The list's rows as "number name" (what column 1 shows), in row order.
  QStringList Rows() const {
    QStringList rows;
    for (qint64 row = 0; row < list.RowCount(); ++row) rows << list.CellText(row, 1);
    return rows;
  }
  // The record numbers of the rows, in row order.
  QList<qint64> Numbers() const {
    QList<qint64> numbers;
    for (qint64 row = 0; row < list.RowCount(); ++row) numbers << list.rowData(row)->resID();
    return numbers;
  }
  // True once the list has ended its loading (the last Loading it told was false).
  bool Settled() const { return !loading.isEmpty() && !loading.last(); }

  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) override {
    failed << path;
    errors << code;
    for (qint64 row = 0; row < list.RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list.rowData(row);
      if (data->res() && data->res()->Path() == path) data->dirty = false;
    }
    list.RequestNextDirtyRow(this);
  }
  // A row read before is read again into a copy, with the row's record as the user data, as the
  // editors take it.
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    const std::shared_ptr<Resource> res = data.value<std::shared_ptr<Resource>>();
    const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
    const VSResourceListRowDataPtr row = list.rowData(list.RowWithResource(rowRecord ? rowRecord : res));
    bool taken = false;
    if (rowRecord) {
      taken = list.rereads().Take(res, rowRecord, row.get(), list.IsResourceUnsaved(rowRecord));
    } else if (row) {
      row->resCopy = res->Clone();
      row->dirty = false;
      row->loading = false;
      taken = true;
    }
    if (taken) {
      list.RefreshRowWithResource(res, false);
      list.SortWithNoUpdates();
    }
    loaded << res->Path();
    list.RequestNextDirtyRow(this);
  }

  VSResourceListBox& list;
  qint64 unsaved = -1;
  bool loadRows = true;
  int directoryUpdates = 0;
  QList<bool> loading;
  QStringList loaded;
  QStringList failed;
  // The error number of each failed load, in the order of `failed`.
  QList<qint64> errors;
};

// A macro list over the in-memory show of the show library's editor window double: the folder
// "macros/" with the files given.
struct MemoryShow {
  MemoryShow() : window(&vestro) {
    window.directories.insert(QStringLiteral("macros/"));
    list.setVestro(&vestro);
    list.setEditorWindow(&window);
    list.path = QStringLiteral("macros/");
    list.className = QStringLiteral("MacroResource");
    list.resourceName = QStringLiteral("Macro");
  }
  // The double answers from the event loop: what it still owes is answered before it goes.
  ~MemoryShow() {
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
  void AddMacro(qint64 number, const QString& name, const QDateTime& modified = QDateTime()) {
    const QString path = QStringLiteral("macros/%1.macro").arg(number);
    vestro.files.insert(path, MacroFile(number, name));
    if (modified.isValid()) window.modified.insert(path, modified);
  }
  // Lists the folder and waits until the rows are loaded.
  bool Fill() {
    list.RefreshListing(-1);
    return EventLoopWait::Until([this] { return owner.Settled() && !list.listingInProgress(); }, 10000);
  }

  FakeVestro vestro;
  QueueEditorWindow window;
  VSResourceListBox list;
  ListOwner owner{list, QStringLiteral("macro"), [](qint64 number) { return std::make_shared<MacroResource>(number); }};
};

// A show "shows/<name>/" on Apache with cue files 1.00 to <count>.00 in "cues/Main/" (whole cue
// records named "Cue n", or one byte each when only the listing matters), its editor window, and
// a cue list of that folder with its owner.
struct ApacheCueShow {
  bool Start(const QString& name, int count, bool records) {
    if (!apache.Start()) return false;
    const QString show = "shows/" + name + u'/';
    apache.WriteFile(show + "show.cfg", EditorTest::kShowConfig);
    apache.MakeFolder(show + "web");
    // Files only listed are made straight in the served folder: the server only reads them.
    if (!records && (!apache.MakeFolder(show + "cues/Main") || !MakeFiles(apache.root() + u'/' + show, count)))
      return false;
    for (int n = 1; records && n <= count; ++n) {
      CueResource cue(n * 100);
      cue.name = QStringLiteral("Cue %1").arg(n);
      if (!apache.WriteFile(show + QStringLiteral("cues/Main/%1.00.cue").arg(n), cue.StringValue())) return false;
    }
    app = EditorTest::MakeApp();
    vestro = EditorTest::Controller(apache);
    window = EditorTest::Open(vestro.get(), show);
    if (!window) return false;
    list.setVestro(vestro.get());
    list.setEditorWindow(window);
    list.path = QStringLiteral("cues/Main/");
    return true;
  }
  ~ApacheCueShow() {
    if (window) EditorTest::Dismiss(window, 60000);
  }
  // "cues/Main/1.00.cue" to "<count>.00.cue" below `show`, one byte each.
  static bool MakeFiles(const QString& show, int count) {
    const QByteArray folder = QFile::encodeName(show + QStringLiteral("cues/Main/"));
    for (int n = 1; n <= count; ++n) {
      const int fd = ::open((folder + QByteArray::number(n) + ".00.cue").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, "c", 1) != 1) return false;
      ::close(fd);
    }
    return true;
  }

  RecordingPresenter presenter;
  ApachePeer apache;
  std::unique_ptr<App> app;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  VSResourceListBox list;
  ListOwner owner{list, QStringLiteral("cue"), [](qint64 number) { return std::make_shared<CueResource>(number); }};
};

// Counts the alert sounds for one scope.
struct BeepCounter {
  BeepCounter() : previous(SystemBeep::SetBeep([this] { ++beeps; })) {}
  ~BeepCounter() { SystemBeep::SetBeep(previous); }
  int beeps = 0;
  std::function<void()> previous;
};

}  // namespace ListTest
