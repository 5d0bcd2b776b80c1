#include "popovers/VSKeycapButton.h"

#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "base/GraphicsExtensions.h"
#include "popovers/KeycapFonts.h"
#include "popovers/VSIconLibrary.h"
#include "popovers/VSKeycapWindow.h"

namespace {
struct SizeStyle {
  int pixels;
  qint64 maxLines;
  double lineStep;
  int baselineOffset;
};

SizeStyle StyleOf(qint64 size) {
  switch (size) {
    case 2:
      return {16, 2, 15, 6};
    case 3:
      return {24, 1, 0, 8};
    case 4:
      return {36, 1, 0, 12};
    default:
      return {13, 3, 12, 5};
  }
}

// A line that reads wholly as a number ("12", "2.5").
bool Numeric(const QString& line) {
  bool ok = false;
  QLocale::c().toDouble(line, &ok);
  return ok && line == line.trimmed();
}
}  // namespace

VSKeycapButton::VSKeycapButton(QWidget* parent) : PopoverButton(parent) {}

VSKeycapWindow* VSKeycapButton::keycapWindow() const { return mKeycapWindow; }

bool VSKeycapButton::EditorOpen() const { return mKeycapWindow; }

void VSKeycapButton::setKeycapStr(const QString& text) {
  mKeycapStr->setStr(text);
  update();
}

void VSKeycapButton::OpenKeycapEditor() {
  if (mKeycapWindow) {
    mKeycapWindow->ShowPopover();
    return;
  }
  mKeycapWindow = new VSKeycapWindow(this, mKeycapStr);
  connect(mKeycapWindow, &Popover::Closed, this, &VSKeycapButton::KeycapEditorClosing);
  connect(mKeycapWindow, &VSKeycapWindow::ChangeKeycapStr, this, &VSKeycapButton::ChangeKeycapStr);
  mKeycapWindow->ShowPopover();
}

void VSKeycapButton::OpenEditor(int) { OpenKeycapEditor(); }

void VSKeycapButton::ChangeKeycapStr(const std::shared_ptr<VSKeycapString>& keycap) {
  if (keycap) mKeycapStr = keycap;
  emit UserChanged();
  update();
}

void VSKeycapButton::KeycapEditorClosing() {
  mKeycapWindow = nullptr;
  EditorClosed();
}

void VSKeycapButton::ClearIconError() {
  if (mIconError.isEmpty()) return;
  mIconError.clear();
  setToolTip(QString());
}

QImage VSKeycapButton::Icon(qint64 number, int height, const QColor& colour) {
  const qreal ratio = devicePixelRatioF();
  if (number == mIconNumber && height == mIconHeight && colour.rgb() == mIconColour && ratio == mIconRatio)
    return mIcon;
  mIconNumber = number;
  mIconHeight = height;
  mIconColour = colour.rgb();
  mIconRatio = ratio;
  mIcon = QImage();
  mIconError.clear();
  QSvgRenderer renderer(VSIconLibrary::SVG(number).toUtf8());
  if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
    mIconError = QStringLiteral("Icon %1 does not exist.").arg(number);
    setToolTip(mIconError);
    return mIcon;
  }
  setToolTip(QString());
  ++mIconRenders;
  // The picture's own proportions at the height, in the colour.
  const QSizeF own = renderer.defaultSize();
  const QSize size(qMax(1, qRound(height * own.width() / own.height() * ratio)), qMax(1, qRound(height * ratio)));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), colour);
  painter.end();
  image.setDevicePixelRatio(ratio);
  mIcon = image;
  return mIcon;
}

void VSKeycapButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const int W = width();
  const int H = height();
  const bool enabled = isEnabled();
  g.fillRect(rect(), ColorExtensions::UIColor(enabled ? 2 : 46));
  g.setPen(ColorExtensions::UIColor(enabled ? 42 : 26));
  g.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
  QColor ink = ColorExtensions::UIColor(22);
  g.setPen(QPen(ink, 3));
  g.setBrush(Qt::NoBrush);
  g.drawRoundedRect(QRectF(8, 8, W - 16, H - 16), 6, 6);

  const VSKeycapString& keycap = *mKeycapStr;
  qint64 n = keycap.lineCount();
  qint64 size = keycap.size();
  const qint64 icon = keycap.icon();
  qint64 font = keycap.font();
  QStringList lines;
  for (qint64 i = 1; i <= n; ++i) lines << keycap.line(i);
  if (keycap.labelStr().isEmpty()) {
    lines = {defaultStr};
    ink = ColorExtensions::UIColor(28);
    font = 2;
    size = 4;
    n = 1;
  }
  const double halfW = W / 2.0;
  const double halfH = H / 2.0;
  g.setPen(ink);

  if (size == -1 && font == -1 && icon == -1 && n == 2 && Numeric(lines[1])) {
    g.setFont(KeycapFonts::Face(1, 13));
    GraphicsExtensions::DrawCenteredString(g, lines[0], qint64(halfW), qint64(halfH - 9));
    g.setFont(KeycapFonts::Face(2, 36));
    GraphicsExtensions::DrawCenteredString(g, lines[1], qint64(halfW), qint64(halfH + 18));
    ClearIconError();
    return;
  }

  int labelOffset = 0;
  int iconOffset = 0;
  int iconHeight = 0;
  if (icon >= 1) {
    n = qMin<qint64>(n, 1);
    size = qMin<qint64>(size, 1);
    iconHeight = n == 1 ? 22 : 32;
    labelOffset = n == 1 ? 11 : 0;
    iconOffset = n == 1 ? -7 : 0;
  }
  const SizeStyle style = StyleOf(size);
  const qint64 shown = qMin(n, style.maxLines);

  if (icon >= 1) {
    const QImage picture = Icon(icon, iconHeight, ink);
    const QSizeF own = picture.isNull() ? QSizeF(iconHeight, iconHeight) : picture.deviceIndependentSize();
    const QPointF topLeft((W - own.width()) / 2, (H - own.height()) / 2 + iconOffset);
    if (!picture.isNull()) {
      g.drawImage(topLeft, picture);
    } else {
      // The error state: a warning mark stands where the icon would be.
      const QImage mark = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
      g.drawImage(QRectF(topLeft, own), mark);
    }
  } else {
    ClearIconError();
  }

  g.setFont(KeycapFonts::Face(font, style.pixels));
  const int t = int(halfH + labelOffset + style.baselineOffset);
  int baseline = shown > 0 ? int(t - (shown - 1) * style.lineStep / 2) : t;
  for (qint64 i = 0; i < shown; ++i) {
    GraphicsExtensions::DrawCenteredString(g, lines[i], qint64(halfW), baseline);
    baseline = int(baseline + style.lineStep);
  }
}
