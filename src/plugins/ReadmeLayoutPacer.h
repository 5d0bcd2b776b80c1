#pragma once
// Lays out the page a viewer shows in steps of a bounded cost, one a turn, in place of the
// viewer's own steps: those go by characters and double in size up to 200 K of them, so that one
// step of a long page took in thousands of paragraphs or all of its tables at once (50 ms and
// more a turn after each change of the viewer's width). What the viewer shows it still lays out
// at once, as it needs it; the rest of the page follows a step a turn, from the top, whatever
// its length.
#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <QtGlobal>

class QEvent;
class QTextBlock;

class ReadmeLayoutPacer : public QObject {
  Q_OBJECT

 public:
  // What one step lays out, in short blocks: about 7 ms of the layout's work in the build users
  // run (3.3 to 4.6 us a short block), beside what a change of the viewer's width lays out in the
  // same turn. A block counts one, and one more for each kCharactersPerBlock
  // characters of its text; a table's cell counts as PluginReadmePage::kCellBlocks blocks more. A
  // table is laid out whole, in one step.
  static constexpr qsizetype kStepBlocks = 1'500;
  static constexpr qsizetype kCharactersPerBlock = 12;

  // What laying out `block` costs, in short blocks.
  static qsizetype LayoutCost(const QTextBlock& block);

  explicit ReadmeLayoutPacer(QObject* parent = nullptr);
  // Paces the layout of `page`, the page a viewer shows, until another is given (none: no more).
  void Pace(QTextDocument* page);
  // Lays out the rest of the page from the next turn on, without waiting for the layout's own
  // first step: after the page changed, or the viewer's width.
  void LayOutRest();

 signals:
  // A step was laid out.
  void Stepped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step();

  QPointer<QTextDocument> mPage;
  QPointer<QObject> mLayout;  // the page's layout, whose own steps are taken over
  QTimer mStepper;
};
