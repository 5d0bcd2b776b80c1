#include "SmartSplitter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#ifdef VS_SPLITTER_DEBUG
#include "SmartSplitterDebugger.h"
#endif

namespace {
// The minimum limit before it has been computed.
constexpr qint64 kNotComputed = 9999;

// Shading of the dimple marks, percent, row by row from the top.
const char* const kDimpleText = "-1,49, 9,48,-1,48, 2,22,29,56,11,37,64,75,65,57,64,100,100,83,-1,75,96,84,-1";
const char* const kDimpleTextDisabled = "-1,62,42,62,-1,61,38,48,51,65,44,57,71,76,72,67,70,88,89,80,-1,77,87,81,-1";

enum class ControlKind {
  None,
  Unrecognised,
  Window,
  Container,
  Canvas,
  ListBox,
  CheckBox,
  TextField,
  TextArea,
  PopupMenu,
  GroupBox,
  PagePanel,
  TabPanel,
  Label,
  ImageViewer,
  Separator,
  Rectangle,
  Other,
};

// The most derived Qt class of a widget: Qt names its classes Q + capital letter, this
// program never does.
const QMetaObject* QtClassOf(const QWidget* widget) {
  const QMetaObject* meta = widget->metaObject();
  while (meta) {
    const char* name = meta->className();
    if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z') return meta;
    meta = meta->superClass();
  }
  return &QWidget::staticMetaObject;
}

bool HasChildWidgets(const QWidget* widget) {
  return !widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

ControlKind ControlKindOf(const QObject* object) {
  if (!object) return ControlKind::None;
  const auto* widget = qobject_cast<const QWidget*>(object);
  if (!widget) return ControlKind::Unrecognised;
  if (widget->isWindow()) return ControlKind::Window;
  if (qobject_cast<const QTabWidget*>(widget)) return ControlKind::TabPanel;
  if (qobject_cast<const QStackedWidget*>(widget)) return ControlKind::PagePanel;
  if (qobject_cast<const QGroupBox*>(widget)) return ControlKind::GroupBox;
  if (qobject_cast<const QAbstractItemView*>(widget)) return ControlKind::ListBox;
  if (qobject_cast<const QLineEdit*>(widget)) return ControlKind::TextField;
  if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
    return ControlKind::TextArea;
  if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) return ControlKind::CheckBox;
  if (qobject_cast<const QComboBox*>(widget)) return ControlKind::PopupMenu;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->pixmap().isNull() ? ControlKind::Label : ControlKind::ImageViewer;
  }
  const QMetaObject* qtClass = QtClassOf(widget);
  if (qtClass == &QFrame::staticMetaObject) {
    const auto shape = static_cast<const QFrame*>(widget)->frameShape();
    return shape == QFrame::HLine || shape == QFrame::VLine ? ControlKind::Separator : ControlKind::Rectangle;
  }
  if (qtClass == &QWidget::staticMetaObject)
    return HasChildWidgets(widget) ? ControlKind::Container : ControlKind::Canvas;
  return ControlKind::Other;
}

// A control or an embedded container: what the bar can attach and lay out.
bool IsPlaced(ControlKind kind) {
  return kind != ControlKind::None && kind != ControlKind::Unrecognised && kind != ControlKind::Window;
}

bool Locked(const QObject* object, const char* edge) { return object && object->property(edge).toBool(); }

// The widget's own visibility flag: false only when it was hidden explicitly, whether or not
// its window is on screen yet.
bool VisibleFlag(const QWidget* widget) {
  return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool ShowsScrollBar(const QAbstractScrollArea* area, Qt::Orientation orientation) {
  const Qt::ScrollBarPolicy policy =
      orientation == Qt::Horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
  return policy != Qt::ScrollBarAlwaysOff;
}

// Adds without wrapping: positions restored from the preferences may be anything.
qint64 SaturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  if (!qAddOverflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 SaturatingSub(qint64 a, qint64 b) {
  qint64 difference = 0;
  if (!qSubOverflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// Truncates toward zero; a value no integer can hold (a NaN or infinite proportion) gives the
// nearest bound, NaN gives 0.
qint64 TruncateToInteger(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kBound = 4.0e18;
  return static_cast<qint64>(std::clamp(value, -kBound, kBound));
}

int ToPixels(qint64 value) {
  return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QColor GreyLevel(double value) { return QColor::fromHsvF(0, 0, std::clamp(value, 0.0, 1.0)).toRgb(); }

void FillDimpleTable(double (&table)[6][6], const char* text) {
  const QStringList fields = QString::fromLatin1(text).split(QLatin1Char(','));
  for (qsizetype n = 1; n <= fields.size() && n <= 25; ++n) {
    const qsizetype column = (n - 1) % 5 + 1;
    const qsizetype row = (n - 1) / 5 + 1;
    table[column][row] = fields[n - 1].trimmed().toInt() / 100.0 * 1.1;
  }
}

void Pixel(QPainter& g, qint64 x, qint64 y, const QColor& colour) {
  g.fillRect(ToPixels(x), ToPixels(y), 1, 1, colour);
}

// An axis-parallel line, both end points included.
void DrawLine(QPainter& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QColor& colour) {
  g.fillRect(QRect(QPoint(ToPixels(std::min(x1, x2)), ToPixels(std::min(y1, y2))),
                   QPoint(ToPixels(std::max(x1, x2)), ToPixels(std::max(y1, y2)))),
             colour);
}
}  // namespace

SmartSplitter::SmartSplitter(QWidget* parent) : QWidget(parent) {}

SmartSplitter::~SmartSplitter() = default;

// ---------------------------------------------------------------------------------------
// Set-up

void SmartSplitter::initializeSmartSplitter() {
  if (mInitializedSmartSplitter || mInitializingSmartSplitter) return;
  mInitializingSmartSplitter = true;
  isVertical = width() < height();
  mMaxLimitPropSet = MaxLimit != 0;
  mMinLimitPropSet = MinLimit != 0;
  mMaxLimitOffsetPropSet = MaxLimitOffset != 0;
  mMinLimitOffsetPropSet = MinLimitOffset != 0;
  if (Debug) setDebug(true);
  if (SwapOrientation) isVertical = !isVertical;
  mPositionAtOpen = nearCoordinate();
  mWindowSizeAtOpen = hostExtent();
  mWindowSizeLast = mWindowSizeAtOpen;
  setFocusPolicy(Qt::NoFocus);
  showWarningsDialogs = false;
  MaxLimitOffset = std::max<qint64>(0, MaxLimitOffset);
  MinLimitOffset = std::max<qint64>(0, MinLimitOffset);
  mAtMaxLimit = false;
  mAtMinLimit = false;
  doNotAttachEmbeddedControls = false;
  if (!mMinLimitPropSet) MinLimit = kNotComputed;
  mBackgroundDark = false;
  mColorLight = GreyLevel(0.75);
  mColorLightDisabled = GreyLevel(0.87);
  mColorMedium = GreyLevel(0.62);
  mColorMediumDisabled = GreyLevel(0.82);
  mColorDark = GreyLevel(0.55);
  mColorDarkDisabled = GreyLevel(0.70);
  assignCursor();
  if (!mMaxLimitPropSet) MaxLimit = hostExtent() - thickness();
  setHandleType(HandleType);
  FillDimpleTable(mDimplePixelValue, kDimpleText);
  FillDimpleTable(mDimplePixelValueDisabled, kDimpleTextDisabled);
  unAttachAllControls();
  watchWindowClosing();
  emit Opening();
  if (mAttached.isEmpty()) attachNearbyControls(5);
  assignLimits();
  mProportionValue = proportionOf(nearCoordinate());
  mProportionAtOpen = mProportionValue;
  mInitializedSmartSplitter = true;
  mInitializingSmartSplitter = false;
}

void SmartSplitter::reInitializeSmartSplitter() {
  mInitializedSmartSplitter = false;
  initializeSmartSplitter();
}

void SmartSplitter::setHandleType(qint64 style) {
  initializeSmartSplitter();
  switch (style) {
    case 0: {
      handleDimple = false;
      handleLarge = false;
      handleCount = 3;
      const qint64 across = isVertical ? width() : height();
      const qint64 along = isVertical ? height() : width();
      if (across > 12 && along > 120) {
        handleLarge = true;
        handleCount = 2;
      } else if (across < 10) {
        handleCount = 2;
      }
      break;
    }
    case 1:
      handleDimple = false, handleLarge = false, handleCount = 3;
      break;
    case 2:
      handleDimple = false, handleLarge = true, handleCount = 2;
      break;
    case 3:
      handleDimple = true, handleLarge = false, handleCount = 3;
      break;
    case 4:
      handleDimple = true, handleLarge = true, handleCount = 1;
      break;
    default:
      handleCount = 0;
  }
  update();
}

void SmartSplitter::assignCursor() {
  if (mConceal || !isEnabled()) {
    unsetCursor();
  } else {
    setCursor(isVertical ? Qt::SplitHCursor : Qt::SplitVCursor);
  }
}

void SmartSplitter::showMessage(const QString& text) const {
  MessageDialog dialog;
  dialog.message = text;
  DialogPresenter::AskAbout(this, dialog);
}

// The attachments belong to the window's life: an accepted close hides the window at once,
// so a close followed by the hide is a close that went through.
void SmartSplitter::watchWindowClosing() {
  QWidget* top = window();
  if (top == this || top == mWatchedWindow) return;
  if (mWatchedWindow) mWatchedWindow->removeEventFilter(this);
  mWatchedWindow = top;
  top->installEventFilter(this);
}

bool SmartSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mWatchedWindow) {
    if (event->type() == QEvent::Close) {
      mWindowClosing = true;
      // A refused close is not followed by the hide; forget it once the close is over.
      QTimer::singleShot(0, this, [this] { mWindowClosing = false; });
    } else if (event->type() == QEvent::Hide && mWindowClosing) {
      mWindowClosing = false;
      unAttachAllControls();
      emit Closing();
    }
  }
  return QWidget::eventFilter(watched, event);
}

#ifdef VS_SPLITTER_DEBUG
void SmartSplitter::setDebug(bool value) {
  Debug = value;
  if (!value) return;
  QWidget* top = window();
  if (!mDebugCanvas && top != this) {
    mDebugCanvas = top->findChild<SmartSplitterDebugger*>(QString(), Qt::FindDirectChildrenOnly);
    if (!mDebugCanvas) {
      mDebugCanvas = new SmartSplitterDebugger(top);
      // An overlay for the eyes only: the window's controls keep the pointer.
      mDebugCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
      mDebugCanvas->show();
    }
  }
  if (!mDebugCanvas) return;
  mDebugCanvas->debug = true;
  mDebugCanvas->raise();
  refreshDebugCanvas(true);
}

// clear: start from an empty overlay; otherwise this bar's marks go over the marks there.
void SmartSplitter::refreshDebugCanvas(bool clear) {
  if (!Debug || !mDebugCanvas) return;
  if (clear) mDebugCanvas->clearP();
  mDebugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical);
  for (const AttachedControl& entry : std::as_const(mAttached)) {
    if (entry.control) mDebugCanvas->markControl(entry.control);
  }
  mDebugCanvas->update();
}
#else
void SmartSplitter::setDebug(bool value) {
  Debug = false;
  if (value) {
    showMessage(QStringLiteral("SmartSplitter '") + objectName() +
                QStringLiteral("' enableDebugCanvasCode is set to False so it cannot connect to "
                               "CanvasSmartSplitterDebugger."));
  }
}

// Built without the overlay: nothing to refresh.
void SmartSplitter::refreshDebugCanvas(bool) {}
#endif

// ---------------------------------------------------------------------------------------
// Geometry

qint64 SmartSplitter::nearCoordinate() const { return isVertical ? x() : y(); }

qint64 SmartSplitter::thickness() const { return isVertical ? width() : height(); }

qint64 SmartSplitter::hostExtent() const {
  const QWidget* host = parentWidget();
  if (!host) return 0;
  return isVertical ? host->width() : host->height();
}

// Controls inside a container report coordinates of that container; they are compared
// with the bar in the host's coordinates.
void SmartSplitter::getObjectBounds(QObject* object, qint64& left, qint64& top, qint64& width, qint64& height) {
  const ControlKind kind = ControlKindOf(object);
  if (kind == ControlKind::None) return;
  if (kind == ControlKind::Unrecognised) {
    DebugExtensions::Log(QStringLiteral("The object passed to getObjectBounds is an unrecognized type"));
    return;
  }
  const auto* widget = static_cast<const QWidget*>(object);
  QPoint origin = widget->pos();
  const QWidget* host = parentWidget();
  if (kind != ControlKind::Window && host && host->isAncestorOf(widget)) origin = widget->mapTo(host, QPoint(0, 0));
  left = origin.x();
  top = origin.y();
  width = widget->width();
  height = widget->height();
}

QWidget* SmartSplitter::getObjectParent(QObject* object) const {
  if (!IsPlaced(ControlKindOf(object))) return nullptr;
  return static_cast<QWidget*>(object)->parentWidget();
}

double SmartSplitter::proportionOf(qint64 position) const {
  // An empty range has no proportion; 0 keeps proportional moves on the range's one point.
  if (mProportionMax == mProportionMin) return 0;
  return static_cast<double>(position - mProportionMin) / static_cast<double>(mProportionMax - mProportionMin);
}

// ---------------------------------------------------------------------------------------
// Attachment

void SmartSplitter::attach(QObject* object) {
  initializeSmartSplitter();
  if (!object || object == this) return;
  const ControlKind kind = ControlKindOf(object);
  if (!IsPlaced(kind)) {
    DebugExtensions::Log(QStringLiteral("The object passed to the SmartSplitter '") + objectName() +
                         QStringLiteral("' method 'attach' is neither a control nor a container"));
    return;
  }
  auto* widget = static_cast<QWidget*>(object);
  const bool isContainer = kind == ControlKind::Container;
  QWidget* parent = getObjectParent(object);
  bool parentAttached = false;
  for (const AttachedControl& entry : std::as_const(mAttached)) {
    if (parent && entry.control == parent) parentAttached = true;
    if (entry.control == widget) {
      if (showWarningsDialogs) {
        const QString prefix = isContainer ? QStringLiteral("The control is already attached to smartSplitter '")
                                           : QStringLiteral("The control ") + widget->objectName() +
                                                 QStringLiteral(" is already attached to smartSplitter '");
        showMessage(prefix + objectName() + QStringLiteral("'. This attach request will be ignored."));
      }
      return;
    }
  }
  AttachedControl entry;
  entry.control = widget;
  entry.normallyVisible = isContainer || VisibleFlag(widget);
  entry.shouldCenter = false;
  entry.minSizeVisible = suggestMinSizeControlShouldBeVisible(object);

  qint64 parentLeft = 0, parentTop = 0, parentWidth = 0, parentHeight = 0;
  getObjectBounds(parent, parentLeft, parentTop, parentWidth, parentHeight);
  qint64 left = 0, top = 0, width = 0, height = 0;
  getObjectBounds(object, left, top, width, height);
  const qint64 near = isVertical ? left : top;
  const qint64 extent = isVertical ? width : height;
  const qint64 parentFar = isVertical ? parentLeft + parentWidth : parentTop + parentHeight;
  entry.size = extent;
  if (near < nearCoordinate()) {
    entry.behind = true;
    // Inside an attached container only a control that keeps to the container's far edge
    // follows the bar.
    entry.shouldResize =
        (!parentAttached || std::abs(parentFar - near - extent) < 5) && suggestWhetherControlShouldResize(object);
    entry.shouldMove = false;
    setMinAttachedControl(object, true);
  } else {
    entry.behind = false;
    // The attached container already carries a control inside it.
    entry.shouldResize = !parentAttached && suggestWhetherControlShouldResize(object);
    entry.shouldMove = !parentAttached;
    setMaxAttachedControl(object, true);
  }
  mAttached.append(entry);
  const qint64 offset = suggestOffsetSizeForControl(object);
  if (entry.behind) {
    if (!mMinLimitOffsetPropSet) MinLimitOffset = std::max(MinLimitOffset, offset);
  } else if (!mMaxLimitOffsetPropSet) {
    MaxLimitOffset = std::max(MaxLimitOffset, offset);
  }
}

void SmartSplitter::attachNearbyControls(qint64 tolerance) {
  initializeSmartSplitter();
  QWidget* host = parentWidget();
  if (!host) {
    DebugExtensions::Log(QStringLiteral("The SmartSplitter '") + objectName() +
                         QStringLiteral("' has no parent to take nearby controls from"));
    return;
  }
  const qint64 d = tolerance;
  const qint64 sLeft = x(), sTop = y(), sWidth = width(), sHeight = height();
  // A page of a tab panel is a widget of its own here, so the host's children all lie on the
  // bar's page.
  const QList<QWidget*> candidates = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* candidate : candidates) {
    if (!IsPlaced(ControlKindOf(candidate)) || candidate->parentWidget() != host) continue;
    const qint64 cLeft = candidate->x(), cTop = candidate->y();
    const qint64 cWidth = candidate->width(), cHeight = candidate->height();
    // Along the bar's span: spanStart/spanLength of the bar, cStart/cLength of the candidate.
    const qint64 spanStart = isVertical ? sTop : sLeft;
    const qint64 spanLength = isVertical ? sHeight : sWidth;
    const qint64 cStart = isVertical ? cTop : cLeft;
    const qint64 cLength = isVertical ? cHeight : cWidth;
    const bool alongside = (spanStart - d < cStart && cStart < spanStart + spanLength + d) ||
                           (spanStart - d < cStart + cLength && cStart + cLength < spanStart + spanLength + d) ||
                           (cStart - d < spanStart && spanStart + spanLength < cStart + cLength + d);
    // Across the bar: its near coordinate and thickness against the candidate's.
    const qint64 sNear = isVertical ? sLeft : sTop;
    const qint64 sThick = isVertical ? sWidth : sHeight;
    const qint64 cNear = isVertical ? cLeft : cTop;
    const qint64 cThick = isVertical ? cWidth : cHeight;
    const bool touching = std::abs(sNear - (cNear + cThick)) < d || std::abs(sNear + sThick - cNear) < d;
    if (alongside && touching) attach(candidate);
  }
}

void SmartSplitter::unAttach(QObject* object, bool suppress) {
  if (object) {
    for (qsizetype i = 0; i < mAttached.size(); ++i) {
      if (mAttached[i].control == object) {
        mAttached.removeAt(i);
        return;
      }
    }
  }
  if (!suppress) warningForControlNotAttached(object, QStringLiteral("unAttach"));
}

void SmartSplitter::unAttachAllControls() {
  mAttached.clear();
  mMinAttachedControl = nullptr;
  mMaxAttachedControl = nullptr;
}

void SmartSplitter::warningForControlNotAttached(QObject* object, const QString& methodName) {
  if (!showWarningsDialogs) return;
  const QString splitter = QStringLiteral("SmartSplitter '") + objectName() + QStringLiteral("' method '") +
                           methodName + QStringLiteral("'");
  const ControlKind kind = ControlKindOf(object);
  if (kind == ControlKind::None) {
    DebugExtensions::Log(QStringLiteral("The object passed to the ") + splitter + QStringLiteral(" is NIL"));
  } else if (IsPlaced(kind) && kind != ControlKind::Container) {
    DebugExtensions::Log(QStringLiteral("The control '") + object->objectName() + QStringLiteral("' passed to the ") +
                         splitter + QStringLiteral(" has not been attached"));
  } else {
    DebugExtensions::Log(QStringLiteral("The object passed to the ") + splitter +
                         QStringLiteral(" has not been attached"));
  }
}

bool SmartSplitter::warningIfNonAttached(const QString& methodName) {
  if (!mAttached.isEmpty()) return false;
  if (showWarningsDialogs) {
    DebugExtensions::Log(QStringLiteral("Calling ") + methodName + QStringLiteral(" before control is attached"));
  }
  return true;
}

void SmartSplitter::setMinAttachedControl(QObject* control, bool onlyIfFurther) {
  initializeSmartSplitter();
  if (!onlyIfFurther || !mMinAttachedControl) {
    mMinAttachedControl = control;
  } else {
    qint64 left = 0, top = 0, width = 0, height = 0;
    getObjectBounds(control, left, top, width, height);
    qint64 currentLeft = 0, currentTop = 0, currentWidth = 0, currentHeight = 0;
    getObjectBounds(mMinAttachedControl, currentLeft, currentTop, currentWidth, currentHeight);
    if (isVertical ? left < currentLeft : top < currentTop) mMinAttachedControl = control;
  }
  refreshDebugCanvas(true);
}

void SmartSplitter::setMaxAttachedControl(QObject* control, bool onlyIfFurther) {
  initializeSmartSplitter();
  if (!onlyIfFurther || !mMaxAttachedControl) {
    mMaxAttachedControl = control;
  } else {
    qint64 left = 0, top = 0, width = 0, height = 0;
    getObjectBounds(control, left, top, width, height);
    qint64 currentLeft = 0, currentTop = 0, currentWidth = 0, currentHeight = 0;
    getObjectBounds(mMaxAttachedControl, currentLeft, currentTop, currentWidth, currentHeight);
    if (isVertical ? left + width > currentLeft + currentWidth : top + height > currentTop + currentHeight) {
      mMaxAttachedControl = control;
    }
  }
  refreshDebugCanvas(true);
}

qint64 SmartSplitter::suggestMinSizeControlShouldBeVisible(QObject* control) const {
  switch (ControlKindOf(control)) {
    case ControlKind::ListBox:
      return 20;
    case ControlKind::GroupBox:
    case ControlKind::PagePanel:
    case ControlKind::TabPanel:
      return 28;
    case ControlKind::CheckBox:
    case ControlKind::PopupMenu:
      return isVertical ? 18 : 2;
    case ControlKind::TextField:
    case ControlKind::TextArea:
      return isVertical ? 20 : 2;
    default:
      return 2;
  }
}

qint64 SmartSplitter::suggestOffsetSizeForControl(QObject* control) const {
  switch (ControlKindOf(control)) {
    case ControlKind::TabPanel:
      return 140;
    case ControlKind::GroupBox:
    case ControlKind::PagePanel:
      return 100;
    case ControlKind::ListBox:
      if (isVertical) return 86;
      return ShowsScrollBar(static_cast<QAbstractScrollArea*>(control), Qt::Horizontal) ? 66 : 30;
    case ControlKind::TextField:
      return isVertical ? 60 : 30;
    case ControlKind::TextArea: {
      // Both text area classes are multi-line.
      const auto* area = static_cast<QAbstractScrollArea*>(control);
      if (isVertical) return ShowsScrollBar(area, Qt::Vertical) ? 80 : 60;
      return ShowsScrollBar(area, Qt::Horizontal) ? 46 : 30;
    }
    case ControlKind::CheckBox:
      return isVertical ? 60 : 30;
    case ControlKind::PopupMenu:
    case ControlKind::Label:
      return isVertical ? 40 : 30;
    default:
      return 30;
  }
}

bool SmartSplitter::suggestWhetherControlShouldResize(QObject* control) const {
  if (auto* other = qobject_cast<SmartSplitter*>(control)) {
    // A parallel bar moves with this one; a crossing one stretches like any canvas.
    if ((other->width() < other->height()) == isVertical) return false;
  }
  const ControlKind kind = ControlKindOf(control);
  if (IsPlaced(kind) && (isVertical ? Locked(control, "LockLeft") && Locked(control, "LockRight")
                                    : Locked(control, "LockTop") && Locked(control, "LockBottom"))) {
    return true;
  }
  switch (kind) {
    case ControlKind::Separator:
    case ControlKind::Rectangle:
    case ControlKind::ImageViewer:
    case ControlKind::Canvas:
    case ControlKind::ListBox:
    case ControlKind::GroupBox:
    case ControlKind::PagePanel:
    case ControlKind::TabPanel:
      return true;
    case ControlKind::TextField:
      return isVertical;
    case ControlKind::TextArea:
      return true;
    case ControlKind::Label:
      return !isVertical && static_cast<QLabel*>(control)->wordWrap();
    case ControlKind::PopupMenu:
      return isVertical;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------
// Limits

void SmartSplitter::assignLimits() {
  if (MinLimit == kNotComputed) MinLimit = 0;
  qint64 minLeft = 0, minTop = 0, minWidth = 0, minHeight = 0;
  getObjectBounds(mMinAttachedControl, minLeft, minTop, minWidth, minHeight);
  qint64 maxLeft = 0, maxTop = 0, maxWidth = 0, maxHeight = 0;
  getObjectBounds(mMaxAttachedControl, maxLeft, maxTop, maxWidth, maxHeight);
  if (mMinAttachedControl) {
    mProportionMin = (isVertical ? minLeft : minTop) - thickness();
    if (!mMinLimitPropSet) MinLimit = mProportionMin;
  }
  if (mMaxAttachedControl) {
    mProportionMax = isVertical ? maxLeft + maxWidth : maxTop + maxHeight;
  } else {
    // Follows the host's growth since the last computation.
    mProportionMax = SaturatingSub(SaturatingAdd(hostExtent(), MaxLimit), mWindowSizeLast);
  }
  if (!mMaxLimitPropSet) MaxLimit = mProportionMax;
  mWindowSizeLast = hostExtent();
  emit UpdateLimits();
}

void SmartSplitter::setLimits(qint64 minLimit, qint64 maxLimit, qint64 minLimitOffset, qint64 maxLimitOffset) {
  initializeSmartSplitter();
  MinLimit = minLimit;
  mMinAttachedControl = nullptr;
  MinLimitOffset = minLimitOffset;
  MaxLimit = maxLimit;
  mMaxAttachedControl = nullptr;
  MaxLimitOffset = maxLimitOffset;
  refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimit(qint64 value) {
  initializeSmartSplitter();
  MinLimit = value;
  mMinAttachedControl = nullptr;
  refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimit(qint64 value) {
  initializeSmartSplitter();
  MaxLimit = value;
  mMaxAttachedControl = nullptr;
  refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(qint64 value) {
  initializeSmartSplitter();
  MinLimitOffset = std::max<qint64>(value, 0);
  refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(qint64 value) {
  initializeSmartSplitter();
  MaxLimitOffset = std::max<qint64>(value, 0);
  refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(QObject* control) {
  initializeSmartSplitter();
  assignLimits();
  qint64 left = 0, top = 0, width = 0, height = 0;
  getObjectBounds(control, left, top, width, height);
  MinLimitOffset = (isVertical ? left + width : top + height) - MinLimit;
  refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(QObject* control) {
  initializeSmartSplitter();
  assignLimits();
  qint64 left = 0, top = 0, width = 0, height = 0;
  getObjectBounds(control, left, top, width, height);
  MaxLimitOffset = MaxLimit - (isVertical ? left : top) + thickness();
  refreshDebugCanvas(true);
}

// ---------------------------------------------------------------------------------------
// Position and layout

qint64 SmartSplitter::position() {
  initializeSmartSplitter();
  return nearCoordinate();
}

double SmartSplitter::proportion() {
  initializeSmartSplitter();
  return mProportionValue;
}

void SmartSplitter::moveDistance(qint64 distance, bool reapply) {
  initializeSmartSplitter();
  if (MinLimit == kNotComputed) MinLimit = 0;
  const qint64 pos = nearCoordinate();
  if (reapply && StayProportional) {
    distance = TruncateToInteger(static_cast<double>(mProportionMin) +
                                 static_cast<double>(mProportionMax - mProportionMin) * mProportionValue -
                                 static_cast<double>(pos));
  }
  qint64 target = SaturatingAdd(pos, distance);
  if ((static_cast<double>(MinLimit) + static_cast<double>(MinLimitOffset) / 2 > static_cast<double>(target) ||
       (mAtMinLimit && reapply)) &&
      !StopAtMinOffset) {
    mAtMinLimit = true;
    target = MinLimit;
  } else {
    mAtMinLimit = false;
    target = std::max(target, SaturatingAdd(MinLimit, MinLimitOffset));
  }
  if ((static_cast<double>(target) > static_cast<double>(MaxLimit) - static_cast<double>(MaxLimitOffset) / 2 ||
       (mAtMaxLimit && reapply)) &&
      !StopAtMaxOffset) {
    mAtMaxLimit = true;
    target = MaxLimit;
  } else {
    mAtMaxLimit = false;
    target = std::min(target, SaturatingSub(MaxLimit, MaxLimitOffset));
  }
  // The maximum comes last, so it wins when the limits cross.
  target = std::min(std::max(target, MinLimit), MaxLimit);
  // Limits taken from controls at the host's edges lie beyond them by the bar's thickness, where
  // a bar could never be grabbed again: it stays inside its host, over the collapsed side.
  if (parentWidget() && hostExtent() >= thickness()) target = std::clamp(target, qint64(0), hostExtent() - thickness());
  target = std::clamp<qint64>(target, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  distance = target - pos;
  mProportionValue = std::clamp(proportionOf(target), 0.0, 1.0);
  if (distance == 0 && !reapply) return;
  if (isVertical) {
    move(ToPixels(target), y());
  } else {
    move(x(), ToPixels(target));
  }
  if (DisableLiveDrag) {
    // A drag is laid out and reported when the pointer is released.
    if (reapply) adjustAttachedControls(distance, reapply);
    return;
  }
  adjustAttachedControls(distance, reapply);
  emit Moved(distance);
  if (mMouseDownTriggered) emit UserMoved(distance);
}

void SmartSplitter::behave() {
  initializeSmartSplitter();
  assignLimits();
  moveDistance(0, true);
  refreshDebugCanvas(false);
}

void SmartSplitter::setPosition(qint64 position) {
  initializeSmartSplitter();
  if (warningIfNonAttached(QStringLiteral("setPosition"))) return;
  const qint64 before = nearCoordinate();
  moveDistance(SaturatingSub(position, before), false);
  if (DisableLiveDrag) adjustAttachedControls(nearCoordinate() - before, true);
  refreshDebugCanvas(true);
}

void SmartSplitter::setProportion(const QVariant& value) {
  initializeSmartSplitter();
  if (warningIfNonAttached(QStringLiteral("setProportion"))) return;
  const int type = value.metaType().id();
  if (showWarningsDialogs && type != QMetaType::Float && type != QMetaType::Double) {
    const qint64 asInteger = value.toLongLong();
    if (asInteger != 0 && asInteger != 1) {
      showMessage(QStringLiteral("The value type passed to the SmartSplitter '") + objectName() +
                  QStringLiteral("' method 'setProportion' is not a single or double.\n\nProportion must be "
                                 "referenced as a single or double - double is preferred as that is how it is "
                                 "referenced internally."));
      return;
    }
  }
  mProportionValue = value.toDouble();
  mAtMinLimit = false;
  mAtMaxLimit = false;
  const bool stayProportional = StayProportional;
  StayProportional = true;
  behave();
  StayProportional = stayProportional;
  refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition() {
  initializeSmartSplitter();
  if (StayProportional) {
    setProportion(mProportionAtOpen);
  } else if (Locked(this, isVertical ? "LockRight" : "LockBottom")) {
    setPosition(SaturatingSub(SaturatingAdd(hostExtent(), mPositionAtOpen), mWindowSizeAtOpen));
  } else {
    setPosition(mPositionAtOpen);
  }
}

void SmartSplitter::adjustAttachedControls(qint64 distance, bool reapply) {
  const qint64 sPos = nearCoordinate();
  const qint64 sThick = thickness();
  // Handlers of the hide and show events may change the list: re-check the bound each time.
  for (qsizetype i = 0; i < mAttached.size(); ++i) {
    AttachedControl& entry = mAttached[i];
    QWidget* widget = entry.control;
    if (!IsPlaced(ControlKindOf(widget))) continue;
    const qint64 pos = isVertical ? widget->x() : widget->y();
    qint64 size = isVertical ? widget->width() : widget->height();
    if (entry.extentClamped && size == 0) size = entry.intendedExtent;
    // The centring targets are in the host's coordinates; this is how far the widget's own lie off.
    qint64 hostLeft = 0, hostTop = 0, ignoredWidth = 0, ignoredHeight = 0;
    getObjectBounds(widget, hostLeft, hostTop, ignoredWidth, ignoredHeight);
    const qint64 ownOffset = (isVertical ? hostLeft : hostTop) - pos;
    qint64 newPos = SaturatingAdd(pos, distance);
    qint64 newSize = size;
    if (entry.behind) {
      if (entry.shouldCenter) {
        newPos =
            TruncateToInteger(static_cast<double>(MinLimit) + sThick / 2.0 + (sPos - MinLimit) / 2.0 - size / 2.0) -
            ownOffset;
      } else {
        if (!entry.shouldMove) newPos = pos;
        if (entry.shouldResize) newSize = SaturatingAdd(size, distance);
      }
    } else {
      if (entry.shouldCenter) {
        newPos = TruncateToInteger(static_cast<double>(sPos) + sThick + (MaxLimit - sPos - sThick) / 2.0 - size / 2.0) -
                 ownOffset;
      } else {
        if (!entry.shouldMove) newPos = pos;
        if (entry.shouldResize) newSize = SaturatingSub(size, distance);
      }
    }
    if (newSize < 1 && VisibleFlag(widget)) widget->hide();
    if (newSize != size) {
      entry.extentClamped = newSize < 0;
      entry.intendedExtent = newSize;
      const int pixels = ToPixels(std::clamp<qint64>(newSize, 0, QWIDGETSIZE_MAX));
      if (isVertical) {
        widget->resize(pixels, widget->height());
      } else {
        widget->resize(widget->width(), pixels);
      }
    }
    if (newPos != pos) {
      if (isVertical) {
        widget->move(ToPixels(newPos), widget->y());
      } else {
        widget->move(widget->x(), ToPixels(newPos));
      }
    }
    bool shown = newSize >= 1 && newSize >= entry.minSizeVisible;
    if (!entry.shouldMove && !entry.shouldResize) {
      // A control that stays put is hidden while the bar lies over it.
      qint64 left = 0, top = 0, width = 0, height = 0;
      getObjectBounds(widget, left, top, width, height);
      if (isVertical) {
        if (entry.behind ? x() + 1 < left + width : left < x() + this->width() - 1) shown = false;
      } else {
        if (entry.behind ? y() + 2 < top + height : top < y() + this->height() - 2) shown = false;
      }
    }
    if (shown) {
      if (!VisibleFlag(widget) && entry.normallyVisible) widget->show();
    } else if (VisibleFlag(widget)) {
      widget->hide();
    }
  }
  if (reapply) return;
  // A parallel bar re-applies its own limits from the controls just moved; its behave passes
  // reapply, so the cascade stops there.
  const QList<AttachedControl> attached = mAttached;
  for (const AttachedControl& entry : attached) {
    auto* other = qobject_cast<SmartSplitter*>(entry.control.data());
    if (other && other->isVertical == isVertical) other->behave();
  }
}

// ---------------------------------------------------------------------------------------
// Per-control behaviour

qsizetype SmartSplitter::attachedIndex(QObject* control, const QString& methodName) {
  for (qsizetype i = 0; i < mAttached.size(); ++i) {
    if (control && mAttached[i].control == control) return i;
  }
  warningForControlNotAttached(control, methodName);
  return -1;
}

void SmartSplitter::setAttachedControlBehavior(QObject* control, qint64 code) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlBehavior"));
  if (i < 0) return;
  mAttached[i].shouldResize = code == 1;
  mAttached[i].shouldMove = code == 2;
  mAttached[i].shouldCenter = code == 3;
}

void SmartSplitter::setAttachedControlMinSizeVisible(QObject* control, qint64 size) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlMinSizeVisible"));
  if (i >= 0) mAttached[i].minSizeVisible = size;
}

void SmartSplitter::setAttachedControlNormallyVisible(QObject* control, bool visible) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlNormallyVisible"));
  if (i >= 0) mAttached[i].normallyVisible = visible;
}

void SmartSplitter::setAttachedControlShouldCenter(QObject* control, bool center) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlShouldCenter"));
  if (i < 0) return;
  mAttached[i].shouldCenter = center;
  if (center) mAttached[i].shouldResize = false;
  // Placed at once rather than at the next move.
  assignLimits();
  adjustAttachedControls(0, false);
}

void SmartSplitter::setAttachedControlShouldMove(QObject* control, bool move) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlShouldMove"));
  if (i >= 0) mAttached[i].shouldMove = move;
}

void SmartSplitter::setAttachedControlShouldResize(QObject* control, bool resize) {
  const qsizetype i = attachedIndex(control, QStringLiteral("setAttachedControlShouldResize"));
  if (i < 0) return;
  mAttached[i].shouldResize = resize;
  if (resize) mAttached[i].shouldCenter = false;
}

// ---------------------------------------------------------------------------------------
// Drawing

bool SmartSplitter::disabledLook() const { return mInitializedSmartSplitter && (!isActiveWindow() || !isEnabled()); }

void SmartSplitter::setConceal(bool value) {
  initializeSmartSplitter();
  mConceal = value;
  update();
}

void SmartSplitter::drawHandle(QPainter& g) {
  if (mConceal) return;
  const qint64 cx = width() / 2;
  const qint64 cy = height() / 2;
  const qint64 d = y() < 0 ? y() : 0;
  if (DisableLiveDrag && mMouseDownTriggered) {
    // The bar paints no background, so inside the outline what lies behind already shows.
    const QColor medium = mColorMedium;
    const qint64 left = 0, top = d, right = width() - 1, bottom = d + (height() - d) - 1;
    DrawLine(g, left, top, right, top, medium);
    DrawLine(g, left, bottom, right, bottom, medium);
    DrawLine(g, left, top, left, bottom, medium);
    DrawLine(g, right, top, right, bottom, medium);
  }
  const double n = static_cast<double>(handleCount);
  const double s = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
  for (qint64 m = TruncateToInteger(s - n * s); m <= n * s; m = TruncateToInteger(m + 2 * s)) {
    if (handleDimple) {
      if (isVertical) {
        drawDimple(g, cx, cy - m);
      } else {
        drawDimple(g, cx - m, cy);
      }
    } else if (isVertical) {
      drawBar(g, cx + m, cy);
    } else {
      drawBar(g, cx, cy + m);
    }
  }
}

void SmartSplitter::drawBar(QPainter& g, qint64 x, qint64 y) {
  const bool disabled = disabledLook();
  const QColor light = disabled ? mColorLightDisabled : mColorLight;
  const QColor medium = disabled ? mColorMediumDisabled : mColorMedium;
  const QColor dark = disabled ? mColorDarkDisabled : mColorDark;
  const qint64 h = handleLarge ? 9 : 5;
  if (isVertical) {
    if (!handleLarge) {
      DrawLine(g, x, y - h, x, y + h, dark);
    } else {
      DrawLine(g, x, y - h, x, y + h, light);
      DrawLine(g, x - 1, y - h, x - 1, y + h, medium);
      DrawLine(g, x - 1, y - h, x, y - h, medium);
      DrawLine(g, x - 1, y + h, x, y + h, medium);
    }
  } else if (!handleLarge) {
    DrawLine(g, x - h, y, x + h, y, dark);
  } else {
    DrawLine(g, x - h, y, x + h, y, light);
    DrawLine(g, x - h, y - 1, x + h, y - 1, medium);
    DrawLine(g, x - h, y - 1, x - h, y, medium);
    DrawLine(g, x + h, y - 1, x + h, y, medium);
  }
}

void SmartSplitter::drawDimple(QPainter& g, qint64 x, qint64 y) {
  const bool disabled = disabledLook();
  if (handleLarge) {
    const auto& table = disabled ? mDimplePixelValueDisabled : mDimplePixelValue;
    for (qint64 r = 1; r <= 5; ++r) {
      for (qint64 c = 1; c <= 5; ++c) {
        const double v = table[c][r];
        if (v >= 0) Pixel(g, x - 3 + c, y - 3 + r, GreyLevel(v));
      }
    }
    return;
  }
  const double o = disabled ? 0.2 : 0;
  g.fillRect(ToPixels(x - 1), ToPixels(y - 1), 3, 3, GreyLevel(0.8 + o));
  Pixel(g, x - 1, y, GreyLevel(0.44 + o));
  Pixel(g, x, y - 1, GreyLevel(0.44 + o));
  Pixel(g, x, y + 1, GreyLevel(0.6 + o));
  Pixel(g, x + 1, y, GreyLevel(0.6 + o));
  Pixel(g, x, y, GreyLevel(0.3 + o));
}

// ---------------------------------------------------------------------------------------
// Events of the widget

void SmartSplitter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  initializeSmartSplitter();
}

void SmartSplitter::paintEvent(QPaintEvent*) {
  QPainter g(this);
  drawHandle(g);
  emit Paint(&g);
}

void SmartSplitter::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  assignCursor();
  emit MouseEnter();
}

void SmartSplitter::mousePressEvent(QMouseEvent* event) {
  // A concealed bar leaves the press to what lies behind it.
  if (mConceal || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  assignLimits();
  const QPoint at = event->position().toPoint();
  mMouseDownTriggered = true;
  mMouseDownX = at.x();
  mMouseDownY = at.y();
  mPositionAtMouseDown = nearCoordinate();
  refreshDebugCanvas(true);
  emit MouseDown(at.x(), at.y());
  event->accept();
}

// The pointer's coordinates are relative to where the bar is now, so each step's distance is
// the pointer's travel since the bar last caught up with it.
void SmartSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!mMouseDownTriggered) {
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  moveDistance(isVertical ? at.x() - mMouseDownX : at.y() - mMouseDownY, false);
  emit MouseDrag(at.x(), at.y());
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (!mMouseDownTriggered || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  if (DisableLiveDrag) {
    const qint64 distance = position() - mPositionAtMouseDown;
    adjustAttachedControls(distance, false);
    emit Moved(distance);
    if (mMouseDownTriggered) emit UserMoved(distance);
  }
  mMouseDownTriggered = false;
  if (DisableLiveDrag) {
    // Shows the controls in their new places and takes the outline away.
    if (QWidget* host = parentWidget()) host->repaint();
    update();
  }
  refreshDebugCanvas(true);
  emit MouseUp(at.x(), at.y());
}
