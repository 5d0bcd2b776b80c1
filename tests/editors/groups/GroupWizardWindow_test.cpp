// The group wizard on its own: its opening state, the preview following the fields and the menu,
// the keys, the pattern row, and what Add, Subtract and Replace hand to the opener.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "EventLoopWait.h"
#include "GroupWizardWindow.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

namespace {
void Choose(SuperPopupMenu* menu, qint64 tag) {
  menu->setItemIndex(tag);
  emit menu->UserChanged();
}
}  // namespace

class GroupWizardWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void opensEmptyAndPreviews();
  void patternRowAndKeys();
  void changeIsHandedOverAndCloses();
};

void GroupWizardWindowTest::opensEmptyAndPreviews() {
  QWidget anchor;
  anchor.resize(364, 22);
  anchor.show();
  auto* wizard = new GroupWizardWindow(&anchor);
  wizard->show();
  QVERIFY(EventLoopWait::WindowExposed(wizard));
  QCOMPARE(wizard->UsingMenu()->itemIndex(), 0);
  QVERIFY(!wizard->PatternGroup()->isVisible());
  QVERIFY(wizard->FromField()->hasFocus());
  QCOMPARE(wizard->PreviewText()->text(), QString());
  QVERIFY(!wizard->AddButton()->isEnabled());
  QVERIFY(!wizard->ReplaceButton()->isEnabled());
  // Centred under the anchor, over its bottom line.
  QCOMPARE(wizard->y(), anchor.mapToGlobal(QPoint(0, 0)).y() + anchor.height() - 1);

  QTest::keyClicks(wizard->FromField(), QStringLiteral("1"));
  QVERIFY(!wizard->AddButton()->isEnabled());
  QTest::keyClick(wizard->FromField(), Qt::Key_Minus);  // moves on to To, typing nothing
  QVERIFY(wizard->ToField()->hasFocus());
  QCOMPARE(wizard->FromField()->mText(), QStringLiteral("1"));
  QTest::keyClicks(wizard->ToField(), QStringLiteral("10"));
  QVERIFY(wizard->AddButton()->isEnabled());
  QCOMPARE(wizard->PreviewText()->text(), QStringLiteral("1-10"));
  Choose(wizard->UsingMenu(), 3);
  QCOMPARE(wizard->PreviewText()->text(), QStringLiteral("1, 4, 7, 10"));
  // To stays within the members a group can have.
  wizard->ToField()->selectAll();
  QTest::keyClicks(wizard->ToField(), QStringLiteral("99999"));
  QVERIFY(wizard->ToField()->mText().toLongLong() <= GroupPattern::kHighestMember);
  QVERIFY(wizard->PreviewText()->text().endsWith(QChar(0x2026)));
  delete wizard;
}

void GroupWizardWindowTest::patternRowAndKeys() {
  auto* wizard = new GroupWizardWindow(nullptr);
  QPointer<GroupWizardWindow> alive(wizard);
  wizard->show();
  QVERIFY(EventLoopWait::WindowExposed(wizard));
  const int shortHeight = wizard->height();
  wizard->FromField()->setMText(QStringLiteral("1"));
  wizard->ToField()->setMText(QStringLiteral("12"));
  Choose(wizard->UsingMenu(), 1);
  QVERIFY(wizard->PatternGroup()->isVisible());
  QVERIFY(wizard->height() > shortHeight);
  QTest::keyClicks(wizard->PatternFields()[0], QStringLiteral("2"));
  QTest::keyClicks(wizard->PatternFields()[1], QStringLiteral("1"));
  QTest::keyClicks(wizard->PatternFields()[2], QStringLiteral("3"));
  QCOMPARE(wizard->GetPattern(), QList<qint64>({2, 1, 3}));
  QCOMPARE(wizard->PreviewText()->text(), QStringLiteral("1-2, 4-8, 10-12"));
  // Fields after an empty one are not read.
  QTest::keyClicks(wizard->PatternFields()[4], QStringLiteral("5"));
  QCOMPARE(wizard->GetPattern(), QList<qint64>({2, 1, 3}));

  Choose(wizard->UsingMenu(), 4);
  QVERIFY(!wizard->PatternGroup()->isVisible());
  QCOMPARE(wizard->height(), shortHeight);
  QCOMPARE(wizard->GetPattern(), QList<qint64>({1, 3}));
  Choose(wizard->UsingMenu(), 1);
  for (const SuperTextField* field : wizard->PatternFields()) QCOMPARE(field->mText(), QString());

  QTest::keyClick(wizard->PatternFields()[0], Qt::Key_Escape);
  QTRY_VERIFY(!alive);
}

void GroupWizardWindowTest::changeIsHandedOverAndCloses() {
  auto* wizard = new GroupWizardWindow(nullptr);
  QPointer<GroupWizardWindow> alive(wizard);
  QList<QVariantList> told;
  wizard->ModifyGroup = [&](GroupPattern::Mode mode, qint64 first, qint64 last, const QList<qint64>& pattern) {
    told.append({int(mode), first, last, QVariant::fromValue(pattern)});
  };
  wizard->show();
  QTest::keyClicks(wizard->FromField(), QStringLiteral("3"));
  QTest::keyClicks(wizard->ToField(), QStringLiteral("3"));
  Choose(wizard->UsingMenu(), 2);
  wizard->SubtractButton()->click();
  QCOMPARE(told.size(), 1);
  QCOMPARE(told[0][0].toInt(), 1);
  QCOMPARE(told[0][1].toLongLong(), 3);
  QCOMPARE(told[0][2].toLongLong(), 3);
  QCOMPARE(told[0][3].value<QList<qint64>>(), QList<qint64>({1, 1}));
  QTRY_VERIFY(!alive);

  // Cancel tells nothing.
  wizard = new GroupWizardWindow(nullptr);
  alive = wizard;
  wizard->ModifyGroup = [&](GroupPattern::Mode, qint64, qint64, const QList<qint64>&) { told.append(QVariantList()); };
  wizard->show();
  wizard->CancelButton()->click();
  QTRY_VERIFY(!alive);
  QCOMPARE(told.size(), 1);
}

VS_TEST(GroupWizardWindowTest)
#include "GroupWizardWindow_test.moc"
