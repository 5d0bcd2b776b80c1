#pragma once
// A list of the Plugins page that says in its middle what to do while it is empty, as every list
// of the program does.
#include <QListWidget>
#include <QPaintEvent>
#include <QString>

#include "base/SuperListBox.h"

class PluginListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

  QString emptyText() const { return mEmptyText; }
  void setEmptyText(const QString& text) {
    mEmptyText = text;
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (count() == 0) SuperListBox::PaintEmptyText(viewport(), mEmptyText);
  }

 private:
  QString mEmptyText;
};
