// The cue list's column widths while a stack loads, one record a reply, against Apache as the
// controller's file channel: each cell's text is measured as it comes, not every text again for
// every reply, and the widths are set again only as the texts need more.
#include <QTest>

#include "CueEditorTestSupport.h"
#include "TestRegistry.h"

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
};

VS_TEST(CueListWidthsTest)
#include "CueListWidths_test.moc"
