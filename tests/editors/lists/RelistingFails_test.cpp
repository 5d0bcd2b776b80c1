// A page of 2,000 macros listed whole, then listed again where that listing fails: the
// controller refuses it (403) or the folder holds more entries than a project may (refused at the
// bound), online; offline the folder has become a link (not followed) or holds too many entries.
// The rows stay, but the list says on itself that they are an earlier listing's and why; New
// offers no number, a paste onto a number the rows do not hold asks before it stores, and nothing
// is stored unasked. Once the folder lists whole again the list says nothing more and New offers
// the number after the highest.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "MacrosEditorPanel.h"
#include "ProjectBounds.h"
#include "TestRegistry.h"
#include "base/SuperSpriteButton.h"
#include "lists/ListingState.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"
#include "transport/ListenerErrors.h"

namespace {
constexpr int kMacros = 2000;

// Files of no kind the page lists, one byte each, so the folder holds `count` more entries.
bool MakeExtraFiles(const QString& folder, int count) {
  const QByteArray where = QFile::encodeName(folder);
  for (int n = 0; n < count; ++n) {
    const int fd = ::open((where + "extra-" + QByteArray::number(n) + ".txt").constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, "x", 1) != 1) return false;
    ::close(fd);
  }
  return true;
}

bool RemoveExtraFiles(const QString& folder, int count) {
  const QByteArray where = QFile::encodeName(folder);
  for (int n = 0; n < count; ++n)
    if (::unlink((where + "extra-" + QByteArray::number(n) + ".txt").constData()) != 0) return false;
  return true;
}
}  // namespace

class RelistingFailsTest : public QObject {
  Q_OBJECT
 private slots:
  void oldRowsAreNotOfferedAsCurrent_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("failure");
    QTest::newRow("online, refused") << false << "refused";
    QTest::newRow("online, past the bound") << false << "past the bound";
    QTest::newRow("offline, folder a link") << true << "refused";
    QTest::newRow("offline, past the bound") << true << "past the bound";
  }
  void oldRowsAreNotOfferedAsCurrent() {
    QFETCH(bool, offline);
    QFETCH(QString, failure);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    show.offline = offline;
    QList<std::pair<QString, QByteArray>> files;
    for (int n = 1; n <= kMacros; ++n) files.append({editor.Path(n), editor.file(n, QStringLiteral("M%1").arg(n))});
    QVERIFY(show.Start(files));
    show.window->SelectItemByName(editor.item, QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return ListEditorTest::Show::AllLoaded(panel, kMacros); }, 600000));
    VSResourceListBox* list = panel->ObjectList();
    QVERIFY(list->listingProblem().isEmpty());
    QVERIFY(list->notice().isEmpty());
    const QList<qint64> numbers = ListEditorTest::Show::Numbers(panel);

    // The folder goes wrong, and the page lists it again.
    const QString folder = show.Folder() + editor.folder;
    const int extra = int(ProjectBounds::kMaxEntries) + 1 - kMacros;
    if (failure == u"past the bound") {
      QVERIFY(MakeExtraFiles(folder, extra));
    } else if (offline) {
      QVERIFY(QDir().rename(folder, show.Folder() + QStringLiteral("moved")));
      QVERIFY(QFile::link(show.Folder() + QStringLiteral("moved"), QDir::cleanPath(folder)));
    } else {
      show.apache.Stop();
      show.apache.Refuse("PROPFIND", show.kShow + editor.folder);
      QVERIFY2(show.apache.Start(), qPrintable(show.apache.errorText()));
    }
    list->RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return !list->listingInProgress(); }, 600000));

    // The rows stay, said on the list to be an earlier listing's, with why.
    const QString problem = list->listingProblem();
    QVERIFY2(problem.startsWith(QStringLiteral("The folder \"macros/\" could not be listed: ")), qPrintable(problem));
    if (failure == u"past the bound")
      QCOMPARE(problem, QStringLiteral("The folder \"macros/\" could not be listed: %1.")
                            .arg(ListenerErrors::Reason(ListenerErrors::kListingTooLong)));
    else if (!offline)
      QCOMPARE(problem, QStringLiteral("The folder \"macros/\" could not be listed: %1.")
                            .arg(ListenerErrors::Reason(ListenerErrors::kForbidden)));
    QCOMPARE(list->notice(), problem + u'\n' + ListingState::EarlierRows());
    QVERIFY(list->header()->isVisible());
    QVERIFY(list->header()->height() > 0);
    QCOMPARE(ListEditorTest::Show::Numbers(panel), numbers);

    // New offers no number.
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("No number is known to be free for a new macro.")});
    QCOMPARE(show.presenter.explanations(), QStringList{problem});
    QCOMPARE(list->RowCount(), qint64(kMacros));
    QVERIFY(!panel->touched());

    // A paste onto a number the rows do not hold asks first; cancelled, it stores nothing.
    show.presenter.shown.clear();
    show.presenter.answers = {DialogPresenter::Button::Cancel};
    auto pasted = std::make_shared<MacroResource>(kMacros + 7);
    pasted->name = QStringLiteral("Pasted");
    pasted->valid = true;
    list->PasteResource(pasted);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Macro %1 may already exist.").arg(kMacros + 7)});
    QVERIFY(show.presenter.explanations().value(0).startsWith(problem));
    // Onto a listed number it offers to replace it, never a number as a free one.
    show.presenter.shown.clear();
    show.presenter.answers = {DialogPresenter::Button::Cancel};
    auto over = std::make_shared<MacroResource>(3);
    over->name = QStringLiteral("Over");
    over->valid = true;
    list->PasteResource(over);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Macro 3 already exists.")});
    QVERIFY(!show.presenter.shown.value(0).alternateVisible);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(!show.Exists(editor.Path(kMacros + 7)));
    QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("M3"));
    QCOMPARE(ListEditorTest::Show::Numbers(panel), numbers);

    // The folder lists whole again: the list says nothing more, and New offers the next number.
    if (failure == u"past the bound") {
      QVERIFY(RemoveExtraFiles(folder, extra));
    } else if (offline) {
      QVERIFY(QFile::remove(QDir::cleanPath(folder)));
      QVERIFY(QDir().rename(show.Folder() + QStringLiteral("moved"), folder));
    } else {
      show.apache.Stop();
      show.apache.RefuseNothing();
      QVERIFY2(show.apache.Start(), qPrintable(show.apache.errorText()));
    }
    list->RefreshListing(-1);
    QVERIFY(
        EventLoopWait::Until([&] { return !list->listingInProgress() && list->listingProblem().isEmpty(); }, 600000));
    QVERIFY(list->notice().isEmpty());
    show.presenter.shown.clear();
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(list->RowCount(), qint64(kMacros + 1));
    QCOMPARE(list->rowData(list->selectedRow())->resID(), qint64(kMacros + 1));
  }
};

VS_TEST(RelistingFailsTest)
#include "RelistingFails_test.moc"
