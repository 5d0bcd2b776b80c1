// The cue list's column widths while a stack loads, one record a reply, against Apache as the
// controller's file channel: each cell's text is measured as it comes, not every text again for
// every reply, and the widths are set again only as the texts need more. A name cut by the list's
// edge ends in "…" there.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTest>

#include <cmath>

#include "CueEditorTestSupport.h"
#include "CueListTexts.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"

using namespace CueEditorTest;

class CueListWidthsTest : public QObject {
  Q_OBJECT
 private slots:
  void loadMeasuresEachTextOnce() {
    constexpr int kCues = 300;
    QList<std::pair<QString, QByteArray>> files;
    for (int n = 1; n <= kCues; ++n)
      files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue %1").arg(n))});
    Show show;
    QVERIFY(show.Start(files));
    CuesEditorPanel* panel = show.Select("Main", "Cues", kCues);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const SuperListBox::WidthWork& work = list->widthWork();
    const qint64 cells = qint64(kCues) * list->columnCount();
    QVERIFY2(work.measuredTexts <= cells,
             qPrintable(QStringLiteral("%1 texts measured for %2 cells").arg(work.measuredTexts).arg(cells)));
    // The widths are set again only as a number or a name needs more than those before it, not
    // for each reply.
    QVERIFY2(work.passes <= SuperListBox::kMeasuredTexts,
             qPrintable(QStringLiteral("the widths set %1 times for %2 cues").arg(work.passes).arg(kCues)));
    // They are what the texts need: the names, measured, fit their column.
    const int name = QFontMetrics(list->font()).horizontalAdvance(list->CellText(kCues - 1, 2));
    QVERIFY2(list->columnWidth(2) >= name, qPrintable(QString::number(list->columnWidth(2))));
  }

  // A cue's name in a column that runs past the list's edge (the list scrolls sideways) ends in
  // "…" where the user sees the column end, not at the column's own end out of sight.
  void nameCutWhereTheViewEnds() {
    const QString name = QStringLiteral(
        "House to half for the walk in, then the preset wash on the curtain, the follow spots on the "
        "stairs and the blue side light from the booms, held until the stage manager calls the act");
    Show show;
    QVERIFY(show.Start({{QStringLiteral("cues/Main/1.00.cue"), CueFile(100, name)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const QFontMetricsF metrics(list->font());
    const int view = list->viewport()->width();
    // The name's column wider than the name, reaching past the view's edge before the name ends.
    const int left = list->header()->sectionViewportPosition(CueListTexts::kName);
    const int nameWidth = int(metrics.horizontalAdvance(name));
    QVERIFY2(left + SuperListBox::kTextInset + nameWidth > view,
             qPrintable(QStringLiteral("the name fits the view of %1 px").arg(view)));
    list->SetColumnWidths(QStringLiteral("30, 64, %1, 64, 48, 64").arg(nameWidth + 40));
    QCOMPARE(list->header()->sectionViewportPosition(CueListTexts::kName), left);
    QList<WindowFit::DrawnText> runs;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport()))
      if (std::abs(text.clip.left() - left) <= 1) runs << text;
    const QString problem = WindowFit::CutProblem(name, runs, view - left - 2 * SuperListBox::kTextInset);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }
};

VS_TEST(CueListWidthsTest)
#include "CueListWidths_test.moc"
