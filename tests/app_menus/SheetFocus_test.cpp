// A sheet's close hands the keys back to the window it was over, under a real X server: the
// activation the window system gives or takes from a sheet comes after a round trip, and another
// X client stands for the program the user goes to.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "menus/SheetFocus.h"

namespace {
// Another program on the same display: a window of its own, which takes the input focus as the
// user clicks into it. The server keeps a focus change asked with a time older than the last one
// from taking effect: the program under test is first told a time no older than the other's
// click (a property of its window changed), so that an activation it asks after the click holds.
class OtherProgram {
 public:
  OtherProgram() : mConnection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(mConnection)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    mWindow = xcb_generate_id(mConnection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(mConnection, mWindow);
    (void)Focus();
  }
  ~OtherProgram() { xcb_disconnect(mConnection); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool connected() const { return mWindow != XCB_NONE; }
  // The time of the click to come, told to `program`'s window; the caller lets the program hear it.
  void Prepare(xcb_window_t program) {
    Touch(mWindow);
    for (;;) {
      std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(mConnection), &std::free);
      if (!event) return;
      if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
      mClick = reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
      break;
    }
    Touch(program);
    (void)Focus();
  }
  // The user goes to it; answered once the server has made the change.
  void TakeFocus() {
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_POINTER_ROOT, mWindow, mClick);
    (void)Focus();
  }
  // The window that holds the input focus, as the server answers now.
  xcb_window_t Focus() {
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr), &std::free);
    return reply ? reply->focus : XCB_NONE;
  }
  bool HasFocus() { return Focus() == mWindow; }

 private:
  void Touch(xcb_window_t window) {
    static constexpr char kValue[] = "other";
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_COMMAND, XCB_ATOM_STRING, 8,
                        sizeof kValue - 1, kValue);
    xcb_flush(mConnection);
  }

  xcb_connection_t* mConnection;
  xcb_window_t mWindow = XCB_NONE;
  xcb_timestamp_t mClick = XCB_CURRENT_TIME;
};

// A show's window, shown and active once the window system says so.
bool ShownActive(QMainWindow& window) {
  window.setWindowTitle(QStringLiteral("Show"));
  window.show();
  window.activateWindow();
  return EventLoopWait::WindowActive(&window);
}

// The window's content, for sheets parented inside the window.
QWidget* Content(QMainWindow& window) {
  auto* content = new QWidget(&window);
  window.setCentralWidget(content);
  return content;
}

// The program hides the window; every answer of the window system to the hiding is heard.
bool HiddenAway(QWidget& window) {
  window.hide();
  QGuiApplication::sync();
  const bool handled = EventLoopWait::PostedHandled();
  QGuiApplication::sync();
  return handled;
}

// Opens the sheet and waits until it is up: active, its opening call having given the event loop
// back (a sheet the program shows and hides with its window in one call stays as Qt leaves it).
bool OpenedUp(QDialog& sheet) {
  sheet.open();
  return EventLoopWait::WindowActive(&sheet) && EventLoopWait::Turn();
}

// A sheet over the window, not shown yet.
QDialog* SheetOver(QWidget& window) {
  auto* sheet = new QDialog(&window);
  sheet->setWindowModality(Qt::WindowModal);
  return sheet;
}
}  // namespace

class SheetFocusTest : public QObject {
  Q_OBJECT

  // How the sheet ends as it closes.
  enum Gone { kKept, kDeletedLater, kDeletedAtOnce };
  // What becomes of a sheet while its window is away.
  enum Away { kKeptAway, kAnsweredAway, kHiddenAway, kClosedAway };
  // How a sheet away with its window, or its window, goes.
  enum End { kWindowDeletedAway, kWindowDeletedBack, kSheetTakenOut };

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs the X server the area runs beside");
    SheetFocus::ReturnFromSheets();
  }
  // The watch hides and connects without a word from Qt: a warning (a connection Qt refuses) is a fault.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  // A sheet closed over its active window before the window system gave the sheet the focus
  // (in the turn it is shown, or once the program has waited for it: with no window manager the
  // server gives a new window no focus), and later the user goes to another program: the sheet,
  // off the screen or gone with its surface (a progress sheet deleted as it closes), can be given
  // no activation any more, so nothing of the program takes the activation back from the other
  // program.
  void otherProgramKeepsTheActivation_data() {
    QTest::addColumn<bool>("waited");
    QTest::addColumn<int>("gone");
    const struct {
      int gone;
      const char* name;
    } ends[] = {{kKept, "kept"}, {kDeletedLater, "deleted later"}, {kDeletedAtOnce, "deleted at once"}};
    for (const bool waited : {false, true})
      for (const auto& [gone, name] : ends)
        QTest::addRow("closed %s, %s", waited ? "once waited for" : "as it is shown", name) << waited << gone;
  }
  void otherProgramKeepsTheActivation() {
    QFETCH(bool, waited);
    QFETCH(int, gone);
    QMainWindow window;
    QVERIFY(ShownActive(window));
    QPointer<QDialog> sheet = SheetOver(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose, gone == kDeletedLater);
    sheet->show();
    if (waited) QVERIFY(EventLoopWait::WindowActive(sheet));
    if (gone == kDeletedLater) {
      sheet->close();
    } else {
      sheet->hide();
      if (gone == kDeletedAtOnce) delete sheet;
    }
    if (gone != kKept) QVERIFY(EventLoopWait::Until([&sheet] { return !sheet; }));
    // Every answer of the window system to the sheet's show and close is heard.
    QGuiApplication::sync();
    QVERIFY(EventLoopWait::Until([&] { return QApplication::activeWindow() == &window; }));
    QVERIFY(EventLoopWait::PostedHandled());
    QGuiApplication::sync();
    QCOMPARE(QApplication::activeWindow(), &window);

    OtherProgram other;
    QVERIFY(other.connected());
    other.Prepare(xcb_window_t(window.winId()));
    QGuiApplication::sync();
    // Heard as it comes: what the program does on it follows at once.
    bool lost = false;
    const QMetaObject::Connection heard =
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [&lost](QWindow* now) { lost = lost || !now; });
    other.TakeFocus();
    QVERIFY(EventLoopWait::Until([&lost] { return lost; }));
    disconnect(heard);
    // What the program does on hearing it has lost the activation reaches the server.
    QVERIFY(EventLoopWait::PostedHandled());
    QGuiApplication::sync();
    QVERIFY(other.HasFocus());
    QVERIFY(!QGuiApplication::focusWindow());
    delete sheet;
  }

  // A sheet kept up over a window the program hides (a refused save's message, a question not
  // answered yet, a colour window opened from a button of the window) goes with the window rather
  // than standing alone, active, blocking a window no one sees; once the window is shown it is back
  // over it, active. One the program answers, hides or closes while the window is away stays gone.
  void sheetGoesAndComesBackWithItsWindow_data() {
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("away");
    const struct {
      int away;
      const char* name;
    } aways[] = {{kKeptAway, "kept"},
                 {kAnsweredAway, "answered while its window is away"},
                 {kHiddenAway, "hidden by the program while its window is away"},
                 {kClosedAway, "closed by the program while its window is away"}};
    for (const bool inside : {false, true})
      for (const auto& [away, name] : aways)
        QTest::addRow("%s, %s", inside ? "on a widget in the window" : "on the window", name) << inside << away;
  }
  void sheetGoesAndComesBackWithItsWindow() {
    QFETCH(bool, inside);
    QFETCH(int, away);
    QMainWindow window;
    QWidget* content = Content(window);
    QVERIFY(ShownActive(window));
    QPointer<QDialog> sheet = SheetOver(inside ? *content : static_cast<QWidget&>(window));
    QVERIFY(OpenedUp(*sheet));
    QVERIFY(HiddenAway(window));
    QVERIFY(!sheet->isVisible());
    QVERIFY(EventLoopWait::Until([&sheet] { return QApplication::activeWindow() != sheet; }));
    if (away == kAnsweredAway) sheet->accept();
    if (away == kHiddenAway) sheet->hide();
    if (away == kClosedAway) sheet->close();
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    if (away == kKeptAway) {
      QVERIFY(EventLoopWait::WindowActive(sheet));
      QCOMPARE(QApplication::activeModalWidget(), sheet.data());
      QVERIFY(sheet->windowHandle()->transientParent() == window.windowHandle());
    } else {
      QVERIFY(EventLoopWait::PostedHandled());
      QGuiApplication::sync();
      QVERIFY(!sheet->isVisible());
      QVERIFY(QApplication::activeModalWidget() != sheet);
    }
    delete sheet;
  }

  // Two sheets up over a window, one over the other (a message over a colour window) or side by
  // side: both go with the window, and both are back once it is shown, the upper one over the
  // lower.
  void twoSheetsGoAndComeBack_data() {
    QTest::addColumn<bool>("stacked");
    QTest::newRow("one over the other") << true;
    QTest::newRow("side by side") << false;
  }
  void twoSheetsGoAndComeBack() {
    QFETCH(bool, stacked);
    QMainWindow window;
    QWidget* content = Content(window);
    QVERIFY(ShownActive(window));
    QPointer<QDialog> lower = SheetOver(*content);
    QVERIFY(OpenedUp(*lower));
    QPointer<QDialog> upper = SheetOver(stacked ? *new QWidget(lower) : static_cast<QWidget&>(window));
    QVERIFY(OpenedUp(*upper));
    QVERIFY(HiddenAway(window));
    QVERIFY(!lower->isVisible());
    QVERIFY(!upper->isVisible());
    window.show();
    QVERIFY(EventLoopWait::Until([&] { return lower->isVisible() && upper->isVisible(); }));
    if (stacked) {
      QVERIFY(EventLoopWait::WindowActive(upper));
      QCOMPARE(QApplication::activeModalWidget(), upper.data());
    }
    delete upper;
    delete lower;
  }

  // A window the user minimises hides of the window system's accord: its sheet is the window
  // system's to hide with it or not, and is still up, over it, once the window is back.
  void minimisedWindowKeepsItsSheet() {
    QMainWindow window;
    QVERIFY(ShownActive(window));
    QPointer<QDialog> sheet = SheetOver(window);
    QVERIFY(OpenedUp(*sheet));
    window.showMinimized();
    QVERIFY(window.isMinimized());
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(sheet->isVisible());
    window.showNormal();
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(sheet->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), sheet.data());
    delete sheet;
  }

  // The window goes while its sheet is away with it, or the sheet is taken out of the window as
  // the window comes back: nothing is shown of it, nothing of it is touched.
  void sheetAwayWithAWindowThatGoes_data() {
    QTest::addColumn<int>("end");
    QTest::newRow("window deleted while away") << int(kWindowDeletedAway);
    QTest::newRow("window deleted as it is shown again") << int(kWindowDeletedBack);
    QTest::newRow("sheet taken out as its window is shown again") << int(kSheetTakenOut);
  }
  void sheetAwayWithAWindowThatGoes() {
    QFETCH(int, end);
    QPointer<QMainWindow> window = new QMainWindow;
    QPointer<QDialog> sheet = SheetOver(*Content(*window));
    const auto gone = qScopeGuard([&] {
      delete window;
      delete sheet;
    });
    QVERIFY(ShownActive(*window));
    QVERIFY(OpenedUp(*sheet));
    QVERIFY(HiddenAway(*window));
    QVERIFY(!sheet->isVisible());
    if (end != kWindowDeletedAway) window->show();
    if (end == kSheetTakenOut)
      sheet->setParent(nullptr, sheet->windowFlags());
    else
      delete window;
    QVERIFY(EventLoopWait::PostedHandled());
    // Another window shown meets nothing of the gone sheet.
    QMainWindow next;
    next.show();
    QVERIFY(EventLoopWait::WindowExposed(&next));
    QVERIFY(EventLoopWait::PostedHandled());
    QGuiApplication::sync();
    if (end == kSheetTakenOut)
      QVERIFY(!sheet->isVisible());
    else
      QVERIFY(!sheet);
  }

  // A window-modal dialog run with exec() is not hidden with its window: the hide would end its
  // loop, its caller reading an answer the user never gave. It stays up, and the user's answer is
  // the one its caller reads.
  void dialogInItsOwnLoopStaysUp() {
    QMainWindow window;
    QVERIFY(ShownActive(window));
    QPointer<QDialog> sheet = SheetOver(window);
    QObject context;
    int answer = -1;
    bool upWhileAway = false;
    QTimer::singleShot(0, &context, [&] {
      // Once the dialog's loop runs, its window hides; the user answers later, in that loop.
      QMetaObject::invokeMethod(
          &context,
          [&] {
            window.hide();
            upWhileAway = sheet->isVisible();
            QMetaObject::invokeMethod(
                &context, [&sheet] { sheet->accept(); }, Qt::QueuedConnection);
          },
          Qt::QueuedConnection);
      answer = sheet->exec();
    });
    QVERIFY(EventLoopWait::Until([&answer] { return answer != -1; }));
    QVERIFY(upWhileAway);
    QCOMPARE(answer, int(QDialog::Accepted));
    delete sheet;
  }
};

VS_TEST(SheetFocusTest)
#include "SheetFocus_test.moc"
