// Pictures of the variables page (with current values from the running show) and of the notes
// page, in the light and the dark palette, left in the test-output folder for a person to look
// at; the values and the "(none)" placeholder must stay readable on their rows.
#include <QDir>
#include <QTest>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VariablesEditorTestSupport.h"
#include "base/SuperTextArea.h"

using VariablesTest::RowOf;
using VariablesTest::Show;

class VariablesPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void pages_data() { DesktopAppearance::AppearanceRows(); }
  void pages();
};

void VariablesPicturesTest::pages() {
  QFETCH(bool, dark);
  const DesktopAppearance::ScopedAppearance appearance(dark);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"),
                       "variables = ( { name = \"Level\"; value = \"5\"; }, { name = \"Keep\"; value = \"1\"; "
                       "non-volatile = true; }, { name = \"Unset\"; value = \"\"; non-volatile = true; } );"}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=7 Step2=on * Keep=1 Unset=")));
  QTRY_VERIFY(RowOf(panel, QStringLiteral("Step2")) >= 0);
  QDir().mkpath(TestSupport::OutputDir());
  const QString name = DesktopAppearance::Name(dark);
  for (const QSize& size : {QSize(800, 600), QSize(1000, 700)}) {
    show.window->resize(size);
    QCoreApplication::processEvents();
    const QImage picture = panel->grab().toImage();
    QVERIFY(picture.save(
        QDir(TestSupport::OutputDir())
            .filePath(QStringLiteral("variables-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()))));
    // The placeholder of a variable without a default value and a plain current value.
    SuperListBox* list = panel->list();
    const qint64 step = RowOf(panel, QStringLiteral("Step2"));
    for (const int column : {1, 2}) {
      const QRect cell = list->visualRect(list->model()->index(int(step), column));
      const QRect area(list->viewport()->mapTo(panel, cell.topLeft()), cell.size());
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, area);
      QVERIFY2(seen.inkPixels > 0, qPrintable(seen.Describe()));
      QVERIFY2(seen.ratio >= 4.5, qPrintable(seen.Describe()));
    }
  }

  auto* notes = show.Open<DescriptionEditorPanel>(QStringLiteral("Notes"));
  QVERIFY(notes);
  notes->descriptionField()->setPlainText(QStringLiteral("Act 1: house at half\nAct 2: \"Dawn\" cue stack"));
  QCoreApplication::processEvents();
  QVERIFY(
      notes->grab().toImage().save(QDir(TestSupport::OutputDir()).filePath(QStringLiteral("notes-%1.png").arg(name))));
}

VS_TEST(VariablesPicturesTest)
#include "VariablesPictures_test.moc"
