#pragma once
// A drawn bar between two areas of a window or embedded container. Dragging it, or moving it
// in code, moves, resizes, centres, hides and shows the controls attached to it, within its
// limits and the room kept at each of them. The bar is vertical (moves left and right) when it
// is narrower than high, else horizontal (moves up and down).
//
// Positions, limits and offsets are pixels along the axis of movement, in the coordinates of
// the widget holding the bar (the host): the bar's left edge when vertical, its top edge when
// horizontal. The min side is left of (above) the bar, the max side right of (below) it. Whatever
// its limits, the bar never leaves its host, so it can always be grabbed again.
//
// The bar initialises itself lazily: when it is first shown, or on the first public operation
// that needs it. Initialisation raises Opening, in which the host attaches its controls; when
// the host attaches nothing the bar attaches the controls next to it.
//
// Kinds of widget, as the bar tells them apart: a window is a top-level widget; an embedded
// container is a plain QWidget (no narrower Qt class) holding child widgets; a canvas is a
// plain QWidget without child widgets, such as this bar; every other child widget is a control
// of the kind its Qt class gives (item views are list boxes, QComboBox a popup menu, QLineEdit a
// text field, QTextEdit and QPlainTextEdit text areas, QStackedWidget a page panel, a QLabel
// showing a picture an image viewer, a bare QFrame a separator or rectangle).
// Edge locks are read from the widget's boolean properties "LockLeft", "LockTop", "LockRight"
// and "LockBottom" (absent means unlocked).
#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#ifdef VS_SPLITTER_DEBUG
#include "SmartSplitterDebugger.h"
#endif

class QPainter;

class SmartSplitter : public QWidget {
  Q_OBJECT
 public:
  // One attached control or embedded container with the flags that tell the layout what to
  // do with it when the bar moves.
  struct AttachedControl {
    QPointer<QWidget> control;
    // Lay on the min side when attached.
    bool behind = false;
    // Smallest extent along the axis at which the layout still shows it.
    qint64 minSizeVisible = 0;
    // The layout may show it again when it has room.
    bool normallyVisible = true;
    bool shouldCenter = false;
    bool shouldMove = false;
    bool shouldResize = false;
    // Extent along the axis when attached.
    qint64 size = 0;
    // A widget cannot be narrower than 0, but a collapsed side must give back exactly what
    // it took: the extent the layout meant when it had to write 0.
    qint64 intendedExtent = 0;
    bool extentClamped = false;
  };

  explicit SmartSplitter(QWidget* parent = nullptr);
  ~SmartSplitter() override;

  // Settings a host gives before the bar initialises (initialisation derives or resets some).
  bool isVertical = false;
  bool SwapOrientation = false;
  // 0 asks for a computed limit.
  qint64 MinLimit = 0;
  qint64 MaxLimit = 0;
  qint64 MinLimitOffset = 0;
  qint64 MaxLimitOffset = 0;
  bool StopAtMinOffset = false;
  bool StopAtMaxOffset = false;
  bool StayProportional = false;
  bool showWarningsDialogs = false;
  bool doNotAttachEmbeddedControls = false;
  bool DisableLiveDrag = false;
  // Handle style applied at initialisation: 0 automatic, 1-4 fixed styles, other none.
  qint64 HandleType = 0;
  qint64 handleCount = 0;
  bool handleDimple = false;
  bool handleLarge = false;
  bool Debug = false;

  // State the bar keeps; hosts may read it.
  bool atMinLimit() const { return mAtMinLimit; }
  bool atMaxLimit() const { return mAtMaxLimit; }
  bool minLimitPropSet() const { return mMinLimitPropSet; }
  bool maxLimitPropSet() const { return mMaxLimitPropSet; }
  bool minLimitOffsetPropSet() const { return mMinLimitOffsetPropSet; }
  bool maxLimitOffsetPropSet() const { return mMaxLimitOffsetPropSet; }
  QObject* minAttachedControl() const { return mMinAttachedControl; }
  QObject* maxAttachedControl() const { return mMaxAttachedControl; }
  qint64 proportionMin() const { return mProportionMin; }
  qint64 proportionMax() const { return mProportionMax; }
  double proportionAtOpen() const { return mProportionAtOpen; }
  qint64 positionAtOpen() const { return mPositionAtOpen; }
  qint64 windowSizeAtOpen() const { return mWindowSizeAtOpen; }
  qint64 windowSizeLast() const { return mWindowSizeLast; }
  bool conceal() const { return mConceal; }
  bool mouseDownTriggered() const { return mMouseDownTriggered; }
  bool initializedSmartSplitter() const { return mInitializedSmartSplitter; }
  const QList<AttachedControl>& attachedControls() const { return mAttached; }
#ifdef VS_SPLITTER_DEBUG
  SmartSplitterDebugger* debugCanvas() const { return mDebugCanvas; }
#endif

  virtual void attach(QObject* object);
  virtual void attachNearbyControls(qint64 tolerance);
  // Recomputes the limits and re-applies the position (or proportion) within them.
  virtual void behave();
  virtual void moveDistance(qint64 distance, bool reapply);
  virtual qint64 position();
  virtual double proportion();
  virtual void reInitializeSmartSplitter();
  virtual void resetPosition();
  // Code 1 resize, 2 move, 3 centre; any other code leaves the control in place.
  virtual void setAttachedControlBehavior(QObject* control, qint64 code);
  virtual void setAttachedControlMinSizeVisible(QObject* control, qint64 size);
  virtual void setAttachedControlNormallyVisible(QObject* control, bool visible);
  virtual void setAttachedControlShouldCenter(QObject* control, bool center);
  virtual void setAttachedControlShouldMove(QObject* control, bool move);
  virtual void setAttachedControlShouldResize(QObject* control, bool resize);
  virtual void setConceal(bool value);
  virtual void setDebug(bool value);
  virtual void setHandleType(qint64 style);
  virtual void setLimits(qint64 minLimit, qint64 maxLimit, qint64 minLimitOffset, qint64 maxLimitOffset);
  virtual void setMaxAttachedControl(QObject* control, bool onlyIfFurther);
  virtual void setMaxLimit(qint64 value);
  virtual void setMaxLimitOffset(qint64 value);
  // Plain ints (a literal 0 above all) would convert to a null object as readily as to qint64.
  void setMaxLimitOffset(int value) { setMaxLimitOffset(qint64(value)); }
  // The bar then stops with its far edge at the control's near edge.
  virtual void setMaxLimitOffset(QObject* control);
  virtual void setMinAttachedControl(QObject* control, bool onlyIfFurther);
  virtual void setMinLimit(qint64 value);
  virtual void setMinLimitOffset(qint64 value);
  void setMinLimitOffset(int value) { setMinLimitOffset(qint64(value)); }
  // The bar then stops with its near edge at the control's far edge.
  virtual void setMinLimitOffset(QObject* control);
  virtual void setPosition(qint64 position);
  virtual void setProportion(const QVariant& value);
  // suppress keeps quiet about an object that is not attached.
  virtual void unAttach(QObject* object, bool suppress);
  virtual void unAttachAllControls();

 signals:
  void Closing();
  void MouseDown(qint64 x, qint64 y);
  void MouseDrag(qint64 x, qint64 y);
  void MouseEnter();
  void MouseUp(qint64 x, qint64 y);
  void Moved(qint64 distance);
  void Opening();
  // Raised after the bar has drawn its marks.
  void Paint(QPainter* g);
  // The host may adjust the limits here, at the end of each limit computation.
  void UpdateLimits();
  // A move made while the user holds the bar.
  void UserMoved(qint64 distance);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void adjustAttachedControls(qint64 distance, bool reapply);
  void assignCursor();
  void assignLimits();
  void drawBar(QPainter& g, qint64 x, qint64 y);
  void drawDimple(QPainter& g, qint64 x, qint64 y);
  void drawHandle(QPainter& g);
  void getObjectBounds(QObject* object, qint64& left, qint64& top, qint64& width, qint64& height);
  QWidget* getObjectParent(QObject* object) const;
  void initializeSmartSplitter();
  void refreshDebugCanvas(bool clear);
  qint64 suggestMinSizeControlShouldBeVisible(QObject* control) const;
  qint64 suggestOffsetSizeForControl(QObject* control) const;
  bool suggestWhetherControlShouldResize(QObject* control) const;
  void warningForControlNotAttached(QObject* object, const QString& methodName);
  bool warningIfNonAttached(const QString& methodName);

  // The bar's near coordinate, thickness and the host's extent, along the axis.
  qint64 nearCoordinate() const;
  qint64 thickness() const;
  qint64 hostExtent() const;
  // Proportion of a position within the proportion range; 0 for an empty range.
  double proportionOf(qint64 position) const;
  // Index of the control in the attachment list, or -1 (logged under the method's name).
  qsizetype attachedIndex(QObject* control, const QString& methodName);
  bool disabledLook() const;
  void showMessage(const QString& text) const;
  void watchWindowClosing();

  bool mAtMinLimit = false;
  bool mAtMaxLimit = false;
  bool mMinLimitPropSet = false;
  bool mMaxLimitPropSet = false;
  bool mMinLimitOffsetPropSet = false;
  bool mMaxLimitOffsetPropSet = false;
  QPointer<QObject> mMinAttachedControl;
  QPointer<QObject> mMaxAttachedControl;
  double mProportionValue = 0;
  double mProportionAtOpen = 0;
  qint64 mProportionMin = 0;
  qint64 mProportionMax = 0;
  qint64 mPositionAtOpen = 0;
  qint64 mWindowSizeAtOpen = 0;
  qint64 mWindowSizeLast = 0;
  QList<AttachedControl> mAttached;

  bool mMouseDownTriggered = false;
  qint64 mMouseDownX = 0;
  qint64 mMouseDownY = 0;
  qint64 mPositionAtMouseDown = 0;

  bool mConceal = false;
  bool mBackgroundDark = false;
  QColor mColorLight, mColorLightDisabled, mColorMedium, mColorMediumDisabled, mColorDark, mColorDarkDisabled;
  // Indexed [column][row]; index 0 of both stays 0.
  double mDimplePixelValue[6][6] = {};
  double mDimplePixelValueDisabled[6][6] = {};

  bool mInitializingSmartSplitter = false;
  bool mInitializedSmartSplitter = false;

  // The window whose closing releases the attachments.
  QPointer<QWidget> mWatchedWindow;
  bool mWindowClosing = false;
#ifdef VS_SPLITTER_DEBUG
  QPointer<SmartSplitterDebugger> mDebugCanvas;
#endif
};
