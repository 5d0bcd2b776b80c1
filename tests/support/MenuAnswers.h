#pragma once
// Answers to the popup menus a test's widgets open, given once each menu is open (looked for at
// every turn of the event loop, the menu's own included), never after a set time.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers the menus that pop up from now on, one answer each: the item with the text is chosen,
// an empty text (or a disabled item) dismisses the menu. What each menu showed is kept: one line per item, "-" for a
// separator, "*" before a ticked and "~" before a disabled item.
class MenuAnswers : public QObject {
 public:
  explicit MenuAnswers(QStringList answers) : mAnswers(std::move(answers)) {
    mTimer.setInterval(5);
    connect(&mTimer, &QTimer::timeout, this, &MenuAnswers::Poll);
    mTimer.start();
  }
  QList<QStringList> shown;
  // Runs with each menu found open, before it is answered.
  std::function<void(QMenu*)> onShown;
  bool AllUsed() const { return mAnswers.isEmpty(); }

 private:
  void Poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu == mLast) return;
    mLast = menu;
    QStringList items;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        items << QStringLiteral("-");
        continue;
      }
      items << QString(action->isChecked() ? "*" : "") + QString(action->isEnabled() ? "" : "~") + action->text();
    }
    shown << items;
    if (onShown) onShown(menu);
    const QString answer = mAnswers.isEmpty() ? QString() : mAnswers.takeFirst();
    for (QAction* action : menu->actions()) {
      // A disabled item cannot be chosen: the menu is dismissed as a user would leave it.
      if (!answer.isEmpty() && action->text() == answer && action->isEnabled()) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    menu->close();
  }

  QStringList mAnswers;
  QTimer mTimer;
  QPointer<QMenu> mLast;  // a menu answered; a new one may take its address
};
