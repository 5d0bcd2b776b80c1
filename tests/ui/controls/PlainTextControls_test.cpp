#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <QTest>
#include <QToolTip>

#include <algorithm>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "PlainTextControls.h"
#include "TestRegistry.h"

namespace {
// The label a shown tool tip is drawn with.
QLabel* ShownToolTip() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->inherits("QTipLabel") && window->isVisible()) return qobject_cast<QLabel*>(window);
  return nullptr;
}
}  // namespace

class PlainTextControlsTest : public QObject {
  Q_OBJECT
 private slots:
  // A text that would read as markup shows as its characters, over several lines too, and names
  // no resource; a tool tip made of it reads no file.
  void hostileTextsShowLiterally_data() { MarkupProbe::AddHostileRows(true); }
  void hostileTextsShowLiterally() {
    QFETCH(QString, hostile);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    for (const QString& text : {hostile, hostile + QStringLiteral("\n  second <i>line</i>  ")}) {
      const QString literal = PlainTextControls::Literal(text);
      const MarkupProbe::Shown shown = MarkupProbe::Of(literal);
      QCOMPARE(shown.text, text);
      QVERIFY(shown.asked.isEmpty());
    }

    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    QVERIFY(EventLoopWait::WindowExposed(&owner));
    QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), PlainTextControls::Literal(hostile), &owner);
    QLabel* tip = ShownToolTip();
    QVERIFY(tip);
    QCOMPARE(MarkupProbe::Of(*tip).text, hostile);
    QVERIFY(tip->sizeHint().height() < MarkupProbe::kPictureSide);
    // The tip goes before the next row, and is gone when the program ends.
    const QPointer<QLabel> shownTip(tip);
    QToolTip::hideText();
    QTRY_VERIFY(shownTip.isNull());
  }

  // Any other text is left as it is, so ordinary tips keep their look.
  void otherTextsStayAsTheyAre_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << QStringLiteral("Main Stage");
    QTest::newRow("comparison") << QStringLiteral("1 < 2 and 3 > 2");
    QTest::newRow("tag on a later line") << QStringLiteral("Rule 2\n<b>set</b>");
    QTest::newRow("empty") << QString();
  }
  void otherTextsStayAsTheyAre() {
    QFETCH(QString, text);
    QCOMPARE(PlainTextControls::Literal(text), text);
    QCOMPARE(MarkupProbe::Of(text).text, text);
  }

  // An address shown for wrapping reads as itself and, laid out word-wrapped as a label lays it
  // out, keeps every line within a width narrower than the address, where the address alone
  // runs past it.
  void addressesBreakAfterTheirSeparators_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("e-mail") << QStringLiteral("ann.example@weatherplugins.example.com");
    QTest::newRow("web site") << QStringLiteral("https://weatherplugins.example.com/forecast?city=oslo&hours=6");
  }
  void addressesBreakAfterTheirSeparators() {
    QFETCH(QString, address);
    const QString shown = PlainTextControls::Breakable(address);
    QCOMPARE(QString(shown).remove(QChar(0x200B)), address);
    const QFont font = QApplication::font();
    const qreal width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("weatherplugins.")) + 2;
    const auto widest = [&font, width](const QString& text) {
      QTextLayout layout(text, font);
      QTextOption wrapping;
      wrapping.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(wrapping);
      layout.beginLayout();
      qreal most = 0;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        most = std::max(most, line.naturalTextWidth());
      }
      layout.endLayout();
      return most;
    };
    QVERIFY2(widest(shown) <= width, qPrintable(QStringLiteral("%1 px in %2").arg(widest(shown)).arg(width)));
    QVERIFY(widest(address) > width);
  }
};

VS_TEST(PlainTextControlsTest)
#include "PlainTextControls_test.moc"
