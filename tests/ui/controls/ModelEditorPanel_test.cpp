#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "../../show/ShowTestDoubles.h"
#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "ResourcePictures.h"
#include "RuntimeException.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "catalogue/DeviceExtensions.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/ModelEditorPanel.h"

using namespace DrawnControlTest;

namespace {
// The hardware settings editor as far as the model page needs it: it loads and stores
// "/show.cfg", shows the page in its scrolling host and passes field copies, apply, the copied
// fields as originals and revert on.
class HardwarePanel : public VSConfigEditorPanel, public ApplyRevertDelegate {
 public:
  HardwarePanel() {
    path = QStringLiteral("/show.cfg");
    resize(640, 540);
    ScrollView = new EditorPanelScrollContainer(this);
    ScrollView->setGeometry(0, 0, 640, 540);
    ScrollView->parentPanel = this;
    page = new ModelEditorPanel;
    page->setVisible(false);
  }
  ~HardwarePanel() override {
    if (!page->parentWidget()) delete page;
  }
  void CopyToFields(const QVariant& d, bool f) override { ScrollView->NotifyCopyToFields(d, f); }
  void CopyFromFields(const QVariant& d) override { ScrollView->NotifyCopyFromFields(d); }
  void DoApply() override { page->DoApply(); }
  void DoRevert() override { page->DoRevert(); }
  bool PageTookCopiedFields() override { return page->TakeCopiedAsOriginals(); }
  EditorPanelScrollContainer* ScrollView;
  ModelEditorPanel* page;

 protected:
  void PanelDidBecomeActive() override {
    ScrollView->vestro = vestro();
    ScrollView->editorWindow = editorWindow();
    ScrollView->ShowPanel(page, QVariant(), 0, 0);
  }
};

QByteArray ShowText(const QString& preferred) {
  QByteArray text = "name = \"Main\";\n";
  if (!preferred.isEmpty()) text += "preferredModel = " + preferred.toLatin1() + ";\n";
  return text;
}

// A controller with the given model id serving the show text, and the hardware editor over it.
struct Fixture {
  Fixture(const QString& preferred, qint64 model, bool real = true, bool shown = true) : window(&vestro) {
    vestro.model = model;
    vestro.setIsRealDevice(real);
    vestro.files.insert("/show.cfg", ShowText(preferred));
    editor.setVestro(&vestro);
    editor.setEditorWindow(&window);
    if (shown) editor.show();
  }
  // Activates the editor and waits for both loads.
  bool Activate() {
    editor.NotifyPanelDidBecomeActive();
    return EventLoopWait::Until([this] { return editor.config && page()->config; }) &&
           EventLoopWait::Until([this] { return window.idle(); });
  }
  ModelEditorPanel* page() { return editor.page; }
  QList<qint64> TickedRows() {
    QList<qint64> rows;
    for (qint64 r = 0; r < page()->ModelList->RowCount(); ++r)
      if (page()->RowChecked(r)) rows << r;
    return rows;
  }
  void ClickRow(qint64 row) {
    SuperListBox* list = page()->ModelList;
    list->scrollTo(list->model()->index(int(row), 0));
    const QRect cell = list->RowRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(300, cell.center().y()));
  }
  FakeVestro vestro;
  QueueEditorWindow window;
  HardwarePanel editor;
};

// Whether the row's description is drawn with the live marker's green.
// Whether the row's description shows "(LIVE)": green ink, readable on the row's background.
bool DrawnLive(ModelEditorPanel& page, qint64 row) {
  QColor text, background;
  page.ModelList->GetRowColors(page.ModelList->RowSelected(row), text, background);
  QImage image(500, 100, QImage::Format_RGB32);
  image.fill(background);
  QPainter g(&image);
  g.setClipRect(QRect(0, 0, 500, 100));
  page.RowDescription(*page.ModelList, g, row);
  g.end();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor ink = QColor::fromRgb(image.pixel(x, y));
      if (ink.hsvSaturation() > 200 && qAbs(ink.hsvHue() - 120) <= 10 &&
          DesktopAppearance::ContrastRatio(ink, background) >= DesktopAppearance::kTextContrast)
        return true;
    }
  }
  return false;
}
}  // namespace

class ModelEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { presenter.shown.clear(); }

  void listHoldsTheModels() {
    Fixture f("", 0);
    QVERIFY(f.Activate());
    const QList<qint64> expected = {160, 176, 224, 208, 8256, 8272, 8304, 8352, 8368, 8208, 0};
    SuperListBox* list = f.page()->ModelList;
    QCOMPARE(list->RowCount(), expected.size());
    for (qint64 r = 0; r < list->RowCount(); ++r) {
      QCOMPARE(list->RowTag(r).toLongLong(), expected[r]);
      for (int c = 0; c < 3; ++c) QCOMPARE(list->CellText(r, c), QString());
      QVERIFY(!list->IsSectionRow(r));
      // Every row has its product picture, and it fits the picture cell (185 x 100).
      const QImage picture = ResourcePictures::Picture(DeviceExtensions::GetThumbnailFromID(expected[r]));
      QVERIFY2(!picture.isNull(), qPrintable(DeviceExtensions::GetThumbnailFromID(expected[r])));
      QVERIFY(picture.width() <= 185 && picture.height() <= 100);
    }
    QCOMPARE(list->RowHeight(), 100);
  }

  void readsThePreferredModel_data() {
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<qint64>("deviceModel");
    QTest::addColumn<bool>("real");
    QTest::addColumn<qint64>("tickedRow");
    QTest::addColumn<qint64>("selected");
    QTest::addColumn<qint64>("liveRow");
    QTest::addColumn<int>("bubble");  // -1 hidden
    QTest::newRow("listed model, matching controller")
        << "8256" << qint64(8256) << true << qint64(4) << qint64(8256) << qint64(4) << 0;
    QTest::newRow("other hardware revision still live")
        << "8256" << qint64(8512) << true << qint64(4) << qint64(8256) << qint64(4) << 0;
    QTest::newRow("low bits set: exact pick gives the generic row")
        << "8260" << qint64(8260) << true << qint64(10) << qint64(0) << qint64(4) << 1;
    QTest::newRow("no key: generic row") << "" << qint64(160) << true << qint64(10) << qint64(0) << qint64(0) << 1;
    QTest::newRow("generation-1 controller masks to the generic row")
        << "" << qint64(5) << true << qint64(10) << qint64(0) << qint64(10) << 0;
    QTest::newRow("generation-2 model, other controller")
        << "224" << qint64(8208) << true << qint64(2) << qint64(224) << qint64(9) << 1;
    QTest::newRow("offline project: no bubble, nothing live")
        << "8256" << qint64(8256) << false << qint64(4) << qint64(8256) << qint64(-1) << -1;
  }
  void readsThePreferredModel() {
    QFETCH(QString, preferred);
    QFETCH(qint64, deviceModel);
    QFETCH(bool, real);
    QFETCH(qint64, tickedRow);
    QFETCH(qint64, selected);
    QFETCH(qint64, liveRow);
    QFETCH(int, bubble);
    Fixture f(preferred, deviceModel, real);
    QVERIFY(f.Activate());
    QCOMPARE(f.TickedRows(), QList<qint64>{tickedRow});
    QCOMPARE(f.page()->GetSelectedModel(), selected);
    QCOMPARE(f.page()->mOriginalModel, preferred.toLongLong());
    QVERIFY(!f.editor.touched());
    QCOMPARE(f.page()->StatusBubble->isHidden(), bubble < 0);
    if (bubble >= 0) {
      QCOMPARE(f.page()->StatusBubble->status, qint64(bubble));
      QCOMPARE(f.page()->StatusBubble->caption(),
               QString(bubble == 0 ? "Selected model matches live hardware."
                                   : "Selected model does not match live hardware."));
    }
    for (qint64 r = 0; r < f.page()->ModelList->RowCount(); ++r) QCOMPARE(DrawnLive(*f.page(), r), r == liveRow);
    QCOMPARE(f.page()->ModelList->SelectedRows(), QList<qint64>());
  }

  void clickingARowTicksOnlyThatRow() {
    Fixture f("8256", 8256);
    QVERIFY(f.Activate());
    f.ClickRow(1);
    QCOMPARE(f.TickedRows(), QList<qint64>{1});
    QCOMPARE(f.page()->ModelList->SelectedRows(), QList<qint64>());
    QVERIFY(f.editor.touched());
    // The bubble still tells about the previous choice.
    QCOMPARE(f.page()->StatusBubble->status, qint64(0));
    f.ClickRow(1);
    QCOMPARE(f.TickedRows(), QList<qint64>{1});
    QVERIFY(f.editor.touched());
    f.ClickRow(4);
    QCOMPARE(f.TickedRows(), QList<qint64>{4});
    QVERIFY(!f.editor.touched());
  }

  void checkBoxesActAsRadioButtons() {
    Fixture f("8256", 8256);
    QVERIFY(f.Activate());
    SuperListBox* list = f.page()->ModelList;
    // The user toggling a box, as the list reports it.
    const auto toggle = [list](int row, Qt::CheckState state) {
      list->model()->setData(list->model()->index(row, 0), state, Qt::CheckStateRole);
    };
    toggle(2, Qt::Checked);
    QCOMPARE(f.TickedRows(), QList<qint64>{2});
    QVERIFY(f.editor.touched());
    toggle(2, Qt::Unchecked);
    QCOMPARE(f.TickedRows(), QList<qint64>{2});
    toggle(4, Qt::Checked);
    QCOMPARE(f.TickedRows(), QList<qint64>{4});
    QVERIFY(!f.editor.touched());
  }

  void clickingTheCheckBoxTogglesNothingOff() {
    Fixture f("8256", 8256);
    QVERIFY(f.Activate());
    SuperListBox* list = f.page()->ModelList;
    const QRect cell = list->RowRect(0);
    // Somewhere over the check box of the first row, which is then ticked alone.
    for (int x = 4; x < 36; x += 4) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
      QCOMPARE(f.TickedRows(), QList<qint64>{0});
    }
  }

  void keysChangeNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("down") << int(Qt::Key_Down);
    QTest::newRow("up") << int(Qt::Key_Up);
    QTest::newRow("letter") << int(Qt::Key_V);
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("end") << int(Qt::Key_End);
  }
  void keysChangeNothing() {
    QFETCH(int, key);
    Fixture f("8272", 8256);
    QVERIFY(f.Activate());
    SuperListBox* list = f.page()->ModelList;
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(f.TickedRows(), QList<qint64>{5});
    QCOMPARE(list->SelectedRows(), QList<qint64>());
    QVERIFY(!f.editor.touched());
  }

  void applyStoresTheTickedModel() {
    Fixture f("8256", 8256);
    QVERIFY(f.Activate());
    f.ClickRow(1);
    f.editor.ApplyChanges();
    QCOMPARE(f.page()->mOriginalModel, 176);
    QCOMPARE(f.editor.config->GetIntValue("preferredModel", -1), 176);
    QVERIFY(EventLoopWait::Until([&] { return f.window.idle(); }));
    QCoreApplication::processEvents();
    // What reached the controller reads back through the show configuration.
    ShowConfig stored;
    QVERIFY(stored.AddDataToConfig(f.vestro.files.value("/show.cfg")));
    QCOMPARE(stored.PreferredModel(), 176);
    QCOMPARE(f.page()->StatusBubble->status, qint64(1));
    QVERIFY(!f.editor.touched());
    f.ClickRow(1);
    QVERIFY(!f.editor.touched());
  }

  void pageOffScreenStillKeepsTheModel() {
    // The configuration arrives before the list was ever shown.
    Fixture f("8352", 8352, true, false);
    QVERIFY(f.Activate());
    QCOMPARE(f.TickedRows(), QList<qint64>{7});
    f.editor.setTouched(true);
    f.editor.ApplyChanges();
    QCOMPARE(f.editor.config->GetIntValue("preferredModel", -1), 8352);
    // Opening the list later adds no second set of rows.
    f.editor.show();
    QCOMPARE(f.page()->ModelList->RowCount(), 11);
    QCOMPARE(f.TickedRows(), QList<qint64>{7});
  }

  void applyMakesTheLiveRowMatch() {
    // Model 8260 picks the generic row; the user picks the live row and applies.
    Fixture f("8260", 8260);
    QVERIFY(f.Activate());
    QCOMPARE(f.page()->StatusBubble->status, qint64(1));
    f.ClickRow(4);
    QCOMPARE(f.page()->StatusBubble->status, qint64(1));
    f.editor.ApplyChanges();
    QCOMPARE(f.page()->StatusBubble->status, qint64(0));
    QCOMPARE(f.page()->mOriginalModel, 8256);
  }

  void genericRowReplacesAnUnlistedModel() {
    Fixture f("4242", 8256);
    QVERIFY(f.Activate());
    QCOMPARE(f.TickedRows(), QList<qint64>{10});
    QVERIFY(!f.editor.touched());
    f.ClickRow(10);
    QVERIFY(f.editor.touched());
    f.page()->CopyFromFields(QVariant());
    QCOMPARE(f.editor.config->GetIntValue("preferredModel", -1), 0);
  }

  void revertTicksTheRememberedModel() {
    Fixture f("8304", 8304);
    QVERIFY(f.Activate());
    f.ClickRow(0);
    QVERIFY(f.editor.touched());
    QCOMPARE(f.page()->StatusBubble->status, qint64(0));
    // The controller changed meanwhile: the revert's refresh shows it.
    f.vestro.model = 160;
    f.editor.RevertConfig();
    QCOMPARE(f.TickedRows(), QList<qint64>{6});
    QVERIFY(!f.editor.touched());
    QCOMPARE(f.page()->StatusBubble->status, qint64(1));
  }

  void missingConfigurationIsReportedAndChangesNothing() {
    Fixture f("8304", 8304);
    QVERIFY(f.Activate());
    VSConfigEditorPanel empty;
    f.page()->parentPanel = &empty;
    f.page()->CopyToFields(QVariant(), false);
    QCOMPARE(f.TickedRows(), QList<qint64>{6});
    QCOMPARE(f.page()->mOriginalModel, 8304);
    f.page()->CopyFromFields(QVariant());
    QCOMPARE(presenter.explanations(), QStringList{"Can't CopyFromFields with a nil config"});
    // Without any parent the page reports the same and touches nothing.
    f.page()->parentPanel = nullptr;
    f.page()->CopyFromFields(QVariant());
    f.ClickRow(1);
    f.page()->DoSelectModel(160);
    QCOMPARE(presenter.shown.size(), 2);
    QCOMPARE(f.TickedRows(), QList<qint64>{0});
    QCOMPARE(f.editor.config->GetIntValue("preferredModel", -1), 8304);
  }

  void rendered_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("real");
    QTest::newRow("light") << false << true;
    QTest::newRow("dark") << true << true;
    QTest::newRow("light offline") << false << false;
  }
  void rendered() {
    QFETCH(bool, dark);
    QFETCH(bool, real);
    ScopedAppearance appearance(dark);
    // Row 0 ticked, row 1 live.
    Fixture f("160", 176, real);
    QVERIFY(f.Activate());
    f.page()->ModelList->scrollToTop();
    QCoreApplication::processEvents();
    const QImage image = Grab(f.editor);
    Keep(image, QStringLiteral("ModelEditorPanel-%1%2").arg(dark ? "dark" : "light", real ? "" : "-offline"));
    QCOMPARE(f.TickedRows(), QList<qint64>{0});
    QCOMPARE(DrawnLive(*f.page(), 1), real);
    QVERIFY(!DrawnLive(*f.page(), 0));
    QCOMPARE(f.page()->size().width(), f.editor.ScrollView->ScrollCanvas->width());
  }

 private:
  RecordingPresenter presenter;
};

VS_TEST(ModelEditorPanelTest)
#include "ModelEditorPanel_test.moc"
