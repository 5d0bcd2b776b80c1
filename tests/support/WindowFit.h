#pragma once
// Whether a window's contents fit it: every visible child inside its parent's visible area, and
// every caption (label, button, check box, radio button, group box title, list heading) given the
// room its text needs in its font (a framed label's indent clear at both its ends), unless it ends in "…" (but a label cut so whose tool tip holds
// the whole, and whose room would hold it or three more of its letters, or whose whole text could
// break onto another line, unless it is an ElidingLabel), and no caption covered by a neighbour of its layout. A list of one
// column cuts none of its texts with "…". A wrapped label beside other widgets of its row takes
// no more than three lines.
//
// Typical use in a table test:
//
//   DesktopAppearance::ScopedAppearance appearance(dark);
//   WindowFit::ScopedFontSize font(12);
//   Window window;
//   const QStringList problems = WindowFit::ShowAndCheck(window, QSize(800, 600));
//   WindowFit::SavePicture(window, "window-800x600-12pt-dark");
//   QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QPainter;
class QWidget;

namespace WindowFit {

// The application font at a point size for a scope; the font before comes back after. Widgets
// without a font of their own follow it at once.
class ScopedFontSize {
 public:
  explicit ScopedFontSize(qreal pointSize);
  ~ScopedFontSize();
  ScopedFontSize(const ScopedFontSize&) = delete;
  ScopedFontSize& operator=(const ScopedFontSize&) = delete;

 private:
  QFont mPrevious;
};

// The problems of a shown window, one line each naming the widget (its class, object name and
// text) and what does not fit. Children inside a scroll area's viewport may lie below it, but the
// scroll area must then be able to scroll down to them; a scroll area's content wider than its
// view (a page that scrolls sideways) is a problem, and so is a list that scrolls sideways though
// nothing it draws (cells, headings' texts) lies past its edge. A list's cell text cut while the
// list has the room for it, or for three more of its letters, is one: room beyond its last column
// and in its other columns beyond what their own texts and headings need (together; a column
// that cuts a text of its own holds none: after its "…" its next letters did not fit), in an empty
// cell beside it that a line of the list runs on through, or in a list beside the view wider than
// its texts and its column's heading. A cell's text broken over two lines inside a word is one. A line across a list's cells (a section's heading, an empty row's
// line) cut is one whatever the room; so is an empty list's text wrapped to more than three lines
// in a column beside a wider pane. So is a heading cut once its section shows the sort indicator,
// which the header draws inside the section: on the section the list is sorted by, and on every
// section of a header the user may press to sort, unless the header is the program's list's (which
// moves the indicator's room with it) and too narrow for every heading beside the indicator at
// once. So is a heading that shows at an edge of its view (its section scrolled past it, or laid
// out right to left) sliced there through a letter, not ended in "…", whichever header draws it.
// Children that are windows of their own are not looked into (check them as windows).
QStringList Problems(const QWidget& window);

// Lets the window's layouts and what they post settle, however slowly the machine runs: a
// fixed wait may end before a busy machine has laid the window out.
void Settle(QWidget& window);

// Whether a shown top-level window stands on its screen: its frame within the screen's available
// area, and its minimum with the frame no larger than that area. One line for each that fails.
QStringList OnScreenProblems(const QWidget& window);

// Shows a top-level window (if it is not shown), resizes it to `size` (an empty size keeps the size it takes by itself;
// the size of its screen's available area is the window maximised there, its frame filling it), lets its layouts settle
// and answers Problems(), plus one line when the window cannot be made as small as that.
QStringList ShowAndCheck(QWidget& window, const QSize& size);

// Runs ShowAndCheck with the application font at `pointSize` points and, when `pictureName` is
// given, saves a picture of the window (SavePicture) before the font goes back.
QStringList RunAt(QWidget& window, const QSize& size, qreal pointSize, const QString& pictureName = {});

// One widget named for a problem line: class, object name and its text if it shows one.
QString Describe(const QWidget& widget);

// The texts a widget draws (its children's too), as they are handed to be drawn in the widget's
// layout direction: each with the clip it was drawn in, in the widget's coordinates (the room a
// cell's text had).
struct DrawnText {
  QString text;
  QRectF clip;
  QRectF box;  // where the text's advance runs, from its start to its end
  QFont font;
  Qt::LayoutDirection direction = Qt::LeftToRight;  // of the line it was laid out in
};
QList<DrawnText> DrawnTexts(QWidget& widget);
// The texts `paint` draws on a picture of `size` with the screen of `like`, its painter as one
// begun on a picture is (in the application's layout direction).
QList<DrawnText> DrawnTexts(const QWidget& like, const QSize& size, const std::function<void(QPainter&)>& paint);

// Whether the text holds a letter of a reading direction of its own (Latin, Hebrew, Arabic), so
// that the direction it was laid out in tells.
bool HasStrongLetter(const QString& text);
// What is wrong with the direction the text was laid out in: empty when it is that of `whole`,
// the text it was cut from (by default the text drawn: a cut keeps a text's start, so a drawn
// text with a strong letter tells its whole text's direction; one cut to a number does not).
QString DirectionProblem(const DrawnText& text, const QString& whole = QString());

// What is wrong with the text drawn as `room` pixels in its font show `whole`: the text itself
// where it fits; else as many of its first graphemes (a letter with its marks) as fit followed by
// "…", the spaces before the mark dropped, the next letter after them not fitting. Empty when
// nothing is: a text cut shorter than the room allows, down to a lone "…", is a problem; a cut
// that drops only the spaces the text ends in is not. Qt draws one text in a run for each font it
// takes (a name mixing Latin and CJK is several), so `drawn` is all the runs of a cell's line, in
// any order, and a cell of several lines all its lines' runs: across each line, each run starts
// where the one before ends, a gap, an overlap or a run drawn twice being a problem. The runs read
// in reading order and stand across as the line laid out in its direction puts them (a
// right-to-left part, a line laid out right to left with its "…" at its left), line after line, the blanks a line breaks at not drawn;
// the room is each line's, and the cut is the last line's.
QString CutProblem(const QString& whole, const QList<DrawnText>& drawn, qint64 room);

// The first and the last column of a transparent picture of `size` that `paint` leaves ink in (its
// painter clipped to the picture); -1 for none. Where a drawn text starts and ends, whatever its
// font's bearings.
std::pair<int, int> InkColumns(const QSize& size, const std::function<void(QPainter&)>& paint);

// Saves a picture of the window as "<name>.png" in the test-output folder and answers its path
// (empty when it could not be written).
QString SavePicture(QWidget& window, const QString& name);

// The sizes a pictures test shoots a window at: 800×600, `defaultSize` and 1600×1000 (an empty
// `defaultSize` is the size the window asks for in each font); and the application fonts: 10 and
// 12 points.
QList<QSize> ShotSizes(const QSize& defaultSize);
QList<qreal> ShotPoints();

// The rows of a data table over both palettes and every font of ShotPoints: the columns "dark"
// (bool) and "points" (qreal), each row named "<light|dark>-<P>pt".
void AddPaletteAndFontRows();

// The pictures of a window for a person to look at, each checked as the fit table checks: the
// window at every size of ShotSizes with every font of ShotPoints, in the caller's appearance.
// Each shot settles the window (and runs `settle`, which may wait for it to lay out again), is
// saved as "<name>-<W>x<H>-<P>pt.png" ("<name>-default-<P>pt.png" for the size it asks for),
// checked with Problems() and handed to `each` with its name for the caller's own checks
// (contrast, texts). Answers the problems of every shot, each line starting with the shot's name.
using ShotCheck = std::function<void(const QImage& picture, const QString& shot)>;
QStringList Shoot(QWidget& window, const QString& name, const QSize& defaultSize, const ShotCheck& each = {},
                  const std::function<void()>& settle = {});

}  // namespace WindowFit
