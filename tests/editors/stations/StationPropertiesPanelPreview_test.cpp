// The station panel's live indicator preview against the fake controller (reached through Apache,
// as the program reaches it): each changed colour shown at once, a bounded number of requests out,
// the last colour of every state arriving, and apply and revert.
#include <QRegularExpression>
#include <QTest>

#include "EventLoopWait.h"
#include "LivePreview.h"
#include "IndicatorStates.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "popovers/ColorPropertyButton.h"

namespace {
// Every colour the controller was asked to show for station 4, by state name, in arrival order.
QMap<QString, QStringList> PreviewedColours(const QStringList& lines) {
  static const QRegularExpression set(QStringLiteral("^SET dst=stcol&station=4&(\\w+)=(\\w+)$"));
  QMap<QString, QStringList> colours;
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = set.match(line);
    if (match.hasMatch()) colours[match.captured(1)] << match.captured(2);
  }
  return colours;
}

QString Text(quint32 word) { return StringConversions::ColorToString(Color::FromWord(word)); }

// The user changes colours in the indicator popover: the button takes the popover's list and
// reports it.
void EditColours(StationPropertiesPanel& panel, const QMap<qint64, quint32>& words) {
  ColorPropertyButton* button = panel.IndicatorColors();
  for (auto it = words.cbegin(); it != words.cend(); ++it) (*button->propertyColors)[it.key()] = it.value();
  emit button->UserChanged();
}
}  // namespace

class StationPropertiesPanelPreviewTest : public QObject {
  Q_OBJECT
  StationTest::ControllerShow mShow;
  bool mStarted = false;
  std::unique_ptr<StationPropertiesPanel> mPanel;
  std::shared_ptr<StationResource> mStation;
  int mChanges = 0;

  // What arrived since the last look, everything asked of the controller until now included.
  QMap<QString, QStringList> Previewed() {
    QStringList told;
    if (!ToldSoFar(*mShow.vestro, mShow.controller, told)) return {{QStringLiteral("<the marker never came>"), {}}};
    return PreviewedColours(told);
  }
  // Waits until the preview has nothing waiting or out.
  bool Settled() {
    LivePreview& preview = LivePreview::For(*mShow.vestro);
    return EventLoopWait::Until([&] { return preview.waiting() == 0 && preview.inFlight() == 0; }, 10000);
  }

 private slots:
  void initTestCase() {
    bool skip = false;
    mStarted = mShow.Start(skip);
    if (skip) QSKIP("Apache could not start");
    QVERIFY(mStarted);
  }
  void init() {
    QVERIFY(mShow.controller.Command(QStringLiteral("delay 0")));
    mPanel = std::make_unique<StationPropertiesPanel>(mShow.vestro.get(), mShow.window);
    mChanges = 0;
    QObject::connect(mPanel.get(), &StationPropertiesPanel::DataChanged, mPanel.get(),
                     [this](StationPropertiesPanel* panel, const std::shared_ptr<StationResource>& record, bool) {
                       ++mChanges;
                       panel->CopyToFields(record, true);
                     });
    mStation = std::make_shared<StationResource>();
    mStation->resID = 4;
    mStation->setDriverID(1);
    mStation->setStyle(QStringLiteral("Selvane"));
    for (qint64 index = 0; index < IndicatorStates::kCount; ++index)
      mStation->setColors(index, Color{quint8(index), 0, 0, 0});
    mPanel->stationID = 4;
    mPanel->CopyToFields(mStation, false);
    mPanel->show();
    QVERIFY(Settled());
    mShow.controller.Clear();
  }
  void cleanup() {
    mPanel.reset();
    QVERIFY(Settled());
  }

  // One changed state, one request with its name and new colour; a report without a change sends
  // nothing and is still passed on.
  void eachChangedColourShownAtOnce() {
    EditColours(*mPanel, {{4, 0x0000FF00u}});
    QCOMPARE(mStation->colors(4), Color::FromWord(0x0000FF00u));
    QCOMPARE(mChanges, 1);
    QVERIFY(mShow.controller.WaitFor(QStringLiteral("SET dst=stcol&station=4&on=") + Text(0x0000FF00u)));
    EditColours(*mPanel, {{4, 0x0000FF00u}});
    QCOMPARE(mChanges, 2);
    QVERIFY(Settled());
    QCOMPARE(Previewed(), (QMap<QString, QStringList>{}));
    // A flash pattern is part of the colour.
    EditColours(*mPanel, {{0, 0x03123456u}});
    QVERIFY(Settled());
    QCOMPARE(Previewed(), (QMap<QString, QStringList>{{"user1", {Text(0x03123456u)}}}));
  }

  // Revert brings back the colours from before the edit; after an apply there is nothing to bring
  // back.
  void revertAndApply() {
    EditColours(*mPanel, {{5, 0x00FF0000u}, {8, 0x000000FFu}});
    QVERIFY(Settled());
    mShow.controller.Clear();
    mPanel->DoRevert();
    QVERIFY(Settled());
    QCOMPARE(Previewed(), (QMap<QString, QStringList>{{"off", {Text(Color{5, 0, 0, 0}.Word())}},
                                                      {"recorded", {Text(Color{8, 0, 0, 0}.Word())}}}));
    // The record keeps its edit: what to store is the host's business.
    QCOMPARE(mStation->colors(5), Color::FromWord(0x00FF0000u));
    mPanel->DoApply();
    mPanel->DoRevert();
    QVERIFY(Settled());
    QCOMPARE(Previewed(), (QMap<QString, QStringList>{}));
    // After the apply, a further edit is reverted to the applied colour.
    EditColours(*mPanel, {{5, 0x00FFFFFFu}});
    mPanel->DoRevert();
    QVERIFY(Settled());
    QCOMPARE(Previewed().value("off").last(), Text(0x00FF0000u));
  }

  // The host may put the stored record back before it asks the panel to revert: the colours shown
  // on the controller are still the edited ones, and the revert sends the old ones all the same.
  void revertAfterTheRecordWasPutBack() {
    EditColours(*mPanel, {{1, 0x00ABCDEFu}});
    mStation->setColors(1, Color{1, 0, 0, 0});
    QVERIFY(Settled());
    mShow.controller.Clear();
    mPanel->DoRevert();
    QVERIFY(Settled());
    QCOMPARE(Previewed(), (QMap<QString, QStringList>{{"user2", {Text(Color{1, 0, 0, 0}.Word())}}}));
  }

  // All nine states edited twice in quick succession against a slow controller: never more
  // requests out than the preview's share of the pool, and every state ends on its last colour.
  void quickEditsStayWithinThePool() {
    QVERIFY(mShow.controller.Command(QStringLiteral("delay 100")));
    mShow.controller.Ask(QStringLiteral("maxopen"), QStringLiteral("MAXOPEN "));
    for (const quint32 base : {0x00100000u, 0x00200000u}) {
      QMap<qint64, quint32> words;
      for (qint64 index = 0; index < IndicatorStates::kCount; ++index) words[index] = base + quint32(index);
      EditColours(*mPanel, words);
      QVERIFY(LivePreview::For(*mShow.vestro).inFlight() <= LivePreview::kInFlight);
    }
    QVERIFY(Settled());
    const QMap<QString, QStringList> colours = Previewed();
    for (qint64 index = 0; index < IndicatorStates::kCount; ++index) {
      const QString state = VestroUIHelpers::GetIndicatorPropertyName(index, false);
      QVERIFY2(!colours.value(state).isEmpty(), qPrintable(state));
      QCOMPARE(colours.value(state).last(), Text(0x00200000u + quint32(index)));
    }
    const int most = mShow.controller.Ask(QStringLiteral("maxopen"), QStringLiteral("MAXOPEN ")).mid(8).toInt();
    QVERIFY2(most >= 1 && most <= LivePreview::kInFlight, qPrintable(QString::number(most)));
  }
};
VS_TEST(StationPropertiesPanelPreviewTest)
#include "StationPropertiesPanelPreview_test.moc"
