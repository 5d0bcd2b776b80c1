#include "popovers/VSHeaderButton.h"

#include <QPainter>

#include "ColorExtensions.h"
#include "PlatformFonts.h"
#include "base/GraphicsExtensions.h"
#include "popovers/HeaderMask.h"
#include "popovers/VSHeaderWindow.h"

namespace {
// The first row's baseline; each further row is 18 lower, a triangle between each pair.
constexpr int kFirstBaseline = 12;

struct HeaderLook {
  QColor background;
  QColor outline;
  QColor text;
};

// Enabled, the appearance's control colours. Disabled, flat greys: the light ones as the
// touchscreen settings have always shown them, and their mirror image in the dark appearance.
HeaderLook ButtonLook(bool enabled) {
  if (enabled)
    return {ColorExtensions::UIColor(2), ColorExtensions::UIColor(42), ColorExtensions::UIColor(22)};
  if (ColorExtensions::IsDarkAppearance()) return {QColor(0x262626), QColor(0x464646), QColor(0x8C8C8C)};
  return {QColor(0xF9F9F9), QColor(0xD9D9D9), QColor(0x909090)};
}
}  // namespace

VSHeaderButton::VSHeaderButton(QWidget* parent) : PopoverButton(parent) {}

VSHeaderWindow* VSHeaderButton::headerWindow() const { return mHeaderWindow; }

bool VSHeaderButton::EditorOpen() const { return mHeaderWindow; }

void VSHeaderButton::setHeaderMask(quint32 value) {
  mHeaderMask = value;
  update();
}

void VSHeaderButton::OpenHeaderEditor() {
  if (mHeaderWindow) {
    mHeaderWindow->ShowPopover();
    return;
  }
  mHeaderWindow = new VSHeaderWindow(this, mHeaderMask);
  connect(mHeaderWindow, &VSHeaderWindow::WillBeClosing, this, &VSHeaderButton::HeaderEditorClosing);
  connect(mHeaderWindow, &VSHeaderWindow::ChangeHeaderMask, this, &VSHeaderButton::ChangeHeaderMask);
  mHeaderWindow->ShowPopover();
}

void VSHeaderButton::OpenEditor(int) { OpenHeaderEditor(); }

void VSHeaderButton::ChangeHeaderMask(quint32 value) {
  mHeaderMask = value;
  emit UserChanged();
  update();
}

void VSHeaderButton::HeaderEditorClosing() {
  mHeaderWindow = nullptr;
  EditorClosed();
}

void VSHeaderButton::DrawHeaderRow(QPainter& g, int x, int& y, const QString& text) {
  if (y > kFirstBaseline + 6) {
    g.fillPath(Polygons::MenuTriangle(x, y - 4), g.pen().color());
    y += 8;
  }
  GraphicsExtensions::DrawCenteredString(g, text, x, y);
  y += 10;
}

void VSHeaderButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const HeaderLook look = ButtonLook(isEnabled());
  g.fillRect(rect(), look.background);
  g.setPen(look.outline);
  g.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  g.setPen(look.text);
  g.setFont(PlatformFonts::SmallSystem(9));
  const int x = width() / 2;
  int y = kFirstBaseline;
  for (const QString& row : HeaderMask::Rows(mHeaderMask)) DrawHeaderRow(g, x, y, row);
}
