#pragma once
// The heading of a SuperListBox's columns, with room below the headings for the list's notice:
// a few words above the rows that say what the rows shown are not (the last listing of their
// folder failed, so they are what an earlier one found). The column headings may be hidden while
// the notice shows; the heading then is the notice alone. The notice's lines wrap to the list's
// width and are shown as plain text, readable on their band in the light and the dark appearance.
//
// Every list in the program heads its columns with one: a plain view (a tree, a table) takes one
// in place of the header Qt made for it (Install), so a heading is cut alike wherever it shows.
#include <QHeaderView>
#include <QMouseEvent>
#include <QString>
#include <memory>

class QLabel;
class QTableView;
class QTreeView;

class SuperListHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit SuperListHeader(QWidget* parent = nullptr);

  // Heads a plain view's columns with one, set up as the header it replaces was (moving,
  // stretching, pressing, alignment, its menu, and the widths and order of the sections it
  // already had); made before the view's own settings, it takes those.
  static SuperListHeader* Install(QTreeView& view);
  static SuperListHeader* Install(QTableView& view);

  // Whether the column headings show (the list's setHeaderHidden).
  void SetHeadingsShown(bool shown);
  bool headingsShown() const { return mHeadingsShown; }
  // The notice; empty for none.
  void SetNotice(const QString& text);
  QString notice() const;
  // The height of the headings alone, shown or not.
  int HeadingsHeight() const;
  // The headings' height while shown, with the notice's below them.
  QSize sizeHint() const override;

 protected:
  // A section that runs past either edge of the view (scrolled sideways, or laid out right to
  // left) is drawn within it: its heading ends in "…" (and its sort indicator shows) where the
  // user sees it end, as a cell's text does.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A section drawn to the view's edge shows its divider there, past which its end lies out of
  // reach: that divider is taken and dragged as the section's own.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The section whose divider is drawn at the view's edge (its end lying past it), where `x` is
  // within reach of that edge and the user may resize it; -1 for none.
  int EdgeDividerAt(int x) const;
  // The section pressed by its divider at the edge (-1: none), the press, and whether the pointer
  // has moved since: only then is the divider dragged.
  int mEdgeDrag = -1;
  std::unique_ptr<QMouseEvent> mEdgePress;
  bool mEdgeMoved = false;
  // Shows the heading while it has headings or a notice.
  void ShowWhileItHolds();
  // Gives the headings and the notice each its part of the heading.
  void Arrange();
  // Takes the settings of the header it replaces.
  void TakeSettings(const QHeaderView& header);
  int NoticeHeight() const;
  void ColourNotice();

  bool mHeadingsShown = true;
  QLabel* mNotice;
};
