#include "ScrollContainer.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ColorExtensions.h"
#include "base/ListBanner.h"

namespace {
constexpr int kBarWidth = 15;
}

ScrollContainer::ScrollContainer(QWidget* parent) : QWidget(parent) {
  ScrollBarV = new QScrollBar(Qt::Vertical, this);
  ScrollBarV->setRange(0, 100);
  ScrollBarV->setValue(0);
  ScrollBarV->setSingleStep(1);
  ScrollBarV->setPageStep(20);
  ScrollBarV->setTracking(true);
  ScrollBarV->setFocusPolicy(Qt::StrongFocus);
  ScrollCanvas = new QWidget(this);
  ScrollCanvas->setFocusPolicy(Qt::NoFocus);
  ScrollCanvas->setAutoFillBackground(true);
  ScrollCanvas->installEventFilter(this);
  setFocusPolicy(Qt::NoFocus);
  connect(ScrollBarV, &QScrollBar::valueChanged, this, &ScrollContainer::ScrollBarV_ValueChanged);
  resize(300, 300);
  LayOutInnerControls();
}

void ScrollContainer::setBorderVisible(bool visible) {
  if (visible == mBorderVisible) return;
  mBorderVisible = visible;
  update();
}

void ScrollContainer::setContentHeight(qint64 height) {
  mContentHeight = height;
  UpdateScrollBars();
}

bool ScrollContainer::scrollBarVisible() const { return !ScrollBarV->isHidden(); }

void ScrollContainer::setScrollBarVisible(bool visible) {
  if (visible == scrollBarVisible()) return;
  ScrollBarV->setVisible(visible);
  if (!visible) setContentHeight(0);
  LayOutInnerControls();
}

void ScrollContainer::LayOutInnerControls() {
  // The canvas keeps a 1-pixel margin and ends where the bar begins.
  ScrollBarV->setGeometry(width() - 1 - kBarWidth, 1, kBarWidth, height() - 2);
  ScrollCanvas->setGeometry(1, 1, width() - 2 - (scrollBarVisible() ? kBarWidth : 0), height() - 2);
}

void ScrollContainer::EmbedPanel(QWidget* panel, qint64 left, qint64 top, bool showScrollBar) {
  if (!panel) return;
  setScrollBarVisible(showScrollBar);
  panel->setParent(ScrollCanvas);
  panel->move(int(left), int(top - currentValue));
  panel->resize(ScrollCanvas->width(), panel->height());
  if (showScrollBar) {
    if (mCurrentPanel && mCurrentPanel != panel) mCurrentPanel->removeEventFilter(this);
    mCurrentPanel = panel;
    mCurrentTop = top;
    if (panel->layout()) {
      panel->installEventFilter(this);
      FitCurrentPanel();
    }
    mContentHeight = std::max(mContentHeight, top + panel->height());
    UpdateScrollBars();
    panel->show();
  } else {
    panel->resize(panel->width(), ScrollCanvas->height());
    panel->show();
  }
}

void ScrollContainer::FitCurrentPanel() {
  QWidget* panel = mCurrentPanel;
  if (!panel || !panel->layout() || panel->parentWidget() != ScrollCanvas || mFitting) return;
  const QScopedValueRollback<bool> busy(mFitting, true);
  QLayout* layout = panel->layout();
  if (const int least = layout->totalMinimumSize().width(); least != mPanelMinimumWidth) {
    mPanelMinimumWidth = least;
    updateGeometry();
  }
  const int width = ScrollCanvas->width();
  const int needed = PanelHeightFor(width);
  const int visible = int(std::max<qint64>(0, ScrollCanvas->height() - mCurrentTop));
  panel->resize(width, std::max(needed, visible));
  mContentHeight = mCurrentTop + panel->height();
  UpdateScrollBars();
}

bool ScrollContainer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCurrentPanel && event->type() == QEvent::LayoutRequest) FitCurrentPanel();
  // The area has painted its background by now; the banner goes over it.
  if (watched == ScrollCanvas && event->type() == QEvent::Paint && !mNothingChosenText.isEmpty() && !ShowsPanel())
    ListBanner::PaintText(*ScrollCanvas, mNothingChosenText);
  // A panel leaving (or destroyed by its owner) brings the banner back.
  if (watched == ScrollCanvas && event->type() == QEvent::ChildRemoved) ScrollCanvas->update();
  return QWidget::eventFilter(watched, event);
}

void ScrollContainer::setNothingChosenText(const QString& text) {
  if (text == mNothingChosenText) return;
  mNothingChosenText = text;
  ScrollCanvas->update();
}

bool ScrollContainer::ShowsPanel() const { return mCurrentPanel && !mCurrentPanel->isHidden(); }

int ScrollContainer::PanelHeightFor(int width) const {
  const QLayout* layout = mCurrentPanel ? mCurrentPanel->layout() : nullptr;
  if (!layout) return 0;
  return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
}

QSize ScrollContainer::minimumSizeHint() const {
  const int fitted = mCurrentPanel && mCurrentPanel->layout() ? mPanelMinimumWidth : 0;
  const int least = std::max(fitted, mLeastPanelWidth);
  if (least <= 0) return QWidget::minimumSizeHint();
  return QSize(least + 2 + (scrollBarVisible() ? kBarWidth : 0), 0);
}

void ScrollContainer::setLeastPanelWidth(int width) {
  if (width == mLeastPanelWidth) return;
  mLeastPanelWidth = width;
  updateGeometry();
}

void ScrollContainer::UpdateScrollBars() {
  const qint64 canvasHeight = ScrollCanvas->height();
  // The bar's range is an int: content beyond it scrolls only that far.
  const qint64 maximum = std::clamp<qint64>(mContentHeight - canvasHeight, 0, INT_MAX);
  ScrollBarV->setMaximum(int(maximum));
  ScrollBarV->setMinimum(0);
  const int pageStep = int(std::ceil(canvasHeight * 0.9));
  ScrollBarV->setPageStep(pageStep);
  ScrollBarV->setSingleStep(int(std::ceil(pageStep * 0.1)));
}

void ScrollContainer::ScrollContentTo(qint64 value) {
  // QWidget::scroll moves the embedded panels with their controls, but only while the canvas is
  // shown: a container resized while hidden (its section left, the window grown) moves them itself.
  const qint64 delta = currentValue - value;
  if (delta != 0) {
    if (ScrollCanvas->isVisible()) {
      ScrollCanvas->scroll(0, int(delta));
    } else {
      for (QWidget* panel : ScrollCanvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        panel->move(panel->x(), panel->y() + int(delta));
    }
  }
  currentValue = value;
}

void ScrollContainer::ScrollBarV_ValueChanged() { ScrollContentTo(std::max(0, ScrollBarV->value())); }

void ScrollContainer::wheelEvent(QWheelEvent* event) {
  // Qt reports wheel-away-from-the-user as positive; here positive moves towards the end.
  const QPoint pixels = event->pixelDelta();
  const qint64 deltaY = -(pixels.isNull() ? event->angleDelta().y() : pixels.y());
  const qint64 wanted = std::clamp<qint64>(ScrollBarV->value() + deltaY, INT_MIN, INT_MAX);
  ScrollBarV->setValue(int(wanted));
  ScrollContentTo(ScrollBarV->value());
  // Consumed even when nothing can scroll, so enclosing views never scroll instead.
  event->accept();
}

void ScrollContainer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutInnerControls();
  FitCurrentPanel();
  UpdateScrollBars();
}

void ScrollContainer::paintEvent(QPaintEvent*) {
  if (!mBorderVisible) return;
  QPainter painter(this);
  const bool dark = ColorExtensions::IsDarkAppearance();
  painter.setPen(ColorExtensions::CorrectSRGB(dark ? QColor(60, 60, 60) : QColor(206, 206, 206)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
