#pragma once
// A window that shows the announced message-of-the-day page. The page itself loads inside the
// window; links the user follows from it open in the system's browser. "Don't Show Again" adds the
// address to the hidden ones before the window closes.
#include <QString>
#include <QWidget>

class SuperHTMLViewer;
class SuperPushButton;

class MOTDWindow : public QWidget {
  Q_OBJECT

 public:
  MOTDWindow(const QString& url, const QString& title, QWidget* parent = nullptr);

  // Adds mURL to MOTDHiddenURLs in the in-memory preferences (the file is written at quit).
  void DontShowAgain();

  const QString mURL;
  const QString mTitle;
  SuperHTMLViewer* HTMLView = nullptr;
  SuperPushButton* CloseButton = nullptr;
  SuperPushButton* DontShowButton = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
