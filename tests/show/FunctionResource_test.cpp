#include <QTest>
#include <nlohmann/json.hpp>
#include <optional>

#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "ShowTestDoubles.h"
#include "transport/ListenerErrors.h"
#include "TestRegistry.h"

namespace {
struct FunctionSetup {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  FunctionResourceManager functions{window, false};
  FunctionResourceManager handlers{window, true};

  std::shared_ptr<FunctionResource> Make(FunctionResourceManager& manager, const QString& fileName) {
    return std::static_pointer_cast<FunctionResource>(manager.CreateResource(fileName, QDateTime(), 0, false));
  }
  // Loads `content` as functions/<fileName> and waits for the queue.
  std::shared_ptr<FunctionResource> Loaded(const QString& fileName, const QByteArray& content) {
    vestro.files.insert("functions/" + fileName, content);
    auto record = Make(functions, fileName);
    bool told = false;
    record->Load([&](Resource& r) { told = &r == record.get(); });
    // A queue that never ends is told by the wait; the checks that follow fail on it.
    (void)EventLoopWait::Until([&] { return window.idle(); });
    if (!told) qWarning("loaded delegate not called");
    window.log.clear();
    return record;
  }
};
}  // namespace

class FunctionResourceTest : public QObject {
  Q_OBJECT

 private slots:
  void createResourceFromEntry_data() {
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("isDirectory");
    QTest::addColumn<QString>("resName");  // null: no record
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::newRow("function") << false << "press.code" << false << "press"
                              << ""
                              << "press";
    QTest::newRow("extension upper case") << false << "press.CODE" << false << "press"
                                          << ""
                                          << "press";
    QTest::newRow("other extension") << false << "press.txt" << false << QString() << ""
                                     << "";
    QTest::newRow("folder") << false << "press.code" << true << QString() << ""
                            << "";
    QTest::newRow("no extension") << false << "code" << false << QString() << ""
                                  << "";
    QTest::newRow("handler") << true << "station.press.code" << false << "station.press"
                             << "station"
                             << "press";
    QTest::newRow("handler, second dot dropped") << true << "a.b.c.code" << false << "a.b.c"
                                                 << "a"
                                                 << "b";
  }

  void createResourceFromEntry() {
    QFETCH(bool, eventMode);
    QFETCH(QString, entry);
    QFETCH(bool, isDirectory);
    QFETCH(QString, resName);
    FunctionSetup s;
    FunctionResourceManager& manager = eventMode ? s.handlers : s.functions;
    const QDateTime when(QDate(2026, 2, 3), QTime(4, 5), Qt::UTC);
    const auto record =
        std::dynamic_pointer_cast<FunctionResource>(manager.CreateResource(entry, when, 9, isDirectory));
    QCOMPARE(bool(record), !resName.isNull());
    if (!record) return;
    QCOMPARE(record->resName, resName);
    QTEST(record->className, "className");
    QTEST(record->name, "name");
    QCOMPARE(record->directory, QString(eventMode ? "handlers/" : "functions/"));
    QCOMPARE(record->resModified, when);
    QVERIFY(!record->valid);
    QVERIFY(record->Touched());  // no snapshot yet
  }

  void loadReadsMembers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("language");
    QTest::newRow("all members")
        << QByteArray(
               R"({"returns":"n","params":"a, b","name":"add","language":"JavaScript","code":"return a+b;","class":""})")
        << true << "add"
        << "return a+b;" << qint64(1);
    QTest::newRow("no language is Talvic") << QByteArray(R"({"name":"x"})") << true << "x"
                                           << "" << qint64(0);
    QTest::newRow("talvic any case") << QByteArray(R"({"name":"x","language":"talvic"})") << true << "x"
                                     << "" << qint64(0);
    QTest::newRow("javascript any case") << QByteArray(R"({"name":"x","language":"javascript"})") << true << "x"
                                         << "" << qint64(1);
    QTest::newRow("other language") << QByteArray(R"({"name":"x","language":"Lua"})") << true << "x"
                                    << "" << qint64(1);
    QTest::newRow("no name: empty, not the file's") << QByteArray(R"({"code":"go"})") << true << ""
                                                    << "go" << qint64(0);
    QTest::newRow("number and flag as text") << QByteArray(R"({"name":12,"code":true})") << true << "12"
                                             << "true" << qint64(0);
    QTest::newRow("list member empty") << QByteArray(R"({"name":[1],"code":{}})") << true << ""
                                       << "" << qint64(0);
    QTest::newRow("empty file") << QByteArray() << false << "fn"
                                << "" << qint64(0);
    QTest::newRow("not JSON") << QByteArray("{\"name\":") << false << "fn"
                              << "" << qint64(0);
    QTest::newRow("not an object") << QByteArray("[\"name\"]") << false << "fn"
                                   << "" << qint64(0);
    QTest::newRow("bad UTF-8") << QByteArray("{\"name\":\"\xff\"}") << false << "fn"
                               << "" << qint64(0);
  }

  void loadReadsMembers() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    FunctionSetup s;
    const auto record = s.Loaded("fn.code", content);
    QCOMPARE(record->valid, valid);
    QTEST(record->name, "name");
    QTEST(record->code, "code");
    QTEST(record->language, "language");
    QCOMPARE(record->Touched(), !valid);  // a loaded record matches its snapshot
  }

  void missingFileStillCallsBack() {
    FunctionSetup s;
    auto record = s.Make(s.functions, "gone.code");
    int told = 0;
    record->Load([&](Resource&) { ++told; });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(told, 1);
    QVERIFY(!record->valid);
    QVERIFY(!record->mOriginalResource());
  }

  void storeWritesMembersInOrder_data() {
    QTest::addColumn<qint64>("language");
    QTest::addColumn<QString>("written");
    QTest::newRow("JavaScript") << qint64(1) << "JavaScript";
    QTest::newRow("Talvic") << qint64(0) << "Talvic";
    QTest::newRow("other value") << qint64(7) << "Talvic";
  }

  void storeWritesMembersInOrder() {
    QFETCH(qint64, language);
    QFETCH(QString, written);
    FunctionSetup s;
    auto record = s.Make(s.handlers, "station.press.code");
    record->code = "say \"hi\"\n";
    record->language = language;
    record->parameters = "x";
    record->returns = "nothing";
    record->Store();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.window.log.filter(QRegularExpression("^(store|delete)")),
             QStringList{"store handlers/station.press.code"});
    const auto json = nlohmann::ordered_json::parse(s.vestro.files.value("handlers/station.press.code").toStdString());
    QStringList keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, QStringList({"class", "code", "language", "name", "params", "returns"}));
    QCOMPARE(QString::fromStdString(json["class"].get<std::string>()), QString("station"));
    QCOMPARE(QString::fromStdString(json["code"].get<std::string>()), QString("say \"hi\"\n"));
    QCOMPARE(QString::fromStdString(json["language"].get<std::string>()), written);
    QCOMPARE(QString::fromStdString(json["name"].get<std::string>()), QString("press"));
    QVERIFY(!record->Touched());
  }

  // The new file is written first; the old one goes only once that store succeeded.
  void renameStoresNewThenDeletesOld() {
    FunctionSetup s;
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    record->name = "beta";
    record->resName = "beta";
    QCOMPARE(record->oldName(), QString("alpha"));
    QList<qint64> results;
    record->Store([&](qint64 result, bool, const FunctionResource*, const QStringList&,
                      const std::shared_ptr<Resource>&) { results << result; });
    QCOMPARE(record->oldName(), QString("beta"));
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.window.log.filter(QRegularExpression("^(store|delete)")),
             QStringList({"store functions/beta.code", "delete functions/alpha.code"}));
    QCOMPARE(results, QList<qint64>{0});
    QVERIFY(!s.vestro.files.contains("functions/alpha.code"));
    QVERIFY(s.vestro.files.contains("functions/beta.code"));
    QVERIFY(!record->Touched());
  }

  // A store that fails keeps the old file and leaves the function changed, so that the next
  // store tries again; the same when the old file cannot be deleted.
  void failedRenameKeepsTheFunction_data() {
    QTest::addColumn<bool>("storeFails");
    QTest::newRow("store fails") << true;
    QTest::newRow("deletion fails") << false;
  }
  void failedRenameKeepsTheFunction() {
    QFETCH(bool, storeFails);
    FunctionSetup s;
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    if (storeFails) {
      s.window.storeErrors.insert("functions/beta.code", 507);
    } else {
      s.window.requestErrors.insert("functions/alpha.code", 403);
    }
    record->name = "beta";
    record->resName = "beta";
    QList<qint64> results;
    bool oldFileLeft = storeFails;
    record->Store(
        [&](qint64 result, bool left, const FunctionResource*, const QStringList&, const std::shared_ptr<Resource>&) {
          results << result;
          oldFileLeft = left;
        });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(results, QList<qint64>{storeFails ? 507 : 403});
    QCOMPARE(oldFileLeft, !storeFails);
    QVERIFY(s.vestro.files.contains("functions/alpha.code"));
    QCOMPARE(s.window.log.filter(QRegularExpression("^delete")).size(), storeFails ? 0 : 1);
    QVERIFY(record->Touched());
    QCOMPARE(record->oldName(), QString("alpha"));

    // The next store writes it again once the peer takes it.
    s.window.storeErrors.clear();
    s.window.requestErrors.clear();
    results.clear();
    record->Store([&](qint64 result, bool, const FunctionResource*, const QStringList&,
                      const std::shared_ptr<Resource>&) { results << result; });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(results, QList<qint64>{0});
    QVERIFY(!s.vestro.files.contains("functions/alpha.code"));
    QVERIFY(!record->Touched());
  }

  // Renamed and stored, then renamed and stored again while the first store is out. Each store
  // replaces also the file the one still out was to replace, unless another listed function has
  // taken it since; a refusal puts back what was stored before it, and `before` tells the function
  // as stored before the store.
  void renamedAgainWhileStoreIsOut_data() {
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("alphaClaimed");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<qint64>>("results");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("stored");
    QTest::newRow("both stored") << QStringList() << false << QStringList{"functions/gamma.code"} << QList<qint64>{0, 0}
                                 << QStringList{"alpha", "beta"} << "gamma";
    QTest::newRow("first refused") << QStringList{"functions/beta.code"} << false << QStringList{"functions/gamma.code"}
                                   << QList<qint64>{507, 0} << QStringList{"alpha", "alpha"} << "gamma";
    QTest::newRow("first refused, its old name taken since")
        << QStringList{"functions/beta.code"} << true << QStringList{"functions/alpha.code", "functions/gamma.code"}
        << QList<qint64>{507, 0} << QStringList{"alpha", "alpha"} << "gamma";
    QTest::newRow("both refused") << QStringList{"functions/beta.code", "functions/gamma.code"} << false
                                  << QStringList{"functions/alpha.code"} << QList<qint64>{507, 507}
                                  << QStringList{"alpha", "alpha"} << "alpha";
  }
  void renamedAgainWhileStoreIsOut() {
    QFETCH(QStringList, refused);
    QFETCH(bool, alphaClaimed);
    FunctionSetup s;
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    for (const QString& path : refused) s.window.storeErrors.insert(path, 507);
    QList<qint64> results;
    QStringList before;
    const auto done = [&](qint64 result, bool, const FunctionResource* stored, const QStringList&,
                          const std::shared_ptr<Resource>&) {
      results << result;
      before << (stored ? stored->name : QString());
    };
    const auto claimed = [alphaClaimed](const QString& path) {
      return alphaClaimed && path == QLatin1String("functions/alpha.code");
    };
    record->name = record->resName = "beta";
    record->Store(done, claimed);
    record->name = record->resName = "gamma";
    record->Store(done, claimed);
    QTRY_VERIFY(s.window.idle());
    QTEST(results, "results");
    QTEST(before, "before");
    QTEST(QStringList(s.vestro.files.keys()), "files");
    QTEST(record->oldName(), "stored");
    // Changed still only when nothing of it was stored.
    QCOMPARE(record->Touched(), refused.size() == 2);
  }

  void deletionReportsItsOutcome() {
    FunctionSetup s;
    auto record = s.Loaded("f.code", R"({"name":"f"})");
    s.window.requestErrors.insert("functions/f.code", 403);
    qint64 result = -100;
    record->deleteDone = [&](qint64 r, const FunctionResource*) { result = r; };
    record->Delete();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(result, qint64(403));
    QVERIFY(!record->deleteDone);
  }

  // Renamed and stored, and deleted while that store is out, the function dropped at once (as the
  // page drops it): the deletion takes the file it has once the store is answered, the new one
  // when stored, else the old one; never a file another client made under the new name. Its
  // outcome names the function as the file it deleted holds it.
  void deletedWhileItsRenameIsOut_data() {
    QTest::addColumn<qint64>("refusal");   // the store's error; 0: stored
    QTest::addColumn<bool>("othersFile");  // another client holds a file of the new name
    QTest::addColumn<QStringList>("deletions");  // the store's of the old file, then the deletion's
    QTest::addColumn<QString>("deleted");        // the name the outcome is told with
    QTest::newRow("stored") << qint64(0) << false
                            << QStringList{"delete functions/alpha.code", "delete functions/beta.code"}
                            << QStringLiteral("beta");
    QTest::newRow("refused") << qint64(507) << false << QStringList{"delete functions/alpha.code"}
                             << QStringLiteral("alpha");
    QTest::newRow("refused, the name another's")
        << qint64(0) << true << QStringList{"delete functions/alpha.code"} << QStringLiteral("alpha");
  }
  void deletedWhileItsRenameIsOut() {
    QFETCH(qint64, refusal);
    QFETCH(bool, othersFile);
    const QByteArray others = R"({"name":"beta","code":"theirs"})";
    FunctionSetup s;
    s.window.directories = {"functions/"};
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    if (refusal) s.window.storeErrors.insert("functions/beta.code", refusal);
    if (othersFile) s.vestro.files.insert("functions/beta.code", others);
    record->name = record->resName = "beta";
    record->Store();
    qint64 result = -100;
    QString deleted = QStringLiteral("<none>");
    record->deleteDone = [&](qint64 r, const FunctionResource* stored) {
      result = r;
      if (stored) deleted = stored->name;
    };
    record->Delete();
    record.reset();
    QTRY_VERIFY(s.window.idle());
    QTEST(s.window.log.filter(QRegularExpression("^delete ")), "deletions");
    QCOMPARE(result, qint64(0));
    QTEST(deleted, "deleted");
    QVERIFY(!s.vestro.files.contains("functions/alpha.code"));
    QCOMPARE(s.vestro.files.value("functions/beta.code"), othersFile ? others : QByteArray());
  }

  // Renamed onto a name and stored, its code changed and stored again while that store is out:
  // where the rename finds the name another client's, the later store does not write over that
  // file either (both refused as onto a name taken, the function left under its old name); where
  // the rename stored its new file and only its old one could not be deleted, the later store
  // goes onto its own new file (the old one, which it is to delete too, left again).
  void storedAgainBehindARename_data() {
    QTest::addColumn<bool>("othersFile");
    QTest::addColumn<QList<qint64>>("results");
    QTest::addColumn<QString>("betaCode");
    QTest::addColumn<QString>("stored");
    QTest::newRow("the name another's")
        << true << QList<qint64>{ListenerErrors::kNameTaken, ListenerErrors::kNameTaken} << "theirs" << "alpha";
    QTest::newRow("its old file left") << false << QList<qint64>{403, 403} << "y" << "alpha";
  }
  void storedAgainBehindARename() {
    QFETCH(bool, othersFile);
    QFETCH(QString, stored);
    FunctionSetup s;
    s.window.directories = {"functions/"};
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    if (othersFile)
      s.vestro.files.insert("functions/beta.code", R"({"name":"beta","code":"theirs"})");
    else
      s.window.requestErrors.insert("functions/alpha.code", 403);
    QList<qint64> results;
    const auto done = [&](qint64 result, bool, const FunctionResource*, const QStringList&,
                          const std::shared_ptr<Resource>&) { results << result; };
    record->name = record->resName = "beta";
    record->Store(done);
    record->code = "y";
    record->Store(done);
    QTRY_VERIFY(s.window.idle());
    QTEST(results, "results");
    const auto json = nlohmann::json::parse(s.vestro.files.value("functions/beta.code").toStdString());
    QTEST(QString::fromStdString(json["code"].get<std::string>()), "betaCode");
    QVERIFY(s.vestro.files.contains("functions/alpha.code"));
    QTEST(record->oldName(), "stored");
  }

  // Stored under a name (new, or renamed) and renamed and stored again before that store is
  // answered: where the first store wrote nothing (the name found another client's, or its check
  // could not list the folder), the file of that name is not the later store's to delete; it
  // deletes only the file the function has. A store refused that leaves the function under its
  // file keeps that file the later store's to replace.
  void renamedAgainBehindARefusal_data() {
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("othersFile");  // another client holds a file of the first store's name
    QTest::addColumn<qint64>("listError");   // the first check's listing fails so
    QTest::addColumn<qint64>("storeError");  // the first store's write fails so
    QTest::addColumn<QList<qint64>>("results");
    QTest::addColumn<QStringList>("files");
    const QStringList theirs{"functions/beta.code", "functions/gamma.code"};
    QTest::newRow("new, the name another's")
        << true << true << qint64(0) << qint64(0) << QList<qint64>{ListenerErrors::kNameTaken, 0} << theirs;
    QTest::newRow("new, its check unlisted")
        << true << true << qint64(503) << qint64(0) << QList<qint64>{ListenerErrors::kNameUnread, 0} << theirs;
    QTest::newRow("renamed, the name another's")
        << false << true << qint64(0) << qint64(0) << QList<qint64>{ListenerErrors::kNameTaken, 0} << theirs;
    QTest::newRow("renamed, its check unlisted")
        << false << true << qint64(503) << qint64(0) << QList<qint64>{ListenerErrors::kNameUnread, 0} << theirs;
    QTest::newRow("renamed, its write refused")
        << false << false << qint64(0) << qint64(507) << QList<qint64>{507, 0} << QStringList{"functions/gamma.code"};
  }
  void renamedAgainBehindARefusal() {
    QFETCH(bool, isNew);
    QFETCH(bool, othersFile);
    QFETCH(qint64, listError);
    QFETCH(qint64, storeError);
    const QByteArray others = R"({"name":"beta","code":"theirs"})";
    FunctionSetup s;
    s.window.directories = {"functions/"};
    auto record = isNew ? s.Make(s.functions, "beta.code") : s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    if (othersFile) s.vestro.files.insert("functions/beta.code", others);
    if (listError) s.window.listErrors.insert("functions/", listError);
    if (storeError) s.window.storeErrors.insert("functions/beta.code", storeError);
    QList<qint64> results;
    // Only the first store's check meets the failing listing.
    const auto done = [&](qint64 result, bool, const FunctionResource*, const QStringList&,
                          const std::shared_ptr<Resource>&) {
      results << result;
      s.window.listErrors.clear();
    };
    record->name = record->resName = "beta";
    record->Store(done);
    record->name = record->resName = "gamma";
    record->Store(done);
    QTRY_VERIFY(s.window.idle());
    QTEST(results, "results");
    QTEST(QStringList(s.vestro.files.keys()), "files");
    if (othersFile) QCOMPARE(s.vestro.files.value("functions/beta.code"), others);
    QCOMPARE(record->oldName(), QStringLiteral("gamma"));
    QVERIFY(!record->Touched());
  }

  // Stores chained behind one refused that wrote nothing: the file the function holds at a later
  // store's turn, once the stores ahead of it are answered, is that store's to replace; a file of
  // a name another client holds is not.
  void chainedBehindARefusal_data() {
    QTest::addColumn<QStringList>("names");  // stored one after another from "alpha", code edited each time
    QTest::addColumn<bool>("betaTaken");     // another client holds functions/beta.code
    QTest::addColumn<QList<qint64>>("results");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("edit refused, then renamed")
        << QStringList{"alpha", "beta"} << false << QList<qint64>{507, 0} << QStringList{"functions/beta.code"};
    QTest::newRow("edit refused, renamed onto another's, renamed again")
        << QStringList{"alpha", "beta", "gamma"} << true << QList<qint64>{507, ListenerErrors::kNameTaken, 0}
        << QStringList{"functions/beta.code", "functions/gamma.code"};
  }
  void chainedBehindARefusal() {
    QFETCH(QStringList, names);
    QFETCH(bool, betaTaken);
    const QByteArray others = R"({"name":"beta","code":"theirs"})";
    FunctionSetup s;
    s.window.directories = {"functions/"};
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"x"})");
    if (betaTaken) s.vestro.files.insert("functions/beta.code", others);
    s.window.storeErrors.insert("functions/alpha.code", 507);
    QList<qint64> results;
    for (const QString& name : names) {
      record->name = record->resName = name;
      record->code += name;
      record->Store([&](qint64 result, bool, const FunctionResource*, const QStringList&,
                        const std::shared_ptr<Resource>&) { results << result; });
    }
    QTRY_VERIFY(s.window.idle());
    QTEST(results, "results");
    QTEST(QStringList(s.vestro.files.keys()), "files");
    if (betaTaken) QCOMPARE(s.vestro.files.value("functions/beta.code"), others);
    QCOMPARE(record->oldName(), names.constLast());
    QVERIFY(!record->Touched());
  }

  // A deletion removes only a file the function has at its turn: the one it is stored in, or the
  // one it was listed under where its read failed. A new function whose first store was refused
  // (answered before the deletion or while it waits behind it) has none: the file of its name is
  // another client's and stays.
  void deletesOnlyItsOwnFile_data() {
    QTest::addColumn<bool>("listed");       // listed as functions/beta.code, its read refused
    QTest::addColumn<bool>("othersFile");   // new, and another client holds functions/beta.code
    QTest::addColumn<bool>("storeAnswered");  // new: its first store answered before the Delete
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("toldStored");   // the deletion's delegate is given what was stored
    QTest::newRow("new, refused, then deleted") << false << true << true << QStringList{"functions/beta.code"} << false;
    QTest::newRow("new, deleted while its refused store is out")
        << false << true << false << QStringList{"functions/beta.code"} << false;
    QTest::newRow("new, stored, deleted while its store is out") << false << false << false << QStringList{} << true;
    QTest::newRow("listed, its read refused") << true << false << true << QStringList{} << false;
  }
  void deletesOnlyItsOwnFile() {
    QFETCH(bool, listed);
    QFETCH(bool, othersFile);
    QFETCH(bool, storeAnswered);
    const QByteArray others = R"({"name":"beta","code":"theirs"})";
    FunctionSetup s;
    s.window.directories = {"functions/"};
    std::shared_ptr<FunctionResource> record;
    if (listed) {
      s.vestro.errors.insert("functions/beta.code", 503);
      record = s.Loaded("beta.code", others);
      s.vestro.errors.clear();
      QVERIFY(!record->mOriginalResource());
    } else {
      if (othersFile) s.vestro.files.insert("functions/beta.code", others);
      record = s.Make(s.functions, "beta.code");
      record->code = "mine";
      record->Store(nullptr);
      if (storeAnswered) QTRY_VERIFY(s.window.idle());
    }
    std::optional<qint64> told;
    bool toldStored = false;
    record->deleteDone = [&](qint64 result, const FunctionResource* stored) {
      told = result;
      toldStored = stored;
    };
    record->Delete();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(told, std::optional<qint64>(0));
    QTEST(toldStored, "toldStored");
    QTEST(QStringList(s.vestro.files.keys()), "files");
    if (othersFile) QCOMPARE(s.vestro.files.value("functions/beta.code"), others);
  }

  // A listed function whose read failed has its file all the same: a store of it under its name
  // goes onto that file and is not refused as onto another's. Renamed, it leaves that file, which
  // it never read, where it is.
  void unreadListedStoredAsItsOwn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("edited") << "alpha" << QStringList{"functions/alpha.code"};
    QTest::newRow("renamed") << "beta" << QStringList{"functions/alpha.code", "functions/beta.code"};
  }
  void unreadListedStoredAsItsOwn() {
    QFETCH(QString, name);
    FunctionSetup s;
    s.window.directories = {"functions/"};
    s.vestro.errors.insert("functions/alpha.code", 503);
    auto record = s.Loaded("alpha.code", R"({"name":"alpha","code":"theirs"})");
    s.vestro.errors.clear();
    QVERIFY(!record->mOriginalResource());
    record->name = record->resName = name;
    record->code = "mine";
    std::optional<qint64> result;
    record->Store([&](qint64 r, bool, const FunctionResource*, const QStringList&, const std::shared_ptr<Resource>&) {
      result = r;
    });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(result, std::optional<qint64>(0));
    QTEST(QStringList(s.vestro.files.keys()), "files");
    QCOMPARE(nlohmann::json::parse(s.vestro.files.value("functions/" + name + ".code").toStdString())["code"],
             "mine");
    if (name != "alpha")
      QCOMPARE(nlohmann::json::parse(s.vestro.files.value("functions/alpha.code").toStdString())["code"], "theirs");
  }

  // A new function whose first store was made but not answered in time may have written its file,
  // which is its own from then on: stored again it goes onto it, unrefused; deleted it removes it.
  void firstStoreNotAnsweredInTimeKeepsItsFile_data() {
    QTest::addColumn<bool>("made");     // the unanswered store reached the controller
    QTest::addColumn<QString>("then");  // "store" again, or "delete"
    for (const bool made : {true, false})
      for (const char* then : {"store", "delete"})
        QTest::addRow("%s, %s", made ? "made" : "not made", then) << made << QString::fromLatin1(then);
  }
  void firstStoreNotAnsweredInTimeKeepsItsFile() {
    QFETCH(bool, made);
    QFETCH(QString, then);
    const QString file = QStringLiteral("functions/beta.code");
    FunctionSetup s;
    s.window.directories = {"functions/"};
    auto record = s.Make(s.functions, "beta.code");
    record->code = "first";
    s.window.storeErrors.insert(file, ListenerErrors::kNoAnswer);
    std::optional<qint64> result;
    record->Store([&](qint64 r, bool, const FunctionResource*, const QStringList&, const std::shared_ptr<Resource>&) {
      result = r;
    });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(result, std::optional<qint64>(ListenerErrors::kNoAnswer));
    s.window.storeErrors.clear();
    if (made) s.vestro.files.insert(file, record->JSONText());
    if (then == "delete") {
      std::optional<qint64> told;
      record->deleteDone = [&](qint64 r, const FunctionResource*) { told = r; };
      record->Delete();
      QTRY_VERIFY(s.window.idle());
      QCOMPARE(told, std::optional<qint64>(0));
      QCOMPARE(s.window.log.filter(QRegularExpression("^delete")), QStringList{"delete " + file});
      QVERIFY(!s.vestro.files.contains(file));
      return;
    }
    record->code = "second";
    result.reset();
    record->Store([&](qint64 r, bool, const FunctionResource*, const QStringList&, const std::shared_ptr<Resource>&) {
      result = r;
    });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(result, std::optional<qint64>(0));
    QCOMPARE(QStringList(s.vestro.files.keys()), QStringList{file});
    QCOMPARE(nlohmann::json::parse(s.vestro.files.value(file).toStdString())["code"], "second");
    QVERIFY(!record->Touched());
  }

  // A rename whose store was made but not answered in time, read again at the next listing: the
  // listing finds the new file holding what was sent, and the old one, which the store's deletion
  // left or which was taken away before its read; or it was never made. Settled, the rename
  // counts its old file left only where it was read there; until then the function may hold the
  // new name, and after, only where it was made.
  void renameNotAnsweredInTimeSettled_data() {
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("oldFileGone");
    QTest::newRow("old file left") << true << false;
    QTest::newRow("old file gone before its read") << true << true;
    QTest::newRow("never made") << false << false;
  }
  void renameNotAnsweredInTimeSettled() {
    QFETCH(bool, made);
    QFETCH(bool, oldFileGone);
    FunctionSetup s;
    s.window.directories = {"functions/"};
    s.vestro.files.insert("functions/alpha.code", R"({"name":"alpha","code":"x"})");
    Subscriber subscriber;
    s.functions.Subscribe(&subscriber);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.functions.List().size(), 1);
    const auto record = std::static_pointer_cast<FunctionResource>(s.functions.List().constFirst());
    QVERIFY(!s.functions.MayHoldName(*record, "Beta"));
    record->name = record->resName = "beta";
    const std::shared_ptr<Resource> sent = record->Clone();
    s.window.storeErrors.insert("functions/beta.code", ListenerErrors::kNoAnswer);
    QList<qint64> results;
    record->Store([&](qint64 result, bool, const FunctionResource*, const QStringList&,
                      const std::shared_ptr<Resource>&) { results << result; });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(results, QList<qint64>{ListenerErrors::kNoAnswer});
    // Made, or not, all the same.
    if (made) s.vestro.files.insert("functions/beta.code", static_cast<FunctionResource&>(*sent).JSONText());
    QList<bool> left;
    s.functions.ReadAgainAtNextListing(record, sent,
                                       [&](const Resource*, const Resource&, bool oldFileLeft) { left << oldFileLeft; });
    QCOMPARE(record->oldName(), QString("alpha"));
    QVERIFY(s.functions.MayHoldName(*record, "Beta"));
    if (oldFileGone) s.vestro.errors.insert("functions/alpha.code", 404);
    s.functions.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(left, made ? QList<bool>{!oldFileGone} : QList<bool>{});
    QCOMPARE(record->oldName(), made ? QString("beta") : QString("alpha"));
    QCOMPARE(s.functions.MayHoldName(*record, "Beta"), made);
  }

  // A change of letter case is a change: scripts and names tell case apart.
  void caseChangeIsStored_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("code") << "code";
    QTest::newRow("parameters") << "parameters";
    QTest::newRow("returns") << "returns";
    QTest::newRow("class") << "className";
  }

  void caseChangeIsStored() {
    QFETCH(QString, field);
    FunctionSetup s;
    auto record = s.Loaded("f.code", R"({"class":"abc","name":"f","code":"abc","params":"abc","returns":"abc"})");
    QVERIFY(!record->Touched());
    QString& text = field == "code"         ? record->code
                    : field == "parameters" ? record->parameters
                    : field == "returns"    ? record->returns
                                            : record->className;
    text = "aBc";
    QVERIFY(record->Touched());
    record->Store();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.window.log.filter(QRegularExpression("^(store|delete)")), QStringList{"store functions/f.code"});
  }

  void unchangedStoreQueuesNothing() {
    FunctionSetup s;
    auto record = s.Loaded("f.code", R"({"name":"f","code":"x"})");
    record->Store();
    QVERIFY(s.window.idle());
    QVERIFY(s.window.log.isEmpty());
  }

  void revertRestoresSnapshot() {
    FunctionSetup s;
    auto record = s.Loaded("f.code", R"({"name":"f","code":"x","language":"JavaScript"})");
    record->code = "y";
    record->name = "g";
    record->resName = "g";
    record->language = 0;
    record->Revert();
    QCOMPARE(record->code, QString("x"));
    QCOMPARE(record->name, QString("f"));
    QCOMPARE(record->resName, QString("f"));
    QCOMPARE(record->language, qint64(1));
    QVERIFY(!record->Touched());

    auto never = s.Make(s.functions, "n.code");
    never->code = "z";
    never->Revert();  // no snapshot: nothing to go back to
    QCOMPARE(never->code, QString("z"));
  }

  // Renamed and not stored, the function still has its file under the old name: that one goes.
  void deleteQueuesTheStoredFile() {
    FunctionSetup s;
    auto record = s.Loaded("f.code", R"({"name":"f"})");
    record->resName = "renamed";
    record->Delete();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.window.log.filter("delete "), QStringList{"delete functions/f.code"});
  }

  void sortByCharacterCode() {
    FunctionSetup s;
    s.window.directories = {"functions/"};
    s.vestro.files.insert("functions/1.code", R"({"name":"beta"})");
    s.vestro.files.insert("functions/2.code", R"({"name":"alpha"})");
    s.vestro.files.insert("functions/3.code", R"({"name":"Alpha"})");
    s.functions.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    QStringList names;
    for (const auto& r : s.functions.List()) names << static_cast<FunctionResource&>(*r).name;
    QCOMPARE(names, QStringList({"Alpha", "alpha", "beta"}));
  }

  void missingFolderIsCreated() {
    FunctionSetup s;
    s.handlers.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    QVERIFY(s.window.log.contains("mkdir handlers/"));
    QVERIFY(s.handlers.IsValid());
  }

  // A record dropped while its load waits in the queue is not reached by the reply.
  void recordGoneBeforeItsLoad() {
    FunctionSetup s;
    s.vestro.files.insert("functions/f.code", R"({"name":"f"})");
    int told = 0;
    {
      auto record = s.Make(s.functions, "f.code");
      record->Load([&](Resource&) { ++told; });
    }
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(told, 0);
  }
};

VS_TEST(FunctionResourceTest)
#include "FunctionResource_test.moc"
