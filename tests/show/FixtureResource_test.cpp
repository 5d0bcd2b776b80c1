#include <QTemporaryDir>
#include <QTest>

#include "FixtureResource.h"
#include "GDTFHelpers.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"

namespace {
using json = nlohmann::ordered_json;

json FixtureDescription(const char* uuid, const char* attributeName = "Dim") {
  return json::parse(std::string(R"({"uuid":")") + uuid +
                     R"(","channelCount":2,"channels":[[{"channel":1,"attribute":"Dimmer","functions":[{"name":")" +
                     attributeName + R"("}],"size":1}]]})");
}

struct Setup {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  FixtureResourceManager fixtures{window};

  std::shared_ptr<FixtureResource> NewProfile(const char* uuid) {
    auto record = std::make_shared<FixtureResource>(window);
    record->uuid = quint32(QString(uuid).toUInt(nullptr, 16));
    record->resName = uuid;
    record->directory = QString("fixtures/") + uuid + "/";
    record->json = FixtureDescription(uuid);
    return record;
  }
  void PutProfile(const QString& folder, const QByteArray& profileJson, int minute = 0) {
    window.directories.insert("fixtures/" + folder + "/");
    window.modified.insert("fixtures/" + folder + "/", QDateTime(QDate(2026, 1, 1), QTime(9, minute), Qt::UTC));
    vestro.files.insert("fixtures/" + folder + "/profile.json", profileJson);
  }
  QStringList Writes() const { return window.log.filter(QRegularExpression("^(store|delete)")); }
};
}  // namespace

class FixtureResourceTest : public QObject {
  Q_OBJECT

 private slots:
  void listingMakesRecordsForProfileFoldersOnly() {
    Setup s;
    s.window.directories = {"fixtures/",          "fixtures/0A1B2C3D/", "fixtures/0a1b2c3e/",
                            "fixtures/00000000/", "fixtures/1234567/",  "fixtures/123456789/"};
    s.vestro.files.insert("fixtures/patch.cfg", "patch = ();\n");
    s.vestro.files.insert("fixtures/0A1B2C3D/profile.json",
                          QByteArray::fromStdString(FixtureDescription("0A1B2C3D").dump()));
    // The description, not the folder name, gives the identifier.
    s.vestro.files.insert("fixtures/0a1b2c3e/profile.json",
                          QByteArray::fromStdString(FixtureDescription("0A1B2C3F").dump()));
    Subscriber subscriber;
    s.fixtures.Subscribe(&subscriber);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(subscriber.told, QStringList({"2:", "1:0A1B2C3D 0a1b2c3e"}));
    QVERIFY(s.fixtures.FixtureWithUUID(0x0A1B2C3F));
    QCOMPARE(s.fixtures.FixtureWithUUID(0x0A1B2C3F)->directory, QString("fixtures/0a1b2c3e/"));
    QVERIFY(!s.fixtures.FixtureWithUUID(0x0A1B2C3E));
    QVERIFY(s.fixtures.FixtureWithUUID(0x0A1B2C3D)->valid);
  }

  // Listing again keeps the records it already has: nothing is made, loaded or reported anew.
  void relistingKeepsRecords() {
    Setup s;
    s.window.directories = {"fixtures/"};
    s.PutProfile("0A1B2C3D", QByteArray::fromStdString(FixtureDescription("0A1B2C3D").dump()));
    Subscriber subscriber;
    s.fixtures.Subscribe(&subscriber);
    QTRY_VERIFY(s.window.idle());
    const auto first = s.fixtures.List().value(0);
    s.window.log.clear();
    s.fixtures.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(subscriber.told, QStringList({"2:", "1:0A1B2C3D", "3:0A1B2C3D"}));
    QCOMPARE(s.fixtures.List().value(0), first);
    QCOMPARE(s.window.log.filter("load ").size(), 0);
  }

  void loadOutcomes_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasJson");
    QTest::addColumn<quint32>("uuid");
    QTest::newRow("description") << QByteArray::fromStdString(FixtureDescription("0A1B2C3E").dump()) << true << true
                                 << quint32(0x0A1B2C3E);
    QTest::newRow("no uuid: description kept, not valid")
        << QByteArray(R"({"name":"x"})") << false << true << quint32(0);
    QTest::newRow("uuid with trailing junk") << QByteArray(R"({"uuid":"1Fzz"})") << true << true << quint32(0x1F);
    QTest::newRow("uuid beyond 32 bits") << QByteArray(R"({"uuid":"123456789"})") << true << true
                                         << quint32(0x23456789);
    QTest::newRow("uuid not hexadecimal") << QByteArray(R"({"uuid":"xyz"})") << true << true << quint32(0);
    QTest::newRow("missing file") << QByteArray() << false << false << quint32(0);
    QTest::newRow("not JSON") << QByteArray("{") << false << false << quint32(0);
    QTest::newRow("not an object") << QByteArray("[1]") << false << false << quint32(0);
    QTest::newRow("nested 100,000 levels") << QByteArray(R"({"uuid":"1F","a":)") + QByteArray("[").repeated(100000) +
                                                  QByteArray("]").repeated(100000) + "}"
                                           << false << false << quint32(0);
  }

  void loadOutcomes() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    Setup s;
    if (!content.isEmpty()) s.vestro.files.insert("fixtures/0A1B2C3D/profile.json", content);
    auto record = std::static_pointer_cast<FixtureResource>(s.fixtures.CreateResource("0A1B2C3D/", {}, 0, true));
    int told = 0;
    record->Load([&](Resource&) { ++told; });
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(told, 1);
    QCOMPARE(record->valid, valid);
    QTEST(record->json.is_object(), "hasJson");
    QTEST(record->uuid, "uuid");
    QCOMPARE(bool(record->mOriginalResource()), valid);
  }

  void storeWritesDescriptionProfileAndImages() {
    QTemporaryDir source;
    QVERIFY(QDir(source.path()).mkpath("wheels"));
    QFile gobo(source.path() + "/wheels/gobo1.png");
    QVERIFY(gobo.open(QIODevice::WriteOnly));
    gobo.write("\x89PNG-1");
    gobo.close();
    Setup s;
    auto record = s.NewProfile("0A1B2C3D");
    record->sourceDirectory = source.path();
    record->mediaList = {"gobo1", "gobo2", "../../escape", "gobo1"};
    s.fixtures.AddResource(record, true);
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes(), QStringList({"store fixtures/0A1B2C3D/profile.json", "store fixtures/0A1B2C3D/profile.cfg",
                                      "store fixtures/0A1B2C3D/gobo1.png", "store fixtures/0A1B2C3D/gobo1.png"}));
    QCOMPARE(json::parse(s.vestro.files.value("fixtures/0A1B2C3D/profile.json").toStdString()), record->json);
    QCOMPARE(s.vestro.files.value("fixtures/0A1B2C3D/profile.cfg"),
             GDTFHelpers::MakeCFGFromJSON(record->json)->StringValue(0));
    QCOMPARE(s.vestro.files.value("fixtures/0A1B2C3D/gobo1.png"), QByteArray("\x89PNG-1"));
    QVERIFY(!record->Touched());
    s.window.log.clear();
    record->Store();  // unchanged
    QVERIFY(s.Writes().isEmpty());
  }

  // A description changed in place is stored, although the identifier stayed.
  void changedDescriptionIsAChange() {
    Setup s;
    auto record = s.NewProfile("0A1B2C3D");
    record->Store();
    QTRY_VERIFY(s.window.idle());
    s.window.log.clear();
    record->json["channels"][0][0]["functions"][0]["name"] = "Intensity";
    QVERIFY(record->Touched());
    record->Store();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes().size(), 2);
    QVERIFY(s.vestro.files.value("fixtures/0A1B2C3D/profile.cfg").contains("Intensity"));
    record->json["channels"][0][0]["functions"][0]["name"] = "Other";
    record->Revert();
    QCOMPARE(record->json, record->mOriginalResource()->json);
    QCOMPARE(QString::fromStdString(record->json["channels"][0][0]["functions"][0]["name"].get<std::string>()),
             QString("Intensity"));
  }

  // A profile a listing finds changed under edits is read again into a copy: the record, the same
  // object, takes the file's identifier and description where they were not typed and keeps what
  // was typed; the file as it is now is what Revert goes back to.
  void changedProfileIsReadUnderEdits_data() {
    QTest::addColumn<QString>("typed");  // "identifier" or "description"
    QTest::newRow("identifier typed") << "identifier";
    QTest::newRow("description typed") << "description";
  }
  void changedProfileIsReadUnderEdits() {
    QFETCH(QString, typed);
    const json mine = FixtureDescription("0A1B2C3D", "Mine");
    const json theirs = FixtureDescription("0A1B2C3F", "Theirs");
    Setup s;
    s.window.directories = {"fixtures/"};
    s.PutProfile("0A1B2C3D", QByteArray::fromStdString(FixtureDescription("0A1B2C3D").dump()));
    s.fixtures.Subscribe(nullptr);
    QTRY_VERIFY(s.window.idle());
    const auto record = std::static_pointer_cast<FixtureResource>(s.fixtures.List().value(0));
    QVERIFY(record && !record->Touched());
    if (typed == "identifier") record->uuid = 0x0A1B2C3E;
    if (typed == "description") record->json = mine;
    s.PutProfile("0A1B2C3D", QByteArray::fromStdString(theirs.dump()), 5);
    s.fixtures.Refresh();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.fixtures.List().value(0), record);
    QCOMPARE(record->uuid, typed == "identifier" ? quint32(0x0A1B2C3E) : quint32(0x0A1B2C3F));
    QCOMPARE(record->json, typed == "description" ? mine : theirs);
    QVERIFY(record->Touched());
    record->Revert();
    QCOMPARE(record->uuid, quint32(0x0A1B2C3F));
    QCOMPARE(record->json, theirs);
  }

  // A profile that cannot be made writes nothing, not even the description; the edits stay unsaved.
  void unconvertibleDescriptionWritesNothing_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::newRow("no channels") << QByteArray(R"({"uuid":"0A1B2C3D"})");
    QTest::newRow("no description") << QByteArray("null");
  }

  void unconvertibleDescriptionWritesNothing() {
    QFETCH(QByteArray, description);
    Setup s;
    auto record = s.NewProfile("0A1B2C3D");
    record->json = json::parse(description.toStdString());
    record->Store();
    QVERIFY(s.window.idle());
    QVERIFY(s.Writes().isEmpty());
    QVERIFY(record->Touched());
  }

  void deleteQueuesTheFolder() {
    Setup s;
    s.NewProfile("0A1B2C3D")->Delete();
    QTRY_VERIFY(s.window.idle());
    QCOMPARE(s.Writes(), QStringList{"delete fixtures/0A1B2C3D/"});
  }

  void sortAndLookup() {
    Setup s;
    for (const char* id : {"90000000", "10000000", "7FFFFFFF", "10000000"})
      s.fixtures.AddResource(s.NewProfile(id), false);
    QStringList order;
    for (const auto& r : s.fixtures.List()) order << r->resName;
    QCOMPARE(order, QStringList({"10000000", "10000000", "7FFFFFFF", "90000000"}));
    QCOMPARE(s.fixtures.FixtureWithUUID(0x10000000), std::static_pointer_cast<FixtureResource>(s.fixtures.List()[0]));
    QVERIFY(!s.fixtures.FixtureWithUUID(0x12345678));
  }
};

VS_TEST(FixtureResourceTest)
#include "FixtureResource_test.moc"
