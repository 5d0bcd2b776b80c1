// The groups editor against Apache and the fake controller: members shown and typed, text that is
// no member list refused, the example group and a wizard change stored, the live column and the
// controller's group change message, and failures that must never look like success.
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "EventLoopWait.h"
#include "GroupPropertiesPanel.h"
#include "GroupWizardWindow.h"
#include "GroupsEditorTestSupport.h"
#include "ListControlFillerBar.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperRadioButton.h"
#include "base/SuperTextField.h"

using GroupsEditorTest::GroupFile;
using GroupsEditorTest::Retype;
using GroupsEditorTest::Show;

namespace {
// Group 1: channels 1-10, 12; group 2: fixtures 3-4.
const QList<std::pair<QString, QByteArray>> kTwoGroups = {
    {QStringLiteral("groups/1.group"), GroupFile(1, "Stage wash", QByteArray::fromHex("FFD0"))},
    {QStringLiteral("groups/2.group"), GroupFile(2, "Movers", QByteArray::fromHex("30"), 1)},
    {QStringLiteral("groups/2.macro"), QByteArray("not a group")}};

// Whether the controller was told to load the groups, by the time the window had come to rest; so
// too when that never came.
bool ToldToLoad(Show& show) {
  QStringList told;
  return !EditorTest::ToldSoFar(show, told) || told.join(u'\n').contains(QStringLiteral("LOAD GROUPS"));
}
}  // namespace

class GroupsEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsMembersAndStoresTypedText();
  void unreadableMemberTextIsRefused_data();
  void unreadableMemberTextIsRefused();
  void exampleGroupAndWizardChange();
  void newGroupIsAFixturesGroup();
  void liveColumnAndGroupChanges();
  void failedStoreAndDeleteStayUnapplied();
};

void GroupsEditorPanelTest::listsMembersAndStoresTypedText() {
  Show show;
  QVERIFY(show.Start(kTwoGroups));
  GroupsEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 groups"));
  QCOMPARE(panel->ObjectList()->headerItem()->text(3), QStringLiteral("Channels/Fixtures"));
  QCOMPARE(GroupsEditorPanel::MembersText(*panel->ObjectList()->rowData(0)->res()), QStringLiteral("C: 1-10, 12"));
  QCOMPARE(GroupsEditorPanel::MembersText(*panel->ObjectList()->rowData(1)->res()), QStringLiteral("F: 3-4"));
  // The members cell's tooltip reads the whole list, however narrow the cell.
  VSResourceListBox* list = panel->ObjectList();
  const QRect cell = list->visualRect(list->model()->index(0, 3));
  QHelpEvent tip(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
  QCoreApplication::sendEvent(list->viewport(), &tip);
  QTRY_COMPARE(QToolTip::text(), QStringLiteral("C: 1-10, 12"));

  GroupPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Movers"));
  QCOMPARE(properties->ChannelsLabel()->text(), QStringLiteral("Fixtures:"));
  QVERIFY(properties->FixturesButton()->selected());
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->ChannelField()->mText(), QStringLiteral("1-10, 12"));
  QCOMPARE(properties->ChannelsLabel()->text(), QStringLiteral("Channels:"));

  // Typed text stays as typed until applied, then reads back normalised.
  show.controller.Clear();
  Retype(properties->ChannelField(), QStringLiteral("1,2,3,5"));
  QVERIFY(panel->touched());
  QCOMPARE(properties->ChannelField()->mText(), QStringLiteral("1,2,3,5"));
  panel->ApplyButton_Pressed();
  QCOMPARE(properties->ChannelField()->mText(), QStringLiteral("1-3, 5"));
  QVERIFY(show.Told(QStringLiteral("LOAD GROUPS")));
  QTRY_COMPARE(show.Stored(1)->mask().toHex(), QByteArray("e8"));
  QVERIFY(!panel->touched());

  // The type is the record's at once; the label follows.
  properties->FixturesButton()->click();
  QCOMPARE(properties->ChannelsLabel()->text(), QStringLiteral("Fixtures:"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.Stored(1)->groupType, quint8(1));
}

void GroupsEditorPanelTest::unreadableMemberTextIsRefused_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("place");
  QTest::newRow("semicolon") << "1, 2; 9" << 5;
  QTest::newRow("letter") << "1-4, x" << 6;
  QTest::newRow("above the highest member") << "1-16385" << 3;
  QTest::newRow("zero") << "0, 3" << 1;
}

// Never stored cut at the first bad character: refused whole, the place shown, the edits kept.
void GroupsEditorPanelTest::unreadableMemberTextIsRefused() {
  QFETCH(QString, text);
  QFETCH(int, place);
  Show show;
  QVERIFY(show.Start(kTwoGroups));
  GroupsEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  GroupPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->ChannelField()->mText(), QStringLiteral("1-10, 12"));
  show.controller.Clear();
  Retype(properties->ChannelField(), text);
  panel->ApplyButton_Pressed();
  QCOMPARE(show.presenter.messages().value(0), QStringLiteral("The members of Group 1 cannot be read."));
  QVERIFY2(show.presenter.explanations().value(0).contains(QStringLiteral("at character %1 ").arg(place)),
           qPrintable(show.presenter.explanations().value(0)));
  QVERIFY(panel->touched());
  QCOMPARE(properties->ChannelField()->mText(), text);
  QCOMPARE(properties->editedGroup(), text);
  QVERIFY(!ToldToLoad(show));
  QCOMPARE(show.Stored(1)->mask().toHex(), QByteArray("ffd0"));
}

void GroupsEditorPanelTest::exampleGroupAndWizardChange() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("groups/"), QByteArray()}}));
  GroupsEditorPanel* panel = show.Select(0);
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("No Groups (Click \"+\" to add a new Group)"));
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://groups//example/")));
  GroupPropertiesPanel* properties = panel->propertiesPanel();
  QCOMPARE(properties->ChannelField()->mText(), QStringLiteral("1, 4, 7, 21-26"));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(show.Stored(1));
  QCOMPARE(show.Stored(1)->name, QStringLiteral("Example Group"));
  QCOMPARE(show.Stored(1)->mask().toHex(), QByteArray("92000fc0"));
  QCOMPARE(show.Stored(1)->note, QString());
  QVERIFY(Show::Loaded(panel, 1));

  // The wizard as a user works it: Edit…, From, To, every other member, Add.
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Example Group"));
  GroupWizardWindow* wizard = properties->EditButton_Pressed();
  QVERIFY(EventLoopWait::WindowExposed(wizard));
  QTest::keyClicks(wizard->FromField(), QStringLiteral("30"));
  QTest::keyClick(wizard->FromField(), Qt::Key_Space);
  QVERIFY(wizard->ToField()->hasFocus());
  QTest::keyClicks(wizard->ToField(), QStringLiteral("40"));
  wizard->UsingMenu()->setItemIndex(2);
  emit wizard->UsingMenu()->UserChanged();
  QCOMPARE(wizard->PreviewText()->text(), QStringLiteral("30, 32, 34, 36, 38, 40"));
  wizard->AddButton()->click();
  QCOMPARE(properties->ChannelField()->mText(), QStringLiteral("1, 4, 7, 21-26, 30, 32, 34, 36, 38, 40"));
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.Stored(1)->mask().toHex(), QByteArray("92000fc555"));
}

void GroupsEditorPanelTest::newGroupIsAFixturesGroup() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("groups/"), {}}}));
  GroupsEditorPanel* panel = show.Select(0);
  QVERIFY(panel);
  panel->DoNew(false);
  GroupPropertiesPanel* properties = panel->propertiesPanel();
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Untitled Group"));
  QVERIFY(properties->FixturesButton()->selected());
  QCOMPARE(properties->ChannelsLabel()->text(), QStringLiteral("Fixtures:"));
  // Its members cell says it has none rather than leaving "F: " dangling.
  const std::shared_ptr<Resource> group = panel->shownRecord();
  QCOMPARE(SummaryTexts::Marked(GroupsEditorPanel::Members(*group)), QStringLiteral("F: _None_"));
  QCOMPARE(GroupsEditorPanel::MembersText(*group), QStringLiteral("F: None"));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(show.Stored(1));
  QCOMPARE(show.Stored(1)->name, QStringLiteral("Untitled Group"));
  QCOMPARE(show.Stored(1)->groupType, quint8(1));
}

void GroupsEditorPanelTest::liveColumnAndGroupChanges() {
  Show show;
  QVERIFY(show.Start(kTwoGroups, true, true));
  GroupsEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  show.window->setIsActive(false);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(!panel->liveColumnVisible());
  QCOMPARE(panel->ObjectList()->ColumnWidths(), QStringLiteral("0,72,40%"));
  const qint64 idle = panel->listingsStarted();
  LiveRecordsSeen notices(*show.vestro, ListEditorPanel::Code("GRLC"));
  QVERIFY(show.controller.Command(QStringLiteral("push notice GRLC")));
  QTRY_COMPARE(notices.seen, 1);
  QCOMPARE(panel->listingsStarted(), idle);

  show.window->setIsActive(true);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(panel->liveColumnVisible());
  QVERIFY(show.controller.Command(QStringLiteral("push notice GRLC")));
  QTRY_VERIFY(panel->listingsStarted() > idle);
  QVERIFY(Show::Loaded(panel, 2));

  // A click released on the live column selects that group on the controller, as user 0.
  show.controller.Clear();
  VSResourceListBox* list = panel->ObjectList();
  const QPoint live = list->visualRect(list->model()->index(1, 0)).center();
  QTest::mouseMove(list->viewport(), live);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, live);
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=0 cmd=U2")));
  QCOMPARE(panel->SelectedRow(), -1);
}

void GroupsEditorPanelTest::failedStoreAndDeleteStayUnapplied() {
  Show show;
  show.apache.Refuse("PUT", QStringLiteral("shows/Demo/groups/1.group"));
  show.apache.Refuse("DELETE", QStringLiteral("shows/Demo/groups/2.group"));
  QVERIFY(show.Start(kTwoGroups));
  GroupsEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  GroupPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Stage wash"));
  show.controller.Clear();
  Retype(properties->ChannelField(), QStringLiteral("20-24"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.presenter.messages().value(0), QStringLiteral("Group 1 could not be stored."));
  QVERIFY(panel->touched());
  QVERIFY(panel->ApplyButton()->isEnabled());
  QCOMPARE(show.Stored(1)->mask().toHex(), QByteArray("ffd0"));
  QVERIFY(!ToldToLoad(show));

  // Reverted, then group 2 deleted: refused, it stays.
  panel->RevertButton_Pressed();
  QVERIFY(!panel->touched());
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Movers"));
  panel->DeleteSelected();
  QTRY_COMPARE(show.presenter.messages().value(2), QStringLiteral("Group 2 could not be deleted."));
  QVERIFY(show.Exists("groups/2.group"));
  QVERIFY(!ToldToLoad(show));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
}

VS_TEST(GroupsEditorPanelTest)
#include "GroupsEditorPanel_test.moc"
