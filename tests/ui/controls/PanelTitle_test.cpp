#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "panels/PanelTitle.h"

class PanelTitleTest : public QObject {
  Q_OBJECT
 private slots:
  // A panel's title may name a record, a zone or a port from the show, given at first or later:
  // it shows as it is and reads no file it names.
  void hostileTitleShowsAsText_data() { MarkupProbe::AddHostileRows(false, "title"); }
  void hostileTitleShowsAsText() {
    QFETCH(QString, title);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    QLabel* label = PanelTitle::Add(layout, &panel, title, QString());
    for (const QString& text : {title, QStringLiteral("Port 2: ") + title}) {
      label->setText(text);
      const MarkupProbe::Shown shown = MarkupProbe::Of(*label);
      QCOMPARE(shown.text, text);
      QVERIFY(shown.asked.isEmpty());
    }
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QVERIFY(label->height() < MarkupProbe::kPictureSide);
  }
};

VS_TEST(PanelTitleTest)
#include "PanelTitle_test.moc"
