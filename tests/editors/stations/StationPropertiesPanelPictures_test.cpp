// Pictures of the station panel for every kind of station in the light and dark desktop palettes,
// left in the test-output folder for a person to look at; the captions, check boxes, the web
// address and the "/" between user name and password are measured for contrast and for fitting.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "base/SuperSpriteButton.h"

namespace {
// Where a check box draws its caption.
QRect CaptionArea(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
}
}  // namespace

class StationPropertiesPanelPicturesTest : public QObject {
  Q_OBJECT
  StationTest::ControllerShow mShow;
  bool mStarted = false;

 private slots:
  void initTestCase() {
    HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources"));
    bool skip = false;
    mStarted = mShow.Start(skip);
    if (skip) QSKIP("Apache could not start");
    QVERIFY(mStarted);
    mShow.window->zoneList = QStringList{"Foyer", "Stage"};
    mShow.window->setIsActive(true);
  }
  void cleanupTestCase() {
    if (mStarted) mShow.window->setIsActive(false);
  }

  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qint64>("driver");
    QTest::addColumn<QString>("style");
    for (const bool dark : {false, true}) {
      const auto row = [dark](const char* name, qint64 number, qint64 driver, const char* style) {
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + u' ' + QLatin1String(name)))
            << dark << number << driver << QString::fromLatin1(style);
      };
      row("Selvane", 3, 1, "Selvane");
      row("Tovra", 4, 1, "Tovra");
      row("Tarbel", 5, 4, "Tarbel");
      row("Custom", 6, 4, "Custom");
      row("DX-5", 7, 1, "DX-5");
      row("Built-In", 0, 0, "");
    }
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(qint64, number);
    QFETCH(qint64, driver);
    QFETCH(QString, style);
    DesktopAppearance::ScopedAppearance appearance(dark);
    QWidget host;
    host.resize(StationPropertiesPanel::kFormWidth, StationPropertiesPanel::kFormHeight);
    host.setAutoFillBackground(true);
    StationPropertiesPanel panel(mShow.vestro.get(), mShow.window, &host);
    auto station = std::make_shared<StationResource>();
    station->resID = number;
    station->setDriverID(driver);
    if (!style.isEmpty()) station->setStyle(style);
    station->setName(QStringLiteral("Foyer east entrance"));
    station->setZone(QStringLiteral("Stage"));
    station->setStation(12);
    station->setHubID(0);
    station->setButtons(number == 0 ? 8 : 4);
    station->setColors(4, Color{0, 200, 0, 0});
    station->setColors(5, Color{40, 40, 40, 0});
    station->setColors(0, Color{255, 120, 0, 3});
    // One kind with every state coloured, to see the row at its fullest.
    if (style == QLatin1String("Tovra"))
      for (qint64 index = 0; index < 9; ++index) station->setColors(index, Color{quint8(index * 28), 90, 200, 0});
    station->setViewportScaleMode(2);
    station->setWebAccess(true);
    // One kind without a user name and password, to see their row disabled.
    if (style != QLatin1String("DX-5")) {
      station->setUserName(QStringLiteral("ops"));
      station->setPassword(QStringLiteral("secret"));
    }
    panel.stationID = number;
    panel.CopyToFields(station, false);
    host.show();
    QVERIFY(EventLoopWait::WindowExposed(&host));
    WindowFit::Settle(host);
    const QImage image = host.grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(image.save(TestSupport::OutputDir() +
                       QStringLiteral("/StationPanel-%1-%2.png")
                           .arg(DesktopAppearance::Name(dark), style.isEmpty() ? "Built-In" : style)));

    QVERIFY(panel.URLLabel()->isVisible());
    QVERIFY(!panel.URLLinkButton()->sprite().isNull());
    QVERIFY(!panel.URLLinkButton()->darkSprite().isNull());
    QList<QWidget*> texts;
    for (QLabel* caption : panel.Captions()) texts << caption;
    texts << panel.URLLabel();
    // The "/" is drawn as disabled text without a user name and password.
    if (panel.PasswordCheckBox()->isChecked()) texts << panel.PasswordLabel();
    int measured = 0;
    for (QWidget* text : std::as_const(texts)) {
      if (!text->isVisible()) continue;
      auto* label = static_cast<QLabel*>(text);
      const QString what = label->text();
      QVERIFY2(label->fontMetrics().horizontalAdvance(what) <= label->width(), qPrintable(what + " does not fit"));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, label->geometry());
      QVERIFY2(seen.inkPixels > 0, qPrintable(what));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(what + ": " + seen.Describe()));
      ++measured;
    }
    for (QCheckBox* box :
         {static_cast<QCheckBox*>(panel.WebAccessCheckBox()), static_cast<QCheckBox*>(panel.PasswordCheckBox()),
          static_cast<QCheckBox*>(panel.ViewportExtendCheckBox())}) {
      if (!box->isVisible()) continue;
      const QRect area = CaptionArea(box);
      QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= area.width(),
               qPrintable(box->text() + " does not fit"));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area.translated(box->pos()));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(box->text() + ": " + seen.Describe()));
      ++measured;
    }
    QVERIFY(measured >= 10);
  }
};
VS_TEST(StationPropertiesPanelPicturesTest)
#include "StationPropertiesPanelPictures_test.moc"
