#include "base/SuperSeparator.h"

#include <QPainter>

#include "ResourcePictures.h"

namespace {
constexpr int kPictureWidth = 300;
constexpr int kEndWidth = kPictureWidth / 2;
constexpr int kHeight = 2;
}  // namespace

SuperSeparator::SuperSeparator(QWidget* parent) : QWidget(parent) {}

QSize SuperSeparator::sizeHint() const { return QSize(kPictureWidth, kHeight); }

void SuperSeparator::paintEvent(QPaintEvent*) {
  const QImage picture = ResourcePictures::Picture(QStringLiteral("Separator_Sprite"));
  if (picture.isNull()) return;
  const int w = width();
  const int left = w > kPictureWidth ? kEndWidth : w / 2;
  const int middle = w > kPictureWidth ? w - kPictureWidth : 0;
  const int right = w - (left + middle);
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, left, kHeight));
  if (middle > 0) painter.drawImage(QRect(left, 0, middle, kHeight), picture, QRect(kEndWidth, 0, 1, kHeight));
  painter.drawImage(QPoint(left + middle, 0), picture, QRect(kPictureWidth - right, 0, right, kHeight));
}
