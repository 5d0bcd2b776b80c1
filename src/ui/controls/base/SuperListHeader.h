#pragma once
// The heading of a SuperListBox's columns, with room below the headings for the list's notice:
// a few words above the rows that say what the rows shown are not (the last listing of their
// folder failed, so they are what an earlier one found). The column headings may be hidden while
// the notice shows; the heading then is the notice alone. The notice's lines wrap to the list's
// width and are shown as plain text, readable on their band in the light and the dark appearance.
#include <QHeaderView>
#include <QString>

class QLabel;

class SuperListHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit SuperListHeader(QWidget* parent = nullptr);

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
  // A section that runs past the view's edge is drawn to that edge: its heading ends in "…" (and
  // its sort indicator shows) where the user sees it end, as a cell's text does.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Shows the heading while it has headings or a notice, and gives each its part of it.
  void Arrange();
  int NoticeHeight() const;
  void ColourNotice();

  bool mHeadingsShown = true;
  QLabel* mNotice;
};
