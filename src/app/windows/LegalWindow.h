#pragma once
// Shows "LegalNotices.html" from the resources folder. The page is the only thing the window
// navigates to; every other link goes to the system's browser. One window at a time (Shared()).
#include <QWidget>

class QTextBrowser;
class QUrl;

class LegalWindow : public QWidget {
  Q_OBJECT

 public:
  static LegalWindow* Shared();
  static LegalWindow* Open();

  // Whether the viewer may show this address itself: the notices page alone.
  static bool LoadsInViewer(const QUrl& url);

  QTextBrowser* HTMLView = nullptr;

 private:
  explicit LegalWindow(QWidget* parent = nullptr);
  void LinkClicked(const QUrl& url);
};
