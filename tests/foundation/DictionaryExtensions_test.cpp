#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <string>

#include "DictionaryExtensions.h"
#include "JsonForms.h"
#include "ProcessorTime.h"
#include "RuntimeException.h"
#include "TestRegistry.h"

using Json = nlohmann::ordered_json;

namespace {
const QString kAbsent = QStringLiteral("absent");

std::optional<QVariantMap> MapOf(const QString& json) {
  if (json == kAbsent) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) qFatal("bad fixture %s", qPrintable(json));
  return document.toVariant().toMap();
}

Json JsonOf(const QString& json) { return json == kAbsent ? Json() : Json::parse(json.toStdString()); }
}  // namespace

class DictionaryExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void deepCloneOfAbsentIsAbsent() {
    QVERIFY(!DictionaryExtensions::DeepClone(std::optional<QVariantMap>()).has_value());
    QVERIFY(DictionaryExtensions::DeepClone(Json()).is_null());
  }

  void deepCloneOfEmptyIsEmpty() {
    const std::optional<QVariantMap> map = DictionaryExtensions::DeepClone(QVariantMap());
    QVERIFY(map.has_value());
    QVERIFY(map->isEmpty());
    const Json json = DictionaryExtensions::DeepClone(Json::object());
    QVERIFY(json.is_object());
    QVERIFY(json.empty());
  }

  void deepCloneIsIndependentAtEveryDepth() {
    const QString fixture = QStringLiteral(R"({"z":0,"a":{"b":1,"list":[1,{"c":1}]}})");
    const QVariantMap source = *MapOf(fixture);
    QVariantMap copy = *DictionaryExtensions::DeepClone(source);
    QVERIFY(DictionaryExtensions::DeepEqual(copy, source));
    QVariantMap inner = copy[QStringLiteral("a")].toMap();
    inner[QStringLiteral("b")] = 2;
    QVariantList list = inner[QStringLiteral("list")].toList();
    list.append(3);
    inner[QStringLiteral("list")] = list;
    copy[QStringLiteral("a")] = inner;
    QCOMPARE(source, *MapOf(fixture));
    QVERIFY(!DictionaryExtensions::DeepEqual(copy, source));

    const Json jsonSource = JsonOf(fixture);
    Json jsonCopy = DictionaryExtensions::DeepClone(jsonSource);
    jsonCopy["a"]["b"] = 2;
    jsonCopy["a"]["list"].push_back(3);
    jsonCopy["a"]["list"][1]["c"] = 2;
    QCOMPARE(QString::fromStdString(jsonSource.dump()), fixture);
    QCOMPARE(QString::fromStdString(DictionaryExtensions::DeepClone(jsonSource).dump()), fixture);  // order kept
  }

  void deepEqual_data() {
    // clang-format off
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("both absent") << kAbsent << kAbsent << true;
    QTest::newRow("absent and empty") << kAbsent << "{}" << false;
    QTest::newRow("empty and empty") << "{}" << "{}" << true;
    QTest::newRow("same content") << R"({"a":1,"b":"x"})" << R"({"a":1,"b":"x"})" << true;
    QTest::newRow("key order") << R"({"a":1,"b":2})" << R"({"b":2,"a":1})" << true;
    QTest::newRow("same start, then another order") << R"({"a":1,"b":2,"c":3})" << R"({"a":1,"c":3,"b":2})" << true;
    QTest::newRow("same start, then another key") << R"({"a":1,"b":2,"c":3})" << R"({"a":1,"c":3,"d":2})" << false;
    QTest::newRow("same start, then another value") << R"({"a":1,"b":2,"c":3})" << R"({"a":1,"c":3,"b":4})" << false;
    QTest::newRow("nested equal") << R"({"k":{"x":1,"y":[1,2]}})" << R"({"k":{"y":[1,2],"x":1}})" << true;
    QTest::newRow("nested differs deep") << R"({"k":{"x":{"z":1}}})" << R"({"k":{"x":{"z":2}}})" << false;
    QTest::newRow("dictionary against number") << R"({"k":{"x":1}})" << R"({"k":1})" << false;
    QTest::newRow("dictionary against list") << R"({"k":{"x":1}})" << R"({"k":[1]})" << false;
    QTest::newRow("lists with equal elements") << R"({"k":[1,"a",null]})" << R"({"k":[1,"a",null]})" << true;
    QTest::newRow("lists in another order") << R"({"k":[1,2]})" << R"({"k":[2,1]})" << false;
    QTest::newRow("lists of other length") << R"({"k":[1,2]})" << R"({"k":[1,2,3]})" << false;
    QTest::newRow("dictionaries inside lists") << R"({"k":[{"a":1,"b":2}]})" << R"({"k":[{"b":2,"a":1}]})" << true;
    QTest::newRow("more keys") << R"({"a":1})" << R"({"a":1,"b":2})" << false;
    QTest::newRow("other key") << R"({"a":1})" << R"({"b":1})" << false;
    QTest::newRow("key case") << R"({"n":1})" << R"({"N":1})" << false;
    QTest::newRow("other number") << R"({"n":1})" << R"({"n":2})" << false;
    QTest::newRow("integer and float") << R"({"n":1})" << R"({"n":1.0})" << true;
    QTest::newRow("fractions") << R"({"n":0.5})" << R"({"n":0.25})" << false;
    QTest::newRow("flag and number") << R"({"n":true})" << R"({"n":1})" << false;
    QTest::newRow("flags") << R"({"n":false})" << R"({"n":false})" << true;
    QTest::newRow("text and number") << R"({"n":"1"})" << R"({"n":1})" << false;
    QTest::newRow("text case") << R"({"n":"abc"})" << R"({"n":"ABC"})" << false;
    QTest::newRow("null and null") << R"({"n":null})" << R"({"n":null})" << true;
    QTest::newRow("null and zero") << R"({"n":null})" << R"({"n":0})" << false;
    QTest::newRow("null and empty text") << R"({"n":null})" << R"({"n":""})" << false;
    // clang-format on
  }
  void deepEqual() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    const std::optional<QVariantMap> mapA = MapOf(a), mapB = MapOf(b);
    QCOMPARE(DictionaryExtensions::DeepEqual(mapA, mapB), equal);
    QCOMPARE(DictionaryExtensions::DeepEqual(mapB, mapA), equal);
    QVERIFY(DictionaryExtensions::DeepEqual(mapA, mapA));
    const Json jsonA = JsonOf(a), jsonB = JsonOf(b);
    QCOMPARE(DictionaryExtensions::DeepEqual(jsonA, jsonB), equal);
    QCOMPARE(DictionaryExtensions::DeepEqual(jsonB, jsonA), equal);
    QVERIFY(DictionaryExtensions::DeepEqual(jsonA, jsonA));
  }

  // Two objects of 100,000 members, one in the other's reverse order, compare without a search
  // of the other's members for each member.
  void deepEqualOfWideObjectsIsQuick() {
    Json forward = Json::object();
    Json backward = Json::object();
    // Straight into the member lists: operator[] would search them.
    auto& first = forward.get_ref<Json::object_t&>();
    auto& second = backward.get_ref<Json::object_t&>();
    for (int i = 0; i < 100000; ++i) first.Container::emplace_back("k" + std::to_string(i), Json(i));
    for (int i = 100000; i-- > 0;) second.Container::emplace_back("k" + std::to_string(i), Json(i));
    const qint64 spent = ProcessorTime::ThreadMsOf([&] {
      QVERIFY(DictionaryExtensions::DeepEqual(forward, backward));
      second.back().second = -1;  // "k0"
      QVERIFY(!DictionaryExtensions::DeepEqual(forward, backward));
    });
    QVERIFY2(spent < JsonForms::kMostProcessorMs, qPrintable(QString::number(spent)));
  }

  // Values that JSON never produces but a QVariantMap may hold.
  void deepEqualOfOtherVariants_data() {
    // clang-format off
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("invalid and null") << QVariant() << QVariant::fromValue(nullptr) << true;
    QTest::newRow("int and unsigned") << QVariant(7) << QVariant(7u) << true;
    QTest::newRow("float and double") << QVariant(1.5f) << QVariant(1.5) << true;
    QTest::newRow("bytes and text") << QVariant(QByteArray("a")) << QVariant(QStringLiteral("a")) << false;
    QTest::newRow("same date") << QVariant(QDate(2024, 3, 15)) << QVariant(QDate(2024, 3, 15)) << true;
    QTest::newRow("other date") << QVariant(QDate(2024, 3, 15)) << QVariant(QDate(2024, 3, 16)) << false;
    QTest::newRow("date and text") << QVariant(QDate(2024, 3, 15)) << QVariant(QStringLiteral("2024-03-15")) << false;
    // clang-format on
  }
  void deepEqualOfOtherVariants() {
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, equal);
    const QVariantMap left{{QStringLiteral("k"), a}}, right{{QStringLiteral("k"), b}};
    QCOMPARE(DictionaryExtensions::DeepEqual(left, right), equal);
    QCOMPARE(DictionaryExtensions::DeepEqual(right, left), equal);
  }

  void sortedKeys_data() {
    // clang-format off
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("three") << QStringList{"c", "a", "b"} << QStringList{"a", "b", "c"};
    QTest::newRow("case ignored") << QStringList{"b", "Cue", "a", "Apple"} << QStringList{"a", "Apple", "b", "Cue"};
    QTest::newRow("same but case") << QStringList{"b", "B", "a"} << QStringList{"a", "B", "b"};
    QTest::newRow("digits as text") << QStringList{"10", "9", "1", "~"} << QStringList{"1", "10", "9", "~"};
    // clang-format on
  }
  void sortedKeys() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, sorted);
    QVariantMap map;
    Json json = Json::object();
    for (const QString& key : keys) {
      map.insert(key, 0);
      json[key.toStdString()] = 0;
    }
    QCOMPARE(DictionaryExtensions::SortedKeys(map), sorted);
    QCOMPARE(DictionaryExtensions::SortedKeys(json), sorted);
  }

  void sortedKeysOfNoDictionaryRaises_data() {
    // clang-format off
    QTest::addColumn<QString>("json");
    QTest::newRow("absent") << kAbsent;
    QTest::newRow("list") << "[1]";
    QTest::newRow("number") << "1";
    // clang-format on
  }
  void sortedKeysOfNoDictionaryRaises() {
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(RuntimeException, DictionaryExtensions::SortedKeys(JsonOf(json)));
  }
};

VS_TEST(DictionaryExtensionsTest)
#include "DictionaryExtensions_test.moc"
