// The help icons of the record panels' captions: each topic has one icon, shown right after the
// text of the caption, check box or button it explains (never over it, never far from it), inside
// the panel, on a topic the help-text table holds; at 10 and 12 point fonts, as the panel grows;
// and a panel title's icon after its title as the font or the title changes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "FitRows.h"
#include "GroupPropertiesPanel.h"
#include "HelpExtensions.h"
#include "MacroPropertiesPanel.h"
#include "RulePropertiesPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerPanelHeader.h"
#include "TimerResource.h"
#include "help/HelpRegionControl.h"
#include "panels/PanelTitle.h"

namespace {
// Where the text a control shows ends, in its parent's coordinates.
int HelpIconsTextEnd(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    const QRect room = label->contentsRect();
    const int text = label->fontMetrics().horizontalAdvance(label->text());
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const int end = (align & Qt::AlignRight) ? room.right() + 1 : room.left() + text;
    return label->x() + end;
  }
  if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
    const QStyle* style = box->style();
    return box->x() + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           box->fontMetrics().horizontalAdvance(box->text());
  }
  return control.x() + control.width();
}

// The caption a help icon follows: the sibling on its row that ends nearest before it.
const QWidget* HelpIconsCaption(const HelpRegionControl& region) {
  const QWidget* found = nullptr;
  for (const QObject* object : region.parentWidget()->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(object);
    if (!sibling || sibling == &region || !sibling->isVisible()) continue;
    if (!qobject_cast<const QLabel*>(sibling) && !qobject_cast<const QAbstractButton*>(sibling)) continue;
    if (sibling->y() != region.y() || sibling->x() >= region.x()) continue;
    if (!found || sibling->x() > found->x()) found = sibling;
  }
  return found;
}

template <typename Record>
std::shared_ptr<Record> HelpIconsRecord(const QString& name) {
  auto record = std::make_shared<Record>();
  record->resID = 7;
  record->name = name;
  return record;
}
}  // namespace

class HelpIconsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }

  void icons_data() {
    QTest::addColumn<FitRows::Maker>("maker");
    QTest::addColumn<QStringList>("topics");
    QTest::addColumn<qreal>("points");
    const QList<std::tuple<const char*, FitRows::Maker, QStringList>> panels = {
        {"macro",
         [] {
           auto* panel = new MacroPropertiesPanel;
           panel->CopyToFields(HelpIconsRecord<MacroResource>(QStringLiteral("House lights to half")), false);
           return FitRows::Made(panel);
         },
         {"macro-number", "macro-name", "macro-enabled", "macro-menu", "macro-script", "macro-test"}},
        {"group",
         [] {
           auto* panel = new GroupPropertiesPanel;
           panel->CopyToFields(HelpIconsRecord<GroupResource>(QStringLiteral("Front wash")), false);
           return FitRows::Made(panel);
         },
         {"group-number", "group-name", "group-type", "group-channels"}},
        {"rule",
         [] {
           auto* panel = new RulePropertiesPanel;
           panel->CopyToFields(HelpIconsRecord<RuleResource>(QStringLiteral("Doors open")), false);
           return FitRows::Made(panel);
         },
         {"rule-number", "rule-name", "rule-rule"}},
        {"timer",
         [] {
           auto* panel = new TimerPanelHeader;
           panel->CopyToFields(HelpIconsRecord<TimerResource>(QStringLiteral("Lobby at sunset")), false);
           return FitRows::Made(panel);
         },
         {"timer-number", "timer-name", "timer-enabled"}},
    };
    for (const auto& [name, maker, topics] : panels)
      for (const qreal points : FitRows::PointSizes())
        QTest::newRow(qPrintable(QStringLiteral("%1-%2pt").arg(QLatin1String(name)).arg(points)))
            << maker << topics << points;
  }
  void icons() {
    QFETCH(FitRows::Maker, maker);
    QFETCH(QStringList, topics);
    QFETCH(qreal, points);
    const WindowFit::ScopedFontSize font(points);
    const FitRows::Made made = maker();
    const std::unique_ptr<QWidget> panel(made.owner.data());
    for (const QSize& size : {QSize(600, 420), QSize(900, 600)}) {
      QVERIFY2(WindowFit::ShowAndCheck(*panel, size).isEmpty(), "the panel fits its window");
      const auto regions = panel->findChildren<HelpRegionControl*>();
      for (const QString& topic : topics) {
        QList<HelpRegionControl*> found;
        for (HelpRegionControl* region : regions)
          if (region->uri() == topic) found << region;
        QVERIFY2(found.size() == 1, qPrintable(topic));
        const HelpRegionControl& region = *found.first();
        QVERIFY2(region.isVisible(), qPrintable(topic));
        QVERIFY2(HelpExtensions::HelpTextDatabase().contains(topic),
                 qPrintable(topic + QStringLiteral(" has no text")));
        QVERIFY2(region.parentWidget()->rect().contains(region.geometry()), qPrintable(topic));
        const QWidget* caption = HelpIconsCaption(region);
        QVERIFY2(caption, qPrintable(topic + QStringLiteral(" follows no caption")));
        const int textEnd = HelpIconsTextEnd(*caption);
        QVERIFY2(
            region.x() >= textEnd && region.x() <= textEnd + 8,
            qPrintable(
                QStringLiteral("%1 at %2, its caption's text ends at %3").arg(topic).arg(region.x()).arg(textEnd)));
      }
    }
  }

  // A panel's title row keeps its help icon just after the title when the application font or
  // the title's text changes after the panel was made.
  void titleIconFollowsItsTitle() {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    QLabel* title =
        PanelTitle::Add(layout, &panel, QStringLiteral("Universe Patch"), QStringLiteral("module-settings"));
    layout->addStretch(1);
    const auto regions = panel.findChildren<HelpRegionControl*>();
    QCOMPARE(regions.size(), 1);
    const HelpRegionControl& region = *regions.first();
    const auto iconFollows = [&] {
      const int textEnd = HelpIconsTextEnd(*title);
      return region.isVisible() && region.y() == title->y() && region.x() >= textEnd && region.x() <= textEnd + 8;
    };
    const WindowFit::ScopedFontSize small(10);
    QVERIFY(WindowFit::ShowAndCheck(panel, QSize(600, 300)).isEmpty());
    QVERIFY(iconFollows());
    {
      const WindowFit::ScopedFontSize large(14);
      QTRY_VERIFY(iconFollows());
      title->setText(QStringLiteral("Module Settings of the Second Controller"));
      QTRY_VERIFY(iconFollows());
    }
    QTRY_VERIFY(iconFollows());
  }
};

VS_TEST(HelpIconsTest)
#include "HelpIcons_test.moc"
