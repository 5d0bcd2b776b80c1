#include <QTest>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "base/ElidingLabel.h"

class ElidingLabelTest : public QObject {
  Q_OBJECT
 private slots:
  // A name from a plugin or a show cut to the label's width is whole in the tip: both show it as
  // it is and read no file it names.
  void hostileTextShowsAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileTextShowsAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    const QString whole = name + QStringLiteral(" handles every cue of the second act");
    ElidingLabel label(whole);
    label.resize(80, 20);
    label.show();
    QVERIFY(EventLoopWait::WindowExposed(&label));
    const MarkupProbe::Shown tip = MarkupProbe::Of(label.toolTip());
    QCOMPARE(tip.text, whole);
    QVERIFY(tip.asked.isEmpty());
    const MarkupProbe::Shown shown = MarkupProbe::Of(label);
    QVERIFY2(shown.text.endsWith(u'…'), qPrintable(shown.text));
    QVERIFY(shown.asked.isEmpty());
  }
};

VS_TEST(ElidingLabelTest)
#include "ElidingLabel_test.moc"
