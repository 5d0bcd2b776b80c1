// The map button names the site a click opens, which is a web page on this system, and follows
// the Alt key to Google Maps and back.
#include <QTest>
#include <QUrl>

#include "MapLinkButton.h"
#include "ModifierKeyDetector.h"
#include "TestRegistry.h"

class MapLinkButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void captionNamesTheSiteOpened() {
    MapLinkButton button;
    auto* keys = button.findChild<ModifierKeyDetector*>();
    QVERIFY(keys);
    QCOMPARE(button.text(), QStringLiteral("Show on a Map"));
    QVERIFY(!button.text().contains(QLatin1String("Apple")));
    QCOMPARE(button.toolTip(),
             QStringLiteral("Opens maps.apple.com in the web browser. Hold Alt to open Google Maps instead."));
    QCOMPARE(button.Address("33.7489289", "-84.3879929"),
             QUrl("http://maps.apple.com/?ll=33.7489289,-84.3879929&q=33.7489289,-84.3879929"));

    emit keys->OptionDown();
    QCOMPARE(button.text(), QStringLiteral("Show in Google Maps"));
    QCOMPARE(button.Address("-33.5", "151"), QUrl("http://maps.google.com/maps?q=-33.5,151"));

    emit keys->OptionUp();
    QCOMPARE(button.text(), QStringLiteral("Show on a Map"));
    QCOMPARE(button.Address("-33.5", "151").host(), QStringLiteral("maps.apple.com"));

    // A page shown anew starts at the first site, even with Alt still down when it went.
    emit keys->OptionDown();
    button.ShowFirstSite();
    QCOMPARE(button.text(), QStringLiteral("Show on a Map"));
    QCOMPARE(button.Address("1", "2").host(), QStringLiteral("maps.apple.com"));
  }
};
VS_TEST(MapLinkButtonTest)

#include "MapLinkButton_test.moc"
