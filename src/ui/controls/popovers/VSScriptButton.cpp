#include "popovers/VSScriptButton.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "base/VestroUIHelpers.h"
#include "popovers/PillDrawing.h"
#include "popovers/VSScriptWindow.h"

namespace {
constexpr double kScriptHue = 0.3;  // green
}  // namespace

VSScriptButton::VSScriptButton(QWidget* parent) : PopoverButton(parent) {}

VSScriptButton::~VSScriptButton() {
  // The editor must not call back into a button that is gone.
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

bool VSScriptButton::EditorOpen() const { return mScriptWindow; }

void VSScriptButton::OpenEditor(int) {
  if (mAltKeyWasPressed && !mScriptWindow) {
    mAltKeyWasPressed = false;
    if (TestScript) TestScript(mScript);
    EditorClosed();
    return;
  }
  OpenScriptEditor();
}

void VSScriptButton::OpenScriptEditor() {
  if (mScriptWindow) {
    mScriptWindow->ShowPopover();
    return;
  }
  mScriptWindow = new VSScriptWindow(this, mScript, showTestScript, 0, 0, -1, -1, false, QString());
  connect(mScriptWindow, &VSScriptWindow::Closing, this, &VSScriptButton::ScriptEditorClosingHandler);
  connect(mScriptWindow, &VSScriptWindow::ChangeScript, this, &VSScriptButton::ChangeScriptHandler);
  mScriptWindow->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  mScriptWindow->ShowPopover();
}

void VSScriptButton::ChangeScriptHandler(const QString& script) {
  setScript(script);
  emit UserChanged();
}

void VSScriptButton::ScriptEditorClosingHandler() {
  mScriptWindow = nullptr;
  EditorClosed();
}

bool VSScriptButton::TestScriptHandler(const QString& script) { return TestScript && TestScript(script); }

void VSScriptButton::mousePressEvent(QMouseEvent* event) {
  // An open editor keeps what its opening press recorded.
  if (!mScriptWindow) mAltKeyWasPressed = event->modifiers().testAnyFlags(Qt::AltModifier | Qt::ControlModifier);
  PopoverButton::mousePressEvent(event);
}

void VSScriptButton::keyPressEvent(QKeyEvent* event) {
  // The keyboard always edits.
  mAltKeyWasPressed = false;
  PopoverButton::keyPressEvent(event);
}

bool VSScriptButton::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return PopoverButton::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  if (help->pos().x() > preferredWidth())
    QToolTip::hideText();
  else
    QToolTip::showText(
        help->globalPos(),
        TestScript ? QStringLiteral("Click to edit. Ctrl+click to test.") : QStringLiteral("Click to edit."), this);
  return true;
}

void VSScriptButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QFont font = g.font();
  font.setPointSize(12);
  font.setItalic(mScript.isEmpty());
  g.setFont(font);
  const QString shown = mScript.isEmpty() ? QStringLiteral("None") : VestroUIHelpers::MakeSingleLineTalvic(mScript);
  const int w = PillDrawing::PillWidth(g, shown, width());
  setPreferredWidth(w);
  const bool enabled = isEnabled();
  const bool pressed = highlighted();
  // An empty script does nothing: its "None" is in italics on the pill of a "None" action.
  const VestroUIHelpers::PillColors colors =
      VestroUIHelpers::GetPillColors(mScript.isEmpty() ? VestroUIHelpers::kNoActionHue : kScriptHue, enabled, pressed, shown);
  PillDrawing::DrawPill(g, w, height(), 16, colors.fill, colors.border);
  PillDrawing::DrawPillText(g, shown, w, height(), colors.text);
}
