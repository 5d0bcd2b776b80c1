#include "ConsoleContainer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "CommandContextView.h"
#include "ConsoleLog.h"
#include "DebugExtensions.h"
#include "FunctionTexts.h"
#include "FunctionsAddEventWindow.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "base/TalvicDisplay.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"

namespace {
const QString kActiveConsoleType = QStringLiteral("ActiveConsoleType");
const QString kConsoleAutoScroll = QStringLiteral("ConsoleAutoScroll");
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
  dark.setColor(QPalette::WindowText, QColor(0x88, 0x88, 0x88));
  dark.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
  dark.setColor(QPalette::Text, QColor(0x00, 0xE1, 0x00));
  dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
  dark.setColor(QPalette::ButtonText, QColor(0xDD, 0xDD, 0xDD));
  setPalette(dark);

  QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  code.setPointSize(std::max(10, QApplication::font().pointSize() + 1));

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(3);
  mContextView = new CommandContextView;
  mSettingsButton = new QToolButton;
  mSettingsButton->setIcon(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Ribbon_Settings")))));
  mSettingsButton->setToolTip(QStringLiteral("Console Settings"));
  mSettingsButton->setAutoRaise(true);
  mSettingsButton->setPopupMode(QToolButton::InstantPopup);
  mSettingsButton->setMenu(new QMenu(mSettingsButton));
  connect(mSettingsButton->menu(), &QMenu::aboutToShow, this, &ConsoleContainer::BuildSettingsMenu);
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
  mInput->setAttribute(Qt::WA_MacShowFocusRect, false);
  mDecoder = new TalvicDisplay;
  mDecoder->setMinimumHeight(20);

  layout->addWidget(mContextView, 0, 0, 1, 2);
  layout->addWidget(mSettingsButton, 0, 2);
  layout->addWidget(mLog, 1, 0, 1, 3);
  layout->addWidget(prompt, 2, 0);
  layout->addWidget(mInput, 2, 1, 1, 2);
  layout->addWidget(mDecoder, 3, 0, 1, 3);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(1, 1);

  connect(mInput, &ConsoleInputField::Submit, this, [this] {
    const QString line = mInput->text();
    SubmitTalvic(line);
    mInput->clear();
  });
  connect(mInput, &ConsoleInputField::HistoryStep, this, &ConsoleContainer::HistoryStep);
  connect(mInput, &ConsoleInputField::OtherKey, this, [this] { mHistoryIndex = -1; });
  connect(mInput, &QLineEdit::textChanged, this, [this](const QString& text) { mDecoder->setCodeString(text); });
  // A click into the log without selecting anything gives the input line the focus back.
  connect(mLog, &QPlainTextEdit::selectionChanged, this, [this] {
    if (!mLog->textCursor().hasSelection()) mInput->setFocus();
  });

  if (const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    mAutoScroll = prefs->BooleanValue(kConsoleAutoScroll, true);
  mLog->autoScroll = mAutoScroll;
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences()) prefs->SetIntegerValue(kActiveConsoleType, 0);
}

ConsoleContainer::~ConsoleContainer() = default;

void ConsoleContainer::setVestro(Vestro* vestro) {
  mVestro = vestro;
  mContextView->setVestro(vestro);
}

void ConsoleContainer::setEditorWindow(EditorWindow* window) { mEditorWindow = window; }

qint64 ConsoleContainer::FocusField() const { return mInput->hasFocus() ? 1 : 0; }

void ConsoleContainer::setFocusField(qint64 field) {
  // The command-language console is the only one: every request for a console's input line
  // lands in it.
  if (field == -1 || field == 1 || field == 2) mInput->setFocus();
}

void ConsoleContainer::setAutoScroll(bool on) {
  mAutoScroll = on;
  mLog->autoScroll = on;
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetBooleanValue(kConsoleAutoScroll, on);
}

void ConsoleContainer::BuildSettingsMenu() {
  QMenu* menu = mSettingsButton->menu();
  menu->clear();
  connect(menu->addAction(QStringLiteral("Clear Log")), &QAction::triggered, this, &ConsoleContainer::DoClear);
  connect(menu->addAction(QStringLiteral("Copy Log to Clipboard")), &QAction::triggered, this,
          &ConsoleContainer::DoCopyAll);
  connect(menu->addAction(QStringLiteral("Insert Function Call…")), &QAction::triggered, this,
          &ConsoleContainer::OpenInsertFunctionDialog);
  menu->addSeparator();
  QAction* talvic = menu->addAction(QStringLiteral("Talvic Console"));
  talvic->setCheckable(true);
  talvic->setChecked(true);
  connect(talvic, &QAction::triggered, this, [this] { setFocusField(1); });
  menu->addSeparator();
  QAction* scroll = menu->addAction(QStringLiteral("Auto Scroll Log"));
  scroll->setCheckable(true);
  scroll->setChecked(mAutoScroll);
  connect(scroll, &QAction::triggered, this, [this] { setAutoScroll(!mAutoScroll); });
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
  if (!mVestro->SendTalvic(line, this, QVariant(id), 0) && mLog->document()->lastBlock().userState() == int(id) &&
      !mLog->document()->lastBlock().text().contains(u'\u2192'))
    mLog->AppendReply(id, QStringLiteral("Error: the command could not be sent"), true);
}

void ConsoleContainer::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant& userData,
                                            qint64 errorCode) {
  const qint64 id = userData.toLongLong();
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

void ConsoleContainer::DoClear() { mLog->Clear(); }

void ConsoleContainer::DoCopyAll() { QApplication::clipboard()->setText(mLog->AllText()); }

void ConsoleContainer::OpenInsertFunctionDialog() {
  auto* window = dynamic_cast<ShowEditorWindow*>(mEditorWindow);
  if (!window) return;
  auto* picker = new FunctionsAddEventWindow(*window, false);
  connect(picker, &FunctionsAddEventWindow::AddFunction, this, &ConsoleContainer::AddFunction);
  connect(picker, &FunctionsAddEventWindow::AddText, this, &ConsoleContainer::AddText);
  picker->ShowOver(window);
}

void ConsoleContainer::AddFunction(const nlohmann::ordered_json& entry, const QString& module) {
  AddText(FunctionTexts::InsertedCall(0, module, entry));
}

void ConsoleContainer::AddText(const QString& text) {
  // A selection is replaced; the caret stands right after the insertion.
  mInput->insert(text);
}
