// Pictures of the functions editor in both modes and of the function picker in both modes with a
// help page, in the light and dark desktop palettes, with 10 and 12 point fonts, at 800×600 and
// at the default size: left in the test-output folder for a person to look at, and checked that
// nothing a user sees reaches outside its parent, that the pickers fit as the fit table checks
// windows, and that list texts read on their rows.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QTextBrowser>

#include "DesktopAppearance.h"
#include "FunctionsEditorTestSupport.h"
#include "HelpExtensions.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPushButton.h"

using FunctionsEditorTest::Show;

namespace {
// Scoped application font size.
struct ScopedPointSize {
  explicit ScopedPointSize(int points) : saved(QApplication::font()) {
    QFont font = saved;
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  ~ScopedPointSize() { QApplication::setFont(saved); }
  QFont saved;
};

// Every visible widget below `top` lies inside its parent (item views' own viewports and
// scrolled contents aside).
void CheckInside(const QWidget* top, const QString& what) {
  for (const QWidget* child : top->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(top) || child->isWindow() || !child->parentWidget()) continue;
    if (qobject_cast<const QScrollArea*>(child->parentWidget()->parentWidget())) continue;
    const QRect inside = child->parentWidget()->rect().adjusted(-1, -1, 1, 1);
    QVERIFY2(inside.contains(child->geometry()),
             qPrintable(what + u' ' + child->metaObject()->className() + u' ' + child->objectName()));
  }
}

void CheckRowText(SuperListBox* list, int row, const QString& what) {
  const QRect cell = list->visualRect(list->model()->index(row, 0));
  const QImage rows = list->viewport()->grab().toImage();
  const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
  QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(what + u' ' + seen.Describe()));
}

// What does not fit in the window, as the fit table checks every window.
void CheckFits(const QWidget& window, const QString& what) {
  const QStringList problems = WindowFit::Problems(window);
  QVERIFY2(problems.isEmpty(), qPrintable(what + u'\n' + problems.join(u'\n')));
}

void Save(QWidget* widget, const QString& name) {
  QDir().mkpath(TestSupport::OutputDir());
  QVERIFY(widget->grab().toImage().save(TestSupport::OutputDir() + u'/' + name + QStringLiteral(".png")));
}
}  // namespace

class FunctionsPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioFunctionsTest")); }

  void pictures_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("points");
    for (const bool dark : {false, true})
      for (const int points : {10, 12})
        QTest::newRow(qPrintable(QStringLiteral("%1 %2pt").arg(DesktopAppearance::Name(dark)).arg(points)))
            << dark << points;
  }
  void pictures() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ScopedPointSize font(points);
    Show show;
    QList<std::pair<QString, QByteArray>> files = FunctionsEditorTest::UsualFiles();
    files.append({QStringLiteral("handlers/lights.onStart.code"),
                  FunctionsEditorTest::FunctionFile("lights", "onStart", "// started")});
    files.append({QStringLiteral("handlers/Orphan.onBoot.code"),
                  FunctionsEditorTest::FunctionFile("Orphan", "onBoot", "// no plugin")});
    files.append({QStringLiteral("functions/copyChannelLevelBetweenTwoPlaybacksSlowly.code"),
                  FunctionsEditorTest::FunctionFile("", "copyChannelLevelBetweenTwoPlaybacksSlowly",
                                                    "var value = getChannelLevel(1, 2);", "JavaScript")});
    // A plugin whose events have no class to be handled under: the picker says so.
    files.append({QStringLiteral("plugins/Almanac/meta.json"),
                  QByteArray(R"({"handlers": [{"name": "onDawn"}], "exports": [{"name": "sunrise"}]})")});
    QVERIFY(show.Start(files));
    QVERIFY(show.PluginsLoaded(2));
    const QString suffix = QStringLiteral("-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);

    for (const bool eventMode : {false, true}) {
      FunctionsEditorPanel* panel = show.Select(eventMode, eventMode ? 6 : 2);
      QVERIFY(panel);
      Show::Choose(panel->List(), eventMode ? 1 : 0);
      QTRY_VERIFY(panel->shownFunction());
      for (const QSize size : {QSize(1000, 760), QSize(800, 600)}) {
        show.window->resize(size);
        WindowFit::Settle(*show.window);
        const QString name = (eventMode ? QStringLiteral("EventHandlers") : QStringLiteral("Functions")) + suffix +
                             QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        CheckInside(panel, name);
        QVERIFY2(
            panel->minimumSizeHint().width() <= panel->width() && panel->minimumSizeHint().height() <= panel->height(),
            qPrintable(name));
        Save(show.window, name);
      }
      CheckRowText(panel->List(), 0, QStringLiteral("list"));
      CheckRowText(panel->List(), eventMode ? 1 : 0, QStringLiteral("selected row"));
    }

    for (const bool eventMode : {false, true}) {
      auto* picker = new FunctionsAddEventWindow(*show.window, eventMode);
      picker->ShowOver(show.window);
      QTRY_VERIFY(picker->PluginList()->RowCount() > 0);
      DisclosureListBox* modules = picker->PluginList();
      // Nothing chosen yet: the entry list's banner says what to choose.
      for (const QSize size : {QSize(600, 434), QSize(800, 600)}) {
        picker->resize(size);
        WindowFit::Settle(*picker);
        const QString name = (eventMode ? QStringLiteral("PickerHandlersNothingChosen")
                                        : QStringLiteral("PickerFunctionsNothingChosen")) +
                             suffix + QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        CheckInside(picker, name);
        Save(picker, name);
        CheckFits(*picker, name);
      }
      modules->SetRowExpanded(Show::RowOf(modules, "Lights"), true);
      if (!eventMode) {
        modules->SetRowExpanded(0, true);
        modules->SetRowExpanded(1, true);
      }
      Show::Choose(modules, Show::RowOf(modules, eventMode ? "Stage" : "Levels"));
      Show::Choose(picker->HandlerList(), 0);
      for (const QSize size : {QSize(600, 434), QSize(800, 600)}) {
        picker->resize(size);
        WindowFit::Settle(*picker);
        const QString name = (eventMode ? QStringLiteral("PickerHandlers") : QStringLiteral("PickerFunctions")) +
                             suffix + QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        CheckInside(picker, name);
        Save(picker, name);
        CheckFits(*picker, name);
      }
      CheckRowText(picker->PluginList(), Show::RowOf(modules, "Lights"), QStringLiteral("module"));
      CheckRowText(picker->HandlerList(), 0, QStringLiteral("entry"));
      Show::Choose(modules, Show::RowOf(modules, "Almanac"));
      QVERIFY(picker->HandlerList()->emptyText().startsWith(QStringLiteral("No class name.\n")));
      for (const QSize size : {QSize(600, 434), QSize(800, 600)}) {
        picker->resize(size);
        WindowFit::Settle(*picker);
        const QString name =
            (eventMode ? QStringLiteral("PickerHandlersNoClass") : QStringLiteral("PickerFunctionsNoClass")) + suffix +
            QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        Save(picker, name);
        CheckFits(*picker, name);
      }
      picker->CancelButton()->click();
    }
  }

  // A module with a long name: the picker opens with its column as wide as the name, the window
  // grown for it, and keeps it whole when made smaller as far as the entries beside keep their
  // room; the row's tool tip holds the whole name.
  void longModuleName_data() { pictures_data(); }
  void longModuleName() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ScopedPointSize font(points);
    Show show;
    const QString name = QStringLiteral("WeatherForecastForStations");
    QVERIFY(show.Start({{QStringLiteral("plugins/") + name + QStringLiteral("/meta.json"),
                         QByteArray(R"({"class": "weather", "handlers": [{"name": "onForecast"}]})")}}));
    QVERIFY(show.PluginsLoaded(1));
    auto* picker = new FunctionsAddEventWindow(*show.window, true);
    picker->ShowOver(show.window);
    DisclosureListBox* modules = picker->PluginList();
    QTRY_VERIFY(modules->RowCount() > 0);
    const qint64 row = Show::RowOf(modules, name);
    QVERIFY(row >= 0);
    const QString suffix = QStringLiteral("-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);
    for (const QSize size : {QSize(), QSize(800, 600)}) {
      if (size.isValid()) picker->resize(size);
      WindowFit::Settle(*picker);
      // Grown for the name, the picker stays on its screen.
      if (!size.isValid())
        QVERIFY2(picker->screen()->availableGeometry().contains(picker->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(picker->frameGeometry().x())
                                .arg(picker->frameGeometry().y())
                                .arg(picker->frameGeometry().width())
                                .arg(picker->frameGeometry().height())));
      const QString shot = QStringLiteral("PickerLongModule") + suffix +
                           (size.isValid() ? QStringLiteral("-%1x%2").arg(size.width()).arg(size.height())
                                           : QStringLiteral("-opened"));
      Save(picker, shot);
      CheckFits(*picker, shot);
    }
    QCOMPARE(modules->model()->index(int(row), 0).data(Qt::ToolTipRole).toString(), name);
    picker->CancelButton()->click();
  }

  // The handlers picker of a show without plugins: each empty list says where events come from,
  // the list of modules in a few whole lines beside the wider list of handlers.
  void emptyPicker_data() { pictures_data(); }
  void emptyPicker() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ScopedPointSize font(points);
    Show show;
    QVERIFY(show.Start({}));
    QVERIFY(show.PluginsLoaded(0));
    auto* picker = new FunctionsAddEventWindow(*show.window, true);
    picker->ShowOver(show.window);
    QTRY_VERIFY(!picker->PluginList()->emptyText().isEmpty());
    const QString suffix = QStringLiteral("-%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);
    for (const QSize size : {QSize(600, 434), QSize(800, 600)}) {
      picker->resize(size);
      WindowFit::Settle(*picker);
      const QString name = QStringLiteral("PickerHandlersNoPlugins") + suffix +
                           QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
      Save(picker, name);
      CheckFits(*picker, name);
    }
    picker->CancelButton()->click();
  }
};

VS_TEST(FunctionsPicturesTest)
#include "FunctionsPictures_test.moc"
