#pragma once
// The preview of a soft key's keycap (VSKeycapString) as the station shows it: label lines,
// font, size and icon inside a rounded key outline. A click opens the keycap editor beside it;
// the editor changes the button's own keycap in place and every report raises UserChanged.
//
// An icon is rendered once per number, height and colour and kept. An icon number without a
// picture puts the button in an error state: a warning mark where the icon would be and the
// reason in its tool tip, never a message in the middle of drawing.
#include <QImage>
#include <QPointer>
#include <memory>

#include "popovers/PopoverButton.h"
#include "popovers/VSKeycapString.h"

class VSKeycapWindow;

class VSKeycapButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit VSKeycapButton(QWidget* parent = nullptr);

  // Drawn when the keycap's label is empty.
  QString defaultStr;

  // The raw keycap text; setting it (shared with an open editor) redraws and raises nothing.
  QString keycapStr() const { return mKeycapStr->str(); }
  void setKeycapStr(const QString& text);
  std::shared_ptr<VSKeycapString> keycap() const { return mKeycapStr; }

  // Opens the editor, or brings the open one to the front.
  void OpenKeycapEditor();
  VSKeycapWindow* keycapWindow() const;

  // Why the last paint drew no icon for the keycap's icon number; empty when it drew one or
  // none was asked for.
  QString iconError() const { return mIconError; }
  // Icons rendered so far (a cached icon is not rendered again).
  int iconRenders() const { return mIconRenders; }

 signals:
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChangeKeycapStr(const std::shared_ptr<VSKeycapString>& keycap);
  void KeycapEditorClosing();
  // The icon in the colour at the height; a null image (and the error) when it has no picture.
  QImage Icon(qint64 number, int height, const QColor& colour);
  void ClearIconError();

  std::shared_ptr<VSKeycapString> mKeycapStr = std::make_shared<VSKeycapString>();
  QPointer<VSKeycapWindow> mKeycapWindow;
  QString mIconError;
  int mIconRenders = 0;
  // The last icon rendered and what it was rendered for.
  QImage mIcon;
  qint64 mIconNumber = 0;
  int mIconHeight = 0;
  QRgb mIconColour = 0;
  qreal mIconRatio = 0;
};
