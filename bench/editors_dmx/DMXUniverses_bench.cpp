// The universe patch list and its details popover: a full repaint of a 128-entry list (every row
// drawn, and one window's worth of rows) and opening the details popover of a row until it has
// painted. Goals: a repaint within one frame (16 ms) and the popover within 50 ms.
#include <time.h>

#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>

#include "DMXKeys.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
// 128 entries of every protocol, with extra outputs among them.
std::shared_ptr<ShowConfig> FullList() {
  auto tree = std::make_shared<ShowConfig>();
  tree->SetIntValue(QStringLiteral("dmx,channelCount"), 16384);
  for (int i = 0; i < DMXKeys::kMostEntries; ++i) DMXKeys::AddEntry(*tree, i, i % 8 == 7);
  for (int i = 0; i < DMXKeys::kMostEntries; ++i) {
    DMXKeys::UniverseEdit edit;
    edit.rx.protocol = i % 5;
    edit.tx.protocol = (i + 2) % 5;
    edit.rx.universe = edit.tx.universe = i + 1;
    edit.tx.address = 0x0A000300u + quint32(i);
    DMXKeys::WriteUniverse(*tree, i, edit);
  }
  return tree;
}

struct Page {
  VSConfigEditorPanel container;
  DMXUniversesEditorPanel* page = new DMXUniversesEditorPanel(&container);
  explicit Page(const QSize& size) {
    container.config = FullList();
    page->parentPanel = &container;
    container.resize(size);
    page->resize(size);
    page->CopyToFields(QVariant(), false);
    container.show();
  }
};

// Processor time of this thread in milliseconds: on a loaded machine the wall time of a paint
// also counts the time the thread waited for a processor.
double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(QList<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}
}  // namespace

class DMXUniversesBench : public QObject {
  Q_OBJECT
 private slots:
  void repaint_data() {
    QTest::addColumn<bool>("everyRow");
    QTest::newRow("one window of rows") << false;
    QTest::newRow("all 128 rows") << true;
  }
  void repaint() {
    QFETCH(bool, everyRow);
    Page page(QSize(620, 640));
    SuperListBox* list = page.page->UniverseList();
    QWidget* viewport = list->viewport();
    const QSize area =
        everyRow ? QSize(viewport->width(), int(list->RowCount() * list->RowHeight())) : viewport->size();
    if (everyRow) {
      // The list tall enough to show every row at once.
      page.page->resize(page.page->width(), area.height() + 200);
      list->resize(list->width(), area.height() + 4);
    }
    QPixmap target(viewport->size());
    QList<double> samples, processor;
    for (int i = 0; i < 30; ++i) {
      QElapsedTimer timer;
      const double cpu = ThreadMs();
      timer.start();
      viewport->render(&target);
      samples << double(timer.nsecsElapsed()) / 1e6;
      processor << ThreadMs() - cpu;
    }
    qInfo("%s: %d rows drawn, median %.2f ms (processor %.2f ms), worst %.2f ms (goal < 16 ms)",
          QTest::currentDataTag(), everyRow ? int(list->RowCount()) : int(viewport->height() / list->RowHeight() + 1),
          Median(samples), Median(processor), *std::max_element(samples.begin(), samples.end()));
  }

  void openPopover() {
    Page page(QSize(620, 640));
    page.page->UniverseList()->setSelectedRow(64);
    QList<double> samples;
    for (int i = 0; i < 20; ++i) {
      QElapsedTimer timer;
      timer.start();
      DMXUniverseDetailsWindow* window = page.page->DoEditSelectedRow();
      window->repaint();
      samples << double(timer.nsecsElapsed()) / 1e6;
      window->Close();
      QCoreApplication::processEvents();
    }
    qInfo("opening the details popover: median %.2f ms, worst %.2f ms (goal < 50 ms)", Median(samples),
          *std::max_element(samples.begin(), samples.end()));
  }
};

VS_TEST(DMXUniversesBench)
#include "DMXUniverses_bench.moc"
