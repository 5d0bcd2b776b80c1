#include <QRegularExpression>
#include <QTest>

#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "ResourceManager.h"
#include "ShowTestDoubles.h"
#include "StringHelpers.h"
#include "TestRegistry.h"

namespace {
// A folder resource of "notes/": one ".txt" file, its text its file image, loaded through the
// queue; a load that read the file takes a snapshot, as the show's folder records do.
class Note : public Resource {
 public:
  using Resource::Resource;
  QString FileExtension() const override { return QStringLiteral(".txt"); }
  std::shared_ptr<Resource> NewInstance() const override {
    auto note = std::make_shared<Note>(*mEditorWindow);
    note->whileRead = whileRead;
    return note;
  }
  void Load(ResourceLoadedDelegate delegate) override {
    Resource::Load(std::move(delegate));
    ++loads;
    mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
        Path(),
        [this](const QString&, const QByteArray& data, const QVariant&, qint64 result) {
          valid = result == 0;
          text = data;
          if (valid) mOriginal = Clone();
          if (whileRead && *whileRead) (*whileRead)();
          if (mResourceLoadedDelegate) mResourceLoadedDelegate(*this);
        },
        QVariant()));
  }
  void Store() override {
    mOriginal = Clone();
    mEditorWindow->AsyncAdd(AsyncItem::StoreFile(Path(), text, QVariant(), nullptr));
  }
  void Delete() override { mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(Path(), QVariant(), nullptr)); }
  bool Touched() const override {
    return Resource::Touched() || text != static_cast<const Note&>(*mOriginal).text;
  }
  void Revert() override {
    if (!mOriginal) return;
    Resource::Revert();
    text = static_cast<const Note&>(*mOriginal).text;
  }

  QByteArray text;
  int loads = 0;
  // Runs as any note of the manager has been read, before the listing ends.
  std::shared_ptr<std::function<void()>> whileRead;

 protected:
  QByteArray EncodeImage() const override { return text; }
  void DecodeImage(const QByteArray& image) override { text = image; }
};

class NoteManager : public ResourceManager {
 public:
  explicit NoteManager(EditorWindow& window) : ResourceManager(window, QStringLiteral("notes/")) {}
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64,
                                           bool isDirectory) override {
    if (isDirectory || StringExtensions::PathExtension(name) != "txt") return nullptr;
    auto note = std::make_shared<Note>(editorWindow());
    note->whileRead = whileRead;
    note->directory = directory();
    note->resName = StringExtensions::PathFileNoExtension(name);
    note->resModified = modified;
    return note;
  }
  int CompareResources(const Resource& a, const Resource& b) const override { return a.resName.compare(b.resName); }
  std::shared_ptr<std::function<void()>> whileRead = std::make_shared<std::function<void()>>();
};

// A subscriber that holds edits of one record.
class EditingSubscriber : public Subscriber {
 public:
  bool HoldsEditsOf(const Resource& record) const override { return &record == editing; }
  const Resource* editing = nullptr;
};

QDateTime At(int minute) { return QDateTime(QDate(2026, 1, 1), QTime(10, minute), Qt::UTC); }

struct ManagerSetup {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  NoteManager manager{window};
  EditingSubscriber subscriber;

  void Put(const QString& name, const QByteArray& text, int minute) {
    vestro.files.insert("notes/" + name, text);
    window.modified.insert("notes/" + name, At(minute));
  }
  // Lists a.txt and b.txt ("A", "B") for the subscriber; b's note.
  std::shared_ptr<Note> ListAAndB() {
    window.directories = {"notes/"};
    Put("a.txt", "A", 1);
    Put("b.txt", "B", 1);
    manager.Subscribe(&subscriber);
    if (!EventLoopWait::Until([this] { return window.idle(); }, 5000) || manager.List().size() != 2) return nullptr;
    return std::static_pointer_cast<Note>(manager.List()[1]);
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

  // Another client's change to b is seen by its date, and, made within the second the last
  // listing gave (the controller dates to the second), by its size.
  void changeSeenByDateOrSize_data() {
    QTest::addColumn<int>("minute");
    QTest::newRow("dated later") << 2;
    QTest::newRow("same date, another size") << 1;
  }
  void changeSeenByDateOrSize() {
    QFETCH(int, minute);
    ManagerSetup s;
    const std::shared_ptr<Note> b = s.ListAAndB();
    QVERIFY(b);
    s.subscriber.told.clear();
    s.Put("b.txt", "B, theirs", minute);
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, QStringList{"5:b"});
    QCOMPARE(b->text, QByteArray("B, theirs"));
  }

  // A listing finds b's file changed: b is read into a copy, which b takes only where it holds
  // no edits once the copy is read (typed before or while it is read, held by a subscriber) and
  // was not stored meanwhile. Typed on, b keeps what was typed over what the file holds now, its
  // time and what a Revert brings back. Held by a subscriber, or stored meanwhile, b keeps its old
  // time; once the edits are gone, the next listing reads it.
  void changedFileIsReadIntoACopy_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("kept");  // what b holds after the listing
    QTest::newRow("none") << "none" << QByteArray("B2");
    QTest::newRow("typed before") << "typed before" << QByteArray("mine");
    QTest::newRow("typed while read") << "typed while read" << QByteArray("mine");
    QTest::newRow("stored while read") << "stored while read" << QByteArray("mine");
    QTest::newRow("held by a subscriber") << "held by a subscriber" << QByteArray("B");
  }
  void changedFileIsReadIntoACopy() {
    QFETCH(QString, edit);
    QFETCH(QByteArray, kept);
    ManagerSetup s;
    const std::shared_ptr<Note> b = s.ListAAndB();
    QVERIFY(b);
    s.subscriber.told.clear();
    s.Put("b.txt", "B2", 2);
    if (edit == "typed before") b->text = "mine";
    if (edit == "held by a subscriber") s.subscriber.editing = b.get();
    *s.manager.whileRead = [&] {
      if (edit == "typed while read") b->text = "mine";
      if (edit == "stored while read") {
        b->text = "mine";
        b->Store();
      }
    };
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    *s.manager.whileRead = nullptr;
    QCOMPARE(s.manager.List()[1].get(), b.get());
    QCOMPARE(b->text, kept);
    QCOMPARE(s.subscriber.told, QStringList{edit == "none" ? "5:b" : "3:a b"});
    const bool typed = edit.startsWith("typed");
    QCOMPARE(b->resModified, edit == "none" || typed ? At(2) : At(1));
    QCOMPARE(b->Touched(), typed);
    if (edit == "none") return;
    if (typed) {
      // Reverted, b holds what its file holds now, with no listing more.
      s.manager.RevertResource(b);
      QCOMPARE(b->text, QByteArray("B2"));
      QVERIFY(!b->Touched());
      return;
    }

    // The edits gone (no longer held), the next listing reads the file as it is.
    s.subscriber.editing = nullptr;
    s.subscriber.told.clear();
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(b->text, s.vestro.files.value("notes/b.txt"));
    QCOMPARE(s.subscriber.told, QStringList{"5:b"});
    QVERIFY(!b->Touched());
  }

  // A listing that does not find a record where it was read or stored leaves it listed while it
  // holds edits (a rename not stored, one added and never stored, edits whose file has gone), and
  // makes no record anew for the file of a renamed one; a record without edits whose file has
  // gone (read, stored, or never read) goes. The listing writes nothing.
  void recordWithEditsOutlivesAListingThatMissesIt_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("renamed, not stored") << "renamed" << QStringList{"3:a z"} << QStringList{"a", "z"};
    QTest::newRow("added, never stored") << "added" << QStringList{"3:a b n"} << QStringList{"a", "b", "n"};
    QTest::newRow("added and stored, its file gone") << "stored" << QStringList{"4:n"} << QStringList{"a", "b"};
    QTest::newRow("typed, its file gone") << "typed" << QStringList{"3:a b"} << QStringList{"a", "b"};
    QTest::newRow("no edits, its file gone") << "gone" << QStringList{"4:b"} << QStringList{"a"};
    QTest::newRow("never read, its file gone") << "unread" << QStringList{"4:b"} << QStringList{"a"};
  }
  void recordWithEditsOutlivesAListingThatMissesIt() {
    QFETCH(QString, change);
    QFETCH(QStringList, told);
    QFETCH(QStringList, names);
    ManagerSetup s;
    s.window.directories = {"notes/"};
    s.Put("a.txt", "A", 1);
    s.Put("b.txt", "B", 1);
    if (change == "unread") s.vestro.errors.insert("notes/b.txt", 500);
    s.manager.Subscribe(&s.subscriber);
    QTRY_VERIFY(s.window.idle());
    const auto b = std::static_pointer_cast<Note>(s.manager.List()[1]);
    QCOMPARE(bool(b->mOriginal), change != "unread");
    const auto n = std::make_shared<Note>(s.window);
    n->directory = "notes/";
    n->resName = "n";
    n->text = "N";
    if (change == "renamed") b->resName = "z";
    if (change == "added" || change == "stored") s.manager.AddResource(n, change == "stored");
    QTRY_VERIFY(s.window.idle());
    if (change == "typed") b->text = "mine";
    if (change == "typed" || change == "gone" || change == "unread") s.vestro.files.remove("notes/b.txt");
    if (change == "stored") s.vestro.files.remove("notes/n.txt");
    const QMap<QString, QByteArray> files = s.vestro.files;
    s.subscriber.told.clear();
    s.window.log.clear();
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, told);
    QCOMPARE(s.Names(), names);
    QCOMPARE(s.manager.List().contains(b), change != "gone" && change != "unread");
    QCOMPARE(s.manager.List().contains(n), change == "added");
    QCOMPARE(s.vestro.files, files);
    QVERIFY2(s.window.log.filter(QRegularExpression("^(store|delete)")).isEmpty(), qPrintable(s.window.log.join('\n')));
  }

  // A record whose file a change not answered in time may have taken away (a deletion given up,
  // its edits kept) is decided by the first listing asked after it: its file listed, as it was or
  // changed, it keeps a stored copy (the file's, read under its edits); not listed, it is a record
  // never stored, its edits kept, its subscribers told and the asker too, once. A listing running
  // as this is asked read the folder before it: it decides nothing, and another follows it.
  void fileInDoubtIsDecidedByTheListingAfter_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("gone");
    QTest::newRow("gone") << "gone" << false << QStringList{"5:b"} << true;
    QTest::newRow("listed as it was") << "as it was" << false << QStringList{"3:a b"} << false;
    QTest::newRow("listed changed") << "changed" << false << QStringList{"3:a b"} << false;
    QTest::newRow("gone, asked while a listing runs") << "gone" << true << QStringList{"3:a b", "5:b"} << true;
  }
  void fileInDoubtIsDecidedByTheListingAfter() {
    QFETCH(QString, file);
    QFETCH(bool, running);
    QFETCH(QStringList, told);
    QFETCH(bool, gone);
    ManagerSetup s;
    const std::shared_ptr<Note> b = s.ListAAndB();
    QVERIFY(b);
    b->text = "mine";
    s.subscriber.told.clear();
    int goneTold = 0;
    if (running) s.manager.Refresh();
    s.manager.DecideAtListingAfter(b, [&](const Resource& record) {
      QCOMPARE(&record, b.get());
      ++goneTold;
    });
    if (file == "gone") s.vestro.files.remove("notes/b.txt");
    if (file == "changed") s.Put("b.txt", "B2", 2);
    if (!running) s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.subscriber.told, told);
    QCOMPARE(s.Names(), (QStringList{"a", "b"}));
    QCOMPARE(b->text, QByteArray("mine"));
    QCOMPARE(s.manager.NeverStored(*b), gone);
    QCOMPARE(goneTold, gone ? 1 : 0);
    if (!gone) QCOMPARE(static_cast<const Note&>(*b->mOriginal).text, s.vestro.files.value("notes/b.txt"));
    // Decided once: a later listing tells no one again.
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(goneTold, gone ? 1 : 0);
    QVERIFY(s.manager.List().contains(b));
  }

  // A record stored after a listing was asked for, whose folder was read before the store made
  // the file, the listing ending after the store: it stays listed, as the next listing finds it.
  void recordStoredSinceTheListingWasAskedForStays_data() {
    QTest::addColumn<bool>("added");
    QTest::newRow("added, stored once asked") << true;
    QTest::newRow("its file gone, typed and stored once asked") << false;
  }
  void recordStoredSinceTheListingWasAskedForStays() {
    QFETCH(bool, added);
    ManagerSetup s;
    std::shared_ptr<Note> record = s.ListAAndB();
    QVERIFY(record);
    if (added) {
      record = std::make_shared<Note>(s.window);
      record->directory = "notes/";
      record->resName = "n";
      s.manager.AddResource(record, false);
    } else {
      s.vestro.files.remove("notes/b.txt");
    }
    record->text = "mine";
    s.subscriber.told.clear();
    // The listing is queued ahead of the store: it reads the folder first, and its end comes after.
    s.manager.Refresh();
    record->Store();
    QTRY_VERIFY(s.window.idle());
    QVERIFY(s.vestro.files.contains(record->Path()));
    QVERIFY2(s.manager.List().contains(record), qPrintable(s.subscriber.told.join(' ')));
    QVERIFY(s.subscriber.told.filter(QRegularExpression("^4:")).isEmpty());
    // The next listing finds its file.
    s.manager.Refresh();
    QTRY_VERIFY(s.window.idle());
    QVERIFY(s.manager.List().contains(record));
    QCOMPARE(s.Names(), added ? QStringList({"a", "b", "n"}) : QStringList({"a", "b"}));
  }

  void missingDirectoryIsCreatedThenListed() {
    ManagerSetup s;
    s.manager.Subscribe(&s.subscriber);
    // Something else was waiting behind the listing: creation and relisting go ahead of it.
    bool laterRan = false;
    s.window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { laterRan = true; }, QVariant()));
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
