#include "MacroPropertiesPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>

#include "TextResources.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"
#include "base/TestFeedbackLabel.h"
#include "base/VestroUIHelpers.h"
#include "help/HelpRegionControl.h"

namespace {
MacroResource* AsMacro(Resource* record) { return dynamic_cast<MacroResource*>(record); }
const MacroResource* AsMacro(const Resource* record) { return dynamic_cast<const MacroResource*>(record); }
}  // namespace

MacroPropertiesPanel::MacroPropertiesPanel(QWidget* parent)
    : RecordHeaderPanel(QStringLiteral("Macro"), QStringLiteral("Macro"), parent) {
  // The macro's own rows go into the header's grid, their captions in its caption column.
  mMore = new QWidget(this);
  mEnabled = new SuperCheckbox(QStringLiteral("Enabled"), mMore);
  connect(mEnabled, &SuperCheckbox::UserChanged, this, [this] {
    if (MacroResource* macro = AsMacro(record().get())) {
      macro->enabled = mEnabled->selected();
      Changed(false);
    }
  });
  mShowInLCD = new SuperCheckbox(QStringLiteral("Show in LCD Menu"), mMore);
  connect(mShowInLCD, &SuperCheckbox::UserChanged, this, [this] {
    if (MacroResource* macro = AsMacro(record().get())) {
      macro->showInMenu = mShowInLCD->selected() ? 1 : 0;
      Changed(false);
    }
  });
  auto* flags = new QHBoxLayout(mMore);
  flags->setContentsMargins(0, 0, 0, 0);
  flags->setSpacing(16);
  flags->addWidget(mEnabled);
  flags->addWidget(mShowInLCD);
  flags->addStretch(1);
  AddRow(nullptr, mMore);

  mScriptLabel = Caption(QStringLiteral("Script:"), this);
  mAction = new SuperTextArea(this);
  mAction->setAccessibleName(QStringLiteral("Macro script"));
  mAction->setAllowAutomaticTextSubstitution(false);
  mAction->setTabChangesFocus(true);
  mAction->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont code(VestroUIHelpers::CODE_FONT());
  code.setStyleHint(QFont::Monospace);
  code.setPointSize(12);
  mAction->setFont(code);
  // Room for about six lines of script.
  mAction->setMinimumHeight(QFontMetrics(code).lineSpacing() * 6 + 10);
  mAction->installEventFilter(this);
  mAction->HandleEditPaste = [this] { return ActionField_EditPaste(); };
  connect(mAction, &SuperTextArea::TextChanged, this, [this] {
    if (MacroResource* macro = AsMacro(record().get())) {
      macro->action = mAction->mText();
      Changed(false);
    }
  });
  connect(mAction, &SuperTextArea::SelectionChanged, this, &MacroPropertiesPanel::UpdateDisplay);
  AddRow(mScriptLabel, mAction);

  mDisplay = new TalvicDisplay(this);
  mDisplay->setMinimumHeight(22);
  AddRow(nullptr, mDisplay);

  auto* testRow = new QWidget(this);
  auto* testLayout = new QHBoxLayout(testRow);
  testLayout->setContentsMargins(0, 0, 0, 0);
  testLayout->addStretch(1);
  mTestResult = new TestFeedbackLabel({}, testRow);
  testLayout->addWidget(mTestResult);
  // Whatever is changed after a test makes its word stale.
  connect(this, &RecordHeaderPanel::DataChanged, mTestResult, &TestFeedbackLabel::Clear);
  mTestButton = new SuperPushButton(QStringLiteral("Test Macro"), testRow);
  mTestButton->setAutoDefault(false);
  mTestButton->setEnabled(false);
  connect(mTestButton, &QPushButton::clicked, this, &MacroPropertiesPanel::TestButton_Pressed);
  testLayout->addWidget(mTestButton);
  // The test button's help icon stands after it, in the row's own room.
  testLayout->addSpacing(HelpRegionControl::CoverWidth());
  AddRow(nullptr, testRow);

  SetHelpTopics(QStringLiteral("macro"));
  AddHelp(mEnabled, QStringLiteral("macro-enabled"));
  AddHelp(mShowInLCD, QStringLiteral("macro-menu"));
  AddHelp(mScriptLabel, QStringLiteral("macro-script"));
  AddHelp(mTestButton, QStringLiteral("macro-test"));

  setTabOrder(NameField(), mEnabled);
  setTabOrder(mEnabled, mShowInLCD);
  setTabOrder(mShowInLCD, mAction);
  setTabOrder(mAction, mTestButton);
  setTabOrder(mTestButton, NoteArea());
}

QString MacroPropertiesPanel::NameOf(const Resource& record) const {
  const MacroResource* macro = AsMacro(&record);
  return macro ? macro->name : QString();
}

void MacroPropertiesPanel::SetName(Resource& record, const QString& name) {
  if (MacroResource* macro = AsMacro(&record)) macro->name = name;
}

QString MacroPropertiesPanel::NoteOf(const Resource& record) const {
  const MacroResource* macro = AsMacro(&record);
  return macro ? macro->note : QString();
}

void MacroPropertiesPanel::SetNote(Resource& record, const QString& note) {
  if (MacroResource* macro = AsMacro(&record)) macro->note = note;
}

void MacroPropertiesPanel::ShowMore(Resource* record) {
  const MacroResource* macro = AsMacro(record);
  if (!record || record->resID != mTested) {
    mTested = -1;
    mTestResult->Clear();
  }
  mEnabled->setSelected(macro && macro->enabled);
  mShowInLCD->setSelected(macro && (macro->showInMenu & 1) != 0);
  mAction->setMText(macro ? macro->action : QString());
  // Asking with an empty script sends nothing: it only tells whether a test could run.
  mTestButton->setEnabled(macro && TestScript && TestScript(QString()));
  if (macro) {
    UpdateDisplay();
  } else {
    mDisplay->setCodeString(QString());
    mDisplay->setLineNumber(0);
    mDisplay->setOverrideString(QString());
  }
}

void MacroPropertiesPanel::UpdateDisplay() {
  TalvicDrawing::UpdateScriptDisplay(*mDisplay, mAction->hasFocus() ? mAction : nullptr);
}

void MacroPropertiesPanel::TestButton_Pressed() {
  const bool sent = TestScript && TestScript(mAction->mText());
  mTested = record() ? record()->resID : -1;
  mTestResult->ShowSent(sent);
}

bool MacroPropertiesPanel::ActionField_EditPaste() {
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return false;
  // Line breaks stay: a pasted script keeps its lines.
  QTextCursor cursor = mAction->textCursor();
  cursor.insertText(text);
  mAction->setTextCursor(cursor);
  return true;
}

bool MacroPropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mAction) {
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::AltModifier)) {
          mAction->insertPlainText(QStringLiteral("\t"));
          return true;
        }
        if (key->key() == Qt::Key_Enter && (key->modifiers() & Qt::KeypadModifier)) {
          emit RequestApply();
          return true;
        }
        break;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // The focus has already moved when these arrive.
        UpdateDisplay();
        break;
      default:
        break;
    }
  }
  return RecordHeaderPanel::eventFilter(watched, event);
}
