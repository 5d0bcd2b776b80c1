#pragma once
// The button that shows what one corner of the touchscreen header shows (HeaderMask) as a column
// of item names with small separator triangles, and opens the header popover beside itself.
// Every report of the popover, its last one on closing included, raises UserChanged.
#include <QPointer>

#include "popovers/PopoverButton.h"

class QPainter;
class VSHeaderWindow;

class VSHeaderButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit VSHeaderButton(QWidget* parent = nullptr);

  // Setting stores the value unchanged and redraws; it raises nothing.
  quint32 headerMask() const { return mHeaderMask; }
  void setHeaderMask(quint32 value);

  // Opens the popover, or brings the open one to the front.
  void OpenHeaderEditor();
  VSHeaderWindow* headerWindow() const;

  // Draws one row centred on x at baseline y, after a separator triangle unless it is the first
  // row, and moves y to the next row's baseline.
  static void DrawHeaderRow(QPainter& g, int x, int& y, const QString& text);

 signals:
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChangeHeaderMask(quint32 value);
  void HeaderEditorClosing();

  quint32 mHeaderMask = 0;
  QPointer<VSHeaderWindow> mHeaderWindow;
};
