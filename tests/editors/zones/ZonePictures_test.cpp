// Pictures of the zone list (one zone still being read, in grey, and a folder with no zone record)
// and of the presets page, in the light and the dark palette, left in the test-output folder for a
// person to look at; the grey "-" of a row being read and the folder's words stay readable.
#include <QDir>
#include <QTest>
#include <utility>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "ListControlFillerBar.h"
#include "PresetsListPanel.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "ZoneTestSupport.h"
#include "base/SuperListBox.h"

class ZonePicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void pages_data() { DesktopAppearance::AppearanceRows(); }
  void pages();
};

void ZonePicturesTest::pages() {
  QFETCH(bool, dark);
  const DesktopAppearance::ScopedAppearance appearance(dark);
  const QString name = DesktopAppearance::Name(dark);
  QDir().mkpath(TestSupport::OutputDir());
  {
    ZoneTest::ZoneShow show;
    QVERIFY(show.Start({{QStringLiteral("presets/Stage/0.zone"), ZoneTest::ZoneFile(2, {1, 2, 3, 4, 12, 40})},
                        {QStringLiteral("presets/Stage/1.preset"), QByteArray("P")},
                        {QStringLiteral("presets/House Left/0.zone"), ZoneTest::ZoneFile(0, {100})},
                        {QStringLiteral("presets/Bar/"), QByteArray()}}));
    ZoneListPanel* panel = show.Zones();
    QVERIFY(panel);
    QTRY_COMPARE(panel->rows().size(), 3);
    const auto read = [panel](const QString& zone) { return !panel->rows()[panel->GetRowForZoneName(zone)].loading; };
    QTRY_VERIFY(read(QStringLiteral("Stage")) && read(QStringLiteral("House Left")));
    // One row as it looks while it is read again.
    show.window->MarkZoneDirty(QStringLiteral("Stage"));
    panel->objectList()->viewport()->update();
    QCoreApplication::processEvents();
    const QImage picture = panel->grab().toImage();
    QVERIFY(picture.save(QDir(TestSupport::OutputDir()).filePath(QStringLiteral("zone-list-%1.png").arg(name))));
    SuperListBox* list = panel->objectList();
    const qsizetype stage = panel->GetRowForZoneName(QStringLiteral("Stage"));
    // The "-" of the row read again, and the words of the folder that holds no zone record.
    const qsizetype bar = panel->GetRowForZoneName(QStringLiteral("Bar"));
    for (const auto& [row, column] : {std::pair(stage, 1), std::pair(bar, 3)}) {
      const QRect cell = list->visualRect(list->model()->index(int(row), column));
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(picture, QRect(list->viewport()->mapTo(panel, cell.topLeft()), cell.size()));
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= 4.5, qPrintable(seen.Describe()));
    }
  }
  {
    ZoneTest::ZoneShow show;
    QVERIFY(show.Start({}));
    show.window->SelectItemByName(QStringLiteral("Presets"), QStringLiteral("RESOURCES"));
    auto* presets = dynamic_cast<PresetsListPanel*>(show.window->currentPanel());
    QVERIFY(presets);
    QCoreApplication::processEvents();
    QVERIFY(presets->grab().toImage().save(
        QDir(TestSupport::OutputDir()).filePath(QStringLiteral("presets-page-%1.png").arg(name))));
    show.window->SelectItemByName(QStringLiteral("Zones"), QStringLiteral("RESOURCES"));
    auto* zones = dynamic_cast<ZoneListPanel*>(show.window->currentPanel());
    QVERIFY(zones);
    QTRY_VERIFY(zones->listCaption()->Text().startsWith(QLatin1String("No Zones")));
    QVERIFY(zones->grab().toImage().save(
        QDir(TestSupport::OutputDir()).filePath(QStringLiteral("zone-list-empty-%1.png").arg(name))));
  }
}

VS_TEST(ZonePicturesTest)
#include "ZonePictures_test.moc"
