// Pictures of the cue stack editor's Zone Settings and Capture tabs in the running show's editor
// window, in the light and the dark desktop palette with 10 and 12 point fonts, at 800×600 and the
// window's own size, left in the test-output folder for a person to look at; the captions the
// tabs write are measured for contrast and checked to lie within their page.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "CueCapturePanel.h"
#include "CueEditorTestSupport.h"
#include "CueZonePanel.h"
#include "DesktopAppearance.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;

namespace {
QByteArray StageZone() {
  ZoneResource zone(0);
  zone.playbackIndex = 2;
  for (int channel = 0; channel < 24; ++channel)
    zone.mask[channel / 8] = char(zone.mask[channel / 8] | (0x80 >> (channel % 8)));
  return zone.StringValue();
}

QByteArray RecordedCue() {
  CueResource cue(500);
  cue.type = CueResource::kStreamCue;
  cue.name = QStringLiteral("Recorded chase");
  cue.streamDuration = 3620;
  return cue.StringValue();
}

// The window's picture at 800×600 and at its own size, with the contrast of a caption measured.
void Shoot(QWidget* window, const QString& name, const QList<QLabel*>& captions) {
  const QSize own = window->size();
  for (const QSize& size : {QSize(800, 600), own}) {
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    WindowFit::Settle(*window);
    const QImage image = window->grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(image.save(TestSupport::OutputDir() +
                       QStringLiteral("/%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    for (QLabel* caption : captions) {
      QVERIFY2(caption->isVisible(), qPrintable(caption->text()));
      // Within its page, where it can be read whole.
      const QWidget* page = caption->window();
      const QRect area(caption->mapTo(page, QPoint(0, 0)), caption->size());
      QVERIFY2(page->rect().contains(area), qPrintable(caption->text()));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast,
               qPrintable(QStringLiteral("%1: %2").arg(caption->text()).arg(seen.ratio)));
    }
  }
}
}  // namespace

class CaptureTabPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioCaptureTest")); }

  void pictures_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("points");
    for (const bool dark : {false, true})
      for (const qreal points : {10.0, 12.0})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + QStringLiteral(" %1 pt").arg(points)))
            << dark << points;
  }
  void pictures() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    const QString suffix = QStringLiteral("%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);

    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", StageZone()},
                        {"presets/Stage/7.preset", CueFile(7, "Warm", CueResource::kPreset)},
                        {"cues/Main/5.00.cue", RecordedCue()}}));

    // Zone Settings.
    CuesEditorPanel* zones = show.Select("Stage", "Presets", 1);
    QVERIFY(zones);
    QTest::mouseClick(zones->TabButtons(), Qt::LeftButton, {}, zones->TabButtons()->tabRect(3).center());
    QVERIFY(zones->ZonePanel());
    QTRY_VERIFY_WITH_TIMEOUT(zones->ZonePanel()->ChannelsField()->isEnabled(), 10000);
    Shoot(show.window, QStringLiteral("CueZoneSettings-") + suffix, {});

    // A preset's snapshot, captured.
    Show::SelectRow(zones, 0);
    QTRY_VERIFY(zones->cue() && zones->cue()->valid);
    QTest::mouseClick(zones->TabButtons(), Qt::LeftButton, {}, zones->TabButtons()->tabRect(2).center());
    CueCapturePanel* preset = zones->CapturePanel();
    QVERIFY(preset);
    QTest::mouseClick(preset->SnapshotButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(preset->SnapshotSuccessLabel()->isVisible(), 5000);
    Shoot(show.window, QStringLiteral("CueCaptureSnapshot-") + suffix,
          {preset->SourceCaption(), preset->SnapshotSuccessLabel()});

    // A cue's stream being recorded, half of its length done; then the same with unapplied edits.
    CuesEditorPanel* stack = show.Select("Main", "Cues", 1);
    QVERIFY(stack);
    Show::SelectRow(stack, 0);
    QTRY_VERIFY(stack->cue() && stack->cue()->valid);
    QTest::mouseClick(stack->TabButtons(), Qt::LeftButton, {}, stack->TabButtons()->tabRect(2).center());
    CueCapturePanel* capture = stack->CapturePanel();
    QVERIFY(capture);
    QTest::keyClicks(capture->RecordLengthField(), QStringLiteral("10"));
    QVERIFY(show.controller.Command("rs 1 200"));
    QTRY_COMPARE_WITH_TIMEOUT(capture->StatusCaption()->text(), QStringLiteral("Recording"), 5000);
    Shoot(show.window, QStringLiteral("CueCaptureRecording-") + suffix, {capture->StatusCaption()});
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    QVERIFY(capture->SaveWarningLabel()->isVisible());
    Shoot(show.window, QStringLiteral("CueCaptureUnapplied-") + suffix, {capture->SaveWarningLabel()});
    QVERIFY(show.controller.Command("rs 0 200"));
  }
};
VS_TEST(CaptureTabPicturesTest)
#include "CaptureTabPictures_test.moc"
