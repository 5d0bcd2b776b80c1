// Pictures of the groups editor with a group selected and of the group wizard with its pattern
// row, in the light and dark desktop palettes, at 800×600 and the default sizes with 10 pt and
// 12 pt fonts; their controls fit their areas.
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "GroupPropertiesPanel.h"
#include "GroupWizardWindow.h"
#include "GroupsEditorTestSupport.h"
#include "HelpExtensions.h"
#include "PreferencesModule.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using GroupsEditorTest::GroupFile;
using GroupsEditorTest::Show;

class GroupsEditorPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioGroupsTest")); }
  void picture_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void picture() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    // Every other channel of 1-400: a member list far wider than its column.
    QByteArray wide(50, char(0xAA));
    QVERIFY(show.Start({{"groups/1.group", GroupFile(1, "Front wash", QByteArray::fromHex("FFD0"))},
                        {"groups/2.group", GroupFile(2, "Movers stage left", QByteArray::fromHex("30"), 1)},
                        {"groups/3.group", GroupFile(3, "Every other", wide)}}));
    GroupsEditorPanel* panel = show.Select(3);
    QVERIFY(panel);
    Show::SelectRow(panel, 2);
    QTRY_VERIFY(panel->shownRecord() && panel->shownRecord()->resID == 3);
    const QStringList problems = WindowFit::Shoot(
        *show.window, QStringLiteral("GroupsEditor-") + DesktopAppearance::Name(dark), QSize(1000, 760));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    GroupWizardWindow* wizard = panel->propertiesPanel()->EditButton_Pressed();
    QVERIFY(EventLoopWait::WindowExposed(wizard));
    QTest::keyClicks(wizard->FromField(), QStringLiteral("1"));
    QTest::keyClicks(wizard->ToField(), QStringLiteral("100"));
    wizard->UsingMenu()->setItemIndex(1);
    emit wizard->UsingMenu()->UserChanged();
    QTest::keyClicks(wizard->PatternFields()[0], QStringLiteral("2"));
    QTest::keyClicks(wizard->PatternFields()[1], QStringLiteral("1"));
    for (const qreal points : WindowFit::ShotPoints()) {
      const QStringList cut =
          WindowFit::RunAt(*wizard, QSize(), points,
                           QStringLiteral("GroupWizard-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points));
      QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    wizard->close();
  }
};

VS_TEST(GroupsEditorPicturesTest)
#include "GroupsEditorPictures_test.moc"
