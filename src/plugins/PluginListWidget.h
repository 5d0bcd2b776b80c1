#pragma once
// A list of the Plugins page that says what to do while it is empty, in the banner every list of
// the program uses.
#include <QListWidget>
#include <QPaintEvent>
#include <QString>

#include "base/ListBanner.h"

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
    if (count() == 0 && !mEmptyText.isEmpty()) ListBanner::PaintText(*viewport(), mEmptyText);
  }

 private:
  QString mEmptyText;
};
