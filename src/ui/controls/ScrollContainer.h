#pragma once
// A container that shows embedded panels in a vertically scrolling area beside its own scroll
// bar, with an optional 1-pixel border. Panels sit in content coordinates: a panel embedded at
// top t stays at content position t whatever the current scroll offset. Hosts report later
// height changes of their content through setContentHeight. A panel with a Qt layout is fitted
// instead: it spans the area's width, takes the height its layout needs at that width (at least
// the area's height) and is fitted again whenever its layout changes or the area is resized.
#include <QPointer>
#include <QWidget>

class QScrollBar;

class ScrollContainer : public QWidget {
  Q_OBJECT
 public:
  explicit ScrollContainer(QWidget* parent = nullptr);

  // Scroll offset in pixels applied to the content so far; follows the bar.
  qint64 currentValue = 0;

  bool borderVisible() const { return mBorderVisible; }
  void setBorderVisible(bool visible);
  qint64 contentHeight() const { return mContentHeight; }
  // Stored as given, then the bar's range follows.
  void setContentHeight(qint64 height);
  // The panel last embedded with the scroll bar.
  QWidget* currentPanel() const { return mCurrentPanel; }
  // The height the current panel's layout needs at `width`; 0 when it has no layout.
  int PanelHeightFor(int width) const;
  bool scrollBarVisible() const;
  // Hiding the bar resets the content height to 0, so nothing stays scrollable.
  void setScrollBarVisible(bool visible);

  // Places panel (reparented to the scrolling area) at content position (left, top) at the
  // area's width. With the scroll bar the content height grows to cover the panel; without it
  // the panel is stretched to the area's height. Earlier panels are left where they are.
  void EmbedPanel(QWidget* panel, qint64 left, qint64 top, bool showScrollBar);
  // The bar's range from the content height and the visible height.
  void UpdateScrollBars();
  // As narrow as the fitted panel's layout allows beside the bar: a host's layout never squeezes
  // the panel below the width its captions and fields need.
  QSize minimumSizeHint() const override;
  // The least width kept for fitted panels whatever panel is shown: a host whose panels differ in
  // width keeps the room of the widest, so that its layout does not move as they change.
  void setLeastPanelWidth(int width);

  // What the empty area says while it shows no panel: what to do, in the empty lists' banner ("\n"
  // between its lines); empty says nothing.
  QString nothingChosenText() const { return mNothingChosenText; }
  void setNothingChosenText(const QString& text);

  // The inner controls, for hosts that lay out beside them.
  QScrollBar* ScrollBarV;
  QWidget* ScrollCanvas;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether the area shows a panel, which the banner then leaves alone: the panel last embedded,
  // while it is not hidden.
  virtual bool ShowsPanel() const;

 private:
  void ScrollBarV_ValueChanged();
  void ScrollContentTo(qint64 value);
  void LayOutInnerControls();
  // Sizes the current panel from its layout; a panel without one keeps its own height.
  void FitCurrentPanel();

  bool mBorderVisible = true;
  qint64 mContentHeight = 0;
  QPointer<QWidget> mCurrentPanel;
  qint64 mCurrentTop = 0;
  bool mFitting = false;
  int mPanelMinimumWidth = 0;
  int mLeastPanelWidth = 0;
  QString mNothingChosenText;
};
