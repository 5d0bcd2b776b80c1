#pragma once
// The product picture with the version line, shown for 3000 ms at start-up; then the automatic
// version check starts (once the internet test has found the internet), the splash closes and the
// main window opens. The same window is the About window: in about mode it stays until clicked, Escape
// is pressed or another window becomes active. One at a time (Shared()).
#include <QPointer>
#include <QWidget>

class BackdropCanvas;
class QLabel;
class QTimer;

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStartupMs = 3000;

  // The open splash window, or a new one (shown at once).
  static SplashWindow* Shared();
  // The open one; nullptr when none is.
  static SplashWindow* Open();

  // The footer's text: "Version [version] ([date])  •  " and the copyright notice, filled.
  static QString FooterText(const QString& version, const QDate& buildDate, int currentYear);

  bool aboutMode() const { return mAboutMode; }
  // In about mode the window is titled "About Vestro Studio" and Escape closes it too.
  void setAboutMode(bool value);
  // Marks the window the start-up made: its timer opens the main window whatever its mode.
  void setStartup(bool value) { mStartup = value; }

  BackdropCanvas* PreReleaseBanner = nullptr;
  QLabel* DeveloperLabel = nullptr;
  QLabel* FooterLabel = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit SplashWindow(QWidget* parent = nullptr);
  void TimerAction();

  bool mAboutMode = false;
  bool mStartup = false;
  QTimer* mTimer = nullptr;
};
