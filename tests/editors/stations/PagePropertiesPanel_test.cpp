// The page properties panel in a host that answers its DataChanged as the stations editor does,
// over a show on the controller (Apache) whose zones are Stage, House and Lobby, beside a page
// menu with pages 1 to 3: showing a page, every field edit into the record, the PIN rules, the
// zone menu, the rules list and its height.
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "EventLoopWait.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "RecordingPresenter.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "lists/VSPageMenu.h"
#include "model/VSRule.h"
#include "view/VSRuleView.h"

namespace {
const QString kPageRuleB = QStringLiteral(
    "W:115\x1F"
    "1\x1D\x1DT:");
const QString kPageRuleC = QStringLiteral(
    "W:115\x1F"
    "0\x1D\x1DT:");

// A page as the page menu hands it over: page 2, named, without PIN, zone or rules.
std::shared_ptr<PageResource> PanelPage(qint64 number = 2) {
  auto page = std::make_shared<PageResource>();
  page->resID = number;
  page->name = QStringLiteral("Lobby");
  return page;
}

// The panel in a host that answers DataChanged as the stations editor does.
struct PageHost {
  explicit PageHost(EditorWindow* window, const QString& stationZone = QStringLiteral("Main")) {
    for (qint64 number = 1; number <= 3; ++number)
      pages.AddResourceWithID(number, std::make_shared<PageResource>(), QString(), 0, QDateTime());
    panel = std::make_unique<PagePropertiesPanel>(nullptr, window, &pages, stationZone);
    QObject::connect(panel.get(), &PagePropertiesPanel::DataChanged, panel.get(),
                     [this](PagePropertiesPanel* sender, const std::shared_ptr<PageResource>& record, bool refresh) {
                       QCOMPARE(sender, panel.get());
                       refreshes << refresh;
                       if (refresh) panel->CopyToFields(record, true);
                     });
    panel->show();
    panel->activateWindow();
    if (!EventLoopWait::WindowActive(panel.get())) qWarning("panel not active");
    beepBefore = SystemBeep::SetBeep([this] { ++beeps; });
  }
  ~PageHost() { SystemBeep::SetBeep(beepBefore); }
  void Type(SuperTextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }
  // Chooses the menu row whose tag is given, as the user does.
  void Choose(qint64 tag) {
    SuperPopupMenu* menu = panel->ZoneMenu();
    for (int row = 0; row < menu->count(); ++row)
      if (menu->RowTag(row) == tag) menu->setCurrentIndex(row);
  }
  VSPageMenu pages;
  std::unique_ptr<PagePropertiesPanel> panel;
  QList<bool> refreshes;
  int beeps = 0;
  std::function<void()> beepBefore;
};

// The panel's controls where its layout puts them now.
void PageLaidOut(PagePropertiesPanel& panel) { panel.layout()->activate(); }

// The height the panel's content needs at its width.
int PageNeededHeight(const PagePropertiesPanel& panel) {
  const QLayout* layout = panel.layout();
  return layout->hasHeightForWidth() ? layout->totalHeightForWidth(panel.width()) : layout->totalMinimumSize().height();
}

// Where the first rule row stands: 12 below the "Rules" heading.
int PageFirstRuleTop(const PagePropertiesPanel& panel) { return panel.RulesLabel()->geometry().bottom() + 1 + 12; }

bool PageFieldIsRed(const QWidget* field) {
  const QColor text = field->palette().color(QPalette::Text);
  return text.red() > 150 && text.green() < 100;
}

// The menu's rows as "tag|text", separators as "-".
QStringList PageMenuRows(const SuperPopupMenu* menu) {
  QStringList rows;
  for (int row = 0; row < menu->count(); ++row)
    rows << (menu->RowTag(row) == SuperPopupMenu::kSeparatorTag
                 ? QStringLiteral("-")
                 : QStringLiteral("%1|%2").arg(menu->RowTag(row)).arg(menu->RowText(row)));
  return rows;
}
}  // namespace

class PagePropertiesPanelTest : public QObject {
  Q_OBJECT
  StationTest::ControllerShow mShow;

  EditorWindow* window() { return mShow.window; }

 private slots:
  void initTestCase() {
    STATION_SHOW_START(mShow);
    for (const char* zone : {"Stage", "House", "Lobby"})
      QVERIFY(mShow.apache.MakeFolder(mShow.File("presets/") + zone));
    mShow.window->RefreshCueStacks();
    QTRY_COMPARE_WITH_TIMEOUT(mShow.window->zoneList, (QStringList{"House", "Lobby", "Stage"}), 10000);
  }

  void showsAPage() {
    PageHost host(window());
    auto page = PanelPage();
    page->zone = QStringLiteral("stage");
    page->pin = QStringLiteral("0042");
    page->rules = {PagePropertiesPanel::NewRuleText(), kPageRuleB};
    QSignalSpy sized(host.panel.get(), &PagePropertiesPanel::SizeChanged);
    host.panel->CopyToFields(page, false);
    QCOMPARE(host.panel->TitleLabel()->text(), QStringLiteral("Page 2"));
    QCOMPARE(host.panel->NumberField()->text(), QStringLiteral("2"));
    QVERIFY(!PageFieldIsRed(host.panel->NumberField()));
    QCOMPARE(host.panel->NameField()->text(), QStringLiteral("Lobby"));
    QVERIFY(host.panel->NameField()->isEnabled());
    // The zone is matched without regard to case.
    QCOMPARE(host.panel->ZoneMenu()->currentText(), QStringLiteral("Stage"));
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QVERIFY(host.panel->PINField()->isEnabled());
    QCOMPARE(host.panel->PINField()->text(), QStringLiteral("0042"));
    QCOMPARE(host.panel->PINField()->echoMode(), QLineEdit::Password);
    QCOMPARE(sized.size(), 1);
    QCOMPARE(host.refreshes.size(), 0);
    // Two rows stacked 12 below the heading and 12 apart, each with its add button level with it
    // and its delete button 24 below; the panel needs the rows and a margin of 12.
    QCOMPARE(host.panel->RuleRowCount(), qint64(2));
    QVERIFY(!host.panel->NoRulesLabel()->isVisible());
    const VSRuleView* first = host.panel->RuleView(1);
    const VSRuleView* second = host.panel->RuleView(2);
    QVERIFY(first && second);
    PageLaidOut(*host.panel);
    const int top = PageFirstRuleTop(*host.panel);
    QCOMPARE(first->y(), top);
    QCOMPARE(host.panel->RuleAddButton(1)->y(), top);
    QCOMPARE(host.panel->RuleDeleteButton(1)->y(), top + 24);
    QVERIFY(host.panel->RuleAddButton(1)->x() > first->geometry().right());
    QCOMPARE(second->y(), top + first->height() + 12);
    QCOMPARE(PageNeededHeight(*host.panel), second->y() + second->height() + 12);
    QCOMPARE(first->rule()->StringValue(), PagePropertiesPanel::NewRuleText());

    // Another page that has no PIN closes the PIN field; no page keeps what is shown.
    host.panel->CopyToFields(PanelPage(3), false);
    QCOMPARE(host.panel->TitleLabel()->text(), QStringLiteral("Page 3"));
    QVERIFY(!host.panel->PINCheckBox()->isChecked());
    QVERIFY(!host.panel->PINField()->isEnabled());
    QVERIFY(host.panel->PINField()->text().isEmpty());
    // A name that differs only in case is shown as the record has it.
    auto upper = PanelPage(1);
    upper->name = QStringLiteral("LOBBY");
    host.panel->CopyToFields(upper, false);
    QCOMPARE(host.panel->NameField()->text(), QStringLiteral("LOBBY"));
    host.panel->CopyToFields(nullptr, false);
    QCOMPARE(host.panel->TitleLabel()->text(), QStringLiteral("Page 1"));
    QVERIFY(!host.panel->page());
    host.Type(host.panel->NameField(), QStringLiteral("x"));
    QCOMPARE(host.refreshes.size(), 0);
  }

  // The zone menu: following the station, "None", the show's zones, and a zone the show lacks.
  void zoneMenu_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("stationZone");
    QTest::addColumn<qint64>("selected");
    QTest::addColumn<QStringList>("rows");
    const QStringList zones{"-", "254|None", "-", "1|House", "2|Lobby", "3|Stage"};
    QTest::newRow("following") << ""
                               << "Main" << qint64(0) << (QStringList{"0|Main  (→Station)"} + zones);
    QTest::newRow("following a station without zone") << ""
                                                      << "" << qint64(0) << (QStringList{"0|None  (→Station)"} + zones);
    QTest::newRow("none") << "-"
                          << "Main" << qint64(254) << (QStringList{"0|Main  (→Station)"} + zones);
    QTest::newRow("house") << "HOUSE"
                           << "Main" << qint64(1) << (QStringList{"0|Main  (→Station)"} + zones);
    QTest::newRow("missing") << "Gone"
                             << "Main" << qint64(-2)
                             << (QStringList{"0|Main  (→Station)"} + zones + QStringList{"-", "-2|???: Gone"});
  }
  void zoneMenu() {
    QFETCH(QString, zone);
    QFETCH(QString, stationZone);
    QFETCH(qint64, selected);
    QFETCH(QStringList, rows);
    PageHost host(window(), stationZone);
    auto page = PanelPage();
    page->zone = zone;
    host.panel->CopyToFields(page, false);
    QCOMPARE(PageMenuRows(host.panel->ZoneMenu()), rows);
    QCOMPARE(host.panel->ZoneMenu()->itemIndex(), selected);
  }

  // A chosen row goes into the record by its tag: following stores empty, "None" "-", a zone its
  // name as the row shows it; each choice is reported for a refill.
  void zoneChosen_data() {
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QString>("stored");
    QTest::newRow("following") << qint64(0) << "";
    QTest::newRow("none") << qint64(254) << "-";
    QTest::newRow("lobby") << qint64(2) << "Lobby";
  }
  void zoneChosen() {
    QFETCH(qint64, tag);
    QFETCH(QString, stored);
    PageHost host(window());
    auto page = PanelPage();
    page->zone = QStringLiteral("Stage");
    host.panel->CopyToFields(page, false);
    host.Choose(tag);
    QCOMPARE(page->zone, stored);
    QCOMPARE(host.refreshes, QList<bool>{true});
    QCOMPARE(host.panel->ZoneMenu()->itemIndex(), tag);
  }

  // The number typed becomes the pending renumbering; the field lets only 1 to 999 through and
  // shows a number that is taken or out of range in red.
  void numberTyped_data() {
    QTest::addColumn<qint64>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("beeped");
    QTest::newRow("a free number") << qint64(2) << "7"
                                   << "7" << qint64(7) << false << false;
    QTest::newRow("its own number") << qint64(2) << "2"
                                    << "2" << qint64(-1) << false << false;
    QTest::newRow("another page's") << qint64(2) << "3"
                                    << "3" << qint64(3) << true << false;
    QTest::newRow("above 999") << qint64(2) << "1000"
                               << "999" << qint64(999) << false << true;
    QTest::newRow("zero") << qint64(2) << "0"
                          << "1" << qint64(1) << true << true;
    QTest::newRow("zero on page 1") << qint64(1) << "0"
                                    << "1" << qint64(-1) << false << true;
    QTest::newRow("a letter") << qint64(2) << "x"
                              << "2" << qint64(-1) << false << true;
    QTest::newRow("emptied") << qint64(2) << ""
                             << "0" << qint64(0) << true << false;
  }
  void numberTyped() {
    QFETCH(qint64, page);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, stored);
    QFETCH(bool, red);
    QFETCH(bool, beeped);
    PageHost host(window());
    auto record = PanelPage(page);
    host.panel->CopyToFields(record, false);
    host.Type(host.panel->NumberField(), typed);
    QCOMPARE(record->newResID, stored);
    QCOMPARE(host.panel->NumberField()->text(), shown);
    QCOMPARE(PageFieldIsRed(host.panel->NumberField()), red);
    QCOMPARE(host.beeps > 0, beeped);
    QVERIFY(!host.refreshes.isEmpty());
    QVERIFY(!host.refreshes.contains(false));
    // The title keeps the current number.
    QCOMPARE(host.panel->TitleLabel()->text(), QStringLiteral("Page %1").arg(page));
  }

  // Every intermediate name is stored as typed, an empty one too.
  void nameTyped() {
    PageHost host(window());
    auto page = PanelPage();
    host.panel->CopyToFields(page, false);
    host.Type(host.panel->NameField(), QStringLiteral(" Bar "));
    QCOMPARE(page->name, QStringLiteral(" Bar "));
    QCOMPARE(host.refreshes, (QList<bool>{true, true, true, true, true}));
    host.Type(host.panel->NameField(), QString());
    QCOMPARE(page->name, QString());
    QCOMPARE(host.panel->NameField()->text(), QString());
  }

  // Ticking opens the field without storing anything; digits, leading zeros included, are the PIN;
  // a ninth digit and a letter are refused; emptying keeps the field open; unticking clears it.
  void pinEdited() {
    PageHost host(window());
    auto page = PanelPage();
    host.panel->CopyToFields(page, false);
    QVERIFY(!host.panel->PINField()->isEnabled());
    QTest::mouseClick(host.panel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QVERIFY(host.panel->PINField()->isEnabled());
    QVERIFY(host.panel->PINField()->hasFocus());
    QCOMPARE(page->pin, QString());
    QCOMPARE(host.refreshes, QList<bool>{true});

    QTest::keyClicks(host.panel->PINField(), QStringLiteral("0123"));
    QCOMPARE(page->pin, QStringLiteral("0123"));
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QTest::keyClicks(host.panel->PINField(), QStringLiteral("a"));
    QCOMPARE(page->pin, QStringLiteral("0123"));
    QCOMPARE(host.panel->PINField()->text(), QStringLiteral("0123"));
    QCOMPARE(host.beeps, 1);
    QTest::keyClicks(host.panel->PINField(), QStringLiteral("456789"));
    QCOMPARE(page->pin, QStringLiteral("01234567"));

    host.Type(host.panel->PINField(), QString());
    QCOMPARE(page->pin, QString());
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QVERIFY(host.panel->PINField()->isEnabled());

    QTest::keyClicks(host.panel->PINField(), QStringLiteral("77"));
    QCOMPARE(page->pin, QStringLiteral("77"));
    host.refreshes.clear();
    QTest::mouseClick(host.panel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QCOMPARE(page->pin, QString());
    QVERIFY(!host.panel->PINCheckBox()->isChecked());
    QVERIFY(!host.panel->PINField()->isEnabled());
    QVERIFY(host.panel->PINField()->text().isEmpty());
    QCOMPARE(host.refreshes, QList<bool>{true});
  }

  // A ticked box left without digits would look guarded while anyone can view the page: moving on
  // is refused with a message and the box is unticked. Digits typed, nothing is asked.
  void pinLeftEmptyIsRefused() {
    RecordingPresenter dialogs;
    PageHost host(window());
    auto page = PanelPage();
    host.panel->CopyToFields(page, false);
    QTest::mouseClick(host.panel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(host.panel->PINField()->hasFocus());
    QTest::keyClick(host.panel->PINField(), Qt::Key_Tab);
    QCOMPARE(dialogs.messages(), QStringList{"Page 2 needs a PIN of 1 to 8 digits."});
    QVERIFY(!host.panel->PINCheckBox()->isChecked());
    QVERIFY(!host.panel->PINField()->isEnabled());
    QCOMPARE(page->pin, QString());

    QTest::mouseClick(host.panel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QTest::keyClicks(host.panel->PINField(), QStringLiteral("1234"));
    QTest::keyClick(host.panel->PINField(), Qt::Key_Tab);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QCOMPARE(page->pin, QStringLiteral("1234"));
    QVERIFY(!host.panel->RefuseEmptyPIN());

    // Emptied and applied while the field still has the focus: the host's check refuses it.
    host.Type(host.panel->PINField(), QString());
    QVERIFY(host.panel->PINCheckBox()->isChecked());
    QVERIFY(host.panel->RefuseEmptyPIN());
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(!host.panel->PINCheckBox()->isChecked());
    QCOMPARE(page->pin, QString());
  }

  // A page without rules: the label and "Add Rule" instead of rows; "Add Rule" makes
  // the first rule and deleting it brings the empty state back.
  void firstRuleAddedAndDeleted() {
    RecordingPresenter dialogs;
    PageHost host(window());
    auto page = PanelPage();
    host.panel->CopyToFields(page, false);
    QVERIFY(host.panel->NoRulesLabel()->isVisible());
    QVERIFY(host.panel->RuleAddFirstButton()->isVisible());
    PageLaidOut(*host.panel);
    QCOMPARE(PageNeededHeight(*host.panel), host.panel->RuleAddFirstButton()->geometry().bottom() + 1 + 12);
    QTest::mouseClick(host.panel->RuleAddFirstButton(), Qt::LeftButton);
    QCOMPARE(page->rules, QStringList{PagePropertiesPanel::NewRuleText()});
    QCOMPARE(host.panel->RuleRowCount(), qint64(1));
    PageLaidOut(*host.panel);
    QCOMPARE(host.panel->RuleView(1)->y(), PageFirstRuleTop(*host.panel));
    QVERIFY(!host.panel->NoRulesLabel()->isVisible());
    QVERIFY(!host.panel->RuleAddFirstButton()->isVisible());
    QCOMPARE(host.refreshes.last(), true);
    // The new rule reads "This Page" "Is Viewed".
    QCOMPARE(host.panel->RuleView(1)->rule()->whenever->Code(), qint64(115));

    emit host.panel->RuleDeleteButton(1)->Action();
    QCOMPARE(dialogs.messages(), QStringList{"Are you sure you want to delete rule 1?"});
    QCOMPARE(dialogs.explanations(), QStringList{"This operation cannot be undone."});
    QCOMPARE(dialogs.shown.first().actionCaption, QStringLiteral("Delete"));
    QVERIFY(dialogs.shown.first().cancelVisible);
    QVERIFY(page->rules.isEmpty());
    QCOMPARE(host.panel->RuleRowCount(), qint64(0));
    QVERIFY(host.panel->NoRulesLabel()->isVisible());
    PageLaidOut(*host.panel);
    QCOMPARE(PageNeededHeight(*host.panel), host.panel->RuleAddFirstButton()->geometry().bottom() + 1 + 12);
  }

  // Row buttons act on their own row: add after row 2 makes rule 3; deleting row 2 asks for rule
  // 2 and, confirmed, the former rule 3 moves up; cancelled, nothing changes and nothing is told.
  void rowButtons() {
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    PageHost host(window());
    auto page = PanelPage();
    const QString first = PagePropertiesPanel::NewRuleText();
    page->rules = {first, kPageRuleB, kPageRuleC};
    host.panel->CopyToFields(page, false);
    emit host.panel->RuleAddButton(2)->Action();
    QCOMPARE(page->rules, (QStringList{first, kPageRuleB, first, kPageRuleC}));
    QCOMPARE(host.panel->RuleRowCount(), qint64(4));
    QCOMPARE(host.refreshes, QList<bool>{true});

    emit host.panel->RuleDeleteButton(2)->Action();
    QCOMPARE(dialogs.messages(), QStringList{"Are you sure you want to delete rule 2?"});
    QCOMPARE(page->rules.size(), 4);
    QCOMPARE(host.refreshes.size(), 1);

    dialogs.answer = DialogPresenter::Button::Action;
    // Pressed from the keyboard.
    SuperSpriteButton* remove = host.panel->RuleDeleteButton(2);
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    QCOMPARE(page->rules, (QStringList{first, first, kPageRuleC}));
    QCOMPARE(host.panel->RuleRowCount(), qint64(3));
    QCOMPARE(host.refreshes.size(), 2);
  }

  // With the Option (Alt) key held down the rule goes at once, without a question.
  void deleteWithOptionKey() {
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    PageHost host(window());
    auto page = PanelPage();
    page->rules = {PagePropertiesPanel::NewRuleText(), kPageRuleB};
    host.panel->CopyToFields(page, false);
    QTest::keyPress(host.panel->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    emit host.panel->RuleDeleteButton(1)->Action();
    QTest::keyRelease(host.panel->windowHandle(), Qt::Key_Alt);
    QCOMPARE(dialogs.shown.size(), 0);
    QCOMPARE(page->rules, QStringList{kPageRuleB});
    QCOMPARE(host.refreshes, QList<bool>{true});
  }

  // A rule edited in its row is stored; the row's flag decides whether the host refills.
  void ruleEditedInItsRow() {
    PageHost host(window());
    auto page = PanelPage();
    page->rules = {PagePropertiesPanel::NewRuleText(), kPageRuleC};
    host.panel->CopyToFields(page, false);
    VSRuleView* view = host.panel->RuleView(2);
    QVERIFY(view->ChangeData(view->rule()->whenever, 1, QStringLiteral("1"), false));
    QCOMPARE(page->rules.at(1), kPageRuleB);
    QCOMPARE(host.refreshes, QList<bool>{false});
    QCOMPARE(host.panel->RuleView(2), view);
    QVERIFY(view->ChangeData(view->rule()->whenever, 1, QStringLiteral("0"), true));
    QCOMPARE(page->rules.at(1), kPageRuleC);
    QCOMPARE(host.refreshes, (QList<bool>{false, true}));
    // Refilled: a new row stands in its place.
    QVERIFY(host.panel->RuleView(2) != view);
  }

  // A test asked for by a row reaches the panel's handler unchanged, its answer goes back; with no
  // handler the answer is false.
  void testScriptPassesThrough() {
    PageHost host(window());
    auto page = PanelPage();
    page->rules = {PagePropertiesPanel::NewRuleText()};
    host.panel->CopyToFields(page, false);
    QVERIFY(!host.panel->RuleView(1)->TestScriptHandler(QString()));
    QStringList asked;
    host.panel->TestScript = [&](QObject* sender, const QString& script) {
      asked << script;
      return sender == host.panel.get();
    };
    QVERIFY(host.panel->RuleView(1)->TestScriptHandler(QString()));
    QVERIFY(host.panel->RuleView(1)->TestScriptHandler(QStringLiteral("GO 1")));
    QCOMPARE(asked, (QStringList{"", "GO 1"}));
  }

  // Tab goes from the number through every field and every rule row's view (which first takes
  // Tab through its own parts) and buttons, in that order.
  void tabReachesEveryControl() {
    PageHost host(window());
    auto page = PanelPage();
    page->pin = QStringLiteral("12");
    page->rules = {PagePropertiesPanel::NewRuleText(), kPageRuleB};
    host.panel->CopyToFields(page, false);
    host.panel->NumberField()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    for (int step = 0; step < 60; ++step) {
      visited << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QList<QWidget*> expected{
        host.panel->NumberField(),    host.panel->NameField(),         host.panel->ZoneMenu(),
        host.panel->PINCheckBox(),    host.panel->PINField(),          host.panel->RuleView(1),
        host.panel->RuleAddButton(1), host.panel->RuleDeleteButton(1), host.panel->RuleView(2),
        host.panel->RuleAddButton(2), host.panel->RuleDeleteButton(2)};
    // Each view is visited once, however many of its parts Tab stops at.
    QList<QWidget*> order;
    for (QWidget* widget : visited)
      if (order.isEmpty() || order.last() != widget) order << widget;
    QCOMPARE(order.mid(0, expected.size()), expected);
    // Shift-Tab goes back the same way, out of a view at its first part.
    host.panel->RuleAddButton(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), host.panel->RuleView(2));
    for (int step = 0; step < 20 && QApplication::focusWidget() == host.panel->RuleView(2); ++step)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), host.panel->RuleDeleteButton(1));
  }

  // Placed in a host's layout, the panel spans it; the name field, the headings and the rule rows
  // follow its right edge, the rows' buttons keeping the form's margin.
  void followsItsHostWidth() {
    QWidget host;
    auto* hostLayout = new QVBoxLayout(&host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    host.resize(400, 500);
    PageHost pageHost(window());
    PagePropertiesPanel* panel = pageHost.panel.get();
    auto page = PanelPage();
    page->rules = {PagePropertiesPanel::NewRuleText()};
    panel->CopyToFields(page, false);
    panel->setParent(&host);
    hostLayout->addWidget(panel);
    panel->show();
    host.show();
    QVERIFY(EventLoopWait::WindowExposed(&host));
    host.resize(600, 500);
    hostLayout->activate();
    PageLaidOut(*panel);
    QCOMPARE(panel->width(), 600);
    QCOMPARE(panel->NameField()->geometry().right() + 1, 588);
    QCOMPARE(panel->RuleAddButton(1)->x(), 572);
    QCOMPARE(panel->RuleDeleteButton(1)->x(), 572);
    QVERIFY(panel->RuleView(1)->geometry().right() < 572);
    QVERIFY(panel->RuleView(1)->width() > 400);
    host.resize(400, 500);
    hostLayout->activate();
    PageLaidOut(*panel);
    QCOMPARE(panel->RuleAddButton(1)->x(), 372);
    QCOMPARE(panel->RuleView(1)->geometry().right() + 1, 364);
    panel->setParent(nullptr);
  }

  // A stored rule that cannot be read is shown as an error row and can be deleted.
  void unreadableRule() {
    RecordingPresenter dialogs;
    PageHost host(window());
    auto page = PanelPage();
    page->rules = {QStringLiteral("W:115"), kPageRuleB};
    host.panel->CopyToFields(page, false);
    QVERIFY(!host.panel->RuleView(1));
    QVERIFY(host.panel->RuleErrorLabel(1)->isVisible());
    QVERIFY(!host.panel->RuleAddButton(1));
    PageLaidOut(*host.panel);
    QCOMPARE(host.panel->RuleView(2)->y(), host.panel->RuleErrorLabel(1)->geometry().bottom() + 1 + 12);
    emit host.panel->RuleDeleteButton(1)->Action();
    QCOMPARE(page->rules, QStringList{kPageRuleB});
  }
};

VS_TEST(PagePropertiesPanelTest)
#include "PagePropertiesPanel_test.moc"
