#include <QSignalSpy>
#include <QTest>

#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperTextField.h"
#include "popovers/VSFadeWindow.h"

using namespace PopoverTest;
using ResourceExtensions::FadeTimes;
Q_DECLARE_METATYPE(ResourceExtensions::FadeTimes)

namespace {
FadeTimes Times(float upTime, float upDelay, float downTime, float downDelay) {
  FadeTimes times;
  times.upTime = upTime;
  times.upDelay = upDelay;
  times.downTime = downTime;
  times.downDelay = downDelay;
  return times;
}

QString Text(const FadeTimes& t) {
  return QStringLiteral("%1 %2 %3 %4").arg(t.upTime).arg(t.upDelay).arg(t.downTime).arg(t.downDelay);
}

// The popover as its owner uses it: created on the values, then listened to, then shown.
struct FadeFixture {
  explicit FadeFixture(const FadeTimes& times) {
    popover = new VSFadeWindow(host.widget, times);
    QObject::connect(popover, &VSFadeWindow::ChangeFadeTimes, popover,
                     [this](VSFadeWindow*, const FadeTimes& reported) { reports << Text(reported); });
    popover->ShowPopover();
  }
  SuperTextField* Field(const QString& name) const {
    if (name == QLatin1String("upDelay")) return popover->UpDelayField();
    if (name == QLatin1String("upTime")) return popover->UpTimeField();
    if (name == QLatin1String("downDelay")) return popover->DownDelayField();
    return popover->DownTimeField();
  }
  ManualCloseTrigger trigger;
  BeepCounter beeps;
  Host<QWidget> host{QRect(20, 20, 20, 20)};
  VSFadeWindow* popover = nullptr;
  QStringList reports;
};
}  // namespace

class VSFadeWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void opensOnTheValuesWithoutReporting() {
    FadeFixture f(Times(2.5, 1, 4, 0));
    QCOMPARE(f.popover->UpTimeField()->text(), QStringLiteral("2.5"));
    QCOMPARE(f.popover->UpDelayField()->text(), QStringLiteral("1"));
    QCOMPARE(f.popover->DownTimeField()->text(), QStringLiteral("4"));
    QCOMPARE(f.popover->DownDelayField()->text(), QStringLiteral("0"));
    QCOMPARE(f.reports, QStringList());
    // Just below its button, left edges aligned.
    QCOMPARE(f.popover->pos(), f.host.Global(0, f.host.widget->height()));
    QCOMPARE(f.popover->size(), QSize(306, 115));
  }

  // Typing into one field: every accepted keystroke that changes a value reports all four.
  void typing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("beeps");
    QTest::newRow("each keystroke") << "upTime" << "12" << QStringList{"1 5 5 5", "12 5 5 5"} << 0;
    QTest::newRow("trailing point changes nothing") << "upTime" << "5." << QStringList{} << 0;
    QTest::newRow("letter refused") << "downTime" << "a" << QStringList{} << 1;
    QTest::newRow("minus refused") << "upDelay" << "-" << QStringList{} << 1;
    QTest::newRow("second point refused") << "downDelay" << "1.2." << QStringList{"5 5 5 1", "5 5 5 1.2"} << 1;
    QTest::newRow("lone point reads 0") << "downDelay" << "." << QStringList{"5 5 5 0"} << 0;
    QTest::newRow("down leaves up alone") << "downTime" << "3" << QStringList{"5 5 3 5"} << 0;
    QTest::newRow("up leaves down alone") << "upDelay" << "0.25" << QStringList{"5 0 5 5", "5 0.2 5 5", "5 0.25 5 5"} << 0;
  }
  void typing() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QStringList, reports);
    QFETCH(int, beeps);
    FadeFixture f(Times(5, 5, 5, 5));
    // The field's value is selected, as when the user tabs into it: the first key replaces it.
    SuperTextField* target = f.Field(field);
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, keys);
    QCOMPARE(f.reports, reports);
    QCOMPARE(f.beeps.beeps, beeps);
  }

  void emptyingReportsZeroUnlessAlreadyZero() {
    FadeFixture f(Times(5, 0, 5, 0));
    f.popover->UpTimeField()->setText(QString());
    QCOMPARE(f.reports, QStringList{"0 0 5 0"});
    f.popover->UpDelayField()->setText(QString());
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.popover->GetFadeTimes().upDelay, 0.0f);
  }

  void setValuesAreTakenAsReported() {
    FadeFixture f(Times(0, 0, 0, 0));
    for (SuperTextField* field : {f.popover->UpTimeField(), f.popover->UpDelayField(), f.popover->DownTimeField(),
                                  f.popover->DownDelayField()})
      QCOMPARE(field->text(), QStringLiteral("0"));
    // The writes themselves report (the owner listens), then the values are the last reported.
    f.popover->SetFadeTimes(Times(1, 2, 3, 4));
    f.reports.clear();
    f.popover->UpdateFadeTimes();
    QCOMPARE(f.reports, QStringList());
    QCOMPARE(Text(f.popover->GetFadeTimes()), QStringLiteral("1 2 3 4"));
  }

  void closesWhenTheUserGoesElsewhere() {
    FadeFixture f(Times(1, 0, 1, 0));
    QPointer<VSFadeWindow> popover = f.popover;
    f.trigger.Fire();
    QVERIFY(!popover);
    QCOMPARE(f.reports, QStringList());
  }
};

VS_TEST(VSFadeWindowTest)
#include "VSFadeWindow_test.moc"
