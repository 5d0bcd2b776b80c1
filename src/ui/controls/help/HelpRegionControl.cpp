#include "help/HelpRegionControl.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "HelpExtensions.h"
#include "ResourcePictures.h"
#include "base/DesktopUIExtensions.h"
#include "help/HelpPopover.h"

namespace {
// Every picture is drawn in the box of this one, so both icon kinds share its size.
QSize IconSize() { return ResourcePictures::Picture(QStringLiteral("Help_Normal")).size(); }

// Width of a text in a control's font, truncated to whole pixels.
qint64 TextWidth(const QString& text, const QFont& font, const QWidget& device) {
  return qint64(QFontMetricsF(font, &device).horizontalAdvance(text));
}

// Centre of a control in its parent, computed with fractions and truncated toward zero.
QPoint Centre(const QWidget& control) {
  return QPoint(int(control.x() + control.width() / 2.0), int(control.y() + control.height() / 2.0));
}
}  // namespace

HelpRegionControl::HelpRegionControl(QWidget* parent) : QWidget(parent) {
  // The region lies over the control it explains: it draws only its icon.
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

void HelpRegionControl::setUri(const QString& value) {
  mURI = value;
  Reset();
}

bool HelpRegionControl::HandleInternalLinkEvent(const QString& url) { return InternalLink ? InternalLink(url) : false; }

void HelpRegionControl::HandlePopoverClosing() {
  mPopoverOpen = false;
  update();
}

void HelpRegionControl::Reset() {
  mInitialized = false;
  QTimer::singleShot(1, this, &HelpRegionControl::RefreshCallback);
}

void HelpRegionControl::RefreshCallback() { update(); }

QWidget* HelpRegionControl::FindParentControl() const {
  const QWidget* panel = parentWidget();
  if (panel) {
    const QRect region = geometry();
    for (QObject* child : panel->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control || control == this || control->isWindow()) continue;
      // Right and bottom edges are exclusive, as QRect::contains treats them.
      if (region.contains(Centre(*control)) && control->isVisibleTo(panel)) return control;
    }
  }
  DebugExtensions::Log(QStringLiteral("WARNING: Control Not Found"));
  return nullptr;
}

namespace {
// The text as the label shows it: only a label with a buddy reads "&" as a mnemonic mark, with
// "&&" for a plain "&"; any other label shows its text as it is, so it is measured as it is.
QString ShownText(const QLabel& label) {
  const QString text = label.text();
  if (!label.buddy()) return text;
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}
}  // namespace

namespace {
// The room kept after a covered control's text: the icon and a gap on each side.
int CoverRoom() { return IconSize().width() + 8; }
}  // namespace

int HelpRegionControl::CoverWidth() { return CoverRoom(); }

void HelpRegionControl::Cover(QWidget* control) {
  if (mCovered) mCovered->removeEventFilter(this);
  mCovered = control;
  if (!control) return;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    QMargins margins = label->contentsMargins();
    margins.setRight(CoverRoom());
    label->setContentsMargins(margins);
  }
  control->installEventFilter(this);
  PlaceBesideCovered();
}

void HelpRegionControl::PlaceBesideCovered() {
  QWidget* control = mCovered;
  if (!control || mPlacing) return;
  const QScopedValueRollback<bool> busy(mPlacing, true);
  int textEnd = control->width();
  if (auto* label = qobject_cast<QLabel*>(control)) {
    // After the text wherever the label aligns it: a right-aligned caption ends at its margin.
    const int text = int(TextWidth(ShownText(*label), label->font(), *label)) + 1;
    const QRect room = label->contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (align & Qt::AlignRight)
      textEnd = room.right() + 1;
    else if (align & Qt::AlignHCenter)
      textEnd = room.left() + (room.width() + text) / 2;
    else
      textEnd = room.left() + text;
  } else if (auto* checkBox = qobject_cast<QCheckBox*>(control)) {
    // The box, its gap and the text: the style's own measure of the control without its room.
    const int content = checkBox->sizeHint().width();
    if (checkBox->minimumWidth() != content + CoverRoom()) checkBox->setMinimumWidth(content + CoverRoom());
    textEnd = content;
  }
  setGeometry(control->x() + textEnd, control->y(), CoverRoom(), control->height());
  // Shown and hidden with the control, whether or not the window is on screen yet.
  setVisible(!control->isHidden());
  raise();
  mInitialized = false;
  update();
}

bool HelpRegionControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCovered) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
      case QEvent::FontChange:
        PlaceBesideCovered();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpRegionControl::Initialize() {
  mURINotFound = !HelpExtensions::HelpTextDatabase().contains(mURI);
  mHovering = false;
  mLeftJustify = false;
  const QSize icon = IconSize();
  if (mCovered) {
    mIconX = 4;
    mIconY = (height() - icon.height()) / 2;
    mInitialized = true;
    return;
  }
  QWidget* control = FindParentControl();
  if (!control) {
    mIconX = width() - icon.width();
  } else {
    mLeftJustify = DesktopUIExtensions::CenterX(*this) < DesktopUIExtensions::CenterX(*control);
    const int offset = control->x() - x();
    mIconX = mLeftJustify ? offset - icon.width() - 4 : offset + control->width() + 4;
    if (auto* label = qobject_cast<QLabel*>(control)) {
      const int textWidth = int(TextWidth(ShownText(*label), label->font(), *this));
      if (label->width() != textWidth + 1) label->resize(textWidth + 1, label->height());
      if (width() != label->width() + 24) resize(label->width() + 24, height());
      mIconX = offset + textWidth + 4;
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(control)) {
      const int textWidth = int(TextWidth(checkBox->text(), checkBox->font(), *this));
      if (checkBox->width() != textWidth + 26) checkBox->resize(textWidth + 26, checkBox->height());
      if (width() != checkBox->width() + 20) resize(checkBox->width() + 20, height());
      mIconX = offset + textWidth + 26;
    }
  }
  mIconY = (height() - icon.height()) / 2;
  mInitialized = true;
}

QRect HelpRegionControl::iconRect() {
  // Placed at the first paint, or when asked before it.
  if (!mInitialized) Initialize();
  return QRect(QPoint(mIconX, mIconY), IconSize());
}

void HelpRegionControl::HitTest(int x, int y) {
  if (!mIconVisible) return;
  const bool inside = QRect(QPoint(mIconX, mIconY), IconSize()).contains(x, y);
  if (inside != mHovering) {
    mHovering = inside;
    update();
  }
}

void HelpRegionControl::enterEvent(QEnterEvent* event) {
  mIconVisible = true;
  update();
  QWidget::enterEvent(event);
}

void HelpRegionControl::leaveEvent(QEvent* event) {
  mIconVisible = false;
  mHovering = false;
  mMouseDown = false;
  update();
  QWidget::leaveEvent(event);
}

void HelpRegionControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  HitTest(at.x(), at.y());
}

void HelpRegionControl::mousePressEvent(QMouseEvent* event) {
  // Every press is taken, so the drag and the release come here too.
  event->accept();
  if (mHovering) {
    mMouseDown = true;
    update();
  }
}

void HelpRegionControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (mMouseDown && mHovering) {
    HelpPopover::ShowHelpPopover(mURI, this, mLeftJustify ? DisplaySide::Left : DisplaySide::Right);
    mPopoverOpen = true;
  }
  mMouseDown = false;
  update();
}

void HelpRegionControl::paintEvent(QPaintEvent*) {
  if (!mInitialized) Initialize();
  if (!mIconVisible && !helpIcon && !mPopoverOpen && !mURINotFound) return;
  const QString kind = helpIcon ? QStringLiteral("Help_") : QStringLiteral("Info_");
  QString name;
  if (mURINotFound)
    name = QStringLiteral("Bullet_Exclamation");
  else if (mPopoverOpen || (mMouseDown && mHovering))
    name = kind + QStringLiteral("Pressed");
  else if (mMouseDown || mHovering)
    name = kind + QStringLiteral("Hover");
  else
    name = kind + (ColorExtensions::IsDarkAppearance() ? QStringLiteral("Normal_Dark") : QStringLiteral("Normal"));
  QPainter painter(this);
  painter.drawImage(QPoint(mIconX, mIconY), ResourcePictures::Picture(name));
}
