#pragma once
// Shows the result of a version check: the application's icon, a short HTML text with the
// versions and links to the download pages, and OK. The page takes the colours of the appearance
// in force when its text is set, never scrolls, and hands every link to the system's browser.
#include <QDialog>
#include <QString>

class QTextBrowser;
class QUrl;
class BackdropCanvas;
class SuperPushButton;

class UpdateWindow : public QDialog {
  Q_OBJECT

 public:
  explicit UpdateWindow(QWidget* parent = nullptr);

  // Builds the page around the fragment and shows it.
  void setHTML(const QString& fragment);
  // The page for a fragment in the current appearance.
  static QString Page(const QString& fragment);

  QTextBrowser* Viewer = nullptr;
  SuperPushButton* OKButton = nullptr;
  BackdropCanvas* AppIcon = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LinkClicked(const QUrl& url);
};
