#include "script/VSScriptButton.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "StringExtensionsTruncate.h"
#include "base/VestroUIHelpers.h"
#include "script/VSScriptWindow.h"

namespace {
constexpr double kHue = 0.3;  // green
constexpr int kPadding = 8;

// The chords that test instead of edit.
bool IsTestChord(Qt::KeyboardModifiers modifiers) { return modifiers & (Qt::AltModifier | Qt::ControlModifier); }
}  // namespace

VSScriptButton::VSScriptButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(false);
}

VSScriptButton::~VSScriptButton() {
  // The editor has no parent: it must not call back into a button that is gone.
  if (mScriptWindow) {
    mScriptWindow->disconnect(this);
    mScriptWindow->TestScript = nullptr;
    mScriptWindow->close();
  }
}

void VSScriptButton::setScript(const QString& script) {
  mScript = script;
  update();
}

bool VSScriptButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (help->pos().x() <= mPreferredWidth)
      QToolTip::showText(
          help->globalPos(),
          TestScript ? QStringLiteral("Click to edit. Ctrl+click to test.") : QStringLiteral("Click to edit."), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void VSScriptButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QFont font = g.font();
  font.setPointSize(12);
  font.setItalic(mScript.isEmpty());
  g.setFont(font);
  const QString shown = mScript.isEmpty() ? QStringLiteral("None") : VestroUIHelpers::MakeSingleLineTalvic(mScript);
  const QFontMetricsF metrics(font);
  const qint64 w = qMin<qint64>(width(), qint64(metrics.horizontalAdvance(shown) + 2 * kPadding + 4));
  mPreferredWidth = w;

  const bool enabled = isEnabled();
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(VestroUIHelpers::GetPopupButtonColor(1, kHue, enabled, mHighlighted, QString()));
  g.setBrush(VestroUIHelpers::GetPopupButtonColor(0, kHue, enabled, mHighlighted, QString()));
  g.drawRoundedRect(QRectF(0.5, 0.5, double(w) - 1, height() - 1.0), 8, 8);

  // The script, not the text shown, decides between the colour of a script and that of "None".
  g.setPen(VestroUIHelpers::GetPopupButtonColor(2, kHue, enabled, mHighlighted, mScript));
  const QString text = StringExtensions::Truncate(shown, g.fontMetrics(), w - 2 * kPadding);
  g.drawText(QPointF(kPadding, int(metrics.ascent() + (height() - metrics.height()) / 2)), text);
}

void VSScriptButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->position().x() > mPreferredWidth) {
    event->ignore();
    return;
  }
  event->accept();
  if (mScriptWindow) return;
  mAltKeyWasPressed = IsTestChord(event->modifiers());
  mHighlighted = true;
  update();
}

void VSScriptButton::mouseMoveEvent(QMouseEvent* event) {
  // A pressed button keeps the pointer, so leaving it shows as a move outside.
  if (!rect().contains(event->position().toPoint())) PointerLeft();
}

void VSScriptButton::leaveEvent(QEvent*) { PointerLeft(); }

void VSScriptButton::PointerLeft() {
  if (!mHighlighted || mScriptWindow) return;
  mHighlighted = false;
  update();
}

void VSScriptButton::mouseReleaseEvent(QMouseEvent*) {
  if (!mHighlighted) return;
  // While the editor is open this brings it back: the press did not record new keys.
  if (mAltKeyWasPressed && !mScriptWindow) {
    if (TestScript) TestScript(mScript);
    mHighlighted = false;
    update();
    return;
  }
  OpenScriptEditor();
  update();
}

void VSScriptButton::OpenScriptEditor() {
  if (mScriptWindow) {
    mScriptWindow->show();
    mScriptWindow->raise();
    mScriptWindow->activateWindow();
    return;
  }
  mScriptWindow = new VSScriptWindow(this, mScript, showTestScript, 0, 0, -1, -1, false, QString());
  connect(mScriptWindow, &VSScriptWindow::Closing, this, &VSScriptButton::ScriptEditorClosingHandler);
  connect(mScriptWindow, &VSScriptWindow::ChangeScript, this, &VSScriptButton::ChangeScriptHandler);
  mScriptWindow->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  mHighlighted = true;
  mScriptWindow->show();
  mScriptWindow->activateWindow();
}

void VSScriptButton::ChangeScriptHandler(const QString& script) {
  setScript(script);
  emit UserChanged();
}

void VSScriptButton::ScriptEditorClosingHandler() {
  mHighlighted = false;
  mScriptWindow = nullptr;
  update();
}

bool VSScriptButton::TestScriptHandler(const QString& script) { return TestScript && TestScript(script); }
