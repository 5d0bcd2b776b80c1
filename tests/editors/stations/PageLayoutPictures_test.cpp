// Pictures of the page properties panel (a page with a taken number, a PIN and rules, one of them
// unreadable; a page without rules) and of the layout editor panel with the real layout page, in
// the light and dark desktop palettes, left in the test-output folder for a person to look at.
// The panels' texts are measured for contrast.
#include <QDir>
#include <QLabel>
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "LayoutEditorPanel.h"
#include "LayoutMessages.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "lists/VSPageMenu.h"
#include "view/VSRuleView.h"

namespace {
void SavePicture(const QImage& image, const QString& name, bool dark) {
  QDir().mkpath(TestSupport::OutputDir());
  QVERIFY(image.save(TestSupport::OutputDir() + QStringLiteral("/%1-%2.png").arg(name, DesktopAppearance::Name(dark))));
}

// The text drawn over the control's area of the host's picture reaches the contrast text needs.
void VerifyPictureText(const QImage& image, const QWidget* host, const QWidget* control, const QMargins& inset = {}) {
  const QRect area = QRect(control->mapTo(host, QPoint(0, 0)), control->size()).marginsRemoved(inset);
  const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
  QVERIFY2(seen.inkPixels > 0, qPrintable(control->objectName() + QStringLiteral(" drew nothing")));
  QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast,
           qPrintable(QStringLiteral("%1 %2").arg(control->metaObject()->className(), seen.Describe())));
}
}  // namespace

class PageLayoutPicturesTest : public QObject {
  Q_OBJECT
  StationTest::ControllerShow mShow;

 private slots:
  void initTestCase() {
    HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources"));
    STATION_SHOW_START(mShow);
    for (const char* zone : {"Stage", "House"}) QVERIFY(mShow.apache.MakeFolder(mShow.File("presets/") + zone));
    QVERIFY(mShow.apache.MakeFolder(mShow.File("stations/3/p2")));
    mShow.window->RefreshCueStacks();
    QTRY_COMPARE_WITH_TIMEOUT(mShow.window->zoneList.size(), 2, 10000);
  }

  void pagePanel_data() { DesktopAppearance::AppearanceRows(); }
  void pagePanel() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    VSPageMenu pages;
    for (qint64 number = 1; number <= 3; ++number)
      pages.AddResourceWithID(number, std::make_shared<PageResource>(), QString(), 0, QDateTime());
    QWidget host;
    host.setAutoFillBackground(true);
    host.resize(PagePropertiesPanel::kDesignWidth, 640);
    PagePropertiesPanel panel(nullptr, mShow.window, &pages, QStringLiteral("Main"), &host);
    auto page = std::make_shared<PageResource>();
    page->resID = 2;
    page->newResID = 3;
    page->name = QStringLiteral("Lobby");
    page->zone = QStringLiteral("Stage");
    page->pin = QStringLiteral("1234");
    page->rules = {PagePropertiesPanel::NewRuleText(), QStringLiteral("W:115"),
                   QStringLiteral("W:115\x1F" "0\x1D" "A:115\x1F" "0\x1D" "T:")};
    panel.CopyToFields(page, false);
    host.show();
    QVERIFY(EventLoopWait::WindowExposed(&host));
    // The keyboard on the first row's delete button.
    host.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&host));
    panel.RuleDeleteButton(1)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(panel.RuleDeleteButton(1)->hasFocus());
    WindowFit::Settle(host);
    const QImage image = host.grab().toImage();
    SavePicture(image, QStringLiteral("PagePropertiesPanel"), dark);
    const QRect ring = panel.RuleDeleteButton(1)->geometry().adjusted(-3, -3, 3, 3);
    QCOMPARE(image.pixelColor(ring.center().x(), ring.top() + 1), host.palette().color(QPalette::Highlight));

    VerifyPictureText(image, &host, panel.TitleLabel());
    VerifyPictureText(image, &host, panel.RulesLabel());
    VerifyPictureText(image, &host, panel.PINCheckBox());
    VerifyPictureText(image, &host, panel.RuleErrorLabel(2));
    // The taken number, in red, inside the field's frame.
    VerifyPictureText(image, &host, panel.NumberField(), QMargins(3, 3, 3, 3));
    VerifyPictureText(image, &host, panel.NameField(), QMargins(3, 3, 3, 3));
    // Every row and its buttons lie within the panel, the buttons with their pictures.
    for (qint64 row = 1; row <= panel.RuleRowCount(); ++row) {
      const SuperSpriteButton* remove = panel.RuleDeleteButton(row);
      QVERIFY(remove->geometry().right() < panel.width());
      QVERIFY(!remove->sprite().isNull() && !remove->darkSprite().isNull());
    }
    QVERIFY(panel.RuleView(3)->geometry().right() < panel.RuleAddButton(3)->x());

    // A page without rules.
    auto empty = std::make_shared<PageResource>();
    empty->resID = 1;
    panel.CopyToFields(empty, false);
    WindowFit::Settle(host);
    const QImage emptyImage = host.grab().toImage();
    SavePicture(emptyImage, QStringLiteral("PagePropertiesPanel-empty"), dark);
    VerifyPictureText(emptyImage, &host, panel.NoRulesLabel());
    VerifyPictureText(emptyImage, &host, panel.RuleAddFirstButton(), QMargins(4, 3, 4, 3));
  }

  // At the size it is drawn for, and at the size the stations editor gives it.
  void layoutPanel_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " wide"))
          << dark << QSize(LayoutEditorPanel::kDesignWidth, LayoutEditorPanel::kDesignHeight);
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " narrow")) << dark << QSize(376, 416);
    }
  }
  void layoutPanel() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    DesktopAppearance::ScopedAppearance appearance(dark);
    QWidget host;
    host.setAutoFillBackground(true);
    host.resize(size);
    auto* panel = new LayoutEditorPanel(&host);
    panel->resize(size);
    // The viewer needs the show's editor window above it for the page's file requests.
    host.setParent(mShow.window, Qt::Window);
    panel->StationView()->Launch(mShow.vestro->ipAddress(), QStringLiteral("station"));
    host.show();
    panel->setVisible(true);
    QVERIFY(EventLoopWait::Until([&] { return panel->documentIsComplete(); }, 20000));
    panel->StationView()->SendMessage(
        QStringLiteral("editLayout"),
        {QString::fromUtf8(QJsonDocument(LayoutMessages::EditLayout(3, 2, 640, 400, 4)).toJson(QJsonDocument::Compact))});
    QVERIFY(EventLoopWait::Until([&] { return !panel->StationView()->isHidden(); }, 20000));
    QVERIFY(WebPageScript::WaitFor(*panel->StationView()->page(),
                                   "document.querySelector('.selection-info') && "
                                   "document.querySelector('.selection-info').textContent.startsWith('Station 3')"));
    // The page's status text, where the page draws it.
    const QJsonObject box = QJsonDocument::fromJson(WebPageScript::Evaluate(*panel->StationView()->page(),
        "JSON.stringify(document.querySelector('.selection-info').getBoundingClientRect())").toString().toUtf8()).object();
    const QRect status(int(box["left"].toDouble()), int(box["top"].toDouble()) - 1, int(box["width"].toDouble()),
                       int(box["height"].toDouble()));
    QVERIFY(status.width() > 0);
    // The page paints after it has laid itself out: the picture is the first that shows its status.
    QImage image;
    (void)EventLoopWait::Until(
        [&] {
          image = host.grab().toImage();
          return DesktopAppearance::MeasureText(image, status).ratio >= DesktopAppearance::kTextContrast;
        },
        20000);
    SavePicture(image, QStringLiteral("LayoutEditorPanel-%1").arg(size.width()), dark);
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, status);
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    host.setParent(nullptr);
  }
};

VS_TEST(PageLayoutPicturesTest)
#include "PageLayoutPictures_test.moc"
