#pragma once
// A pill-shaped, lightly tinted bubble with a coloured bullet and a one-line caption that tells
// whether something is good (green), worth a warning (yellow) or in error (red).
#include <QString>
#include <QWidget>

class StatusBubbleControl : public QWidget {
  Q_OBJECT
 public:
  enum Align : qint64 { kFill = 0, kLeft = 1, kCentre = 2, kRight = 3 };
  enum Status : qint64 { kGood = 0, kWarning = 1, kError = 2 };

  explicit StatusBubbleControl(QWidget* parent = nullptr);

  // kFill: the bubble spans the control's width; otherwise it fits its content and sits at the
  // left, in the centre or at the right. Does not redraw by itself.
  qint64 align = kFill;
  // kGood, kWarning or kError; any other value draws nothing. Does not redraw by itself: owners
  // set the status first and then the caption.
  qint64 status = kGood;

  QString caption() const { return mCaption; }
  // Stores the caption and redraws, even when it is unchanged.
  void setCaption(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString mCaption;
};
