#pragma once
// A tiny ring in the colour of one main-menu button of a touchscreen station, in front of the
// settings row that governs that button.
#include <QColor>
#include <QWidget>

class VSMenuButtonThumbnail : public QWidget {
  Q_OBJECT
 public:
  explicit VSMenuButtonThumbnail(QWidget* parent = nullptr);

  // The ring's colour; a change shows when the owner next redraws the control.
  QColor borderColor = QColor(0, 0, 0);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
