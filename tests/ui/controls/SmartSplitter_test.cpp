#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <limits>
#include <map>

#include "SmartSplitterTestSupport.h"
#include "TestRegistry.h"

using namespace SplitterTest;

namespace {
const SmartSplitter::AttachedControl* EntryFor(SmartSplitter* splitter, QObject* control) {
  for (const auto& entry : splitter->attachedControls()) {
    if (entry.control == control) return &entry;
  }
  return nullptr;
}

QList<QWidget*> AttachedWidgets(SmartSplitter* splitter) {
  QList<QWidget*> widgets;
  for (const auto& entry : splitter->attachedControls()) widgets << entry.control.data();
  return widgets;
}

using Factory = std::function<QWidget*(QWidget* parent)>;

// Builds a widget of the kind a row names.
QWidget* MakeKind(const QString& kind, QWidget* parent) {
  if (kind == "list") return new QListWidget(parent);
  if (kind == "list without scroll bar") {
    auto* list = new QListWidget(parent);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
  }
  if (kind == "check box") return new QCheckBox(parent);
  if (kind == "radio button") return new QRadioButton(parent);
  if (kind == "text field") return new QLineEdit(parent);
  if (kind == "text area") return new QTextEdit(parent);
  if (kind == "text area without scroll bars") {
    auto* area = new QTextEdit(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
  }
  if (kind == "popup menu") return new QComboBox(parent);
  if (kind == "group box") return new QGroupBox(parent);
  if (kind == "page panel") return new QStackedWidget(parent);
  if (kind == "tab panel") return new QTabWidget(parent);
  if (kind == "label") return new QLabel(QStringLiteral("Name"), parent);
  if (kind == "multi-line label") {
    auto* label = new QLabel(QStringLiteral("Name"), parent);
    label->setWordWrap(true);
    return label;
  }
  if (kind == "image viewer") {
    auto* label = new QLabel(parent);
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    label->setPixmap(picture);
    return label;
  }
  if (kind == "separator") {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    return frame;
  }
  if (kind == "rectangle") {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    return frame;
  }
  if (kind == "push button") return new QPushButton(parent);
  if (kind == "canvas") return new QWidget(parent);
  if (kind == "container" || kind == "locked container") {
    auto* container = new QWidget(parent);
    new QPushButton(container);
    if (kind == "locked container") {
      for (const char* edge : {"LockLeft", "LockTop", "LockRight", "LockBottom"}) container->setProperty(edge, true);
    }
    return container;
  }
  if (kind == "vertical splitter") return new SmartSplitter(parent);
  if (kind == "horizontal splitter") return new SmartSplitter(parent);
  return nullptr;
}
}  // namespace

class SmartSplitterSetUpTest : public QObject {
  Q_OBJECT
 private slots:
  void orientationFromShape_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("narrow") << 10 << 174 << false << true;
    QTest::newRow("wide") << 596 << 10 << false << false;
    QTest::newRow("square is horizontal") << 20 << 20 << false << false;
    QTest::newRow("square swapped") << 20 << 20 << true << true;
    QTest::newRow("narrow swapped") << 10 << 174 << true << false;
  }
  void orientationFromShape() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, swap);
    QFETCH(bool, vertical);
    SplitterHost host;
    SmartSplitter* splitter = host.addSplitter(100, 100, width, height);
    splitter->isVertical = !vertical;
    splitter->SwapOrientation = swap;
    splitter->position();
    QCOMPARE(splitter->isVertical, vertical);
  }

  void initialisationTakesLayoutValuesAndOpenValues() {
    SplitterHost host(620, 400);
    SmartSplitter* splitter = host.addSplitter(12, 178, 596, 10);
    splitter->MinLimit = 100;
    splitter->MaxLimitOffset = -4;
    splitter->showWarningsDialogs = true;
    splitter->doNotAttachEmbeddedControls = true;
    int openings = 0;
    connect(splitter, &SmartSplitter::Opening, splitter, [&] {
      ++openings;
      // The host may call back into the splitter while it initialises.
      QCOMPARE(splitter->position(), 178);
      QVERIFY(splitter->attachedControls().isEmpty());
    });
    QCOMPARE(splitter->position(), 178);
    QCOMPARE(openings, 1);
    QVERIFY(splitter->initializedSmartSplitter());
    QVERIFY(splitter->minLimitPropSet());
    QVERIFY(!splitter->maxLimitPropSet());
    QVERIFY(splitter->maxLimitOffsetPropSet());
    QCOMPARE(splitter->MinLimit, 100);
    // An unset maximum puts the bar's far edge on the host's far edge.
    QCOMPARE(splitter->MaxLimit, 390);
    QCOMPARE(splitter->MaxLimitOffset, 0);
    QVERIFY(!splitter->showWarningsDialogs);
    QVERIFY(!splitter->doNotAttachEmbeddedControls);
    QCOMPARE(splitter->positionAtOpen(), 178);
    QCOMPARE(splitter->windowSizeAtOpen(), 400);
    QCOMPARE(splitter->windowSizeLast(), 400);
    QCOMPARE(splitter->focusPolicy(), Qt::NoFocus);
    // Done once: later operations do not raise Opening again.
    splitter->behave();
    QCOMPARE(openings, 1);
  }

  void showingInitialises() {
    SplitterHost host;
    SmartSplitter* splitter = host.addSplitter(0, 190, 400, 10);
    QSignalSpy opening(splitter, &SmartSplitter::Opening);
    host.window->show();
    QCOMPARE(opening.count(), 1);
    QVERIFY(splitter->initializedSmartSplitter());
  }

  void unsetMinimumIsZeroUntilComputed() {
    SplitterHost host;
    SmartSplitter* splitter = host.addSplitter(0, 190, 400, 10);
    splitter->position();
    QCOMPARE(splitter->MinLimit, 0);
    QCOMPARE(splitter->MaxLimit, 390);
    QCOMPARE(splitter->proportion(), 190.0 / 390.0);
  }

  void attachesNeighboursWhenTheHostAttachesNothing() {
    SplitterHost host(600, 460);
    auto* caption1 = host.add<QLabel>(12, 20, 162, 16);
    auto* caption2 = host.add<QLabel>(192, 20, 396, 16);
    auto* modules = host.add<QListWidget>(12, 40, 162, 174);
    auto* handlers = host.add<QListWidget>(192, 40, 396, 174);
    SmartSplitter* across = host.addSplitter(178, 40, 10, 174);
    SmartSplitter* below = host.addSplitter(12, 218, 576, 10);
    auto* help = host.add<QTextEdit>(12, 232, 576, 200);
    across->position();
    below->position();
    QCOMPARE(AttachedWidgets(across), (QList<QWidget*>{caption1, caption2, modules, handlers}));
    QCOMPARE(AttachedWidgets(below), (QList<QWidget*>{modules, handlers, across, help}));
    // A crossing splitter stretches like any canvas.
    QVERIFY(EntryFor(below, across)->shouldResize);
    QVERIFY(EntryFor(below, across)->behind);
    QCOMPARE(across->minAttachedControl(), caption1);
    QCOMPARE(across->maxAttachedControl(), caption2);
    QCOMPARE(across->MinLimit, 2);
    QCOMPARE(across->MaxLimit, 588);
    QCOMPARE(below->MaxLimit, 432);
  }

  void nearbyEdges_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("control");
    QTest::addColumn<bool>("attached");
    // Vertical bar at 178, 40, 10 x 174; horizontal bar at 12, 218, 576 x 10.
    QTest::newRow("ends 4 before the left edge") << true << QRect(12, 40, 162, 100) << true;
    QTest::newRow("ends 5 before the left edge") << true << QRect(12, 40, 161, 100) << false;
    QTest::newRow("starts 4 after the right edge") << true << QRect(192, 40, 100, 100) << true;
    QTest::newRow("starts 5 after the right edge") << true << QRect(193, 40, 100, 100) << false;
    QTest::newRow("beside but above the span") << true << QRect(12, 0, 162, 35) << false;
    QTest::newRow("covering the span") << true << QRect(12, 0, 162, 400) << true;
    QTest::newRow("3 under a horizontal bar") << false << QRect(100, 231, 100, 50) << true;
    QTest::newRow("5 right of a horizontal bar's end") << false << QRect(593, 231, 100, 50) << false;
    QTest::newRow("4 right of a horizontal bar's end") << false << QRect(592, 231, 100, 50) << true;
  }
  void nearbyEdges() {
    QFETCH(bool, vertical);
    QFETCH(QRect, control);
    QFETCH(bool, attached);
    SplitterHost host(800, 500);
    auto* candidate = host.add<QPushButton>(control.x(), control.y(), control.width(), control.height());
    SmartSplitter* splitter = vertical ? host.addSplitter(178, 40, 10, 174) : host.addSplitter(12, 218, 576, 10);
    splitter->position();
    QCOMPARE(EntryFor(splitter, candidate) != nullptr, attached);
  }

  void nestedControlsInAttachedContainers_data() {
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<bool>("resize");
    QTest::newRow("3 inside the group's far edge") << 167 << true;
    QTest::newRow("5 inside the group's far edge") << 165 << false;
  }
  void nestedControlsInAttachedContainers() {
    QFETCH(int, innerWidth);
    QFETCH(bool, resize);
    SplitterHost host(500, 300);
    auto* group = host.add<QGroupBox>(10, 10, 180, 200);
    auto* inner = host.add<QListWidget>(10, 20, innerWidth, 100, group);
    auto* right = host.add<QGroupBox>(210, 10, 180, 200);
    auto* innerRight = host.add<QListWidget>(10, 20, 100, 100, right);
    SmartSplitter* splitter = host.addSplitter(200, 0, 10, 300);
    connect(splitter, &SmartSplitter::Opening, splitter, [&] {
      for (QWidget* w : {static_cast<QWidget*>(group), static_cast<QWidget*>(inner), static_cast<QWidget*>(right),
                         static_cast<QWidget*>(innerRight)}) {
        splitter->attach(w);
      }
    });
    splitter->position();
    QVERIFY(EntryFor(splitter, inner)->behind);
    QCOMPARE(EntryFor(splitter, inner)->shouldResize, resize);
    QVERIFY(!EntryFor(splitter, inner)->shouldMove);
    // The container after the bar carries its control: neither moved nor resized by the bar.
    QVERIFY(!EntryFor(splitter, innerRight)->behind);
    QVERIFY(!EntryFor(splitter, innerRight)->shouldMove);
    QVERIFY(!EntryFor(splitter, innerRight)->shouldResize);
    QVERIFY(EntryFor(splitter, right)->shouldMove);
    // Controls are compared in the host's coordinates: the group stays the furthest control.
    QCOMPARE(splitter->minAttachedControl(), group);
    QCOMPARE(splitter->maxAttachedControl(), right);
  }

  void sideOfTheBar_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("behind");
    QTest::newRow("left of the bar") << 199 << true;
    QTest::newRow("left edge on the bar's") << 200 << false;
  }
  void sideOfTheBar() {
    QFETCH(int, left);
    QFETCH(bool, behind);
    SplitterHost host(500, 300);
    auto* control = host.add<QListWidget>(left, 0, 50, 50);
    SmartSplitter* splitter = host.addSplitter(200, 0, 10, 300);
    connect(splitter, &SmartSplitter::Opening, splitter, [&] { splitter->attach(control); });
    splitter->position();
    QCOMPARE(EntryFor(splitter, control)->behind, behind);
    QCOMPARE(EntryFor(splitter, control)->shouldMove, !behind);
    QCOMPARE(EntryFor(splitter, control)->size, 50);
  }

  void suggestionsByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<qint64>("minSizeVisible");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("resize");
    const struct {
      const char* kind;
      qint64 vMin, vOffset;
      bool vResize;
      qint64 hMin, hOffset;
      bool hResize;
    } rows[] = {
        {"list", 20, 86, true, 20, 66, true},
        {"list without scroll bar", 20, 86, true, 20, 30, true},
        {"check box", 18, 60, false, 2, 30, false},
        {"radio button", 18, 60, false, 2, 30, false},
        {"text field", 20, 60, true, 2, 30, false},
        {"text area", 20, 80, true, 2, 46, true},
        {"text area without scroll bars", 20, 60, true, 2, 30, true},
        {"popup menu", 18, 40, true, 2, 30, false},
        {"group box", 28, 100, true, 28, 100, true},
        {"page panel", 28, 100, true, 28, 100, true},
        {"tab panel", 28, 140, true, 28, 140, true},
        {"label", 2, 40, false, 2, 30, false},
        {"multi-line label", 2, 40, false, 2, 30, true},
        {"image viewer", 2, 30, true, 2, 30, true},
        {"separator", 2, 30, true, 2, 30, true},
        {"rectangle", 2, 30, true, 2, 30, true},
        {"push button", 2, 30, false, 2, 30, false},
        {"canvas", 2, 30, true, 2, 30, true},
        {"container", 2, 30, false, 2, 30, false},
        {"locked container", 2, 30, true, 2, 30, true},
    };
    for (const auto& row : rows) {
      QTest::addRow("%s, vertical", row.kind) << row.kind << true << row.vMin << row.vOffset << row.vResize;
      QTest::addRow("%s, horizontal", row.kind) << row.kind << false << row.hMin << row.hOffset << row.hResize;
    }
    QTest::newRow("parallel splitter") << "horizontal splitter" << false << qint64(2) << qint64(30) << false;
    QTest::newRow("crossing splitter") << "vertical splitter" << false << qint64(2) << qint64(30) << true;
  }
  void suggestionsByKind() {
    QFETCH(QString, kind);
    QFETCH(bool, vertical);
    QFETCH(qint64, minSizeVisible);
    QFETCH(qint64, offset);
    QFETCH(bool, resize);
    SplitterHost host(500, 500);
    SmartSplitter* splitter = vertical ? host.addSplitter(100, 0, 10, 500) : host.addSplitter(0, 100, 500, 10);
    QWidget* control = MakeKind(kind, host.window.get());
    QVERIFY(control);
    // On the max side, where nothing but the suggestion decides.
    if (kind.endsWith("splitter")) {
      control->setGeometry(kind.startsWith("vertical") ? QRect(200, 200, 10, 200) : QRect(0, 300, 500, 10));
    } else {
      control->setGeometry(vertical ? QRect(120, 0, 100, 100) : QRect(0, 120, 100, 100));
    }
    connect(splitter, &SmartSplitter::Opening, splitter, [&] { splitter->attach(control); });
    splitter->position();
    const auto* entry = EntryFor(splitter, control);
    QVERIFY(entry);
    QCOMPARE(entry->minSizeVisible, minSizeVisible);
    QCOMPARE(entry->shouldResize, resize);
    QVERIFY(entry->shouldMove);
    QCOMPARE(splitter->MaxLimitOffset, offset);
    QCOMPARE(splitter->MinLimitOffset, 0);
  }

  void offsetsOnlyGrowAndLayoutOffsetsStay() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(100, 0, 10, 500);
    auto* tabs = host.add<QTabWidget>(0, 0, 90, 100);
    auto* field = host.add<QLineEdit>(0, 100, 90, 20);
    auto* button = host.add<QPushButton>(120, 0, 50, 20);
    splitter->MaxLimitOffset = 12;
    connect(splitter, &SmartSplitter::Opening, splitter, [&] {
      splitter->attach(tabs);
      splitter->attach(field);
      splitter->attach(button);
    });
    splitter->position();
    QCOMPARE(splitter->MinLimitOffset, 140);
    QCOMPARE(splitter->MaxLimitOffset, 12);
  }

  void visibilityAtAttach() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    auto* hidden = host.add<QPushButton>(0, 200, 50, 20);
    hidden->hide();
    auto* shown = host.add<QPushButton>(100, 200, 50, 20);
    QWidget* container = MakeKind("container", host.window.get());
    container->setGeometry(200, 200, 50, 50);
    container->hide();
    connect(splitter, &SmartSplitter::Opening, splitter, [&] {
      splitter->attach(hidden);
      splitter->attach(shown);
      splitter->attach(container);
    });
    splitter->position();
    QVERIFY(!EntryFor(splitter, hidden)->normallyVisible);
    QVERIFY(EntryFor(splitter, shown)->normallyVisible);
    QVERIFY(EntryFor(splitter, container)->normallyVisible);
  }

  void duplicateAttachIsIgnored() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    splitter->setObjectName("Splitter");
    auto* list = host.add<QListWidget>(0, 0, 500, 96);
    list->setObjectName("List");
    QWidget* container = MakeKind("container", host.window.get());
    container->setGeometry(0, 120, 500, 100);
    RecordingPresenter presenter;
    splitter->attachNearbyControls(5);
    splitter->attach(list);
    QCOMPARE(splitter->attachedControls().size(), 1);
    QVERIFY(presenter.messages().isEmpty());
    splitter->attach(container);
    splitter->showWarningsDialogs = true;
    splitter->attach(list);
    splitter->attach(container);
    splitter->attach(splitter);
    splitter->attach(nullptr);
    QCOMPARE(splitter->attachedControls().size(), 2);
    QCOMPARE(presenter.messages(),
             (QStringList{"The control List is already attached to smartSplitter 'Splitter'. This attach request will "
                          "be ignored.",
                          "The control is already attached to smartSplitter 'Splitter'. This attach request will be "
                          "ignored."}));
  }

  void objectsThatCannotBeAttached() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    auto* below = host.add<QPushButton>(0, 112, 50, 20);
    splitter->position();
    QAction action(nullptr);
    QWidget otherWindow;
    ScopedLog log;
    splitter->attach(&action);
    splitter->attach(&otherWindow);
    QCOMPARE(splitter->attachedControls().size(), 1);
    QCOMPARE(AttachedWidgets(splitter), QList<QWidget*>{below});
    QCOMPARE(log.lines.size(), 2);
  }

  void controlOnTwoSplitters() {
    SplitterHost host(500, 500);
    SmartSplitter* upper = host.addSplitter(0, 100, 500, 10);
    auto* middle = host.add<QListWidget>(0, 110, 500, 190);
    SmartSplitter* lower = host.addSplitter(0, 300, 500, 10);
    upper->position();
    lower->position();
    QVERIFY(EntryFor(upper, middle) && !EntryFor(upper, middle)->behind);
    QVERIFY(EntryFor(lower, middle) && EntryFor(lower, middle)->behind);
    upper->setPosition(150);
    QCOMPARE(middle->geometry(), QRect(0, 160, 500, 140));
    lower->setPosition(250);
    QCOMPARE(middle->geometry(), QRect(0, 160, 500, 90));
  }

  void unAttach() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    splitter->setObjectName("Splitter");
    auto* above = host.add<QListWidget>(0, 0, 500, 100);
    auto* below = host.add<QListWidget>(0, 110, 500, 100);
    auto* stranger = host.add<QPushButton>(0, 300, 50, 20);
    stranger->setObjectName("Stranger");
    splitter->position();
    const qint64 minOffset = splitter->MinLimitOffset;
    ScopedLog log;
    splitter->unAttach(stranger, false);
    QCOMPARE(splitter->attachedControls().size(), 2);
    QVERIFY(log.lines.isEmpty());
    splitter->unAttach(above, false);
    QCOMPARE(AttachedWidgets(splitter), QList<QWidget*>{below});
    QCOMPARE(splitter->minAttachedControl(), above);
    QCOMPARE(splitter->MinLimitOffset, minOffset);
    splitter->showWarningsDialogs = true;
    splitter->unAttach(stranger, true);
    QVERIFY(log.lines.isEmpty());
    splitter->unAttach(stranger, false);
    splitter->unAttach(nullptr, false);
    QCOMPARE(log.lines, (QStringList{"The control 'Stranger' passed to the SmartSplitter 'Splitter' method 'unAttach' "
                                     "has not been attached",
                                     "The object passed to the SmartSplitter 'Splitter' method 'unAttach' is NIL"}));
  }

  void unAttachAllKeepsOffsets() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    host.add<QListWidget>(0, 0, 500, 100);
    host.add<QTabWidget>(0, 110, 500, 100);
    splitter->position();
    QCOMPARE(splitter->MinLimitOffset, 66);
    QCOMPARE(splitter->MaxLimitOffset, 140);
    splitter->unAttachAllControls();
    QVERIFY(splitter->attachedControls().isEmpty());
    QVERIFY(!splitter->minAttachedControl());
    QVERIFY(!splitter->maxAttachedControl());
    QCOMPARE(splitter->MinLimitOffset, 66);
    QCOMPARE(splitter->MaxLimitOffset, 140);
  }

  void limitingControls() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(100, 0, 10, 500);
    auto* first = host.add<QPushButton>(120, 0, 100, 20);
    auto* sameEdge = host.add<QPushButton>(170, 40, 50, 20);
    auto* nearer = host.add<QPushButton>(120, 80, 20, 20);
    splitter->position();
    splitter->setMaxAttachedControl(first, true);
    QCOMPARE(splitter->maxAttachedControl(), first);
    splitter->setMaxAttachedControl(sameEdge, true);
    QCOMPARE(splitter->maxAttachedControl(), first);
    splitter->setMaxAttachedControl(nearer, true);
    QCOMPARE(splitter->maxAttachedControl(), first);
    splitter->setMaxAttachedControl(nearer, false);
    QCOMPARE(splitter->maxAttachedControl(), nearer);
    splitter->setMinAttachedControl(first, true);
    QCOMPARE(splitter->minAttachedControl(), first);
    splitter->setMinAttachedControl(sameEdge, true);
    QCOMPARE(splitter->minAttachedControl(), first);
  }

  void unrecognisedObjectsGiveNoBounds() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    splitter->MinLimit = 50;
    splitter->position();
    QAction menuItem(nullptr);
    ScopedLog log;
    splitter->setMinLimitOffset(&menuItem);
    QCOMPARE(log.lines, QStringList{"The object passed to getObjectBounds is an unrecognized type"});
    QCOMPARE(splitter->MinLimitOffset, -50);
  }

  void offsetsFromControls() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 200, 500, 10);
    auto* above = host.add<QPushButton>(0, 120, 50, 30);
    auto* below = host.add<QPushButton>(0, 300, 50, 30);
    splitter->setLimits(100, 400, 0, 0);
    splitter->StopAtMinOffset = true;
    splitter->StopAtMaxOffset = true;
    splitter->setMinLimitOffset(above);
    QCOMPARE(splitter->MinLimitOffset, 50);
    splitter->setMaxLimitOffset(below);
    QCOMPARE(splitter->MaxLimitOffset, 110);
    splitter->moveDistance(-200, false);
    QCOMPARE(splitter->position(), 150);
    splitter->moveDistance(300, false);
    // The bar's far edge stops on the control's near edge.
    QCOMPARE(splitter->position(), 290);
  }

  void reInitialisingKeepsComputedLimits() {
    SplitterHost host(600, 300);
    auto* left = host.add<QListWidget>(20, 0, 170, 300);
    SmartSplitter* splitter = host.addSplitter(190, 0, 10, 300);
    auto* right = host.add<QListWidget>(200, 0, 380, 300);
    int openings = 0;
    connect(splitter, &SmartSplitter::Opening, splitter, [&] { ++openings; });
    splitter->position();
    QCOMPARE(splitter->MinLimit, 10);
    QCOMPARE(splitter->MaxLimit, 580);
    QVERIFY(!splitter->minLimitPropSet());
    splitter->reInitializeSmartSplitter();
    QCOMPARE(openings, 2);
    QVERIFY(splitter->minLimitPropSet());
    QVERIFY(splitter->maxLimitPropSet());
    QCOMPARE(AttachedWidgets(splitter), (QList<QWidget*>{left, right}));
    left->move(40, 0);
    right->resize(300, 300);
    splitter->behave();
    QCOMPARE(splitter->MinLimit, 10);
    QCOMPARE(splitter->MaxLimit, 580);
    QCOMPARE(splitter->proportionMin(), 30);
    QCOMPARE(splitter->proportionMax(), 500);
  }

  void warningsBeforeAnythingIsAttached() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    ScopedLog log;
    splitter->setPosition(200);
    QCOMPARE(splitter->position(), 100);
    QVERIFY(log.lines.isEmpty());
    splitter->showWarningsDialogs = true;
    splitter->setProportion(0.5);
    QCOMPARE(splitter->position(), 100);
    QCOMPARE(log.lines, QStringList{"Calling setProportion before control is attached"});
  }

#ifndef VS_SPLITTER_DEBUG
  void debugSwitchIsOff() {
    SplitterHost host;
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    splitter->setObjectName("Splitter");
    RecordingPresenter presenter;
    splitter->setDebug(false);
    QVERIFY(presenter.messages().isEmpty());
    splitter->setDebug(true);
    QVERIFY(!splitter->Debug);
    QCOMPARE(presenter.messages(), QStringList{"SmartSplitter 'Splitter' enableDebugCanvasCode is set to False so it "
                                             "cannot connect to CanvasSmartSplitterDebugger."});
  }
#endif

  void handleStyles_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("style");
    QTest::addColumn<bool>("dimple");
    QTest::addColumn<bool>("large");
    QTest::addColumn<qint64>("count");
    QTest::newRow("automatic, 10 thick") << QSize(596, 10) << qint64(0) << false << false << qint64(3);
    QTest::newRow("automatic, vertical 10 thick") << QSize(10, 174) << qint64(0) << false << false << qint64(3);
    QTest::newRow("automatic, thick and long") << QSize(300, 20) << qint64(0) << false << true << qint64(2);
    QTest::newRow("automatic, thick and short") << QSize(120, 20) << qint64(0) << false << false << qint64(3);
    QTest::newRow("automatic, thin") << QSize(300, 8) << qint64(0) << false << false << qint64(2);
    QTest::newRow("small bars") << QSize(300, 20) << qint64(1) << false << false << qint64(3);
    QTest::newRow("large bars") << QSize(300, 10) << qint64(2) << false << true << qint64(2);
    QTest::newRow("small dimples") << QSize(300, 10) << qint64(3) << true << false << qint64(3);
    QTest::newRow("large dimple") << QSize(300, 10) << qint64(4) << true << true << qint64(1);
  }
  void handleStyles() {
    QFETCH(QSize, size);
    QFETCH(qint64, style);
    QFETCH(bool, dimple);
    QFETCH(bool, large);
    QFETCH(qint64, count);
    SplitterHost host(600, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, size.width(), size.height());
    splitter->HandleType = style;
    splitter->handleCount = 9;
    splitter->handleDimple = !dimple;
    splitter->handleLarge = !large;
    splitter->position();
    QCOMPARE(splitter->handleDimple, dimple);
    QCOMPARE(splitter->handleLarge, large);
    QCOMPARE(splitter->handleCount, count);
  }

  void unknownHandleStyleDrawsNothingAndKeepsTheLook() {
    SplitterHost host;
    SmartSplitter* splitter = host.addSplitter(0, 100, 300, 10);
    splitter->setHandleType(4);
    splitter->setHandleType(7);
    QCOMPARE(splitter->handleCount, 0);
    QVERIFY(splitter->handleDimple);
    QVERIFY(splitter->handleLarge);
    QCOMPARE(splitter->HandleType, 0);
  }
};
VS_TEST(SmartSplitterSetUpTest)

class SmartSplitterLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void movingWithinLimits_data() {
    QTest::addColumn<qint64>("minLimit");
    QTest::addColumn<qint64>("maxLimit");
    QTest::addColumn<qint64>("minOffset");
    QTest::addColumn<qint64>("maxOffset");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("atMin");
    QTest::addColumn<bool>("atMax");
    // From position 150.
    QTest::newRow("snaps in the zone's near half")
        << 100ll << 300ll << 40ll << 0ll << false << 119ll << 100ll << true << false;
    QTest::newRow("stops at the zone's inner edge")
        << 100ll << 300ll << 40ll << 0ll << false << 120ll << 140ll << false << false;
    QTest::newRow("worked example, -35") << 100ll << 300ll << 40ll << 0ll << false << 115ll << 100ll << true << false;
    QTest::newRow("worked example, -25") << 100ll << 300ll << 40ll << 0ll << false << 125ll << 140ll << false << false;
    QTest::newRow("stopping at the offset, -35")
        << 100ll << 300ll << 40ll << 0ll << true << 115ll << 140ll << false << false;
    QTest::newRow("free beyond the zone") << 100ll << 300ll << 40ll << 0ll << false << 140ll << 140ll << false << false;
    QTest::newRow("odd offset gives a half pixel")
        << 100ll << 300ll << 41ll << 0ll << false << 120ll << 100ll << true << false;
    QTest::newRow("odd offset, just outside the half")
        << 100ll << 300ll << 41ll << 0ll << false << 121ll << 141ll << false << false;
    QTest::newRow("snaps to the maximum") << 100ll << 300ll << 0ll << 40ll << false << 281ll << 300ll << false << true;
    QTest::newRow("stops before the maximum")
        << 100ll << 300ll << 0ll << 40ll << false << 280ll << 260ll << false << false;
    QTest::newRow("stopping before the maximum")
        << 100ll << 300ll << 0ll << 40ll << true << 281ll << 260ll << false << false;
    QTest::newRow("beyond the maximum") << 100ll << 300ll << 0ll << 0ll << true << 500ll << 300ll << false << false;
    QTest::newRow("below the minimum, snapping")
        << 100ll << 300ll << 0ll << 0ll << false << 50ll << 100ll << true << false;
    QTest::newRow("below the minimum, stopping")
        << 100ll << 300ll << 0ll << 0ll << true << 50ll << 100ll << false << false;
    QTest::newRow("crossed limits end at the maximum")
        << 300ll << 200ll << 0ll << 0ll << true << 250ll << 200ll << false << false;
    QTest::newRow("crossed limits, from far below")
        << 300ll << 200ll << 0ll << 0ll << true << 0ll << 200ll << false << false;
  }
  void movingWithinLimits() {
    QFETCH(qint64, minLimit);
    QFETCH(qint64, maxLimit);
    QFETCH(qint64, minOffset);
    QFETCH(qint64, maxOffset);
    QFETCH(bool, stop);
    QFETCH(qint64, target);
    QFETCH(qint64, position);
    QFETCH(bool, atMin);
    QFETCH(bool, atMax);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->setLimits(minLimit, maxLimit, minOffset, maxOffset);
    splitter->StopAtMinOffset = stop;
    splitter->StopAtMaxOffset = stop;
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    splitter->moveDistance(target - 150, false);
    QCOMPARE(splitter->position(), position);
    QCOMPARE(splitter->y(), int(position));
    QCOMPARE(splitter->atMinLimit(), atMin);
    QCOMPARE(splitter->atMaxLimit(), atMax);
    if (position != 150) {
      QCOMPARE(moved.count(), 1);
      QCOMPARE(moved.first().first().toLongLong(), position - 150);
    }
    const double proportion = splitter->proportion();
    QVERIFY(proportion >= 0 && proportion <= 1);
  }

  void snappedBarStaysThroughReapplication() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->setLimits(100, 300, 40, 0);
    splitter->moveDistance(-40, false);
    QVERIFY(splitter->atMinLimit());
    splitter->StayProportional = true;
    for (int i = 0; i < 3; ++i) splitter->behave();
    QCOMPARE(splitter->position(), 100);
    QVERIFY(splitter->atMinLimit());
    // One pixel inside the snap half keeps it snapped, past the zone's middle releases it.
    splitter->moveDistance(1, false);
    QCOMPARE(splitter->position(), 100);
    QVERIFY(splitter->atMinLimit());
    splitter->moveDistance(25, false);
    QCOMPARE(splitter->position(), 140);
    QVERIFY(!splitter->atMinLimit());
  }

  void zeroMoves() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->setLimits(100, 300, 0, 0);
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    splitter->moveDistance(0, false);
    QCOMPARE(moved.count(), 0);
    splitter->moveDistance(0, true);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toLongLong(), 0);
    QCOMPARE(userMoved.count(), 0);
  }

  void unsetMaximumFollowsTheHost() {
    SplitterHost host(400, 300);
    SmartSplitter* splitter = host.addSplitter(200, 0, 10, 300);
    splitter->position();
    QCOMPARE(splitter->MaxLimit, 390);
    host.window->resize(450, 300);
    splitter->behave();
    QCOMPARE(splitter->MaxLimit, 440);
    QCOMPARE(splitter->MinLimit, 0);
    QCOMPARE(splitter->windowSizeLast(), 450);
    // Set explicitly, the maximum still follows the host's growth.
    splitter->setMaxLimit(300);
    host.window->resize(500, 300);
    splitter->behave();
    QCOMPARE(splitter->MaxLimit, 350);
  }

  void limitsFromLimitingControlsAndTheHost() {
    SplitterHost host(600, 400);
    auto* above = host.add<QListWidget>(0, 30, 600, 150);
    SmartSplitter* splitter = host.addSplitter(0, 180, 600, 10);
    auto* below = host.add<QListWidget>(0, 190, 600, 180);
    int updates = 0;
    connect(splitter, &SmartSplitter::UpdateLimits, splitter, [&] {
      ++updates;
      if (updates == 2) splitter->setMaxLimitOffset(7);
    });
    splitter->position();
    QCOMPARE(updates, 1);
    QCOMPARE(splitter->MinLimit, 20);
    QCOMPARE(splitter->MaxLimit, 370);
    QCOMPARE(splitter->proportionMin(), 20);
    QCOMPARE(splitter->proportionMax(), 370);
    above->move(0, 50);
    below->resize(600, 150);
    splitter->behave();
    QCOMPARE(splitter->MinLimit, 40);
    QCOMPARE(splitter->MaxLimit, 340);
    QCOMPARE(splitter->MaxLimitOffset, 7);
    splitter->setMinLimit(60);
    above->move(0, 10);
    splitter->behave();
    QCOMPARE(splitter->MinLimit, 60);
    QCOMPARE(splitter->proportionMin(), 40);
  }

  void limitSetters() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->setLimits(10, 390, -5, -6);
    QCOMPARE(splitter->MinLimitOffset, -5);
    QCOMPARE(splitter->MaxLimitOffset, -6);
    splitter->setMinLimitOffset(-5);
    splitter->setMaxLimitOffset(-1);
    QCOMPARE(splitter->MinLimitOffset, 0);
    QCOMPARE(splitter->MaxLimitOffset, 0);
    QCOMPARE(splitter->position(), 150);
  }

  void setPositionClampsAndReports() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    auto* below = host.add<QPushButton>(0, 162, 50, 20);
    splitter->setLimits(100, 300, 0, 30);
    splitter->StopAtMaxOffset = true;
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    splitter->setPosition(1000);
    QCOMPARE(splitter->position(), 270);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toLongLong(), 120);
    QCOMPARE(userMoved.count(), 0);
    QCOMPARE(below->y(), 282);
  }

  void extremePositionsStayInLimits_data() {
    QTest::addColumn<qint64>("requested");
    QTest::addColumn<qint64>("position");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 300ll;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 100ll;
  }
  void extremePositionsStayInLimits() {
    QFETCH(qint64, requested);
    QFETCH(qint64, position);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    host.add<QPushButton>(0, 162, 50, 20);
    splitter->setLimits(100, 300, 0, 0);
    splitter->setPosition(requested);
    QCOMPARE(splitter->position(), position);
  }

  void deferredLayoutOfSetPosition() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    auto* below = host.add<QListWidget>(0, 160, 400, 200);
    splitter->DisableLiveDrag = true;
    splitter->setLimits(0, 390, 0, 0);
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    splitter->moveDistance(20, false);
    QCOMPARE(splitter->position(), 170);
    QCOMPARE(below->geometry(), QRect(0, 160, 400, 200));
    // Laid out with the distance this call moved the bar.
    splitter->setPosition(200);
    QCOMPARE(below->geometry(), QRect(0, 190, 400, 170));
    QCOMPARE(moved.count(), 0);
  }

  void proportionalMoves() {
    SplitterHost host(400, 400);
    auto* above = host.add<QListWidget>(0, 110, 400, 40);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    auto* below = host.add<QListWidget>(0, 160, 400, 141);
    splitter->position();
    splitter->setMinLimitOffset(0);
    splitter->setMaxLimitOffset(0);
    QCOMPARE(splitter->proportionMin(), 100);
    QCOMPARE(splitter->proportionMax(), 301);
    splitter->setPosition(100);
    QCOMPARE(splitter->position(), 100);
    splitter->setProportion(0.5);
    QCOMPARE(splitter->position(), 200);
    QCOMPARE(splitter->proportion(), 100.0 / 201.0);
    QVERIFY(!splitter->StayProportional);
    splitter->setPosition(250);
    splitter->setProportion(0.5);
    QCOMPARE(splitter->position(), 201);
    QCOMPARE(splitter->proportion(), 101.0 / 201.0);
    // The side that collapsed at 100 got back exactly what it gave.
    QCOMPARE(above->geometry(), QRect(0, 110, 400, 91));
    QCOMPARE(below->geometry(), QRect(0, 211, 400, 90));
    splitter->setProportion(1.5);
    QCOMPARE(splitter->position(), 301);
    QCOMPARE(splitter->proportion(), 1.0);
  }

  void proportionFollowsTheHost() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    splitter->StayProportional = true;
    splitter->position();
    // No limiting controls: the range runs from 0 to the host's far edge less the bar.
    QCOMPARE(splitter->proportionMax(), 390);
    splitter->moveDistance(95, false);
    QCOMPARE(splitter->proportion(), 0.5);
    host.window->resize(400, 790);
    splitter->behave();
    QCOMPARE(splitter->MaxLimit, 780);
    QCOMPARE(splitter->position(), 390);
  }

  void emptyProportionRange() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->StayProportional = true;
    splitter->position();
    splitter->setMaxLimit(0);
    // The range now runs from 0 to 0.
    splitter->behave();
    QCOMPARE(splitter->proportionMin(), 0);
    QCOMPARE(splitter->proportionMax(), 0);
    QCOMPARE(splitter->position(), 0);
    QCOMPARE(splitter->proportion(), 0.0);
    splitter->behave();
    QCOMPARE(splitter->position(), 0);
    QCOMPARE(splitter->proportion(), 0.0);
  }

  void proportionValuesNoPositionCanHold_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("position");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 150ll;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 300ll;
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << 100ll;
    QTest::newRow("huge") << 1e300 << 300ll;
  }
  void proportionValuesNoPositionCanHold() {
    QFETCH(double, value);
    QFETCH(qint64, position);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    host.add<QPushButton>(0, 162, 50, 20);
    splitter->setLimits(100, 300, 0, 0);
    splitter->setProportion(value);
    QCOMPARE(splitter->position(), position);
    const double proportion = splitter->proportion();
    QVERIFY(proportion >= 0 && proportion <= 1);
  }

  void proportionTypeCheck() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    splitter->setObjectName("Splitter");
    host.add<QPushButton>(0, 162, 50, 20);
    splitter->position();
    splitter->setLimits(100, 300, 0, 0);
    RecordingPresenter presenter;
    // Unchecked, any value counts as a proportion.
    splitter->setProportion(QVariant(5));
    QCOMPARE(splitter->position(), 300);
    QVERIFY(presenter.messages().isEmpty());
    splitter->setPosition(150);
    splitter->showWarningsDialogs = true;
    splitter->setProportion(QVariant(5));
    QCOMPARE(splitter->position(), 150);
    QCOMPARE(presenter.messages(),
             QStringList{"The value type passed to the SmartSplitter 'Splitter' method 'setProportion' is not a single "
                         "or double.\n\nProportion must be referenced as a single or double - double is preferred as "
                         "that is how it is referenced internally."});
    splitter->setProportion(QVariant(1));
    QCOMPARE(splitter->position(), 300);
    splitter->setProportion(QVariant(0.0f));
    QCOMPARE(splitter->position(), 100);
    QCOMPARE(presenter.messages().size(), 1);
  }

  void resetPosition_data() {
    QTest::addColumn<bool>("lockedToFarEdge");
    QTest::addColumn<qint64>("position");
    QTest::newRow("locked to the far edge") << true << 250ll;
    QTest::newRow("free") << false << 200ll;
  }
  void resetPosition() {
    QFETCH(bool, lockedToFarEdge);
    QFETCH(qint64, position);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(200, 0, 10, 400);
    host.add<QPushButton>(212, 0, 50, 20);
    splitter->setProperty("LockRight", lockedToFarEdge);
    splitter->position();
    splitter->setLimits(0, 1000, 0, 0);
    splitter->setPosition(100);
    host.window->resize(450, 400);
    splitter->resetPosition();
    QCOMPARE(splitter->position(), position);
  }

  void resettingTheProportion() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 195, 400, 10);
    host.add<QPushButton>(0, 207, 50, 183);
    splitter->StayProportional = true;
    splitter->position();
    splitter->setLimits(0, 390, 0, 0);
    QCOMPARE(splitter->proportionAtOpen(), 0.5);
    splitter->setPosition(50);
    splitter->resetPosition();
    QCOMPARE(splitter->position(), 195);
  }

  void layoutOfAVerticalBar() {
    SplitterHost host(400, 300);
    auto* left = host.add<QListWidget>(0, 0, 200, 300);
    SmartSplitter* splitter = host.addSplitter(200, 0, 10, 300);
    auto* right = host.add<QListWidget>(210, 0, 190, 300);
    auto* button = host.add<QPushButton>(220, 10, 50, 20);
    host.window->show();
    QCOMPARE(AttachedWidgets(splitter), (QList<QWidget*>{left, right}));
    splitter->attach(button);
    QVERIFY(EntryFor(splitter, button)->shouldMove);
    QVERIFY(!EntryFor(splitter, button)->shouldResize);
    splitter->moveDistance(-30, false);
    QCOMPARE(left->geometry(), QRect(0, 0, 170, 300));
    QCOMPARE(right->geometry(), QRect(180, 0, 220, 300));
    QCOMPARE(button->geometry(), QRect(190, 10, 50, 20));
    // Collapsing the min side hides the control; the bar stays at the window's edge, over the
    // collapsed side, and the control comes back as the bar is moved out again.
    splitter->moveDistance(-170, false);
    QCOMPARE(splitter->position(), 0);
    QVERIFY(splitter->atMinLimit());
    QVERIFY(left->isHidden());
    QCOMPARE(right->geometry(), QRect(10, 0, 390, 300));
    splitter->moveDistance(100, false);
    QCOMPARE(splitter->position(), 100);
    QVERIFY(!left->isHidden());
    QCOMPARE(left->geometry(), QRect(0, 0, 100, 300));
    // Too small to show, then hidden for good by the host.
    splitter->setAttachedControlMinSizeVisible(left, 150);
    splitter->moveDistance(20, false);
    QVERIFY(left->isHidden());
    splitter->moveDistance(40, false);
    QVERIFY(!left->isHidden());
    splitter->setAttachedControlNormallyVisible(left, false);
    splitter->moveDistance(-170, false);
    splitter->moveDistance(200, false);
    QVERIFY(left->isHidden());
    QCOMPARE(left->width(), 200);
  }

  void centredControls_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("expectedNear");
    QTest::addColumn<bool>("shown");
    // Min limit 100, control 60 long behind the bar, bar 10 thick.
    QTest::newRow("horizontal, room") << false << 200 << 125 << true;
    QTest::newRow("horizontal, two pixels over") << false << 166 << 108 << true;
    QTest::newRow("horizontal, three pixels over") << false << 164 << 107 << false;
    QTest::newRow("vertical, room") << true << 200 << 125 << true;
    QTest::newRow("vertical, one pixel over") << true << 168 << 109 << true;
    QTest::newRow("vertical, two pixels over") << true << 166 << 108 << false;
  }
  void centredControls() {
    QFETCH(bool, vertical);
    QFETCH(int, bar);
    QFETCH(int, expectedNear);
    QFETCH(bool, shown);
    SplitterHost host(500, 500);
    SmartSplitter* splitter = vertical ? host.addSplitter(250, 0, 10, 500) : host.addSplitter(0, 250, 500, 10);
    auto* label = vertical ? host.add<QLabel>(150, 20, 60, 20) : host.add<QLabel>(20, 150, 60, 60);
    splitter->MinLimit = 100;
    connect(splitter, &SmartSplitter::Opening, splitter, [&] { splitter->attach(label); });
    host.window->show();
    splitter->setMinLimitOffset(0);
    splitter->StopAtMinOffset = true;
    splitter->setPosition(200);
    splitter->setAttachedControlShouldCenter(label, true);
    // Placed at once, halfway between the minimum plus the bar and the bar.
    QCOMPARE(vertical ? label->x() : label->y(), 125);
    splitter->setPosition(bar);
    QCOMPARE(vertical ? label->x() : label->y(), expectedNear);
    QCOMPARE(!label->isHidden(), shown);
  }

  void centredAfterTheBar() {
    SplitterHost host(500, 500);
    SmartSplitter* splitter = host.addSplitter(0, 100, 500, 10);
    auto* button = host.add<QPushButton>(10, 200, 50, 30);
    splitter->MaxLimit = 400;
    connect(splitter, &SmartSplitter::Opening, splitter, [&] { splitter->attach(button); });
    splitter->position();
    splitter->setAttachedControlShouldCenter(button, true);
    QCOMPARE(button->y(), 110 + 145 - 15);
    QCOMPARE(button->height(), 30);
  }

  void parallelSplittersReapplyOnce() {
    struct CountingSplitter : SmartSplitter {
      using SmartSplitter::SmartSplitter;
      void behave() override {
        ++behaves;
        SmartSplitter::behave();
      }
      int behaves = 0;
    };
    SplitterHost host(400, 500);
    auto* upper = new CountingSplitter(host.window.get());
    upper->setGeometry(0, 100, 400, 10);
    auto* lower = new CountingSplitter(host.window.get());
    lower->setGeometry(0, 300, 400, 10);
    connect(upper, &SmartSplitter::Opening, upper, [&] { upper->attach(lower); });
    connect(lower, &SmartSplitter::Opening, lower, [&] { lower->attach(upper); });
    upper->position();
    lower->position();
    QVERIFY(EntryFor(upper, lower) && EntryFor(lower, upper));
    QVERIFY(!EntryFor(upper, lower)->shouldResize);
    upper->setLimits(0, 490, 0, 0);
    lower->setLimits(0, 490, 0, 0);
    upper->behaves = lower->behaves = 0;
    upper->moveDistance(20, false);
    QCOMPARE(lower->y(), 320);
    QCOMPARE(lower->behaves, 1);
    QCOMPARE(upper->behaves, 0);
  }
};
VS_TEST(SmartSplitterLayoutTest)

class SmartSplitterControlFlagsTest : public QObject {
  Q_OBJECT
 private slots:
  void behaviourCodes_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("center");
    QTest::newRow("resize") << 1ll << true << false << false;
    QTest::newRow("move") << 2ll << false << true << false;
    QTest::newRow("centre") << 3ll << false << false << true;
    QTest::newRow("0 stays") << 0ll << false << false << false;
    QTest::newRow("4 stays") << 4ll << false << false << false;
    QTest::newRow("negative stays") << -1ll << false << false << false;
  }
  void behaviourCodes() {
    QFETCH(qint64, code);
    QFETCH(bool, resize);
    QFETCH(bool, move);
    QFETCH(bool, center);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    auto* list = host.add<QListWidget>(0, 110, 400, 200);
    splitter->position();
    splitter->setAttachedControlBehavior(list, code);
    const auto* entry = EntryFor(splitter, list);
    QCOMPARE(entry->shouldResize, resize);
    QCOMPARE(entry->shouldMove, move);
    QCOMPARE(entry->shouldCenter, center);
    // Not placed until the next layout pass.
    QCOMPARE(list->geometry(), QRect(0, 110, 400, 200));
  }

  void centringAndResizingExcludeEachOther() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    auto* list = host.add<QListWidget>(0, 110, 400, 200);
    splitter->position();
    splitter->setAttachedControlShouldMove(list, false);
    splitter->setAttachedControlShouldCenter(list, true);
    QVERIFY(!EntryFor(splitter, list)->shouldResize);
    QVERIFY(EntryFor(splitter, list)->shouldCenter);
    splitter->setAttachedControlShouldMove(list, true);
    QVERIFY(EntryFor(splitter, list)->shouldCenter);
    splitter->setAttachedControlShouldResize(list, true);
    QVERIFY(!EntryFor(splitter, list)->shouldCenter);
    QVERIFY(EntryFor(splitter, list)->shouldMove);
  }

  void centringOffStillLaysOut() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    auto* button = host.add<QPushButton>(0, 112, 50, 20);
    splitter->position();
    splitter->setAttachedControlBehavior(button, 0);
    splitter->setAttachedControlMinSizeVisible(button, 100);
    QVERIFY(!button->isHidden());
    splitter->setAttachedControlShouldCenter(button, false);
    QVERIFY(button->isHidden());
  }

  void controlsThatAreNotAttached_data() {
    QTest::addColumn<QString>("method");
    QTest::newRow("behaviour") << "setAttachedControlBehavior";
    QTest::newRow("minimum size") << "setAttachedControlMinSizeVisible";
    QTest::newRow("normally visible") << "setAttachedControlNormallyVisible";
    QTest::newRow("centre") << "setAttachedControlShouldCenter";
    QTest::newRow("move") << "setAttachedControlShouldMove";
    QTest::newRow("resize") << "setAttachedControlShouldResize";
  }
  void controlsThatAreNotAttached() {
    QFETCH(QString, method);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    splitter->setObjectName("Splitter");
    auto* attached = host.add<QListWidget>(0, 110, 400, 200);
    auto* stranger = host.add<QPushButton>(0, 350, 50, 20);
    stranger->setObjectName("Stranger");
    splitter->position();
    const SmartSplitter::AttachedControl before = *EntryFor(splitter, attached);
    splitter->showWarningsDialogs = true;
    ScopedLog log;
    const std::map<QString, std::function<void()>> calls = {
        {"setAttachedControlBehavior", [&] { splitter->setAttachedControlBehavior(stranger, 3); }},
        {"setAttachedControlMinSizeVisible", [&] { splitter->setAttachedControlMinSizeVisible(stranger, 300); }},
        {"setAttachedControlNormallyVisible", [&] { splitter->setAttachedControlNormallyVisible(stranger, false); }},
        {"setAttachedControlShouldCenter", [&] { splitter->setAttachedControlShouldCenter(stranger, true); }},
        {"setAttachedControlShouldMove", [&] { splitter->setAttachedControlShouldMove(stranger, false); }},
        {"setAttachedControlShouldResize", [&] { splitter->setAttachedControlShouldResize(stranger, false); }},
    };
    calls.at(method)();
    QCOMPARE(log.lines, QStringList{"The control 'Stranger' passed to the SmartSplitter 'Splitter' method '" + method +
                                    "' has not been attached"});
    const SmartSplitter::AttachedControl after = *EntryFor(splitter, attached);
    QCOMPARE(after.shouldCenter, before.shouldCenter);
    QCOMPARE(after.shouldMove, before.shouldMove);
    QCOMPARE(after.shouldResize, before.shouldResize);
    QCOMPARE(after.minSizeVisible, before.minSizeVisible);
    QCOMPARE(after.normallyVisible, before.normallyVisible);
    QCOMPARE(stranger->geometry(), QRect(0, 350, 50, 20));
  }
};
VS_TEST(SmartSplitterControlFlagsTest)

#include "SmartSplitter_test.moc"
