#include <QAction>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

#include "ColorExtensions.h"
#include "TestRegistry.h"
#include "WebLibChoosers.h"
#include "WebLibMenus.h"

namespace {
QJsonValue Parse(const char* json) { return QJsonDocument::fromJson(json).array(); }

QList<QAction*> Entries(const QMenu& menu) { return menu.actions(); }

QColor Middle(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }
}  // namespace

class WebLibMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void entriesFollowTheirDescription() {
    const auto menu = WebLibMenus::Build(Parse(R"([
        {"name": "Cut & Paste", "checked": true, "shortcut": "Ctrl+X", "tag": "cut"},
        {"name": "-"},
        {"name": "Colours", "enabled": false, "submenu": [{"name": "Deep", "submenu": [{"name": "Red", "tag": 3}]}]},
        {"name": "Off", "enabled": false},
        {}])"), 1);
    const QList<QAction*> entries = Entries(*menu);
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0]->text(), QStringLiteral("Cut && Paste"));
    QVERIFY(entries[0]->isChecked());
    QCOMPARE(entries[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    QVERIFY(entries[1]->isSeparator());
    QVERIFY(entries[2]->menu());
    QVERIFY(!entries[2]->isEnabled());
    QAction* red = entries[2]->menu()->actions().first()->menu()->actions().first();
    QCOMPARE(WebLibMenus::ChosenValue(*red), QStringLiteral("3"));
    QVERIFY(!entries[3]->isEnabled());
    QCOMPARE(WebLibMenus::ChosenValue(*entries[0]), QStringLiteral("cut"));
    QCOMPARE(WebLibMenus::ChosenValue(*entries[3]), QStringLiteral("Off"));
    QCOMPARE(WebLibMenus::ChosenValue(*entries[4]), QString());
  }

  // A shortcut text longer than any key sequence is not made into one.
  void longShortcutsAreNotShown() {
    const QString longest = QStringLiteral("Ctrl+Shift+F1, Ctrl+Shift+F2, Ctrl+Alt+F3");
    QCOMPARE(longest.size(), WebLibMenus::kLongestShortcut + 1);
    const auto menu = WebLibMenus::Build(QJsonArray{QJsonObject{{"name", "A"}, {"shortcut", longest.chopped(1)}},
                                                    QJsonObject{{"name", "B"}, {"shortcut", longest}},
                                                    QJsonObject{{"name", "C"}, {"shortcut", QString(1 << 20, u'x')}}},
                                         1);
    QCOMPARE(menu->actions()[0]->shortcut(), QKeySequence::fromString(longest.chopped(1)));
    QVERIFY(!menu->actions()[0]->shortcut().isEmpty());
    QVERIFY(menu->actions()[1]->shortcut().isEmpty());
    QVERIFY(menu->actions()[2]->shortcut().isEmpty());
  }

  void emptyTagReportsTheName() {
    const auto menu = WebLibMenus::Build(Parse(R"([{"name": "Same", "tag": ""}, {"name": "Same"}])"), 1);
    QCOMPARE(WebLibMenus::ChosenValue(*menu->actions()[0]), QStringLiteral("Same"));
    QCOMPARE(WebLibMenus::ChosenValue(*menu->actions()[1]), QStringLiteral("Same"));
  }

  void submenuThatIsNoListFailsTheMenu() {
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WebLibMenus::Build(Parse(R"([{"name": "A", "submenu": 5}])"), 1));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WebLibMenus::Build(QJsonValue(QStringLiteral("menu")), 1));
  }

  void swatchShowsTheColour_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("six digits") << "#ff8000" << QColor(255, 128, 0);
    QTest::newRow("three digits") << "f80" << QColor(255, 136, 0);
    QTest::newRow("three digits with hash") << "#f80" << QColor(255, 136, 0);
    QTest::newRow("other length") << "#ff80" << QColor(0, 0, 0);
  }
  void swatchShowsTheColour() {
    QFETCH(QString, color);
    QFETCH(QColor, fill);
    const QColor middle = Middle(WebLibMenus::Swatch(color, 1));
    QCOMPARE(middle.rgb(), fill.rgb());
    const auto menu = WebLibMenus::Build(QJsonArray{QJsonObject{{"name", "A"}, {"color", color}}}, 1);
    QCOMPARE(Middle(menu->actions().first()->icon()).rgb(), fill.rgb());
  }

  void namedPicturesReplaceTheSwatch() {
    const auto menu = WebLibMenus::Build(
        Parse("[{\"name\":\"A\",\"color\":\"#ff0000\",\"icon\":\"Menu_Live\"},{\"name\":\"B\",\"color\":\"#ff0000\",\"icon\":\"Other\"}]"), 1);
    // Menu_Live is red with a white centre; the swatch of the other keeps its red centre.
    QCOMPARE(Middle(menu->actions()[0]->icon()).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(Middle(menu->actions()[1]->icon()).rgb(), QColor(255, 0, 0).rgb());
  }

  void fileKindsOfferTheirTypes() {
    const WebLibChoosers::FileKind image = WebLibChoosers::KindFor(QStringLiteral("image"));
    QCOMPARE(image.title, QStringLiteral("Select an Image"));
    QCOMPARE(image.nameFilters.size(), 7);
    QCOMPARE(image.nameFilters.first(), QStringLiteral("Images (*.bmp *.gif *.jpg *.jpeg *.svg *.tif *.tiff *.png)"));
    QVERIFY(image.nameFilters.contains(QStringLiteral("image/jpeg (*.jpg *.jpeg)")));
    const WebLibChoosers::FileKind video = WebLibChoosers::KindFor(QStringLiteral("video"));
    QVERIFY(video.nameFilters.contains(QStringLiteral("video/mpeg (*.mpg *.mpeg *.m4v)")));
    const WebLibChoosers::FileKind font = WebLibChoosers::KindFor(QStringLiteral("font"));
    QCOMPARE(font.title, QStringLiteral("Select a Font"));
    QVERIFY(font.fontsFolder);
    QCOMPARE(font.nameFilters.first(), QStringLiteral("Fonts (*.ttf *.woff *.woff2)"));
    for (const QString& other : {QString(), QStringLiteral("Image"), QStringLiteral("document")}) {
      const WebLibChoosers::FileKind any = WebLibChoosers::KindFor(other);
      QVERIFY(any.title.isEmpty());
      QVERIFY(any.nameFilters.isEmpty());
      QVERIFY(!any.fontsFolder);
    }
  }

  void fontListPutsBuiltInFamiliesFirst() {
    const QString text = WebLibChoosers::FontListText({QStringLiteral("Zapf"), QStringLiteral("Roboto"), QStringLiteral("arial")});
    const QStringList lines = text.split('\n');
    QCOMPARE(lines.mid(0, 12), WebLibChoosers::BuiltInFonts());
    QCOMPARE(lines.mid(12), (QStringList{"-", "arial", "Roboto", "Zapf"}));
    QCOMPARE(WebLibChoosers::FontListText({}), WebLibChoosers::BuiltInFonts().join('\n') + QStringLiteral("\n-"));
  }
};

VS_TEST(WebLibMenusTest)
#include "WebLibMenus_test.moc"
