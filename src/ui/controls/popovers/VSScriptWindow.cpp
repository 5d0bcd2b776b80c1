#include "popovers/VSScriptWindow.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCursor>

#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"
#include "base/TestFeedbackLabel.h"
#include "base/VestroUIHelpers.h"

namespace {
constexpr int kScriptWidth = 400;
constexpr int kScriptHeight = 174;
}  // namespace

VSScriptWindow::VSScriptWindow(QWidget* control, const QString& script, bool showTest, qint64 x, qint64 y, qint64 width,
                               qint64 height, bool keepOpen, const QVariant& userData)
    : Popover(control),
      userData(userData),
      mScriptTextArea(new SuperTextArea(this)),
      mScriptDisplay(new TalvicDisplay(this)),
      mOKButton(new SuperPushButton(QStringLiteral("OK"), this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mTestButton(new SuperPushButton(QStringLiteral("Test"), this)),
      mTestResult(new TestFeedbackLabel({}, this)),
      mKeepOpen(keepOpen) {
  Q_UNUSED(width)
  setWindowTitle(QStringLiteral("Script"));
  setMinimumSize(kScriptWidth, kScriptHeight);
  setMaximumSize(32000, 32000);
  resize(kScriptWidth, kScriptHeight);

  // The script takes what the window gains; its line display and the buttons stay beneath it.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  column->addWidget(mScriptTextArea, 1);
  column->addWidget(mScriptDisplay);
  auto* buttons = new QHBoxLayout;
  for (SuperPushButton* button : {mTestButton, mCancelButton, mOKButton}) button->setMinimumWidth(80);
  buttons->addWidget(mTestButton);
  buttons->addWidget(mTestResult);
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOKButton);
  column->addLayout(buttons);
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
    // The script tested is no longer the one shown.
    mTestResult->Clear();
    showLine();
  });

  // Just under the rectangle, 1 pixel in from its left edge; above it where the screen has no
  // room below.
  const qint64 rectangleHeight = height >= 0 ? height : (control ? control->height() : 0);
  qint64 dy = y + rectangleHeight + 2;
  if (control && control->screen()) {
    const QRect room = control->screen()->availableGeometry();
    const int top = control->mapToGlobal(QPoint(0, 0)).y();
    const qint64 above = y - kScriptHeight - 2;
    if (top + dy + kScriptHeight > room.y() + room.height() && top + above >= room.y()) dy = above;
  }
  PlaceNextToAnchor(int(x + 1), int(dy));

  mScriptTextArea->setMText(script);
  showLine();
  mTestButton->setVisible(showTest);
  mTestButton->setEnabled(!script.isEmpty());
  mTestResult->setVisible(showTest);
}

void VSScriptWindow::OKButton_Pressed() {
  if (!closing()) Commit();
}

void VSScriptWindow::CancelButton_Pressed() {
  if (!closing()) CloseWindow();
}

void VSScriptWindow::TestButton_Pressed() {
  if (TestScript) mTestResult->ShowSent(TestScript(mScriptTextArea->mText()));
}

void VSScriptWindow::Deactivated() {
  if (!mKeepOpen) Commit();
}

void VSScriptWindow::Commit() {
  emit ChangeScript(mScriptTextArea->mText());
  CloseWindow();
}

void VSScriptWindow::CloseWindow() {
  emit WillBeClosing();
  ClosePopover();
}

void VSScriptWindow::Opening() {
  QFont code(VestroUIHelpers::CODE_FONT());
  code.setStyleHint(QFont::TypeWriter);
  mScriptTextArea->setFont(code);
  mScriptTextArea->setAllowAutomaticTextSubstitution(false);
}

void VSScriptWindow::NoticeClosing() { emit Closing(); }

void VSScriptWindow::changeEvent(QEvent* event) {
  Popover::changeEvent(event);
  // Each activation asks the owner again whether a test can be made.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    mTestButton->setEnabled(TestScript && TestScript(QString()));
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
      Popover::keyPressEvent(event);
  }
}

bool VSScriptWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mScriptTextArea || event->type() != QEvent::KeyPress) return Popover::eventFilter(watched, event);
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
