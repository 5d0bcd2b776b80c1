#include "script/VSScriptWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>

#include "base/WindowExtensions.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"
#include "base/VestroUIHelpers.h"

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 174;
}  // namespace

VSScriptWindow::VSScriptWindow(QWidget* control, const QString& script, bool showTest, qint64 x, qint64 y, qint64 width,
                               qint64 height, bool keepOpen, const QVariant& userData)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      userData(userData),
      mScriptTextArea(new SuperTextArea(this)),
      mScriptDisplay(new TalvicDisplay(this)),
      mOKButton(new SuperPushButton(QStringLiteral("OK"), this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mTestButton(new SuperPushButton(QStringLiteral("Test"), this)) {
  Q_UNUSED(width)
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Talvic"));
  setMinimumSize(kWidth, kHeight);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight);

  mScriptTextArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mScriptTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mScriptTextArea->installEventFilter(this);
  setTabOrder(mScriptTextArea, mOKButton);
  setTabOrder(mOKButton, mCancelButton);
  setTabOrder(mCancelButton, mTestButton);

  connect(mOKButton, &QPushButton::clicked, this, &VSScriptWindow::OKButton_Pressed);
  connect(mCancelButton, &QPushButton::clicked, this, &VSScriptWindow::CancelButton_Pressed);
  connect(mTestButton, &QPushButton::clicked, this, &VSScriptWindow::TestButton_Pressed);
  // The display follows the caret, and the caret's line as it is edited.
  const auto showLine = [this] { TalvicDrawing::UpdateScriptDisplay(*mScriptDisplay, mScriptTextArea); };
  connect(mScriptTextArea, &SuperTextArea::SelectionChanged, this, showLine);
  connect(mScriptTextArea, &SuperTextArea::TextChanged, this, [this, showLine] {
    mTestButton->setEnabled(!mScriptTextArea->mText().isEmpty());
    showLine();
  });
  if (!keepOpen) connect(this, &VSScriptWindow::Deactivated, this, &VSScriptWindow::DidDeactivate);

  // Just under the rectangle, 1 pixel in from its left edge; above it when the screen has no room
  // below; on the screen in any case.
  int left = 0, top = 0;
  VestroUIHelpers::ConvertToGlobalCoordinates(control, left, top);
  const qint64 rectangleHeight = height >= 0 ? height : (control ? control->height() : 0);
  QPoint at(int(left + x + 1), int(top + y + rectangleHeight + 2));
  const QScreen* screen = control ? control->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    const int above = int(top + y) - kHeight - 2;
    if (at.y() + kHeight > room.y() + room.height() && above >= room.y()) at.setY(above);
  }
  move(WindowExtensions::KeepOnScreen(at, size(), screen));

  mScriptTextArea->setMText(script);
  showLine();
  mTestButton->setVisible(showTest);
  mTestButton->setEnabled(!script.isEmpty());
}

void VSScriptWindow::OKButton_Pressed() {
  if (mEnded) return;
  Commit();
}

void VSScriptWindow::CancelButton_Pressed() {
  if (mEnded) return;
  mEnded = true;
  CloseWindow();
}

void VSScriptWindow::TestButton_Pressed() {
  if (TestScript) TestScript(mScriptTextArea->mText());
}

void VSScriptWindow::DidDeactivate() {
  if (mEnded) return;
  Commit();
}

void VSScriptWindow::Commit() {
  mEnded = true;
  emit ChangeScript(mScriptTextArea->mText());
  CloseWindow();
}

void VSScriptWindow::CloseWindow() {
  emit WillBeClosing();
  close();
}

void VSScriptWindow::Activated() { mTestButton->setEnabled(TestScript && TestScript(QString())); }

void VSScriptWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    Activated();
  else
    emit Deactivated();
}

void VSScriptWindow::closeEvent(QCloseEvent* event) {
  emit Closing();
  QWidget::closeEvent(event);
}

void VSScriptWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      CancelButton_Pressed();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OKButton_Pressed();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void VSScriptWindow::paintEvent(QPaintEvent*) {
  // Without a window frame the edge must be drawn, or the window runs into what lies behind it.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool VSScriptWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mScriptTextArea || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter commits; Return stays a line break in the text.
  if (key->key() == Qt::Key_Enter) {
    OKButton_Pressed();
    return true;
  }
  // Tab is text here, in place of the selection; the focus stays.
  if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
    QTextCursor cursor = mScriptTextArea->textCursor();
    cursor.insertText(QStringLiteral("\t"));
    mScriptTextArea->setTextCursor(cursor);
    return true;
  }
  return false;
}

void VSScriptWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  mScriptTextArea->setGeometry(12, 12, w - 24, h - 77);
  mScriptDisplay->setGeometry(12, h - 66, w - 24, 22);
  mOKButton->setGeometry(w - 92, h - 33, 80, 20);
  mCancelButton->setGeometry(w - 184, h - 33, 80, 20);
  mTestButton->setGeometry(12, h - 33, 80, 20);
}

void VSScriptWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  QFont code(VestroUIHelpers::CODE_FONT());
  code.setStyleHint(QFont::TypeWriter);
  mScriptTextArea->setFont(code);
  mScriptTextArea->setAllowAutomaticTextSubstitution(false);
}
