#include <QTest>

#include "AsyncItem.h"
#include "ResourceManager.h"
#include "ShowTestDoubles.h"
#include "StringHelpers.h"
#include "TestRegistry.h"

namespace {
// A folder resource of "notes/": one ".txt" file, loaded through the queue.
class Note : public Resource {
 public:
  using Resource::Resource;
  QString FileExtension() const override { return QStringLiteral(".txt"); }
  void Load(ResourceLoadedDelegate delegate) override {
    Resource::Load(std::move(delegate));
    ++loads;
    mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
                                Path(),
                                [this](const QString&, const QByteArray& data, const QVariant&, qint64 result) {
                                  valid = result == 0;
                                  text = data;
                                  if (mResourceLoadedDelegate) mResourceLoadedDelegate(*this);
                                },
                                QVariant()),
                            false);
  }
  void Store() override { mEditorWindow->AsyncAdd(AsyncItem::StoreFile(Path(), text, QVariant(), nullptr), false); }
  void Delete() override { mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(Path(), QVariant(), nullptr), false); }

  QByteArray text;
  int loads = 0;
};

class NoteManager : public ResourceManager {
 public:
  explicit NoteManager(EditorWindow& window) : ResourceManager(window, QStringLiteral("notes/")) {}
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64,
                                           bool isDirectory) override {
    if (isDirectory || StringExtensions::PathExtension(name) != "txt") return nullptr;
    auto note = std::make_shared<Note>(editorWindow());
    note->directory = directory();
    note->resName = StringExtensions::PathFileNoExtension(name);
    note->resModified = modified;
    return note;
  }
  int CompareResources(const Resource& a, const Resource& b) const override { return a.resName.compare(b.resName); }
};

QDateTime At(int minute) { return QDateTime(QDate(2026, 1, 1), QTime(10, minute), Qt::UTC); }

struct ManagerSetup {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  NoteManager manager{window};
  Subscriber subscriber;

  void Put(const QString& name, const QByteArray& text, int minute) {
    vestro.files.insert("notes/" + name, text);
    window.modified.insert("notes/" + name, At(minute));
  }
  QStringList Names() const {
    QStringList names;
    for (const auto& r : manager.List()) names << r->resName;
    return names;
  }
};
}  // namespace

class ResourceManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void firstSubscribeListsAndLoads() {
    ManagerSetup s;
    s.window.directories = {"notes/", "notes/sub/"};
    s.Put("b.txt", "B", 1);
    s.Put("a.txt", "A", 1);
    s.Put("c.png", "x", 1);
    s.manager.Subscribe(&s.subscriber);
    QCOMPARE(s.subscriber.told, QStringList{"2:"});
    QVERIFY(!s.manager.IsValid());
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:a b"}));
    QVERIFY(s.manager.IsValid());
    QCOMPARE(s.Names(), QStringList({"a", "b"}));
    QCOMPARE(static_cast<Note&>(*s.manager.List()[0]).text, QByteArray("A"));
  }

  void emptyDirectoryReportsUnchanged() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "3:"}));
  }

  void subscribeWhileListingGetsCacheAndResult() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(nullptr);  // the window's own start: nobody registered
    Subscriber late;
    s.manager.Subscribe(&late);
    s.manager.Subscribe(&late);  // registered once
    s.manager.Refresh();         // ignored while listing
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(late.told, QStringList({"1:", "1:", "1:a"}));
    QCOMPARE(s.window.log.filter("list ").size(), 1);
  }

  void relistingReportsAddedUpdatedRemoved() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.Put("b.txt", "B", 1);
    s.Put("c.txt", "C", 1);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    const auto a = std::static_pointer_cast<Note>(s.manager.List()[0]);
    s.subscriber.told.clear();

    // Nothing changed: nothing loads.
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"3:a b c"}));
    QCOMPARE(a->loads, 1);

    s.subscriber.told.clear();
    s.vestro.files.remove("notes/c.txt");
    s.Put("b.txt", "B2", 2);
    s.Put("d.txt", "D", 1);
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"1:d", "5:b", "4:c"}));
    QCOMPARE(s.Names(), QStringList({"a", "b", "d"}));
    QCOMPARE(static_cast<Note&>(*s.manager.List()[1]).text, QByteArray("B2"));
    QCOMPARE(s.manager.List()[1]->resModified, At(2));
    QCOMPARE(a.get(), s.manager.List()[0].get());  // kept, not made anew
  }

  void missingDirectoryIsCreatedThenListed() {
    ManagerSetup s;
    s.manager.Subscribe(&s.subscriber);
    // Something else was waiting behind the listing: creation and relisting go ahead of it.
    bool laterRan = false;
    s.window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { laterRan = true; }, QVariant()), false);
    QTRY_VERIFY(s.window.idle());
    QVERIFY(laterRan);
    QCOMPARE(s.window.log.filter(QRegularExpression("^(list|mkdir|run Callback)")),
             QStringList({"list notes/", "mkdir notes/", "list notes/", "run Callback", "run Callback"}));
    QCOMPARE(s.subscriber.told, QStringList({"2:", "3:"}));
    QVERIFY(s.manager.IsValid());
  }

  // A listing that fails does not leave the manager stuck: the next refresh lists again.
  void failedListingLetsNextRefreshRun_data() {
    QTest::addColumn<qint64>("error");
    QTest::addColumn<bool>("creationFails");
    QTest::newRow("server error") << qint64(500) << false;
    QTest::newRow("directory cannot be created") << qint64(404) << true;
  }

  void failedListingLetsNextRefreshRun() {
    QFETCH(qint64, error);
    QFETCH(bool, creationFails);
    ManagerSetup s;
    if (creationFails)
      s.window.requestErrors.insert("notes/", 403);  // mkdir refused, listing then 404
    else
      s.window.listErrors.insert("notes/", error);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList{"2:"});
    QVERIFY(!s.manager.IsValid());

    s.window.requestErrors.clear();
    s.window.listErrors.clear();
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:a"}));
    QVERIFY(s.manager.IsValid());
  }

  void failedRelistingKeepsValidList() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    s.window.listErrors.insert("notes/", 500);
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QVERIFY(s.manager.IsValid());
    QCOMPARE(s.Names(), QStringList{"a"});
    s.window.listErrors.clear();
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:a", "3:a"}));
  }

  void resourceAddedDuringListingIsNotRemoved() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(&s.subscriber);
    auto fresh = std::make_shared<Note>(s.window);
    fresh->directory = "notes/";
    fresh->resName = "new";
    s.manager.AddResource(fresh, false);  // the listing is under way
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:new", "1:a"}));
    QCOMPARE(s.Names(), QStringList({"a", "new"}));
  }

  // A path the listing reported before the caller added its own resource there is not doubled.
  void resourceAddedAfterItsPathWasListedIsNotDoubled() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(&s.subscriber);
    auto mine = std::make_shared<Note>(s.window);
    mine->directory = "notes/";
    mine->resName = "A";  // same path, other letter case
    // Added once the listing has made its own record of a.txt and its load is under way.
    s.vestro.slowPaths << "notes/a.txt";
    QTRY_COMPARE(s.vestro.unanswered.size(), 1);
    s.manager.AddResource(mine, false);
    s.vestro.unanswered[0].listener->FILE_ReceiveObjectData(QVariant(QByteArray("A")), QVariant());
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.manager.List().size(), 1);
    QCOMPARE(s.manager.List()[0].get(), mine.get());
  }

  void flushStartsAgain() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    s.manager.Flush();
    QVERIFY(!s.manager.IsValid());
    QVERIFY(s.manager.List().isEmpty());
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:a", "2:", "1:a"}));
  }

  void removeResourceNotifiesAndDeletes() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    auto stranger = std::make_shared<Note>(s.window);
    stranger->directory = "notes/";
    stranger->resName = "x";
    s.manager.RemoveResource(stranger);  // not in the list: still told and deleted
    s.manager.RemoveResource(s.manager.List()[0]);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList({"2:", "1:a", "4:x", "4:a"}));
    QVERIFY(s.manager.List().isEmpty());
    QVERIFY(s.window.log.contains("delete notes/x.txt"));
    QVERIFY(!s.vestro.files.contains("notes/a.txt"));
  }

  void unsubscribedHearsNothing() {
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.manager.Subscribe(&s.subscriber);
    s.manager.Unsubscribe(&s.subscriber);
    s.manager.Unsubscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList{"2:"});
  }

  // Queued work of a manager that is gone reaches nothing.
  void managerGoneBeforeItsListing() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.directories = {"notes/"};
    vestro.files.insert("notes/a.txt", "A");
    {
      NoteManager manager(window);
      manager.Refresh();
    }
    QTRY_VERIFY(window.idle());
    QCOMPARE(window.log.filter("load ").size(), 0);
  }
};

VS_TEST(ResourceManagerTest)
#include "ResourceManager_test.moc"
