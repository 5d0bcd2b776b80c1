#include "popovers/ColorPropertyPalette.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <optional>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "ResourcePictures.h"
#include "popovers/IndicatorColorWord.h"
#include "popovers/KeyCodes.h"

namespace {
using IndicatorColorWord::kNoColor;

constexpr double kSaturation[] = {0.25, 0.5, 0.75, 1.0, 1.0, 1.0, 1.0};
constexpr double kValue[] = {1.0, 1.0, 1.0, 1.0, 0.75, 0.5, 0.25};
// The cell of the Default button's column that up-arrow leads to: white, bottom left.
constexpr quint32 kWhiteWord = 0x00FFFFFF;

quint32 FractionChannel(double fraction) { return quint32(255 * fraction); }

// The standard HSV to RGB conversion, each channel truncated.
quint32 FromHsv(double sixths, double saturation, double value) {
  const int sector = int(std::floor(sixths)) % 6;
  const double f = sixths - std::floor(sixths);
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  double r = value, g = t, b = p;
  switch (sector) {
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    case 5:
      r = value, g = p, b = q;
      break;
    default:
      break;
  }
  return FractionChannel(r) << 16 | FractionChannel(g) << 8 | FractionChannel(b);
}

// The mark drawn after the "Default" label.
QImage DefaultPicture() {
  return ResourcePictures::Picture(ColorExtensions::IsDarkAppearance() ? QStringLiteral("Default_Dark")
                                                                       : QStringLiteral("Default"));
}
}  // namespace

ColorPropertyPalette::ColorPropertyPalette(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

quint32 ColorPropertyPalette::TableColor(int column, int row) {
  if (row == kRows - 1) {
    const quint32 grey = FractionChannel((11 - column) / 11.0);
    return grey << 16 | grey << 8 | grey;
  }
  // Hue column/12 of the circle is column/2 sixths, exact in binary.
  return FromHsv(column / 2.0, kSaturation[row], kValue[row]);
}

void ColorPropertyPalette::setValue(quint32 word) {
  if (word != mValue) Classify(word);
}

void ColorPropertyPalette::Classify(quint32 word) {
  if (!IndicatorColorWord::HasColor(word)) {
    mSelX = mSelY = -1;
    mSelZ = DefaultButton;
    mValue = kNoColor;
    mCustomColor = false;
    update();
    return;
  }
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if (TableColor(column, row) == IndicatorColorWord::Rgb(word)) {
        mSelX = column;
        mSelY = row;
        mSelZ = Cell;
        mValue = word;
        mCustomColor = false;
        update();
        return;
      }
  mSelX = mSelY = -1;
  mSelZ = OtherButton;
  mValue = word;
  mCustomColor = true;
  update();
}

void ColorPropertyPalette::SelectCellByColor(quint32 word) {
  const int x = mSelX, y = mSelY, z = mSelZ;
  const quint32 value = mValue;
  Classify(word);
  if (x != mSelX || y != mSelY || z != mSelZ || value != mValue) emit ChangeColor(mValue);
}

quint8 ColorPropertyPalette::CodeToKeep() const {
  // A state without colour starts steady.
  return IndicatorColorWord::HasColor(mValue) ? IndicatorColorWord::FlashCode(mValue) : 0;
}

quint32 ColorPropertyPalette::CellValue(int column, int row) const {
  return IndicatorColorWord::WithFlashCode(TableColor(column, row), CodeToKeep());
}

void ColorPropertyPalette::RestoreSaved() {
  mSelX = mPrevX;
  mSelY = mPrevY;
  mSelZ = mPrevZ;
  if (mSelZ == Cell && mSelX >= 0 && mSelY >= 0) mValue = CellValue(mSelX, mSelY);
  mCustomColor = mSelZ == OtherButton;
}

void ColorPropertyPalette::SelectCell(double x, double y) {
  const int oldX = mSelX, oldY = mSelY, oldZ = mSelZ;
  const quint32 oldValue = mValue;
  const int b = Pitch();
  const double column = b > 0 ? std::trunc((x - 2) / b) : -1;
  const double row = b > 0 ? std::trunc((y - 2) / b) : -1;
  const bool inColumns = column >= 0 && column < kColumns;
  if (inColumns && row >= 0 && row < kRows) {
    mSelX = int(column);
    mSelY = int(row);
    mSelZ = Cell;
    mValue = CellValue(mSelX, mSelY);
    mCustomColor = false;
  } else if (inColumns && (row == kRows || row == kRows + 1)) {
    mSelX = mSelY = -1;
    mSelZ = x < width() / 2.0 ? DefaultButton : OtherButton;
    if (mSelZ == DefaultButton) {
      if (allowsDefault) {
        mValue = kNoColor;
        mCustomColor = false;
      } else {
        RestoreSaved();
      }
    }
  } else {
    RestoreSaved();
  }
  if (oldX != mSelX || oldY != mSelY || oldZ != mSelZ || oldValue != mValue) {
    update();
    emit ChangeColor(mValue);
  }
}

void ColorPropertyPalette::MoveSelection(int keyCode) {
  switch (keyCode) {
    case KeyCodes::kDelete:
    case KeyCodes::kBackspace:
      if (allowsDefault) SelectCellByColor(kNoColor);
      return;
    case KeyCodes::kLeft:
    case KeyCodes::kRight:
    case KeyCodes::kUp:
    case KeyCodes::kDown:
      break;
    default:
      return;
  }
  if (mSelZ == DefaultButton) {
    if (keyCode == KeyCodes::kUp) SelectCellByColor(kWhiteWord);
    return;
  }
  if (mSelZ != Cell || mSelX < 0 || mSelY < 0) return;
  int column = mSelX, row = mSelY;
  if (keyCode == KeyCodes::kLeft) column = (column + kColumns - 1) % kColumns;
  if (keyCode == KeyCodes::kRight) column = (column + 1) % kColumns;
  if (keyCode == KeyCodes::kUp) row = (row + kRows - 1) % kRows;
  if (keyCode == KeyCodes::kDown) row = (row + 1) % kRows;
  const int b = Pitch();
  SelectCell(b * column + 2, b * row + 2);
}

void ColorPropertyPalette::OpenColorChooser() {
  emit ShowingColorPicker(true);
  const QColor start = IndicatorColorWord::DrawColor(mValue);
  // The chooser runs a loop of its own, in which the popover holding this palette may close.
  const std::optional<std::optional<QColor>> answer = ModalAnswer::About(this, [&]() -> std::optional<QColor> {
    if (ChooseColor) return ChooseColor(start);
    const QColor picked = QColorDialog::getColor(start, this, QStringLiteral("Choose a Color"));
    return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
  });
  if (!answer) return;
  const std::optional<QColor> chosen = *answer;
  emit ShowingColorPicker(false);
  if (chosen) {
    // A colour from the chooser keeps the state's flash pattern, as a cell does.
    Classify(IndicatorColorWord::WithFlashCode(chosen->rgb(), CodeToKeep()));
    emit ChangeColor(mValue);
  } else {
    RestoreSaved();
    update();
  }
}

void ColorPropertyPalette::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  mPrevX = mSelX;
  mPrevY = mSelY;
  mPrevZ = mSelZ;
  SelectCell(event->position().x(), event->position().y());
  if (mSelZ == OtherButton) {
    mTracking = false;
    OpenColorChooser();
    return;
  }
  mTracking = true;
}

void ColorPropertyPalette::mouseMoveEvent(QMouseEvent* event) {
  if (mTracking) SelectCell(event->position().x(), event->position().y());
}

void ColorPropertyPalette::mouseReleaseEvent(QMouseEvent* event) {
  if (!mTracking || event->button() != Qt::LeftButton) return;
  mTracking = false;
  SelectCell(event->position().x(), event->position().y());
  if (mSelZ == OtherButton) OpenColorChooser();
}

void ColorPropertyPalette::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const int b = Pitch();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      g.fillRect(b * column + 2, b * row + 2, b - 1, b - 1, QColor::fromRgb(0xFF000000u | TableColor(column, row)));

  QFont font = g.font();
  font.setPixelSize(10);
  g.setFont(font);
  const QFontMetrics metrics = g.fontMetrics();
  const int top = 8 * b + 2;
  const int buttonWidth = 6 * b - 1;
  const int baseline = 8 * b + 15;

  g.fillRect(2, top, buttonWidth, 18, ColorExtensions::UIColor(5));
  const QString defaultLabel = QStringLiteral("Default");
  const int w = metrics.horizontalAdvance(defaultLabel);
  const int xc = int(2 + buttonWidth / 2.0 - w / 2.0);
  g.setPen(ColorExtensions::UIColor(allowsDefault ? 22 : 18));
  g.drawText(xc - 10, baseline, defaultLabel);
  g.drawImage(xc + w - 4, 8 * b + 4, DefaultPicture());

  const bool showCustom = mCustomColor && mSelZ == OtherButton;
  const QColor custom = IndicatorColorWord::DrawColor(mValue);
  g.fillRect(6 * b + 2, top, buttonWidth, 18, showCustom ? custom : ColorExtensions::UIColor(5));
  const QString otherLabel = QStringLiteral("Other…");
  g.setPen(showCustom && custom.valueF() < 0.75 ? QColor(0xF0F0F0) : ColorExtensions::UIColor(22));
  g.drawText(int(6 * b + 2 + buttonWidth / 2.0 - metrics.horizontalAdvance(otherLabel) / 2.0), baseline, otherLabel);

  QRect frame;
  if (mSelX >= 0 && mSelY >= 0)
    frame = QRect(b * mSelX, b * mSelY, b + 3, b + 3);
  else if (mSelZ == DefaultButton)
    frame = QRect(0, 8 * b, 6 * b + 3, 22);
  else if (mSelZ == OtherButton)
    frame = QRect(6 * b, 8 * b, 6 * b + 3, 22);
  if (frame.isNull()) return;
  // White, with a grey hairline around it so that it also shows on the white cell and on a
  // light window.
  g.setPen(QPen(QColor(0x808080), 1));
  g.drawRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5));
  g.setPen(QPen(Qt::white, 2));
  g.drawRect(QRectF(frame).adjusted(1, 1, -1, -1));
}
