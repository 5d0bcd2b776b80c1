// The Fixture Patch page in the show editor window with a full show (2,000 fixtures over 32
// universes of 512 channels, of 40 profiles), with 16,000 fixtures, and with one fixture named
// with 200 KB of text, against Apache and the fake controller: switching to each view from another (rows
// rebuilt and the list repainted, goal < 100 ms), a full repaint of the list, a resize of the page
// until the list has repainted and a committed cell edit until the rebuilt list has painted (goal
// < 50 ms); and the add-fixture dialog's preview of a manufacturer with 300 fixtures, the first
// time (thumbnails read) and the second (reused).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeWidget>

#include "../../tests/editors/dmx/DMXTestSupport.h"
#include "../../tests/editors/patch/PatchTestSupport.h"
#include "AddFixtureWindow.h"
#include "DMXFixtureEditorPanel.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "FixtureResource.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "fixtures/FixtureLibrary.h"

namespace {
double PatchBenchMedian(QList<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

QByteArray PatchBenchShowConfig() {
  QByteArray text =
      "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 32;\n"
      "  channelCount = 16384;\n  universes = (";
  for (int u = 0; u < 32; ++u) text += QByteArray(u ? ", " : " ") + "{ channels = 512; }";
  return text + " );\n};\n";
}

constexpr int kPatchBenchProfiles = 40;
QByteArray PatchBenchUUID(int profile) { return QByteArray::number(0x10000000 + profile, 16).toUpper(); }

// `count` fixtures of eight channels of the 40 profiles, scattered numbers with gaps; with
// `longName` the first is named with 200 KB of text.
QByteArray PatchBenchPatch(int count, bool longName) {
  QByteArray text = "patch = (";
  for (int i = 0; i < count; ++i) {
    text += QByteArray(i ? ",\n" : "\n") + "  { fixture = " + QByteArray::number((i * 7919) % (2 * count) + 1) +
            "; channel = " + QByteArray::number(1 + 8 * i) + "; uuid = \"" + PatchBenchUUID(i % kPatchBenchProfiles) +
            "\"; name = \"" + (i == 0 && longName ? QByteArray(200 << 10, 'n') : "Fixture " + QByteArray::number(i)) +
            "\"; }";
  }
  return text + "\n);\n";
}

QLineEdit* PatchBenchOpenCell(SuperListBox* list) {
  for (QLineEdit* field : list->findChildren<QLineEdit*>())
    if (field->isVisible()) return field;
  return nullptr;
}
}  // namespace

class PatchPageBench : public QObject {
  Q_OBJECT
 private slots:
  void fullPatch_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("longName");
    QTest::newRow("2,000 fixtures") << 2000 << false;
    QTest::newRow("16,000 fixtures") << 16000 << false;
    QTest::newRow("2,000 fixtures, one named with 200 KB") << 2000 << true;
  }
  void fullPatch() {
    QFETCH(int, count);
    QFETCH(bool, longName);
    PatchTest::Home home;
    DMXTest::Section s;
    DMXFixtureEditorPanel::Register();
    QVERIFY(s.controller.Start());
    s.apache.ForwardOtherRequestsTo(s.controller.port());
    QVERIFY(s.apache.Start());
    QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures"));
    for (int profile = 0; profile < kPatchBenchProfiles; ++profile) {
      const QByteArray uuid = PatchBenchUUID(profile);
      QVERIFY(s.apache.MakeFolder(s.kShow + "fixtures/" + uuid));
      QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/" + uuid + "/profile.json",
                                 "{\"uuid\":\"" + uuid + "\",\"name\":\"Wash " + QByteArray::number(profile) +
                                     "\",\"mode\":\"Extended\",\"channelCount\":8,\"srcType\":\"GDTF 4\"}"));
    }
    QVERIFY(s.apache.WriteFile(s.kShow + "fixtures/patch.cfg", PatchBenchPatch(count, longName)));
    QVERIFY(s.apache.WriteFile(s.kShow + "show.cfg", PatchBenchShowConfig()));
    s.vestro = EditorTest::Controller(s.apache, s.kShow);
    s.window = EditorTest::Open(s.vestro.get(), s.kShow);
    QVERIFY(s.window);
    s.window->resize(1000, 700);
    s.window->show();
    DMXEditorPanel* section = s.Open();
    QVERIFY(section);
    auto* page = DMXTest::Section::Choose<DMXFixtureEditorPanel>(section, QStringLiteral("  Fixture Patch"));
    QVERIFY(page);
    QVERIFY(EventLoopWait::Until(
        [&] {
          return page->patch().size() == size_t(count) && !page->rows().empty() && s.window->fixtures()->IsValid();
        },
        60000));
    SuperListBox* list = page->FixtureList();
    QWidget* viewport = list->viewport();
    EventLoopWait::Pause(200);

    // Each view chosen from another, five times round.
    static const char* const kViews[] = {"channel", "fixture", "type"};
    QList<double> samples[3];
    size_t rows[3] = {};
    for (int i = 0; i < 5; ++i)
      for (int view : {1, 2, 0}) {
        QElapsedTimer timer;
        timer.start();
        page->ViewControl()->button(view)->click();
        viewport->repaint();
        samples[view] << double(timer.nsecsElapsed()) / 1e6;
        rows[view] = page->rows().size();
      }
    for (int view : {1, 2, 0})
      qInfo("%s view: %zu rows, built and painted: median %.1f ms, worst %.1f ms (goal < 100 ms)", kViews[view],
            rows[view], PatchBenchMedian(samples[view]),
            *std::max_element(samples[view].begin(), samples[view].end()));

    QList<double> paints;
    for (int i = 0; i < 30; ++i) {
      QElapsedTimer timer;
      timer.start();
      viewport->repaint();
      paints << double(timer.nsecsElapsed()) / 1e6;
    }
    qInfo("repaint of the list (%d x %d): median %.2f ms, worst %.2f ms", viewport->width(), viewport->height(),
          PatchBenchMedian(paints), *std::max_element(paints.begin(), paints.end()));

    // The page made wider and narrower by 40 px, as a dragged window edge does, until the list
    // has repainted.
    QList<double> resizes;
    const QSize size = page->size();
    for (int i = 0; i < 10; ++i) {
      QElapsedTimer timer;
      timer.start();
      page->resize(size + QSize(i % 2 ? 0 : 40, 0));
      viewport->repaint();
      resizes << double(timer.nsecsElapsed()) / 1e6;
    }
    qInfo("resize of the page to the repainted list: median %.1f ms, worst %.1f ms (goal < 50 ms)",
          PatchBenchMedian(resizes), *std::max_element(resizes.begin(), resizes.end()));

    // Committed cell edits in the middle of the list: the name of a fixture, typed and ended with
    // Enter, until the rebuilt list shows it.
    QList<double> edits;
    qint64 longest = 0;
    for (int i = 0; i < 5; ++i) {
      qint64 row = -1;
      for (qint64 r = qint64(page->rows().size()) / 2; r < qint64(page->rows().size()); ++r)
        if (page->rows()[size_t(r)].kind == PatchList::kFixtureRow) {
          row = r;
          break;
        }
      QVERIFY(row >= 0);
      list->scrollTo(list->model()->index(int(row), 0));
      const QRect cell = list->visualRect(list->model()->index(int(row), 2));
      QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
      QVERIFY(EventLoopWait::Until([&] { return PatchBenchOpenCell(list) != nullptr; }, 5000));
      QLineEdit* editor = PatchBenchOpenCell(list);
      const QString name = QStringLiteral("Edited %1").arg(i);
      editor->setText(name);
      const qint64 index = page->rows()[size_t(row)].fixtureIndex;
      StallProbe probe;
      probe.Start();
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
      QVERIFY(EventLoopWait::Until(
          [&] {
            for (qint64 r = 0; r < qint64(page->rows().size()); ++r)
              if (page->rows()[size_t(r)].kind == PatchList::kFixtureRow &&
                  page->rows()[size_t(r)].fixtureIndex == index)
                return list->CellText(r, 2) == name;
            return false;
          },
          5000));
      viewport->repaint();
      edits << double(timer.nsecsElapsed()) / 1e6;
      probe.Stop();
      longest = std::max(longest, probe.LongestGapMs());
    }
    qInfo(
        "committed cell edit to the repainted list: median %.1f ms, worst %.1f ms, longest stall %lld ms (goal < 50 "
        "ms)",
        PatchBenchMedian(edits), *std::max_element(edits.begin(), edits.end()), static_cast<long long>(longest));
    DMXEditorPanel::SetFixturePatchMaker(nullptr);
  }

  void manufacturerPreview() {
    PatchTest::Home home;
    const QString folder = FileExtensions::GetDocumentsFolder()->absoluteFilePath() + "/Fixture Definitions";
    QVERIFY(PatchTest::MakeManufacturer(folder, 300, 256));
    FixtureLibrary library;
    bool loaded = false;
    connect(&library, &FixtureLibrary::Loaded, this, [&] { loaded = true; });
    library.LoadAvailableFixtures();
    QVERIFY(EventLoopWait::Until([&] { return loaded; }, 120000));
    AddFixtureWindow dialog(library, 1, 1, 0);
    dialog.resize(900, 600);
    dialog.show();
    EventLoopWait::Pause(100);
    QTreeWidgetItem* manufacturer = nullptr;
    for (int i = 0; i < dialog.FixtureTree()->topLevelItemCount(); ++i)
      if (dialog.FixtureTree()->topLevelItem(i)->text(0) == QStringLiteral("Bench Lights"))
        manufacturer = dialog.FixtureTree()->topLevelItem(i);
    QVERIFY(manufacturer);
    QTreeWidgetItem* other = dialog.FixtureTree()->topLevelItem(manufacturer == dialog.FixtureTree()->topLevelItem(0));
    for (const char* time : {"first", "second", "third"}) {
      QElapsedTimer timer;
      timer.start();
      dialog.FixtureTree()->setCurrentItem(manufacturer);
      dialog.PreviewView()->viewport()->repaint();
      qInfo("preview of a manufacturer with %d fixtures, %s time: %.1f ms", manufacturer->childCount(), time,
            double(timer.nsecsElapsed()) / 1e6);
      dialog.FixtureTree()->setCurrentItem(other);
      EventLoopWait::Pause(50);
    }
  }
};

VS_TEST(PatchPageBench)
#include "PatchPage_bench.moc"
