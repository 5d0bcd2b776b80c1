// A page's question during a leave runs the event loop; what the window hears meanwhile (a queued
// operation ending, a store answered) waits for the page's answer: the leave neither gives up
// with a "not stored" the page is about to make untrue, nor asks the page again inside its own
// question.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "AsyncItem.h"
#include "EditorTestSupport.h"
#include "EventLoopWait.h"
#include "PendingStore.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "transport/ListenerErrors.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/FileOperationQueue.h"
#include "panels/VSEditorPanel.h"

namespace {
// Stores its field after asking whether to, as some pages ask before an apply.
class AskingPage : public VSEditorPanel {
 public:
  AskingPage() {
    field = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    connect(field, &QLineEdit::textEdited, this, [this] { setTouched(true); });
  }
  bool StorePendingEdits() override {
    if (!touched()) return true;
    ++asked;
    MessageDialog question;
    question.icon = MessageDialog::Icon::Caution;
    question.message = QStringLiteral("Apply the change?");
    if (!DialogPresenter::AskAbout(this, question)) return false;
    EditorWindow* window = editorWindow();
    const std::shared_ptr<PendingStore> pending = window->BeginStore("Could not store the page.");
    const QPointer<AskingPage> self(this);
    window->AsyncAdd(AsyncItem::StoreFile("page.txt", field->text().toUtf8(), QVariant(),
                                          [self, pending](const QString&, qint64 result, const QVariant&) {
                                            if (result == AsyncItem::kResultSuccess && self) self->setTouched(false);
                                            pending->Answer(result, true);
                                          }));
    return true;
  }
  QLineEdit* field = nullptr;
  int asked = 0;
};

// Holds edits of two records, each stored by a store of the window that the test answers.
class TwoRecordPage : public VSEditorPanel {
 public:
  // Begins a store of each record still held, as an Apply of both does.
  void Send() {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
      if (!held.contains(name)) continue;
      stores[name] = editorWindow()->BeginStore(name + QStringLiteral(" could not be stored."));
      PendingStore::Record record;
      record.path = name + QStringLiteral(".txt");
      record.holder = name == QLatin1String("A") ? static_cast<const void*>(&stores) : static_cast<const void*>(&held);
      record.held = [self = QPointer<TwoRecordPage>(this), name] { return self && self->held.contains(name); };
      record.discard = [self = QPointer<TwoRecordPage>(this), name] {
        if (self) self->held.removeAll(name);
      };
      stores[name]->setRecord(record);
    }
  }
  bool StorePendingEdits() override {
    Send();
    return true;
  }
  QStringList held{QStringLiteral("A"), QStringLiteral("B")};
  QHash<QString, std::shared_ptr<PendingStore>> stores;
};

QByteArray LeaveRoundsRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class LeaveRoundsTest : public QObject {
  Q_OBJECT

 private slots:
  void questionWhileAnOperationEnds() {
    RecordingPresenter presenter;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    QPointer<AskingPage> page;
    const QString macros = QLatin1String(EditorPanelRegistry::kMacros);
    EditorPanelRegistry::Register(macros, [&page](const QVariant&) -> VSEditorPanel* { return page = new AskingPage; });
    const auto unregister = qScopeGuard([&] { EditorPanelRegistry::Register(macros, nullptr); });
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Source"));
    QFile config(dir.filePath("Source/show.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
    config.close();
    const QString bundle = dir.filePath("Gala.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(dir.filePath("Source"), bundle));
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    app->InvokeEditorWindow(project.get(), bundle);
    QVERIFY(EventLoopWait::Until([&] { return !project->editorWindows.isEmpty(); }, 10000));
    QPointer<ShowEditorWindow> window = dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
    QVERIFY(window);
    window->show();
    window->NavigateTo("Resources/Macros");
    QVERIFY(page && window->currentPanel() == page.data());
    QTRY_VERIFY(window->Queue().idle());
    page->field->setFocus();
    QTest::keyClicks(page->field, "Strobe");

    // A listing of the window ends while the page's question is up, answered after a moment as
    // a person answers it; the question's own loop runs meanwhile.
    window->AsyncAdd(AsyncItem::GetDirectory("/", nullptr, QVariant()));
    bool listedMeanwhile = false;
    presenter.during = [&] { listedMeanwhile = EventLoopWait::Until([&] { return window->Queue().idle(); }, 20000); };
    window->NavigateTo("Settings/General");
    QTRY_VERIFY(!window->leavingSection());
    QVERIFY(listedMeanwhile);
    QCOMPARE(presenter.messages(), QStringList{"Apply the change?"});
    QCOMPARE(page ? page->asked : 1, 1);
    QCOMPARE(LeaveRoundsRead(window->showPath + "/page.txt"), QByteArray("Strobe"));
    QVERIFY(window->SourceListControl()->SelectedItem());
    QCOMPARE(window->SourceListControl()->SelectedItem()->Name, QStringLiteral("General"));
    QVERIFY(EditorTest::CloseAndWait(window));
  }

  // Two records' stores refused and kept (each told), then Close, whose stores of both are
  // refused again one after the other: one question about both, asked once neither store is out
  // any more, saying why each was refused this time. (It once asked as the first refusal came,
  // then told the second, and said neither reason.)
  void twoRefusedAgainAskedOnce() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    std::unique_ptr<App> app = EditorTest::MakeApp();
    QPointer<TwoRecordPage> page;
    const QString macros = QLatin1String(EditorPanelRegistry::kMacros);
    EditorPanelRegistry::Register(macros, [&page](const QVariant&) -> VSEditorPanel* { return page = new TwoRecordPage; });
    const auto unregister = qScopeGuard([&] { EditorPanelRegistry::Register(macros, nullptr); });
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Source"));
    QFile config(dir.filePath("Source/show.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
    config.close();
    const QString bundle = dir.filePath("Gala.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(dir.filePath("Source"), bundle));
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    app->InvokeEditorWindow(project.get(), bundle);
    QVERIFY(EventLoopWait::Until([&] { return !project->editorWindows.isEmpty(); }, 10000));
    QPointer<ShowEditorWindow> window = dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
    QVERIFY(window);
    // A check that fails leaves no window behind its device.
    const auto dismiss = qScopeGuard([&] {
      if (window) EditorTest::Dismiss(window);
    });
    window->show();
    window->NavigateTo("Resources/Macros");
    QVERIFY(page && window->currentPanel() == page.data());
    QTRY_VERIFY(window->Queue().idle());
    page->Send();
    page->stores.value("A")->Answer(ListenerErrors::kForbidden, true);
    page->stores.value("B")->Answer(ListenerErrors::kForbidden, true);
    QCOMPARE(presenter.messages(), (QStringList{"A could not be stored.", "B could not be stored."}));
    QCOMPARE(window->keptStores(), (QStringList{"A could not be stored.", "B could not be stored."}));
    presenter.shown.clear();

    window->CloseWindow();
    QTRY_VERIFY(page && page->stores.value("A") && !page->stores.value("A")->answered() &&
                !page->stores.value("B")->answered());
    page->stores.value("A")->Answer(ListenerErrors::kNameTaken, true, "A's name is another's now.");
    QVERIFY2(presenter.shown.isEmpty(), qPrintable(presenter.messages().join(u'\n')));
    page->stores.value("B")->Answer(ListenerErrors::kNotHandedOver, true, "B is still being read.");
    QTRY_VERIFY(!presenter.shown.isEmpty());
    QCOMPARE(presenter.messages(), QStringList{"Some changes could not be stored."});
    QVERIFY(presenter.shown.constFirst().alternateVisible);
    QVERIFY2(presenter.explanations().constFirst().startsWith(
                 "A could not be stored. A's name is another's now. B could not be stored. B is still being read."),
             qPrintable(presenter.explanations().constFirst()));
    // Cancel keeps the window, the edits still kept.
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->keptStores(), (QStringList{"A could not be stored.", "B could not be stored."}));
    page->held.clear();
    QVERIFY(EditorTest::CloseAndWait(window));
  }
};

VS_TEST(LeaveRoundsTest)
#include "LeaveRounds_test.moc"
