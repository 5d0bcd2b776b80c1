// Pictures of the show editor window for a person to look at, in the light and the dark
// appearance: the section list of a running show with its cue stacks and zones, the placeholder
// of an item without an editor, the status line and the console area.
#include <QLabel>
#include <QTest>

#include "../ui/controls/DrawnControlTestSupport.h"
#include "EditorTestSupport.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "panels/EditorPanelView.h"

using namespace EditorTest;

class EditorWindowPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void window_data() { DrawnControlTest::AppearanceRows(); }
  void window() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    RecordingPresenter presenter;
    std::unique_ptr<App> app = MakeApp();
    QTemporaryDir dir;
    const QString folder = dir.filePath("Gala");
    for (const char* sub : {"cues/Main", "cues/Encore 2", "cues/Encore 10", "presets/Wash"}) QDir(folder).mkpath(sub);
    QFile config(folder + "/show.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write("dmx = { channelCount = 100; universeCount = 1; };\n") > 0);
    config.close();
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Gala.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), folder + u'/', dir.filePath("Gala.vs2"));
    QVERIFY(window);
    window->resize(800, 600);
    window->show();
    QTRY_COMPARE(ChildNames(window->cuesItem()), QStringList({"Encore 2", "Encore 10", "Main"}));
    window->NavigateTo("Triggers/Timers");
    QCoreApplication::processEvents();
    const QImage picture = DrawnControlTest::Grab(*window);
    DrawnControlTest::Keep(picture, dark ? "EditorWindow_Dark" : "EditorWindow_Light");
    // The panel area shows the placeholder: something is drawn in its middle.
    const QRect area(window->EditorPanel()->mapTo(window, QPoint(0, 0)), window->EditorPanel()->size());
    const QRgb background = DrawnControlTest::Pixel(picture, area.left() + 5, area.top() + 5);
    bool drawn = false;
    for (int dy = -40; dy <= 40 && !drawn; dy += 2)
      for (int dx = -60; dx <= 60 && !drawn; dx += 2)
        drawn = DrawnControlTest::Pixel(picture, area.center().x() + dx, area.center().y() + dy) != background;
    QVERIFY(drawn);
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Editing Offline"));
    QVERIFY(CloseAndWait(window));
  }

  // A new window with a 12 point font at 800×600: no section chosen yet, the section list in the
  // larger font with its scroll bar.
  void newWindowAtTwelvePoints_data() { DrawnControlTest::AppearanceRows(); }
  void newWindowAtTwelvePoints() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    WindowFit::ScopedFontSize font(12);
    RecordingPresenter presenter;
    std::unique_ptr<App> app = MakeApp();
    QTemporaryDir dir;
    const QString folder = dir.filePath("Gala");
    QDir().mkpath(folder);
    QFile config(folder + "/show.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write("dmx = { channelCount = 100; universeCount = 1; };\n") > 0);
    config.close();
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Gala.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), folder + u'/', dir.filePath("Gala.vs2"));
    QVERIFY(window);
    const QStringList problems = WindowFit::ShowAndCheck(*window, QSize(800, 600));
    DrawnControlTest::Keep(DrawnControlTest::Grab(*window), dark ? "EditorWindowNew12pt_Dark" : "EditorWindowNew12pt_Light");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QVERIFY(CloseAndWait(window));
  }
};

VS_TEST(EditorWindowPicturesTest)
#include "EditorWindowPictures_test.moc"
