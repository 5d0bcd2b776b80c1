// Pictures of the rules and the timers editor with their properties panels, in the light and dark
// desktop palettes, left in the test-output folder for a person to look at; the names and
// summaries in the list are measured for contrast and the properties stay within their area.
#include <QDir>
#include <QPainter>
#include <QTest>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "PreferencesModule.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TextResources.h"
#include "TimerPanelDate.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "WindowFit.h"
#include "base/GraphicsExtensions.h"
#include "base/SuperTextField.h"
#include "lists/VSResourceListBox.h"
#include "model/VSRulePhrase.h"
#include "view/VSRuleView.h"

using RulesEditorTest::Show;

namespace {
QByteArray Rule(qint64 id, const QString& name, const QString& command, int conditions) {
  using RuleText::kGS;
  using RuleText::kRS;
  using RuleText::kUS;
  RuleResource rule(id);
  rule.name = name;
  QStringList ands;
  // The hour is 8 PM, or the month is June.
  for (int i = 0; i < conditions; ++i)
    ands << (i == 0 ? QStringLiteral("A:507") + kUS + u'0' + kUS + u'8' + kUS + u'1'
                    : QStringLiteral("O:504") + kUS + u'0' + kUS + u'5');
  rule.ruleStr =
      QStringLiteral("W:102") + kUS + u'1' + kGS + ands.join(kRS) + kGS + QStringLiteral("T:901") + kUS + command;
  rule.note = QStringLiteral("Checked at the last rehearsal");
  return rule.StringValue();
}

QByteArray Timer(const QString& name, qint64 offType, qint16 repeat, quint8 enabled) {
  TimerResource timer;
  timer.name = name;
  timer.enabled = enabled;
  timer.time = 8 * 3600;
  timer.offType = offType;
  timer.offTime = 17 * 3600;
  timer.repeatSeconds = repeat;
  timer.hourlySchedule = {0, 1800};
  timer.fn = {1, 2};
  timer.target = {1, 1};
  timer.param1 = {QStringLiteral("2"), QStringLiteral("2")};
  timer.dayType = 2;
  timer.day1_dotw = 0x40;  // Mondays, in any month, on any day, in any year
  timer.day1_months = 0xFFF0;
  timer.day1_days = 0xFFFFFFFE;
  timer.day1_year = 0xFFFFFFFF;
  return timer.StringValue();
}

void CheckRowText(ListEditorPanel* panel, int row, int column) {
  VSResourceListBox* list = panel->ObjectList();
  const QRect cell = list->visualRect(list->model()->index(row, column));
  const QImage rows = list->viewport()->grab().toImage();
  const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
  QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
}

void CheckWithin(const QWidget* control, const QWidget* area) {
  const int left = control->mapTo(area, QPoint(0, 0)).x();
  QVERIFY2(left >= 0 && left + control->width() <= area->width(), qPrintable(control->metaObject()->className()));
}
// Pictures of the window at 800×600 and on a large screen; the window gets its size back after.
void SaveAtWindowSizes(QWidget* window, const QString& name) {
  const QSize before = window->size();
  for (const QSize& size : {QSize(800, 600), QSize(1600, 1000)}) {
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    WindowFit::Settle(*window);
    QVERIFY(window->grab().save(TestSupport::OutputDir() +
                                QStringLiteral("/%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
  }
  window->resize(before);
  QTRY_COMPARE(window->size(), before);
}
}  // namespace

class RulesEditorPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioRulesTest")); }
  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("timers");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " rules")) << dark << false;
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " timers")) << dark << true;
    }
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(bool, timers);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    QVERIFY(show.Start({{"rules/1.rule", Rule(1, "Pre-show", "Channel 512 @ FL", 0)},
                        {"rules/2.rule", Rule(2, "House lights at the interval with a long name", "GO", 2)},
                        {"rules/12.rule", Rule(12, "Bows", "Cue 5 GO", 1)},
                        {"timers/1.timer", Timer("Lobby on", 0, 0, 1)},
                        {"timers/2.timer", Timer("Foyer, working days", 1, 0, 1)},
                        {"timers/3.timer", Timer("Chime", 1, -1, 0)}}));
    ListEditorPanel* panel = show.Select(timers ? QStringLiteral("Timers") : QStringLiteral("Global Rules"), 3);
    QVERIFY(panel);
    Show::SelectRow(panel, 1);
    QTRY_VERIFY(panel->shownRecord() && panel->shownRecord()->resID == 2);
    WindowFit::Settle(*show.window);
    const QImage image = show.window->grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(
        image.save(TestSupport::OutputDir() +
                   QStringLiteral("/%1Editor-%2.png").arg(timers ? "Timers" : "Rules", DesktopAppearance::Name(dark))));
    SaveAtWindowSizes(show.window,
                      QStringLiteral("%1Editor-%2").arg(timers ? "Timers" : "Rules", DesktopAppearance::Name(dark)));
    if (QTest::currentTestFailed()) return;
    CheckRowText(panel, 0, 2);
    CheckRowText(panel, 2, 3);
    // The selected row's own-drawn number and details read on the selection as its name does.
    CheckRowText(panel, 1, 1);
    CheckRowText(panel, 1, 3);
    // A summary longer than its cell ends in "…" at the cell's edge; one that fits is whole.
    for (const int cellWidth : {160, 2000}) {
      QImage cell(cellWidth, 20, QImage::Format_ARGB32);
      QPainter g(&cell);
      g.setClipRect(QRect(0, 0, cellWidth, 20));
      QVERIFY(panel->ObjectList()->PaintCellText(g, 1, 3, 4, 14, false));
      QCOMPARE(GraphicsExtensions::Cursor().truncated, cellWidth == 160);
    }
    if (timers) {
      auto* t = static_cast<TimersEditorPanel*>(panel);
      for (const QWidget* w :
           {static_cast<const QWidget*>(t->panelHeader()->NameField()),
            static_cast<const QWidget*>(t->panelTime()->OnAction()), static_cast<const QWidget*>(t->panelDate())})
        CheckWithin(w, t->panelHeader()->parentWidget());
    } else {
      auto* r = static_cast<RulesEditorPanel*>(panel);
      CheckWithin(r->propertiesPanel()->NameField(), r->propertiesPanel()->parentWidget());
      // The rule's frame stands below the name field, not over its lower edge.
      QVERIFY(r->propertiesPanel()->RuleView()->geometry().top() >
              r->propertiesPanel()->NameField()->geometry().bottom());
    }
  }
};

VS_TEST(RulesEditorPicturesTest)
#include "RulesEditorPictures_test.moc"
