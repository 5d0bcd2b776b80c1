#include "ConsoleContainer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CommandContextView.h"
#include "ConsoleLog.h"
#include "DebugExtensions.h"
#include "FunctionTexts.h"
#include "FunctionsAddEventWindow.h"
#include "JavaScriptConsoleView.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "base/TalvicDisplay.h"
#include "controller/Vestro.h"
#include "panels/EditorWindowWidget.h"

namespace {
const QString kActiveConsoleType = QStringLiteral("ActiveConsoleType");
const QString kConsoleAutoScroll = QStringLiteral("ConsoleAutoScroll");
const QString kJavaScriptConsoleEnabled = QStringLiteral("JavaScriptConsoleEnabled");
}  // namespace

void ConsoleInputField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit Submit();
      return;
    case Qt::Key_Up:
      emit HistoryStep(true);
      return;
    case Qt::Key_Down:
      emit HistoryStep(false);
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      break;
    default:
      emit OtherKey();
      break;
  }
  QLineEdit::keyPressEvent(event);
}

void ConsoleContainer::Register() {
  ConsoleView::SetContainerMaker([] { return new ConsoleContainer; });
}

ConsoleContainer::ConsoleContainer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ConsoleContainer"));
  // The console keeps its dark look in either appearance.
  setAutoFillBackground(true);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, QColor(0x22, 0x22, 0x22));
  dark.setColor(QPalette::WindowText, QColor(0x8E, 0x8E, 0x8E));
  dark.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
  dark.setColor(QPalette::Text, QColor(0x00, 0xE1, 0x00));
  dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
  dark.setColor(QPalette::ButtonText, QColor(0xDD, 0xDD, 0xDD));
  dark.setColor(QPalette::Highlight, QColor(0x3A, 0x5F, 0x8F));
  dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  setPalette(dark);

  QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  code.setPointSize(std::max(10, QApplication::font().pointSize() + 1));

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(4, 4, 8, 4);
  outer->setSpacing(4);
  auto* tabs = new QVBoxLayout;
  tabs->setSpacing(2);
  mTalvicButton = new QToolButton;
  mTalvicButton->setText(QStringLiteral("T"));
  mTalvicButton->setToolTip(QStringLiteral("Talvic Console"));
  mJavaScriptButton = new QToolButton;
  mJavaScriptButton->setText(QStringLiteral("JS"));
  mJavaScriptButton->setToolTip(QStringLiteral("JavaScript Console"));
  for (QToolButton* tab : {mTalvicButton, mJavaScriptButton}) {
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setMinimumSize(24, 28);
    tabs->addWidget(tab);
  }
  tabs->addStretch(1);
  outer->addLayout(tabs);

  auto* main = new QVBoxLayout;
  main->setSpacing(3);
  outer->addLayout(main, 1);
  auto* header = new QHBoxLayout;
  mContextView = new CommandContextView;
  mInsertFunctionButton = new QToolButton;
  mInsertFunctionButton->setText(QStringLiteral("Insert Function Call"));
  mClearButton = new QToolButton;
  mClearButton->setText(QStringLiteral("Clear"));
  mSettingsButton = new QToolButton;
  mSettingsButton->setIcon(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Ribbon_Settings")))));
  mSettingsButton->setToolTip(QStringLiteral("Console Settings"));
  mSettingsButton->setAutoRaise(true);
  mSettingsButton->setPopupMode(QToolButton::InstantPopup);
  mSettingsButton->setMenu(new QMenu(mSettingsButton));
  connect(mSettingsButton->menu(), &QMenu::aboutToShow, this, &ConsoleContainer::BuildSettingsMenu);
  header->addWidget(mContextView, 1);
  header->addStretch(0);
  header->addWidget(mInsertFunctionButton);
  header->addWidget(mClearButton);
  header->addWidget(mSettingsButton);
  main->addLayout(header);

  mStack = new QStackedWidget;
  main->addWidget(mStack, 1);

  auto* talvic = new QWidget;
  auto* talvicLayout = new QGridLayout(talvic);
  talvicLayout->setContentsMargins(0, 0, 0, 0);
  talvicLayout->setHorizontalSpacing(6);
  talvicLayout->setVerticalSpacing(3);
  mLog = new ConsoleLog;
  mLog->setObjectName(QStringLiteral("TalvicLogField"));
  mLog->setFont(code);
  mLog->setFocusPolicy(Qt::ClickFocus);
  auto* prompt = new QLabel(QStringLiteral("#"));
  prompt->setFont(code);
  mInput = new ConsoleInputField;
  mInput->setObjectName(QStringLiteral("TalvicInputField"));
  mInput->setFrame(false);
  mInput->setFont(code);
  mDecoder = new TalvicDisplay;
  mDecoder->setMinimumHeight(20);
  mDecoder->consoleMode = true;
  talvicLayout->addWidget(mLog, 0, 0, 1, 2);
  talvicLayout->addWidget(prompt, 1, 0);
  talvicLayout->addWidget(mInput, 1, 1);
  talvicLayout->addWidget(mDecoder, 2, 0, 1, 2);
  talvicLayout->setRowStretch(0, 1);
  talvicLayout->setColumnStretch(1, 1);
  mStack->addWidget(talvic);

  auto* javaScript = new QWidget;
  auto* javaScriptLayout = new QGridLayout(javaScript);
  javaScriptLayout->setContentsMargins(0, 0, 0, 0);
  javaScriptLayout->setHorizontalSpacing(6);
  // The prompt; a plain ">" where the code fonts have no full-width one.
  auto* javaScriptPrompt =
      new QLabel(QFontMetrics(code).inFont(QChar(0xFF1E)) ? QStringLiteral("\uFF1E") : QStringLiteral(">"));
  javaScriptPrompt->setFont(code);
  mJavaScriptInput = new ConsoleInputField;
  mJavaScriptInput->setObjectName(QStringLiteral("JavaScriptInputField"));
  mJavaScriptInput->setFrame(false);
  mJavaScriptInput->setFont(code);
  javaScriptLayout->addWidget(javaScriptPrompt, 1, 0);
  javaScriptLayout->addWidget(mJavaScriptInput, 1, 1);
  javaScriptLayout->setRowStretch(0, 1);
  javaScriptLayout->setColumnStretch(1, 1);
  mJavaScriptPage = javaScript;
  mStack->addWidget(javaScript);

  connect(mInput, &ConsoleInputField::Submit, this, [this] {
    const QString line = mInput->text();
    SubmitTalvic(line);
    mInput->clear();
  });
  connect(mInput, &ConsoleInputField::HistoryStep, this, &ConsoleContainer::HistoryStep);
  connect(mInput, &ConsoleInputField::OtherKey, this, [this] { mHistoryIndex = -1; });
  connect(mInput, &QLineEdit::textChanged, this, [this](const QString& text) { mDecoder->setCodeString(text); });
  connect(mJavaScriptInput, &ConsoleInputField::Submit, this, [this] {
    const QString line = mJavaScriptInput->text();
    SubmitJavaScript(line);
    mJavaScriptInput->clear();
  });
  connect(mJavaScriptInput, &ConsoleInputField::HistoryStep, this, &ConsoleContainer::JavaScriptHistoryStep);
  connect(mJavaScriptInput, &ConsoleInputField::OtherKey, this, [this] { mHistoryIndex = -1; });
  // A click into the log without selecting anything gives the input line the focus back.
  connect(mLog, &QPlainTextEdit::selectionChanged, this, [this] {
    if (!mLog->textCursor().hasSelection()) mInput->setFocus();
  });
  connect(mTalvicButton, &QToolButton::clicked, this, [this] { SwitchToConsoleType(0); });
  connect(mJavaScriptButton, &QToolButton::clicked, this, [this] { SwitchToConsoleType(1); });
  connect(mClearButton, &QToolButton::clicked, this, &ConsoleContainer::DoClear);
  connect(mInsertFunctionButton, &QToolButton::clicked, this, &ConsoleContainer::OpenInsertFunctionDialog);

  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  mAutoScroll = prefs ? prefs->BooleanValue(kConsoleAutoScroll, true) : true;
  mLog->autoScroll = mAutoScroll;
  mJavaScriptEnabled = prefs && prefs->BooleanValue(kJavaScriptConsoleEnabled, false);
  UpdateUIMode();
  const qint64 stored = prefs ? prefs->IntegerValue(kActiveConsoleType, 0) : 0;
  SwitchToConsoleType(mJavaScriptEnabled && stored == 1 ? 1 : 0);
}

ConsoleContainer::~ConsoleContainer() = default;

void ConsoleContainer::setVestro(Vestro* vestro) {
  mVestro = vestro;
  mContextView->setVestro(vestro);
  if (vestro && mJavaScriptView) mJavaScriptView->LoadConsole(vestro);
}

void ConsoleContainer::setEditorWindow(EditorWindow* window) { mEditorWindow = window; }

JavaScriptConsoleView* ConsoleContainer::JavaScriptLogView() {
  // Made when the JavaScript console is first used: a window whose console stays on the command
  // language starts no web engine.
  if (!mJavaScriptView) {
    mJavaScriptView = new JavaScriptConsoleView;
    mJavaScriptView->setObjectName(QStringLiteral("JavaScriptLogView"));
    static_cast<QGridLayout*>(mJavaScriptPage->layout())->addWidget(mJavaScriptView, 0, 0, 1, 2);
    // A page that loads (again) follows the auto-scroll setting too, not only a page that was
    // there when the setting was sent.
    connect(mJavaScriptView, &QWebEngineView::loadFinished, this, [this](bool ok) {
      if (ok)
        mJavaScriptView->Run(mAutoScroll ? QStringLiteral("setAutoscroll( true );")
                                         : QStringLiteral("setAutoscroll( false );"));
    });
    if (mVestro) mJavaScriptView->LoadConsole(mVestro);
  }
  return mJavaScriptView;
}

bool ConsoleContainer::TalvicShown() const { return mShownType == 0; }

ConsoleInputField* ConsoleContainer::ShownInput() const { return TalvicShown() ? mInput : mJavaScriptInput; }

qint64 ConsoleContainer::FocusField() const {
  if (mInput->isVisible() && mInput->hasFocus()) return 1;
  if (mJavaScriptInput->isVisible() && mJavaScriptInput->hasFocus()) return 2;
  return 0;
}

void ConsoleContainer::setFocusField(qint64 field) {
  if (field == -1) {
    const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    field = (prefs ? prefs->IntegerValue(kActiveConsoleType, 0) : 0) + 1;
  }
  if (field == 2 && !mJavaScriptEnabled) setJavaScriptEnabled(true);
  if (field == 1) {
    SwitchToConsoleType(0);
    mInput->setFocus();
  } else if (field == 2) {
    SwitchToConsoleType(1);
    mJavaScriptInput->setFocus();
  }
}

void ConsoleContainer::setJavaScriptEnabled(bool enabled) {
  mJavaScriptEnabled = enabled;
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetBooleanValue(kJavaScriptConsoleEnabled, enabled);
  if (!enabled) SwitchToConsoleType(0);
  UpdateUIMode();
}

void ConsoleContainer::UpdateUIMode() {
  mTalvicButton->setVisible(mJavaScriptEnabled);
  mJavaScriptButton->setVisible(mJavaScriptEnabled);
}

void ConsoleContainer::SwitchToConsoleType(qint64 type) {
  if (type != 0 && type != 1) {
    mHistoryIndex = -1;
    return;
  }
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(kActiveConsoleType, type);
  if (mShownType == type) return;
  mShownType = type;
  mStack->setCurrentIndex(int(type));
  mTalvicButton->setChecked(type == 0);
  mJavaScriptButton->setChecked(type == 1);
  mContextView->setVisible(type == 0);
  mInsertFunctionButton->setVisible(type == 1);
  mClearButton->setVisible(type == 1);
  if (type == 0) {
    mInput->setFocus();
  } else {
    mJavaScriptInput->setFocus();
    JavaScriptLogView()->Run(mAutoScroll ? QStringLiteral("setAutoscroll( true );")
                                         : QStringLiteral("setAutoscroll( false );"));
  }
  mHistoryIndex = -1;
}

void ConsoleContainer::setAutoScroll(bool on) {
  mAutoScroll = on;
  mLog->autoScroll = on;
  if (mJavaScriptView)
    mJavaScriptView->Run(on ? QStringLiteral("setAutoscroll( true );") : QStringLiteral("setAutoscroll( false );"));
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetBooleanValue(kConsoleAutoScroll, on);
}

void ConsoleContainer::BuildSettingsMenu() {
  QMenu* menu = mSettingsButton->menu();
  menu->clear();
  connect(menu->addAction(QStringLiteral("Clear Log")), &QAction::triggered, this, &ConsoleContainer::DoClear);
  QAction* copy = menu->addAction(QStringLiteral("Copy Log to Clipboard"));
  copy->setEnabled(TalvicShown());
  connect(copy, &QAction::triggered, this, &ConsoleContainer::DoCopyAll);
  connect(menu->addAction(QStringLiteral("Insert Function Call…")), &QAction::triggered, this,
          &ConsoleContainer::OpenInsertFunctionDialog);
  menu->addSeparator();
  QAction* talvic = menu->addAction(QStringLiteral("Talvic Console"));
  talvic->setCheckable(true);
  talvic->setChecked(TalvicShown());
  connect(talvic, &QAction::triggered, this, [this] { setFocusField(1); });
  QAction* javaScript = menu->addAction(QStringLiteral("JavaScript Console"));
  javaScript->setCheckable(true);
  javaScript->setChecked(!TalvicShown());
  connect(javaScript, &QAction::triggered, this, [this] { setFocusField(2); });
  menu->addSeparator();
  QAction* scroll = menu->addAction(QStringLiteral("Auto Scroll Log"));
  scroll->setCheckable(true);
  scroll->setChecked(mAutoScroll);
  connect(scroll, &QAction::triggered, this, [this] { setAutoScroll(!mAutoScroll); });
  QAction* enable = menu->addAction(QStringLiteral("Enable JavaScript Console"));
  enable->setCheckable(true);
  enable->setChecked(mJavaScriptEnabled);
  connect(enable, &QAction::triggered, this, [this] { setJavaScriptEnabled(!mJavaScriptEnabled); });
}

void ConsoleContainer::JavaScriptHistoryStep(bool older) {
  if (mJSHistory.isEmpty()) return;
  if (older && mHistoryIndex < mJSHistory.size() - 1) ++mHistoryIndex;
  if (!older && mHistoryIndex >= 0) --mHistoryIndex;
  mJavaScriptInput->setText(mHistoryIndex >= 0 ? mJSHistory.at(mHistoryIndex) : QString());
  mJavaScriptInput->setCursorPosition(int(mJavaScriptInput->text().size()));
}

void ConsoleContainer::SubmitJavaScript(const QString& line) {
  if (line.isEmpty()) return;
  mJSHistory.prepend(line);
  while (mJSHistory.size() > kHistoryLines) mJSHistory.removeLast();
  JavaScriptLogView()->Run(JavaScriptConsoleView::SendCommandScript(line));
  mHistoryIndex = -1;
}

void ConsoleContainer::HistoryStep(bool older) {
  if (mVSHistory.isEmpty()) return;
  if (older) {
    while (mHistoryIndex < mVSHistory.size() - 1) {
      ++mHistoryIndex;
      if (!mVSHistory.at(mHistoryIndex).isEmpty()) break;
    }
  } else {
    while (mHistoryIndex >= 0) {
      --mHistoryIndex;
      if (mHistoryIndex < 0 || !mVSHistory.at(mHistoryIndex).isEmpty()) break;
    }
  }
  mInput->setText(mHistoryIndex >= 0 ? mVSHistory.at(mHistoryIndex) : QString());
  mInput->setCursorPosition(int(mInput->text().size()));
}

void ConsoleContainer::SubmitTalvic(const QString& line) {
  mVSHistory.prepend(line);
  while (mVSHistory.size() > kHistoryLines) mVSHistory.removeLast();
  mHistoryIndex = -1;
  const bool send = mVestro && !line.isEmpty();
  const qint64 id = send ? mNextCommand : 0;
  if (send) mNextCommand = mNextCommand >= 0x7FFFFFFF ? 1 : mNextCommand + 1;
  // The echo first: the reply, or a failure the device reports before SendTalvic returns, goes
  // behind it.
  mLog->AppendCommand(id, line);
  if (!send) return;
  if (!mVestro->SendTalvic(line, this, QVariant(id), 0) && mLastAnswered != id)
    mLog->AppendReply(id, QStringLiteral("Error: the command could not be sent"), true);
}

void ConsoleContainer::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant& userData,
                                            qint64 errorCode) {
  const qint64 id = userData.toLongLong();
  mLastAnswered = id;
  if (errorCode != 0) {
    DebugExtensions::Log(QStringLiteral("Received error %1 in ConsoleContainer HTTP_ReceiveResponse").arg(errorCode));
    mLog->AppendReply(id,
                      errorCode == 110 ? QStringLiteral("Error: no reply from the controller")
                                       : QStringLiteral("Error: the request failed (%1)").arg(errorCode),
                      true);
    return;
  }
  mLog->AppendReply(id, QString::fromUtf8(text), false);
}

void ConsoleContainer::DoClear() {
  if (TalvicShown()) {
    mLog->Clear();
  } else {
    JavaScriptLogView()->Run(QStringLiteral("clearLog();"));
  }
}

void ConsoleContainer::DoCopyAll() { QApplication::clipboard()->setText(mLog->AllText()); }

void ConsoleContainer::OpenInsertFunctionDialog() {
  // The picker belongs to the window's widget and goes with it.
  QWidget* window = EditorWindowWidget(mEditorWindow);
  if (!window) return;
  auto* picker = new FunctionsAddEventWindow(*mEditorWindow, false);
  connect(picker, &FunctionsAddEventWindow::AddFunction, this, &ConsoleContainer::AddFunction);
  connect(picker, &FunctionsAddEventWindow::AddText, this, &ConsoleContainer::AddText);
  picker->ShowOver(window);
}

void ConsoleContainer::AddFunction(const nlohmann::ordered_json& entry, const QString& module) {
  // A script in brackets for the command language, a plain statement for JavaScript.
  AddText(FunctionTexts::InsertedCall(TalvicShown() ? 0 : 1, module, entry));
}

void ConsoleContainer::AddText(const QString& text) {
  // A selection is replaced; the caret stands right after the insertion.
  ShownInput()->insert(text);
}
