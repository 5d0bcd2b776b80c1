// Pictures of the port and output panels in the light and dark desktop palettes, left in the
// test-output folder for a person to look at: every text measured for contrast against what it
// is drawn on, and every label and check box wide enough for its whole text.
#include <QLabel>
#include <QTest>

#include "../../ui/controls/DrawnControlTestSupport.h"
#include "DefinitionPanelTestSupport.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "OutputPropertiesPanel.h"
#include "PortPropertiesPanel.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "help/HelpRegionControl.h"

namespace {
// The panel shown on its own and drawn once its help icons have found their controls.
QImage DefinitionPanelPicture(QWidget& panel, const QString& name, bool dark) {
  panel.show();
  if (!EventLoopWait::WindowExposed(&panel)) return {};
  WindowFit::Settle(panel);
  const QImage image = DrawnControlTest::Grab(panel);
  DrawnControlTest::Keep(image, name + QLatin1Char('-') + DesktopAppearance::Name(dark));
  return image;
}

// Whether the label shows its whole text.
bool DefinitionPanelFits(const QLabel* label) {
  return label->width() >= QFontMetricsF(label->font()).horizontalAdvance(label->text());
}

// The text inside a control's box, its frame and the menus' arrow left out.
QRect DefinitionPanelTextArea(const QWidget* control, int left, int right) {
  return control->geometry().adjusted(left, 3, -right, -3);
}

// Measures each area for contrast; the failures named by what was measured.
QString DefinitionPanelUnreadable(const QImage& image, const QList<std::pair<QString, QRect>>& areas) {
  QStringList failures;
  for (const auto& [what, area] : areas) {
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
    if (seen.inkPixels == 0 || seen.ratio < DesktopAppearance::kTextContrast)
      failures << what + QStringLiteral(": ") + seen.Describe();
  }
  return failures.join(QStringLiteral("; "));
}
}  // namespace

class DefinitionPanelPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }

  void portPicture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qint64>("protocol");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " commands")) << dark << qint64(1);
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " hub")) << dark << qint64(3);
    }
  }
  void portPicture() {
    QFETCH(bool, dark);
    QFETCH(qint64, protocol);
    // Made before the appearance changes, which the panel follows.
    PortPropertiesPanel panel;
    DesktopAppearance::ScopedAppearance appearance(dark);
    auto port = DefinitionPanelTest::Port(2, protocol, 115200, 0, 3);
    port->name = QStringLiteral("Projector control line in the booth");
    panel.CopyToFields(port, false);
    const QImage image =
        DefinitionPanelPicture(panel, QStringLiteral("PortPropertiesPanel-protocol%1").arg(protocol), dark);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 400 && image.height() >= 272);

    QList<std::pair<QString, QRect>> areas = {{"title", panel.TitleLabel()->geometry()},
                                              {"name", DefinitionPanelTextArea(panel.NameField(), 3, 3)},
                                              {"protocol", DefinitionPanelTextArea(panel.ProtocolMenu(), 4, 24)}};
    for (const QLabel* label : panel.Labels()) {
      areas.append({label->text(), label->geometry()});
      QVERIFY2(DefinitionPanelFits(label), qPrintable(label->text()));
    }
    // What a disabled control shows is part of the picture too: the hub's fixed line settings.
    for (const SuperPopupMenu* menu : {panel.BaudMenu(), panel.FormatMenu()})
      areas.append({menu->currentText(), DefinitionPanelTextArea(menu, 4, 24)});
    for (const SuperCheckbox* box : {panel.EchoCheckbox(), panel.ReplyCheckbox()}) {
      areas.append({box->text(), DefinitionPanelTextArea(box, 22, 0)});
      QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
      QVERIFY2(box->geometry().right() < panel.width(), qPrintable(box->text()));
    }
    const QString unreadable = DefinitionPanelUnreadable(image, areas);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));

    // The pointer just after a row's label shows its help icon there, clear of the menu.
    HelpRegionControl* baudHelp = panel.HelpRegions().at(2);
    QTest::mouseMove(&panel, baudHelp->geometry().topRight() + QPoint(-4, 10));
    QTRY_VERIFY(baudHelp->underMouse());
    const QImage hover = DrawnControlTest::Grab(panel);
    QTest::mouseMove(&panel, QPoint(panel.width() - 2, panel.height() - 2));
    QTRY_VERIFY(!baudHelp->underMouse());
    const QImage away = DrawnControlTest::Grab(panel);
    DrawnControlTest::Keep(hover, QStringLiteral("PortPropertiesPanel-help-") + DesktopAppearance::Name(dark));
    QVERIFY(baudHelp->geometry().right() < panel.BaudMenu()->x());
    const QLabel* label = panel.Labels().at(2);
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    const QRect besideLabel(textEnd + 1, label->y(), panel.BaudMenu()->x() - textEnd - 2, label->height());
    QVERIFY(baudHelp->geometry().left() > textEnd);
    QVERIFY(DesktopAppearance::MeasureText(hover, besideLabel).inkPixels > 20);
    QCOMPARE(DesktopAppearance::MeasureText(away, besideLabel).inkPixels, 0);
  }

  void outputPicture_data() { DesktopAppearance::AppearanceRows(); }
  void outputPicture() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    OutputPropertiesPanel panel;
    panel.CopyToFields(DefinitionPanelTest::Output(12, QStringLiteral("Haze machine, stage left")), false);
    const QImage image = DefinitionPanelPicture(panel, QStringLiteral("OutputPropertiesPanel"), dark);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 360 && image.height() >= 176);
    QVERIFY(DefinitionPanelFits(panel.NameLabel()));
    const QString unreadable =
        DefinitionPanelUnreadable(image, {{"title", panel.TitleLabel()->geometry()},
                                          {"label", panel.NameLabel()->geometry()},
                                          {"name", DefinitionPanelTextArea(panel.NameField(), 3, 3)}});
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
  }
};
VS_TEST(DefinitionPanelPicturesTest)
#include "DefinitionPanelPictures_test.moc"
