#pragma once
// A list of the Plugins page that says what to do while it is empty, in the banner every list of
// the program uses, and asks for the width its page wants it to have.
#include <QListWidget>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QString>
#include <algorithm>

#include "base/ListBanner.h"

class PluginListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

  QString emptyText() const { return mEmptyText; }
  void setEmptyText(const QString& text) {
    mEmptyText = text;
    viewport()->update();
  }

  // The width the list asks for (at least its minimum): its page works out what the rows' texts
  // need and the room it has for them.
  void setWantedWidth(int width) {
    if (width == mWantedWidth) return;
    mWantedWidth = width;
    updateGeometry();
  }
  // The width a row's texts `textWidth` wide take in the list: its frame and scroll bar with them.
  int OuterWidth(int textWidth) const { return textWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }
  QSize sizeHint() const override {
    QSize hint = QListWidget::sizeHint();
    if (mWantedWidth > 0) hint.setWidth(std::max(minimumWidth(), mWantedWidth));
    return hint;
  }

 protected:
  // Its rows' heights follow its width (their texts wrap): a list view lays its rows out again
  // only when its height changes. The chosen row stays in view as the rows above it grow.
  void resizeEvent(QResizeEvent* event) override {
    QListWidget::resizeEvent(event);
    if (event->size().width() == event->oldSize().width()) return;
    mKeepCurrentShown = true;
    scheduleDelayedItemsLayout();
  }
  void doItemsLayout() override {
    QListWidget::doItemsLayout();
    if (!mKeepCurrentShown) return;
    mKeepCurrentShown = false;
    if (QListWidgetItem* current = currentItem()) scrollToItem(current);
  }
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (count() == 0 && !mEmptyText.isEmpty()) ListBanner::PaintText(*viewport(), mEmptyText);
  }

 private:
  QString mEmptyText;
  int mWantedWidth = 0;
  bool mKeepCurrentShown = false;
};
