// Pictures of the list box, popup menu and text field in their main states, light and dark, left
// in the output folder for a person to look at; each also checks the colours its state fixes.
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using namespace DrawnControlTest;

namespace {
QPixmap Square(const QColor& color) {
  QPixmap pixmap(14, 14);
  pixmap.fill(color);
  return pixmap;
}

QString Appearance(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }
}  // namespace

class BaseControlsGalleryTest : public QObject {
  Q_OBJECT

 private slots:
  void listBox_data() { AppearanceRows(); }
  void listBox() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QWidget window;
    auto* list = new SuperListBox(&window);
    list->setColumnCount(2);
    list->setHeaderLabels({"Name", "Value"});
    list->SetDefaultRowHeight(20);
    list->setGeometry(0, 0, 260, 230);
    list->SetColumnWidths("60%,40%");
    list->AddRows({{"-Inputs"}, {"Button 1", "On"}, {"Button 2", "Off"}, {"-Outputs"}, {"DMX 1", "512"},
                   {"DMX 2", "128"}, {"Relay", "Closed"}, {"Front panel push button 3", "Latched open"}});
    list->BadgeAdd(1, Square(QColor(0, 160, 0)), false);
    list->BadgeAdd(1, Square(QColor(220, 160, 0)), false);
    list->ButtonAdd(5, Square(QColor(120, 120, 120)), Square(QColor(60, 60, 200)), QPixmap(), QPixmap());
    window.resize(260, 230);
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    list->setSelectedRow(4);
    QImage picture = Grab(*list);
    Keep(picture, "SuperListBox-" + Appearance(dark));

    // A selected row in the active window shows the selection colour of the table, with its text
    // in the highlighted text's colour; section rows have their own background.
    const QColor sectionBackground = ColorExtensions::UIColor(43);
    const QRect selected = list->visualItemRect(list->topLevelItem(4)).translated(list->viewport()->pos());
    QCOMPARE(picture.pixelColor(selected.left() + 4, selected.center().y()), ColorExtensions::UIColor(30));
    for (const int column : {0, 1}) {
      const QRect cell(list->columnViewportPosition(column), selected.top(), list->columnWidth(column),
                       selected.height());
      const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(picture, cell);
      QCOMPARE(text.ink, ColorExtensions::UIColor(0));
      QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
    }
    const QRect section = list->visualItemRect(list->topLevelItem(3)).translated(list->viewport()->pos());
    QCOMPARE(picture.pixelColor(section.left() + 120, section.center().y()), sectionBackground);
  }

  void popupMenu_data() { AppearanceRows(); }
  void popupMenu() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Menus are built from their item lists when they open.
    auto* chosen = new SuperPopupMenu(&window);
    chosen->itemList = "0|Off\r-\r1|sACN\r4|Art-Net";
    auto* unknown = new SuperPopupMenu(&window);
    unknown->itemList = "0|Off\r1|sACN";
    auto* disabled = new SuperPopupMenu(&window);
    disabled->itemList = "0|Off\r1|On";
    disabled->setEnabled(false);
    for (QWidget* menu : {static_cast<QWidget*>(chosen), static_cast<QWidget*>(unknown), static_cast<QWidget*>(disabled)})
      layout->addWidget(menu);
    window.resize(200, 110);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    chosen->setItemIndex(4);
    unknown->setItemIndex(9);
    disabled->setItemIndex(1);
    QCOMPARE(chosen->RowText(int(chosen->currentIndex())), QString("Art-Net"));
    QCOMPARE(unknown->currentIndex(), -1);  // an unknown value selects nothing
    Keep(Grab(window), "SuperPopupMenu-" + Appearance(dark));
  }

  void textField_data() { AppearanceRows(); }
  void textField() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* committed = new SuperTextField(&window);
    committed->setMText("192.168.1.20");
    auto* uncommitted = new SuperTextField(&window);
    uncommitted->setMText("10");
    auto* disabled = new SuperTextField(&window);
    disabled->setMText("Locked");
    disabled->setEnabled(false);
    for (QWidget* field : {committed, uncommitted, disabled}) layout->addWidget(field);
    window.resize(200, 110);
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    uncommitted->setFocus();
    uncommitted->setText("12x");  // typed; the owner refuses it and refreshes: it stays, in red
    QVERIFY(!uncommitted->ShouldCommitText("12"));
    uncommitted->SetTextWithUncommittedOverride("10");
    // In red, readable on the field.
    const QColor red = uncommitted->palette().color(QPalette::Text);
    QCOMPARE(red.hsvHue(), 0);
    QVERIFY(DesktopAppearance::ContrastRatio(red, uncommitted->palette().color(QPalette::Base)) >=
            DesktopAppearance::kTextContrast);
    // A committed field shows the appearance's own text colour, readable light or dark.
    committed->SetTextWithUncommittedOverride("192.168.1.20");
    QCOMPARE(committed->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    Keep(Grab(window), "SuperTextField-" + Appearance(dark));
  }
};

VS_TEST(BaseControlsGalleryTest)
#include "BaseControlsGallery_test.moc"
