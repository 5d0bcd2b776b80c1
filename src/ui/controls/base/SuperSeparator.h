#pragma once
// A horizontal divider of any width, drawn in the top two rows from the 300 by 2 picture
// "Separator_Sprite": both 150-pixel ends, with the middle column stretched between them on a wider
// separator and the ends cut to meet in the middle on a narrower one.
#include <QWidget>

class SuperSeparator : public QWidget {
  Q_OBJECT
 public:
  explicit SuperSeparator(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
