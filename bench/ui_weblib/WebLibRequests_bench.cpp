// The page's pop-up menu, message dialog and popover requests on the interface thread, from the
// request's text to the menu, dialog or popover shown and laid out on the screen: a menu of 256,
// 50,000 and 200,000 entries, a dialog at its bounds and with 1 MB of explanation, a script and a
// help page at their bounds and of 1 MB. Figures in milliseconds, one run each (goal: under 50 ms
// at the bounds).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "DialogPresenter.h"
#include "MessageBoxPresenter.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "WebLibPresenter.h"
#include "WebLibViewer.h"

namespace {
// Shows each menu and dialog as the desktop would, lets it lay itself out and paint, then closes
// it unanswered.
class WebLibRequestsBenchPresenter : public WebLibPresenter, public DialogPresenter {
 public:
  QAction* PopUp(QMenu& menu, const std::optional<QPoint>&) override {
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    menu.close();
    return nullptr;
  }
  std::optional<QString> ChooseFile(const QString&, const QStringList&, const QString&) override { return {}; }
  bool ChooseFixture(const std::function<void(const DMXMode&)>&) override { return false; }
  Button ShowModal(const MessageDialog& dialog) override {
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(dialog));
    box->show();
    QCoreApplication::processEvents();
    return Button::Cancel;
  }

 private:
  ScopedInstall<WebLibPresenter> mMenus{this};
  ScopedInstall<DialogPresenter> mDialogs{this};
};

QString WebLibRequestsBenchText(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The milliseconds the viewer takes to answer the request.
double WebLibRequestsBenchAnswer(WebLibViewer& viewer, const QString& name, const QString& parameter) {
  QElapsedTimer clock;
  clock.start();
  const WebLibViewer::Reply reply = viewer.HandleRequest(name, {parameter});
  const double ms = clock.nsecsElapsed() / 1e6;
  if (!reply.error.isEmpty()) qInfo("  (%s answered: %s)", qPrintable(name), qPrintable(reply.error.left(200)));
  return ms;
}
}  // namespace

class WebLibRequestsBench : public QObject {
  Q_OBJECT
 private slots:
  // What the first menu, dialog and viewer of the process cost once is not counted.
  void initTestCase() {
    WebLibRequestsBenchPresenter presenter;
    WebLibViewer viewer;
    (void)viewer.HandleRequest(QStringLiteral("popupMenu"), {QStringLiteral("{\"menu\":[{\"name\":\"A\"}]}")});
    (void)viewer.HandleRequest(QStringLiteral("displayDialog"), {QStringLiteral("{\"payload\":{\"message\":\"A\"}}")});
  }

  void popupMenu_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("256 entries") << 256;
    QTest::newRow("50,000 entries") << 50000;
    QTest::newRow("200,000 entries") << 200000;
  }
  void popupMenu() {
    QFETCH(int, entries);
    WebLibRequestsBenchPresenter presenter;
    WebLibViewer viewer;
    QJsonArray menu;
    for (int i = 0; i < entries; ++i)
      menu.append(QJsonObject{{"name", QStringLiteral("Entry %1").arg(i)}, {"tag", i}});
    const QString parameter = WebLibRequestsBenchText({{"x", 10}, {"y", 10}, {"menu", menu}});
    const double ms = WebLibRequestsBenchAnswer(viewer, QStringLiteral("popupMenu"), parameter);
    qInfo("pop-up menu of %d entries (%.1f MB of request): %.1f ms", entries, parameter.size() / 1048576.0, ms);
  }

  void displayDialog_data() {
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("explanation");
    QTest::newRow("at the bounds") << 500 << 2000;
    QTest::newRow("1 MB") << 40 << (1 << 20);
  }
  void displayDialog() {
    QFETCH(int, message);
    QFETCH(int, explanation);
    WebLibRequestsBenchPresenter presenter;
    WebLibViewer viewer;
    const auto words = [](int characters) {
      QString text;
      while (text.size() < characters) text += QStringLiteral("Some words of the page's message text. ");
      return text.left(characters);
    };
    const QString parameter = WebLibRequestsBenchText(
        {{"uuid", "b1"},
         {"type", 1},
         {"payload", QJsonObject{{"message", words(message)}, {"explanation", words(explanation)}}}});
    const double ms = WebLibRequestsBenchAnswer(viewer, QStringLiteral("displayDialog"), parameter);
    qInfo("message dialog of %d characters of message and %d of explanation: %.1f ms", message, explanation, ms);
  }

  void popover_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("characters");
    QTest::addColumn<bool>("lines");
    QTest::newRow("script, 32 KB of lines") << 1 << (32 << 10) << true;
    QTest::newRow("script, 32 KB on one line") << 1 << (32 << 10) << false;
    QTest::newRow("script, 1 MB on one line") << 1 << (1 << 20) << false;
    QTest::newRow("help, 8 KB") << 2 << (8 << 10) << true;
    QTest::newRow("help, 1 MB") << 2 << (1 << 20) << true;
  }
  void popover() {
    QFETCH(int, type);
    QFETCH(int, characters);
    QFETCH(bool, lines);
    WebLibRequestsBenchPresenter presenter;
    QWidget window;
    window.resize(800, 600);
    auto* viewer = new WebLibViewer(&window);
    viewer->resize(800, 600);
    window.show();
    QString text;
    while (text.size() < characters) text += lines ? QStringLiteral("GO 1 <b>word</b>\n") : QStringLiteral("GO 1 ");
    text.truncate(characters);
    const QString parameter = WebLibRequestsBenchText(
        {{"uuid", "p1"}, {"type", type}, {"payload", QJsonObject{{type == 1 ? "script" : "content", text}}}});
    QElapsedTimer clock;
    clock.start();
    (void)viewer->HandleRequest(QStringLiteral("popover"), {parameter});
    QCoreApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    qInfo("popover of type %d with %d characters%s: %.1f ms", type, characters, lines ? "" : " on one line", ms);
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (shown != &window && shown->isVisible()) shown->hide();
  }
};

VS_TEST(WebLibRequestsBench)
#include "WebLibRequests_bench.moc"
