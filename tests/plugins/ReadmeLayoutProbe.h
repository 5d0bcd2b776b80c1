#pragma once
// Counts what the text layout of a viewer's page does in each turn of the event loop. The layout
// asks its paint device for the screen's measures as it lays each block out (a few times a block,
// a cell of a table more); the probe is that device, answering as the viewer's screen does, and
// counts the questions. Counted in blocks: the questions of laying one short paragraph out. It
// watches each page the viewer takes from the turn after it takes it.
//
//   ReadmeLayoutProbe probe(view);
//   ... show, resize ...
//   probe.MostBlocksInATurn()
#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QPaintDevice>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

class ReadmeLayoutProbe : public QPaintDevice {
 public:
  explicit ReadmeLayoutProbe(QTextEdit& view) : mView(&view) {
    // The questions of laying out one short paragraph, on a page of a thousand of them.
    QTextDocument reference;
    reference.setDefaultFont(view.font());
    reference.setHtml(QStringLiteral("<p>a</p>").repeated(1000));
    reference.documentLayout()->setPaintDevice(this);
    reference.setTextWidth(400);
    (void)reference.size();  // lays it out whole
    mPerBlock = std::max<qint64>(1, mQuestions / 1000);
    reference.documentLayout()->setPaintDevice(nullptr);
    mAtTurn = mQuestions;
    // Every turn: what was asked since the last, and the viewer's page, which it may have changed.
    QObject::connect(&mTicker, &QTimer::timeout, [this] { EndTurn(); });
    Watch();
    mTicker.start(0);
  }
  ~ReadmeLayoutProbe() override {
    if (mView && mWatched == mView->document()) mView->document()->documentLayout()->setPaintDevice(nullptr);
  }
  ReadmeLayoutProbe(const ReadmeLayoutProbe&) = delete;
  ReadmeLayoutProbe& operator=(const ReadmeLayoutProbe&) = delete;

  // Starts counting afresh.
  void Restart() {
    EndTurn();
    mMost = 0;
    mTotal = 0;
  }
  // Ends the turn here, as a test's own steps between turns of the event loop do.
  void EndTurn() {
    const qint64 asked = mQuestions - mAtTurn;
    mMost = std::max(mMost, asked);
    mTotal += asked;
    mAtTurn = mQuestions;
    Watch();
  }
  // The most blocks laid out in one turn since the start, and in all.
  qint64 MostBlocksInATurn() const { return std::max(mMost, mQuestions - mAtTurn) / mPerBlock; }
  qint64 Blocks() const { return (mTotal + mQuestions - mAtTurn) / mPerBlock; }

  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    ++mQuestions;
    const QWidget* screen = mView ? mView->viewport() : nullptr;
    if (!screen) return QPaintDevice::metric(metric);
    switch (metric) {
      case PdmWidth: return screen->width();
      case PdmHeight: return screen->height();
      case PdmWidthMM: return screen->widthMM();
      case PdmHeightMM: return screen->heightMM();
      case PdmNumColors: return screen->colorCount();
      case PdmDepth: return screen->depth();
      case PdmDpiX: return screen->logicalDpiX();
      case PdmDpiY: return screen->logicalDpiY();
      case PdmPhysicalDpiX: return screen->physicalDpiX();
      case PdmPhysicalDpiY: return screen->physicalDpiY();
      case PdmDevicePixelRatio: return int(screen->devicePixelRatio());
      case PdmDevicePixelRatioScaled: return int(screen->devicePixelRatioF() * devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
  }

 private:
  void Watch() {
    if (!mView || mView->document() == mWatched) return;
    mWatched = mView->document();
    mWatched->documentLayout()->setPaintDevice(this);
  }

  QPointer<QTextEdit> mView;
  QPointer<QTextDocument> mWatched;
  QTimer mTicker;
  mutable qint64 mQuestions = 0;
  qint64 mAtTurn = 0;
  qint64 mMost = 0;
  qint64 mTotal = 0;
  qint64 mPerBlock = 1;
};
