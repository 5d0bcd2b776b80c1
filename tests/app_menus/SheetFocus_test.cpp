// A sheet's close hands the keys back to the window it was over, under a real X server: the
// activation the window system gives or takes from a sheet comes after a round trip, and another
// X client stands for the program the user goes to.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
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
}  // namespace

class SheetFocusTest : public QObject {
  Q_OBJECT

  // How the sheet ends as it closes.
  enum Gone { kKept, kDeletedLater, kDeletedAtOnce };

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs the X server the area runs beside");
    SheetFocus::ReturnFromSheets();
  }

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
    window.setWindowTitle(QStringLiteral("Show"));
    window.show();
    window.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&window));
    QPointer<QDialog> sheet = new QDialog(&window);
    sheet->setWindowModality(Qt::WindowModal);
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
};

VS_TEST(SheetFocusTest)
#include "SheetFocus_test.moc"
