#pragma once
// The help icon a panel lays over the control it explains (a field label, a check box, a section
// title). At its first paint it finds that control among its siblings, places a small icon beside
// it (after the text of a label or check box, which it fits to the text) and, when the icon is
// clicked, opens a help popover with the text stored under its topic id. A help icon is always
// drawn; an information icon only while the pointer is inside the region. A topic missing from
// the help-text database shows an exclamation mark instead.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class HelpRegionControl : public QWidget {
  Q_OBJECT
 public:
  explicit HelpRegionControl(QWidget* parent = nullptr);

  // true: help icon, always drawn; false: information icon, drawn while the pointer is inside.
  bool helpIcon = false;

  // A link the user followed in this region's help page; true when the owner handled it inside
  // the application. Unset answers false.
  std::function<bool(const QString& url)> InternalLink;

  // For a control a layout places: the icon follows it, just after its text, in room the control
  // keeps for it at its right (a label's right margin, a check box's minimum width), so the region
  // never lies over what the control shows.
  void Cover(QWidget* control);
  // The width of the icon's room beside a covered control: a layout keeps it free after a
  // control that has no room of its own (a push button).
  static int CoverWidth();

  // The help topic id. Setting it re-places the icon at the paint 1 ms later.
  QString uri() const { return mURI; }
  void setUri(const QString& value);

  // The icon's place in the region, where its popover points; placed now if it was not yet.
  QRect iconRect();

  // Called by the help popover: a link followed in the page, and the popover closing.
  virtual bool HandleInternalLinkEvent(const QString& url);
  virtual void HandlePopoverClosing();
  // Forgets the icon's place and redraws 1 ms later, which places it again.
  virtual void Reset();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Initialize();
  QWidget* FindParentControl() const;
  void HitTest(int x, int y);
  void RefreshCallback();
  void PlaceBesideCovered();

  bool mHovering = false;
  bool mIconVisible = false;
  int mIconX = 0;
  int mIconY = 0;
  bool mInitialized = false;
  bool mLeftJustify = false;
  bool mMouseDown = false;
  bool mPopoverOpen = false;
  QPointer<QWidget> mCovered;
  bool mPlacing = false;
  QString mURI;
  bool mURINotFound = false;
};
