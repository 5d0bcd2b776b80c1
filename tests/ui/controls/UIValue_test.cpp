#include <QTest>

#include "TestRegistry.h"
#include "base/UIValue.h"

namespace {
// A playback editor's live settings, registered the way every owner does it.
class PlaybackFields : public UIValueOwner {
 public:
  PlaybackFields() {
    RegisterUIValue(name);
    RegisterUIValue(mode);
    RegisterUIValue(enabled);
    UIValue::InitializeAllUIValueProperties(*this);
  }
  std::unique_ptr<UIValue> name;
  std::unique_ptr<UIValue> mode;
  std::unique_ptr<UIValue> enabled;
  std::unique_ptr<UIValue> unregistered;
};
}  // namespace

class UIValueTest : public QObject {
  Q_OBJECT
 private slots:
  void freshInstance() {
    UIValue value;
    QVERIFY(!value.ActiveValue().isValid());
    QVERIFY(!value.SyncButtonVisible());
    QVERIFY(!value.userOveridden);
  }

  void liveValueWinsAndEditingHidesSync() {
    UIValue value;
    value.liveValue = 3;
    value.originalValue = 2;
    QCOMPARE(value.ActiveValue(), QVariant(3));
    QVERIFY(value.SyncButtonVisible());
    value.userOveridden = true;
    QVERIFY(!value.SyncButtonVisible());
    QCOMPARE(value.ActiveValue(), QVariant(3));
  }

  void storedValueWithoutLiveReport() {
    UIValue value;
    value.originalValue = QStringLiteral("Stage Left");
    QCOMPARE(value.ActiveValue(), QVariant(QStringLiteral("Stage Left")));
    QVERIFY(!value.SyncButtonVisible());
  }

  // The live value as the controller reports it against the stored one.
  void syncButton_data() {
    QTest::addColumn<QVariant>("live");
    QTest::addColumn<QVariant>("original");
    QTest::addColumn<bool>("visible");
    QTest::newRow("equal integers") << QVariant(5) << QVariant(5) << false;
    QTest::newRow("different integers") << QVariant(5) << QVariant(6) << true;
    QTest::newRow("integer and equal double") << QVariant(5) << QVariant(5.0) << false;
    QTest::newRow("integer and fractional double") << QVariant(5) << QVariant(5.5) << true;
    QTest::newRow("64-bit values a double cannot tell apart")
        << QVariant(qint64(9007199254740993)) << QVariant(qint64(9007199254740992)) << true;
    QTest::newRow("unsigned and equal signed") << QVariant(quint64(7)) << QVariant(qint64(7)) << false;
    QTest::newRow("largest unsigned and minus one") << QVariant(quint64(~0ull)) << QVariant(qint64(-1)) << true;
    QTest::newRow("Boolean true and 1") << QVariant(true) << QVariant(1) << false;
    QTest::newRow("Boolean false and true") << QVariant(false) << QVariant(true) << true;
    QTest::newRow("equal texts") << QVariant(QStringLiteral("Main")) << QVariant(QStringLiteral("Main")) << false;
    QTest::newRow("texts differing in case")
        << QVariant(QStringLiteral("main")) << QVariant(QStringLiteral("Main")) << true;
    QTest::newRow("text and the number it reads as") << QVariant(QStringLiteral("3")) << QVariant(3) << true;
    QTest::newRow("number and the text it reads as") << QVariant(3) << QVariant(QStringLiteral("3")) << true;
    QTest::newRow("live value against nothing stored") << QVariant(0) << QVariant() << true;
    QTest::newRow("empty text reported") << QVariant(QString()) << QVariant(QStringLiteral("x")) << true;
    QTest::newRow("nothing reported") << QVariant() << QVariant(4) << false;
  }
  void syncButton() {
    QFETCH(QVariant, live);
    QFETCH(QVariant, original);
    QFETCH(bool, visible);
    UIValue value;
    value.liveValue = live;
    value.originalValue = original;
    QCOMPARE(value.SyncButtonVisible(), visible);
    value.userOveridden = true;
    QVERIFY(!value.SyncButtonVisible());
  }

  void initializeReplacesEveryRegisteredMember() {
    PlaybackFields fields;
    QVERIFY(fields.name && fields.mode && fields.enabled);
    QVERIFY(!fields.unregistered);
    const UIValue* before = fields.name.get();
    fields.name->liveValue = QStringLiteral("Live");
    fields.name->originalValue = QStringLiteral("Stored");
    fields.name->userOveridden = true;
    fields.mode->liveValue = 2;
    fields.enabled->originalValue = true;
    UIValue::InitializeAllUIValueProperties(fields);
    QVERIFY(fields.name.get() != before);
    for (const std::unique_ptr<UIValue>* member : {&fields.name, &fields.mode, &fields.enabled}) {
      QVERIFY(*member);
      QVERIFY(!(*member)->liveValue.isValid());
      QVERIFY(!(*member)->originalValue.isValid());
      QVERIFY(!(*member)->userOveridden);
    }
  }

  void clearKeepsBothValues() {
    PlaybackFields fields;
    fields.name->liveValue = QStringLiteral("Live");
    fields.name->originalValue = QStringLiteral("Stored");
    fields.name->userOveridden = true;
    fields.mode->liveValue = 2;
    fields.mode->originalValue = 1;
    fields.mode->userOveridden = true;
    fields.unregistered = std::make_unique<UIValue>();
    fields.unregistered->userOveridden = true;
    UIValue::ClearAllUserOverriddes(fields);
    QVERIFY(!fields.name->userOveridden);
    QVERIFY(!fields.mode->userOveridden);
    QVERIFY(!fields.enabled->userOveridden);
    QCOMPARE(fields.name->liveValue, QVariant(QStringLiteral("Live")));
    QCOMPARE(fields.name->originalValue, QVariant(QStringLiteral("Stored")));
    QCOMPARE(fields.mode->liveValue, QVariant(2));
    QCOMPARE(fields.mode->originalValue, QVariant(1));
    QVERIFY(fields.unregistered->userOveridden);
    // With the overrides gone, the fields that differ offer their sync buttons again.
    QVERIFY(fields.name->SyncButtonVisible());
    QVERIFY(fields.mode->SyncButtonVisible());
  }

  // An owner that clears before it initialises has nothing to clear: no member is touched.
  void clearBeforeInitialisingSkipsEmptyMembers() {
    struct Uninitialised : UIValueOwner {
      Uninitialised() {
        RegisterUIValue(empty);
        RegisterUIValue(set);
        set = std::make_unique<UIValue>();
        set->userOveridden = true;
      }
      std::unique_ptr<UIValue> empty;
      std::unique_ptr<UIValue> set;
    } owner;
    UIValue::ClearAllUserOverriddes(owner);
    QVERIFY(!owner.empty);
    QVERIFY(!owner.set->userOveridden);
  }
};

VS_TEST(UIValueTest)
#include "UIValue_test.moc"
