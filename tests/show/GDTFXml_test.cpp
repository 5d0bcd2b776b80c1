#include <QTest>

#include "GDTFHelpers.h"
#include "PeakMemory.h"
#include "TestRegistry.h"

namespace {
const QByteArray kDescription = "<GDTF DataVersion=\"1.1\"><FixtureType Name=\"NAME\" FixtureTypeID=\"X\"/></GDTF>";

// A description of about `size` bytes whose fixture name references a declared entity over and over.
QByteArray Amplified(qsizetype size) {
  QByteArray name;
  name.reserve(size);
  while (name.size() < size) name += "&e;";
  return "<?xml version=\"1.0\"?><!DOCTYPE GDTF [<!ENTITY e \"" + QByteArray(1000, 'x') + "\">]>" +
         QByteArray(kDescription).replace("NAME", name);
}
}  // namespace

class GDTFXmlTest : public QObject {
  Q_OBJECT

 private slots:
  void readsElementsAndAttributesInOrder() {
    const auto root = GDTFHelpers::XmlElement::Parse("<A z=\"1\" a=\"2\"><B/><C/><B n=\"&amp;\"/></A>");
    QVERIFY(root);
    QCOMPARE(root->attributes(), (QList<std::pair<QString, QString>>{{"z", "1"}, {"a", "2"}}));
    QCOMPARE(root->Children(u"B").size(), 2);
    QCOMPARE(root->Children(u"B").last()->Attribute(u"n"), QStringLiteral("&"));
  }

  void documentTypeDeclarationsAreRefused_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("internal entity") << QByteArray("<!DOCTYPE A [<!ENTITY e \"x\">]><A n=\"&e;\"/>");
    QTest::newRow("declaration alone") << QByteArray("<!DOCTYPE A><A/>");
    QTest::newRow("external") << QByteArray("<!DOCTYPE A SYSTEM \"file:///etc/passwd\"><A/>");
  }

  void documentTypeDeclarationsAreRefused() {
    QFETCH(QByteArray, xml);
    QString error;
    QVERIFY(!GDTFHelpers::XmlElement::Parse(xml, &error));
    QCOMPARE(error, QStringLiteral("a document type declaration"));
  }

  // 300 KB of references to a 1000-character entity would be 300 million characters in the
  // fixture's name; the description is refused at once instead.
  void entityAmplificationIsRefused() {
    const QByteArray xml = Amplified(300 * 1024);
    const PeakMemory memory;
    QVERIFY(!GDTFHelpers::LoadGDTFDescription(xml, QString()));
    QVERIFY2(memory.GrowthBytes() < 8 * 1024 * 1024, qPrintable(QString::number(memory.GrowthBytes())));
  }
};
VS_TEST(GDTFXmlTest)

#include "GDTFXml_test.moc"
