// A section without an editor says so in words beneath its picture, readable in both palettes.
#include <QTest>

#include "DesktopAppearance.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "panels/EditorPanelView.h"

class EditorPanelViewEmptyTest : public QObject {
  Q_OBJECT

 private slots:
  void saysWhatToDo_data() { DesktopAppearance::AppearanceRows(); }
  void saysWhatToDo() {
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    EditorPanelView view;
    view.resize(640, 480);
    const QImage image = view.grab().toImage();
    const QImage picture = ResourcePictures::Picture(QStringLiteral("No_Editor"));
    QVERIFY(!picture.isNull());
    const int top = view.height() / 2 + picture.height() / 2 + 12;
    const int line = view.fontMetrics().height();
    for (int row = 0; row < EditorPanelView::NoEditorLines().size(); ++row) {
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(image, QRect(8, top + row * line, view.width() - 16, line));
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
    QVERIFY(EditorPanelView::NoEditorLines().first().contains(QStringLiteral("no editor")));
  }
};
VS_TEST(EditorPanelViewEmptyTest)
#include "EditorPanelViewEmpty_test.moc"
