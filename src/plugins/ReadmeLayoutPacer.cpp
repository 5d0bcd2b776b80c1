#include "ReadmeLayoutPacer.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimerEvent>

#include "PluginReadmePage.h"

namespace {

bool ReadmeBlockLaidOut(const QTextBlock& block) { return block.layout() && block.layout()->lineCount() > 0; }

// Whether the layout's timer `id` is the one of its steps: the only one that repeats (the other
// tells of a change of the page's size at once).
bool IsLayoutStepTimer(QObject* layout, int id) {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(layout->thread());
  if (!dispatcher) return false;
  for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(layout))
    if (timer.timerId == id) return timer.interval > 0;
  return false;
}

}  // namespace

qsizetype ReadmeLayoutPacer::LayoutCost(const QTextBlock& block) {
  return 1 + block.length() / kCharactersPerBlock + (QTextCursor(block).currentTable() ? PluginReadmePage::kCellBlocks : 0);
}

ReadmeLayoutPacer::ReadmeLayoutPacer(QObject* parent) : QObject(parent) {
  connect(&mStepper, &QTimer::timeout, this, &ReadmeLayoutPacer::Step);
}

void ReadmeLayoutPacer::Pace(QTextDocument* page) {
  if (mLayout) mLayout->removeEventFilter(this);
  mStepper.stop();
  mPage = page;
  mLayout = page ? page->documentLayout() : nullptr;
  if (mLayout) mLayout->installEventFilter(this);
}

void ReadmeLayoutPacer::LayOutRest() {
  if (mPage && !mStepper.isActive()) mStepper.start(0);
}

bool ReadmeLayoutPacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mLayout || event->type() != QEvent::Timer ||
      !IsLayoutStepTimer(watched, static_cast<QTimerEvent*>(event)->timerId()))
    return QObject::eventFilter(watched, event);
  // The layout's own step is not taken: this one's is, in the next turn.
  LayOutRest();
  return true;
}

void ReadmeLayoutPacer::Step() {
  if (!mPage || mPage->isEmpty() || ReadmeBlockLaidOut(mPage->lastBlock())) {
    mStepper.stop();
    return;
  }
  // The layout goes from the page's top: the blocks laid out come first. The first block not
  // laid out yet, by halves.
  int low = 0;
  int high = mPage->blockCount() - 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (ReadmeBlockLaidOut(mPage->findBlockByNumber(middle)))
      low = middle + 1;
    else
      high = middle;
  }
  QTextBlock last = mPage->findBlockByNumber(low);
  qsizetype blocks = 0;
  for (QTextBlock block = last; block.isValid() && blocks < kStepBlocks; block = block.next()) {
    last = block;
    blocks += LayoutCost(block);
  }
  // Lays the page out to the end of that block, and no further than the layout's own step
  // beyond it.
  (void)mPage->documentLayout()->blockBoundingRect(last);
  // A page the layout takes no further (one without a width) is not stepped on in vain.
  if (!ReadmeBlockLaidOut(mPage->findBlockByNumber(low))) mStepper.stop();
  emit Stepped();
}
