#include "base/SuperUpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QtNumeric>

#include "ShowValueNotations.h"
#include "base/SystemBeep.h"

SuperUpDownArrows::SuperUpDownArrows(QWidget* parent) : QWidget(parent) {}

QSize SuperUpDownArrows::sizeHint() const { return QSize(15, 22); }

void SuperUpDownArrows::Step(qint64 step, qint64 limit) {
  // The field's leading number truncated toward zero, held at the 64-bit ends; a step past an
  // end stops at the limit.
  const qint64 number = StringConversions::LeadingInteger(textField->text());
  qint64 result = 0;
  if (qAddOverflow(number, step, &result) || (step > 0 ? result > limit : result < limit)) {
    SystemBeep::Beep();
    result = limit;
  }
  const QString text = QString::number(result);
  if (text != textField->text()) textField->setText(text);
}

void SuperUpDownArrows::HandleUpPressed() {
  if (!textField) {
    emit UpPressed();
    return;
  }
  Step(1, maximum);
}

void SuperUpDownArrows::HandleDownPressed() {
  if (!textField) {
    emit DownPressed();
    return;
  }
  Step(-1, minimum);
}

void SuperUpDownArrows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  mPressed = event->position().y() < height() / 2.0 ? Arrow::Up : Arrow::Down;
  update();
  if (mPressed == Arrow::Up) {
    HandleUpPressed();
  } else {
    HandleDownPressed();
  }
}

void SuperUpDownArrows::mouseReleaseEvent(QMouseEvent*) {
  mPressed = Arrow::None;
  update();
}

void SuperUpDownArrows::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int upperHeight = height() / 2;
  const struct {
    Arrow arrow;
    QRect area;
    QStyle::PrimitiveElement indicator;
  } halves[] = {{Arrow::Up, QRect(0, 0, width(), upperHeight), QStyle::PE_IndicatorArrowUp},
                {Arrow::Down, QRect(0, upperHeight, width(), height() - upperHeight), QStyle::PE_IndicatorArrowDown}};
  for (const auto& half : halves) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = half.area;
    option.state |= mPressed == half.arrow ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    option.rect = half.area.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(half.indicator, &option, &painter, this);
  }
}
