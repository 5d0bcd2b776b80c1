// The yardstick of the start-up benchmark: a bare Qt window with a title and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Window"));
  window.resize(640, 359);
  window.show();
  return application.exec();
}
