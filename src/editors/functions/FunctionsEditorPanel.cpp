#include "FunctionsEditorPanel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "AppliedStore.h"
#include "CommandSequence.h"
#include "DialogPresenter.h"
#include "DisclosureListBox.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "FunctionResource.h"
#include "FunctionTexts.h"
#include "ListControlFillerBar.h"
#include "PendingStore.h"
#include "PluginResource.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "base/ElidingLabel.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "help/HelpRegionControl.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "panels/EditorWindowWidget.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kFunctionsSplitterKey = QStringLiteral("SplitterPositionFunction");

// Takes the function's edits back; one never stored has nothing to go back to and is dropped.
void FunctionsDiscardEdits(FunctionResourceManager& manager, const std::shared_ptr<FunctionResource>& function) {
  if (function->mOriginalResource())
    manager.RevertResource(function);
  else
    manager.RemoveResource(function);
}

// A store of the function keeps its edits in the window's list of functions, whichever function
// or page is shown afterwards: held while the list has it with edits not stored.
PendingStore::Record FunctionsKeptRecord(EditorWindow* window, bool eventMode,
                                         const std::shared_ptr<FunctionResource>& function) {
  const QPointer<EditorWindowHandle> target(window ? window->handle() : nullptr);
  const std::weak_ptr<FunctionResource> weak = function;
  const auto listed = [target, eventMode, weak]() -> std::shared_ptr<FunctionResource> {
    const std::shared_ptr<FunctionResource> kept = weak.lock();
    FunctionResourceManager* manager = FunctionsEditorPanel::ManagerOf(target ? &target->window() : nullptr, eventMode);
    return kept && manager && manager->List().contains(kept) ? kept : nullptr;
  };
  PendingStore::Record record;
  record.path = function->Path();
  record.held = [listed] {
    const std::shared_ptr<FunctionResource> kept = listed();
    return kept && kept->Touched();
  };
  record.discard = [listed, target, eventMode] {
    if (const std::shared_ptr<FunctionResource> kept = listed())
      FunctionsDiscardEdits(*FunctionsEditorPanel::ManagerOf(&target->window(), eventMode), kept);
  };
  return record;
}
}  // namespace

FunctionResourceManager* FunctionsEditorPanel::ManagerOf(const EditorWindow* window, bool eventMode) {
  if (!window) return nullptr;
  return eventMode ? window->handlers() : window->functions();
}

void FunctionsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kFunctions),
                                [](const QVariant& argument) { return new FunctionsEditorPanel(argument.toBool()); });
}

FunctionsEditorPanel::FunctionsEditorPanel(bool eventMode, QWidget* parent)
    : VSEditorPanel(parent), mEventMode(eventMode) {
  CreateControls();
  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    NewButton_Action();
    return true;
  });
  MenuDispatcher::SetMenuBarSelected(this, [this] {
    if (QAction* item = MainMenuBar::FileNew())
      item->setText(mEventMode ? QStringLiteral("New Event Handler…") : QStringLiteral("New Function…"));
  });
}

FunctionsEditorPanel::~FunctionsEditorPanel() { Closing(); }

QWidget* FunctionsEditorPanel::WindowWidget() const { return EditorWindowWidget(editorWindow()); }

FunctionResourceManager* FunctionsEditorPanel::mResourceManager() const {
  return ManagerOf(editorWindow(), mEventMode);
}

PluginResourceManager* FunctionsEditorPanel::mPluginManager() const {
  return editorWindow() ? editorWindow()->plugins() : nullptr;
}

void FunctionsEditorPanel::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(6);

  auto* title = new QHBoxLayout;
  title->setSpacing(8);
  mIconCanvas = new QLabel;
  mIconCanvas->setFixedSize(16, 16);
  mTitleLabel = new QLabel(QStringLiteral("Functions"));
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mTitleHelpRegion = new HelpRegionControl;
  mTitleHelpRegion->setUri(QStringLiteral("functions"));
  mTitleHelpRegion->setMinimumSize(20, 20);
  mTitleHelpRegion->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mTitleHelpRegion->InternalLink = [this](const QString& link) { return TitleHelpRegion_InternalLink(link); };
  title->addWidget(mIconCanvas);
  title->addWidget(mTitleLabel);
  title->addWidget(mTitleHelpRegion);
  title->addStretch(1);
  layout->addLayout(title);

  mSplitter = new QSplitter(Qt::Vertical);
  mSplitter->setChildrenCollapsible(false);
  layout->addWidget(mSplitter, 1);

  auto* listArea = new QWidget;
  auto* listLayout = new QVBoxLayout(listArea);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  mList = new DisclosureListBox;
  mList->setObjectName(QStringLiteral("List"));
  mList->hierarchical = mEventMode;
  mList->setColumnCount(3);
  mList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Parameters"), QStringLiteral("Returns")});
  mList->setHeaderHidden(false);
  mList->header()->setSectionsMovable(false);
  mList->header()->setStretchLastSection(true);
  mList->setHeadingsPressable(true);
  mList->SetDefaultRowHeight(20);
  mList->setMinimumHeight(100);
  mList->setColumnWidth(0, 200);
  mList->setColumnWidth(1, 220);
  listLayout->addWidget(mList, 1);

  mLoadingPlacard = new QFrame(mList->viewport());
  mLoadingPlacard->setFrameShape(QFrame::StyledPanel);
  mLoadingPlacard->setAutoFillBackground(true);
  mLoadingPlacard->setBackgroundRole(QPalette::AlternateBase);
  auto* placard = new QVBoxLayout(mLoadingPlacard);
  auto* loadingLabel = new QLabel(QStringLiteral("Loading"));
  loadingLabel->setFont(bold);
  loadingLabel->setAlignment(Qt::AlignCenter);
  auto* spinner = new QProgressBar;
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setMaximumHeight(8);
  placard->addWidget(loadingLabel);
  placard->addWidget(spinner);
  mLoadingPlacard->hide();

  auto* bar = new QHBoxLayout;
  bar->setSpacing(0);
  mNewButton = new SuperSpriteButton;
  mNewButton->setSprites(QStringLiteral("List_Add_Sprite"));
  mNewButton->setToolTip(QStringLiteral("New"));
  mDeleteButton = new SuperSpriteButton;
  mDeleteButton->setSprites(QStringLiteral("List_Remove_Sprite"));
  mDeleteButton->setToolTip(QStringLiteral("Delete"));
  mSettingsButton = new SuperSpriteButton;
  mSettingsButton->setSprites(QStringLiteral("List_Settings_Sprite"));
  mSettingsButton->setToolTip(QStringLiteral("Extras"));
  mListCaption = new ListControlFillerBar;
  mListCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  for (QWidget* control : {static_cast<QWidget*>(mNewButton), static_cast<QWidget*>(mDeleteButton),
                           static_cast<QWidget*>(mSettingsButton)}) {
    control->setMinimumSize(26, 21);
    bar->addWidget(control);
  }
  bar->addWidget(mListCaption, 1);
  listLayout->addLayout(bar);
  mSplitter->addWidget(listArea);

  auto* codeArea = new QWidget;
  auto* codeLayout = new QGridLayout(codeArea);
  codeLayout->setContentsMargins(0, 6, 0, 0);
  codeLayout->setHorizontalSpacing(8);
  codeLayout->setVerticalSpacing(2);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mCodeHeaderLabel = new ElidingLabel(QStringLiteral("{"));
  mInsertFunctionButton = new SuperPushButton(QStringLiteral("Insert Function Call"));
  // The button acts on the code field's caret: taking the focus from it would disable it.
  mInsertFunctionButton->setFocusPolicy(Qt::NoFocus);
  mLanguageMenu = new SuperPopupMenu;
  mLanguageMenu->itemList = QStringLiteral("0|Talvic\r1|JavaScript");
  mLanguageMenu->BuildMenu(mLanguageMenu->itemList);
  mLanguageMenu->setItemIndex(0);
  // The menu builds its rows again when it is first shown.
  connect(mLanguageMenu, &SuperPopupMenu::Opening, this,
          [this] { mLanguageMenu->setItemIndex(mFunction && mFunction->language != 0 ? 1 : 0); });
  mCodeField = new SuperTextArea;
  mCodeField->setObjectName(QStringLiteral("CodeField"));
  mCodeField->setLineWrapMode(QPlainTextEdit::NoWrap);
  mCodeField->setMinimumHeight(60);
  mScriptDisplay = new TalvicDisplay;
  mScriptDisplay->setMinimumHeight(22);
  mCodeFooterLabel = new ElidingLabel(QStringLiteral("}"));
  QFont monoBold = mono;
  monoBold.setBold(true);
  mCodeHeaderLabel->setFont(monoBold);
  mCodeFooterLabel->setFont(monoBold);
  QFont codeFont = mono;
  codeFont.setPointSize(std::max(12, mono.pointSize()));
  mCodeField->setFont(codeFont);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"));
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"));
  mRevertButton->setMinimumWidth(80);
  mApplyButton->setMinimumWidth(80);
  mRevertButton->setEnabled(false);
  mApplyButton->setEnabled(false);

  codeLayout->addWidget(mCodeHeaderLabel, 0, 0, 1, 2);
  codeLayout->addWidget(mInsertFunctionButton, 0, 2);
  codeLayout->addWidget(mLanguageMenu, 0, 3);
  codeLayout->setColumnMinimumWidth(0, 8);
  codeLayout->addWidget(mCodeField, 1, 1, 1, 3);
  codeLayout->addWidget(mScriptDisplay, 2, 1, 1, 3);
  codeLayout->addWidget(mCodeFooterLabel, 3, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(mRevertButton);
  buttons->addWidget(mApplyButton);
  codeLayout->addLayout(buttons, 4, 0, 1, 4);
  codeLayout->setColumnStretch(1, 1);
  codeLayout->setRowStretch(1, 1);
  mSplitter->addWidget(codeArea);
  mSplitter->setStretchFactor(0, 1);
  mSplitter->setStretchFactor(1, 1);
  mSplitter->setSizes({270, 200});

  // The list's buttons follow it in the Tab order.
  for (SuperSpriteButton* button : {mNewButton, mDeleteButton, mSettingsButton}) button->setKeyboardReachable(true);
  setTabOrder(mList, mNewButton);
  setTabOrder(mNewButton, mDeleteButton);
  setTabOrder(mDeleteButton, mSettingsButton);
  setTabOrder(mSettingsButton, mLanguageMenu);
  setTabOrder(mLanguageMenu, mCodeField);
  setTabOrder(mCodeField, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);

  mList->IsRowExpandable = [this](qint64 row) {
    return mEventMode && std::dynamic_pointer_cast<PluginResource>(RowResource(row)) != nullptr;
  };
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return List_PaintCellText(g, row, column, x, y);
  };
  mList->ValidateCell = [this](qint64 row, qint64 column, const QString& text) {
    return List_ValidateCell(row, column, text);
  };
  mList->KeyDown = [this](const QString& key) {
    if (mList->editingRow() >= 0 || key.isEmpty()) return false;
    if (key.at(0) == QChar(8) || key.at(0) == QChar(127)) {
      DeleteFunction(mFunction);
      return true;
    }
    return false;
  };
  connect(mList, &SuperListBox::RowExpanding, this, &FunctionsEditorPanel::List_RowExpanding);
  connect(mList, &SuperListBox::UserChanged, this, &FunctionsEditorPanel::List_UserChanged);
  connect(mList, &SuperListBox::DoublePressed, this, &FunctionsEditorPanel::List_DoublePressed);
  connect(mList, &SuperListBox::CellAction, this, &FunctionsEditorPanel::List_CellAction);
  connect(mNewButton, &SuperSpriteButton::Action, this, &FunctionsEditorPanel::NewButton_Action);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteFunction(mFunction); });
  mSettingsButton->BuildMenu = [this] {
    auto menu = std::make_unique<QMenu>(QStringLiteral("Extras"));
    QAction* duplicate = menu->addAction(QStringLiteral("Duplicate Function…"));
    duplicate->setData(0);
    duplicate->setEnabled(mList->selectedRow() >= 0);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Refresh"))->setData(1);
    return menu;
  };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, [this](QAction* item) {
    if (!item) return;
    if (item->data().toInt() == 0) {
      DuplicateShowDialog();
    } else if (item->data().toInt() == 1) {
      if (FunctionResourceManager* manager = mResourceManager()) manager->Refresh();
    }
  });
  connect(mInsertFunctionButton, &QPushButton::clicked, this, &FunctionsEditorPanel::OpenInsertFunctionDialog);
  connect(mApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  connect(mRevertButton, &QPushButton::clicked, this, &FunctionsEditorPanel::RevertChanges);
  connect(mLanguageMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (!mFunction) return;
    mFunction->language = mLanguageMenu->itemIndex();
    mTypedSinceApply = true;
    DisplayFunction(mFunction);
    CheckTouched();
  });
  connect(mCodeField, &SuperTextArea::TextChanged, this, [this] {
    if (!mFunction) return;
    // The field also changes as a function is shown: only a change of the code is typed.
    const QString code = mCodeField->toPlainText();
    if (code != mFunction->code) mTypedSinceApply = true;
    mFunction->code = code;
    CheckTouched();
  });
  connect(mCodeField, &SuperTextArea::SelectionChanged, this, [this] {
    if (mFunction && mFunction->language == 0)
      TalvicDrawing::UpdateScriptDisplay(*mScriptDisplay, mCodeField->hasFocus() ? mCodeField : nullptr);
  });
  mCodeField->installEventFilter(this);
  connect(mSplitter, &QSplitter::splitterMoved, this, [this] {
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
      prefs->SetIntegerValue(kFunctionsSplitterKey, mSplitter->sizes().value(0));
  });
}

bool FunctionsEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCodeField) {
    if (event->type() == QEvent::FocusIn) {
      mInsertFunctionButton->setEnabled(mFunction != nullptr);
      if (mFunction && mFunction->language == 0) TalvicDrawing::UpdateScriptDisplay(*mScriptDisplay, mCodeField);
    } else if (event->type() == QEvent::FocusOut) {
      // The picker the button opens takes the focus; the button stays usable until another
      // control of the panel has it.
      if (QApplication::focusWidget() && QApplication::focusWidget()->window() == WindowWidget())
        mInsertFunctionButton->setEnabled(false);
      if (mFunction && mFunction->language == 0) TalvicDrawing::UpdateScriptDisplay(*mScriptDisplay, nullptr);
    } else if (event->type() == QEvent::KeyPress) {
      // Enter (not Return) applies.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) {
        ApplyChanges();
        return true;
      }
    }
  }
  if (event->type() == QEvent::KeyPress && watched == mCellEditor) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      const qint64 row = mList->editingRow();
      const qint64 column = mList->editingColumn();
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      const qint64 next = back ? column - 1 : column + 1;
      if (row >= 0 && next >= 0 && next <= 2) {
        EditCell(row, next);
        return true;
      }
      // Past the row's first or last cell the edit ends and the key is the list's: the focus
      // moves on from it.
      QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->text());
      mList->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      QCoreApplication::sendEvent(mList, &passed);
      return true;
    }
  }
  return VSEditorPanel::eventFilter(watched, event);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void FunctionsEditorPanel::Opening() {
  mIconCanvas->setPixmap(QPixmap::fromImage(ResourcePictures::Picture(
      mEventMode ? QStringLiteral("Nav_Trigger_Event") : QStringLiteral("Nav_Resource_Function"))));
  mTitleLabel->setText(mEventMode ? QStringLiteral("Event Handlers") : QStringLiteral("Functions"));
  mTitleHelpRegion->setUri(mEventMode ? QStringLiteral("handlers") : QStringLiteral("functions"));
  DisplayFunction(nullptr);
}

void FunctionsEditorPanel::PanelDidBecomeActive() {
  if (!mMissingPlugin && editorWindow()) {
    mMissingPlugin = std::make_shared<PluginResource>(*editorWindow());
    mMissingPlugin->name = QStringLiteral("Missing Plugin");
    mMissingPlugin->valid = true;
  }
  if (const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences()) {
    const qint64 position = prefs->IntegerValue(kFunctionsSplitterKey, -1);
    const QList<int> sizes = mSplitter->sizes();
    if (position > 0 && sizes.size() == 2) {
      const int total = sizes[0] + sizes[1];
      const int first = std::min<int>(int(position), std::max(0, total - 100));
      mSplitter->setSizes({first, total - first});
    }
  }
  if (PluginResourceManager* plugins = mPluginManager()) plugins->Subscribe(nullptr);
  if (FunctionResourceManager* manager = mResourceManager()) {
    mSubscribed = true;
    manager->Subscribe(this);
  }
}

void FunctionsEditorPanel::PanelWillBecomeInactive() {
  if (touched()) ApplyChanges();
  Closing();
}

void FunctionsEditorPanel::Closing() {
  if (!mSubscribed) return;
  mSubscribed = false;
  if (FunctionResourceManager* manager = mResourceManager()) manager->Unsubscribe(this);
}

void FunctionsEditorPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
  mRevertButton->setEnabled(touched);
  // A function never stored is saved or cancelled; a stored one applied or reverted.
  const bool unsaved = mFunction && !mFunction->mOriginalResource();
  mApplyButton->setText(unsaved ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(unsaved ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
}

bool FunctionsEditorPanel::TitleHelpRegion_InternalLink(const QString& link) {
  if (link.endsWith(QStringLiteral("//example1/"))) {
    CreateNewFunction(1);
    return true;
  }
  if (link.endsWith(QStringLiteral("//example2/"))) {
    CreateNewFunction(2);
    return true;
  }
  return false;
}

// ---- Code area ----------------------------------------------------------------------------------

void FunctionsEditorPanel::DisplayFunction(const std::shared_ptr<FunctionResource>& function) {
  if (function != mFunction) mTypedSinceApply = false;
  mFunction = function;
  if (function) {
    UpdateFunctionHeader(function.get());
    mCodeField->setMText(function->code);
    mCodeField->setEnabled(true);
    mLanguageMenu->setItemIndex(function->language == 0 ? 0 : 1);
    mLanguageMenu->setEnabled(true);
    TalvicDrawing::UpdateScriptDisplay(*mScriptDisplay, mCodeField->hasFocus() ? mCodeField : nullptr);
    mDeleteButton->setEnabled(true);
  } else {
    mCodeField->setMText(QString());
    mCodeField->setEnabled(false);
    UpdateFunctionHeader(nullptr);
    mInsertFunctionButton->setEnabled(false);
    mLanguageMenu->setItemIndex(0);
    mLanguageMenu->setEnabled(false);
    mDeleteButton->setEnabled(false);
    setTouched(false);
  }
  // The buttons follow the function shown (Save and Cancel for one never stored).
  TouchedChanged(touched());
}

void FunctionsEditorPanel::UpdateFunctionHeader(const FunctionResource* function) {
  if (!function) {
    mCodeHeaderLabel->setFullText(QStringLiteral("{"));
    mCodeFooterLabel->setFullText(QStringLiteral("}"));
    mScriptDisplay->hide();
    return;
  }
  const FunctionTexts::Frame frame = FunctionTexts::CodeFrame(function->language, function->className, function->name,
                                                              function->parameters, function->returns);
  mCodeHeaderLabel->setFullText(frame.header);
  mCodeFooterLabel->setFullText(frame.footer);
  mScriptDisplay->setVisible(function->language == 0);
}

void FunctionsEditorPanel::CheckTouched() { setTouched(mFunction && mFunction->Touched()); }

QString FunctionsEditorPanel::Named(bool eventMode, const QString& className, const QString& name) {
  return (eventMode ? QStringLiteral("The event handler ") : QStringLiteral("The function ")) +
         StringExtensions::InQuotes(FunctionTexts::FullName(className, name));
}

QString FunctionsEditorPanel::StoreRefusal(bool eventMode, const QString& className, const QString& name) {
  return Named(eventMode, className, name) + QStringLiteral(" could not be stored.");
}

void FunctionsEditorPanel::HoldWhileKept(PendingStore& pending, const std::shared_ptr<FunctionResource>& function) const {
  pending.setRecord(FunctionsKeptRecord(editorWindow(), mEventMode, function));
}

std::function<void(qint64, const QString&)> FunctionsEditorPanel::RefusalAnswer(
    const std::shared_ptr<PendingStore>& pending, const std::shared_ptr<FunctionResource>& function) {
  const QPointer<EditorWindowHandle> target(editorWindow() ? editorWindow()->handle() : nullptr);
  const QPointer<FunctionsEditorPanel> self(this);
  return [self, pending, function, target, eventMode = mEventMode](qint64 result, const QString& detail) {
    // The page shows it so before the refusal is told.
    if (self && self->mFunction == function) self->CheckTouched();
    const FunctionResourceManager* manager = ManagerOf(target ? &target->window() : nullptr, eventMode);
    const bool listed = manager && manager->List().contains(function);
    if (!listed)
      pending->setRefusalEnd(AppliedStore::DeletedAfterEnd());
    // A handler is not renamed here, so applied again it would be refused again: what is left to
    // the user is to let it go.
    else if (eventMode && result == ListenerErrors::kNameTaken)
      pending->setRefusalEnd(QStringLiteral("Cancel drops this one; the show's stays as it is."));
    pending->Answer(result, listed && (function->Touched() || function->Storing()), detail);
  };
}

QString FunctionsEditorPanel::NameCheckRefusal(bool eventMode, qint64 result) {
  if (result != ListenerErrors::kNameTaken) return QString();
  // A handler's row cannot be renamed: its name is the event it handles.
  if (eventMode)
    return QStringLiteral("The show already holds an event handler of that name, made since the list was read, so "
                          "this one was not stored.");
  return QStringLiteral("The show already holds a function of that name: choose another name.");
}

QString FunctionsEditorPanel::InDoubtRefusal() {
  return QStringLiteral("Its deletion was refused or not answered in time, and its file no longer holds what was "
                        "stored there (another client may have written it), so it is not written over. The folder is "
                        "being listed again to tell what became of the file; should that listing fail, the file stays "
                        "in doubt until the folder is listed (Refresh).");
}

QPointer<Vestro> FunctionsEditorPanel::NoticeTarget() const {
  return editorWindow() ? editorWindow()->vestro() : nullptr;
}

void FunctionsEditorPanel::SendNotice(Vestro* device, const std::optional<QString>& line) {
  // In order: a removal notice never overtakes the reload notice after it.
  if (line && device) CommandSequence::Send(*device, *line);
}

void FunctionsEditorPanel::TellStored(Vestro* device, bool eventMode, const FunctionResource* before,
                                      const FunctionResource& now, bool oldFileLeft) {
  // The controller hears of the new name only once its file is there and the old one gone.
  if (before && !oldFileLeft && (before->name != now.name || before->className != now.className))
    SendNotice(device, FunctionTexts::RemovalNotice(eventMode, before->className, before->name));
  SendNotice(device, FunctionTexts::ReloadNotice(eventMode, now.className, now.name));
}

void FunctionsEditorPanel::ApplyChanges() {
  if (!mFunction) return;
  EditorWindow* editor = editorWindow();
  if (!mFunction->Touched() || !editor) {
    setTouched(false);
    return;
  }
  const std::shared_ptr<FunctionResource> function = mFunction;
  const QString className = function->className;
  const QString name = function->name;
  const bool eventMode = mEventMode;
  QPointer<FunctionsEditorPanel> self(this);
  const QPointer<Vestro> device = NoticeTarget();
  // The window counts the store until the old file of a rename is gone and the controller told,
  // and tells a refusal itself: the page may have gone by then. A refused function keeps its edits
  // in the window's list, which the window holds as pending, whichever function is shown then.
  const std::shared_ptr<PendingStore> pending = editor->BeginStore(StoreRefusal(eventMode, className, name));
  HoldWhileKept(*pending, function);
  if (function->StoresOntoUnreadFile()) {
    // What the file holds is not known: it is never written over, and what was typed stays.
    RefusalAnswer(pending, function)(
        ListenerErrors::kOldFileUnread,
        eventMode ? QStringLiteral("Its file could not be read, so it is not written over: delete the file first.")
                  : QStringLiteral("Its file could not be read, so it is not written over: store this under another "
                                   "name, or delete the file first."));
    return;
  }
  // Before the store: a project folder may answer before Store returns.
  setTouched(false);
  mTypedSinceApply = false;
  // A file another function listed now has (it took the name since) is no longer this one's to
  // replace; the name another's store still out is to write is not such a file.
  const FunctionResourceManager* manager = mResourceManager();
  const auto claimed = [manager, function](const QString& path) {
    if (!manager) return false;
    const ResourceManager::ResourceList& listed = manager->List();
    return std::any_of(listed.cbegin(), listed.cend(), [&](const std::shared_ptr<Resource>& other) {
      return other != function && static_cast<const FunctionResource&>(*other).HasFile(path);
    });
  };
  const QPointer<EditorWindowHandle> target(editor->handle());
  // `sent`: the store's own copy, a read taken in behind it included: a file found holding it
  // later is this function's.
  function->Store(
      [self, device, function, className, name, eventMode, pending, target, refused = RefusalAnswer(pending, function)](
          qint64 result, bool oldFileLeft, const FunctionResource* before, const QStringList& gone,
          const std::shared_ptr<Resource>& sent) {
        if (result != 0) {
          // Not answered in time, it may have been stored all the same: the next listing reads
          // the file again, under what is typed on it, and where it finds the change made the
          // controller is told as of a store answered.
          if (FunctionResourceManager* manager = ManagerOf(target ? &target->window() : nullptr, eventMode);
              manager && result == ListenerErrors::kNoAnswer)
            manager->ReadAgainAtNextListing(
                function, sent, [device, eventMode](const Resource* before, const Resource& now, bool oldFileLeft) {
                  TellStored(device, eventMode, dynamic_cast<const FunctionResource*>(before),
                             static_cast<const FunctionResource&>(now), oldFileLeft);
                });
          QString detail;
          if (oldFileLeft && result == ListenerErrors::kNoAnswer) {
            pending->setHeadline(Named(eventMode, className, name) +
                                 QStringLiteral(" was stored, but its old file may still be there."));
            detail = QStringLiteral("It was stored under its new name; whether its old file was deleted is not "
                                    "known, so the controller was not told of it.");
          }
          else if (oldFileLeft && result == ListenerErrors::kOtherLettersUnlisted)
            detail = QStringLiteral("It was stored under its new name, but ") + ListenerErrors::Reason(result) +
                     QStringLiteral(". The controller was not told of the rename.");
          else if (oldFileLeft)
            detail = QStringLiteral("It was stored under its new name, but its old file could not be deleted, so the "
                                    "controller was not told of it.");
          else if (result == ListenerErrors::kNameTaken && before && before->Path() == sent->Path()) {
            // Only a listing tells whether the file is still the one stored; none is on its way
            // after one that failed, so the folder is listed again.
            if (FunctionResourceManager* manager = ManagerOf(target ? &target->window() : nullptr, eventMode);
                manager && !manager->Listing())
              manager->Refresh();
            detail = InDoubtRefusal();
          }
          else
            detail = NameCheckRefusal(eventMode, result);
          refused(result, detail);
          return;
        }
        // A name whose file the store took away is no longer one its stores not answered in time
        // may hold.
        if (FunctionResourceManager* manager = ManagerOf(target ? &target->window() : nullptr, eventMode))
          manager->SentFilesGone(*function, gone);
        // The old name is the one stored before, which a refused store in between never replaced.
        TellStored(device, eventMode, before, static_cast<const FunctionResource&>(*sent), false);
        pending->Answer(result);
        if (self) self->StoreTypedMeanwhile();
      },
      claimed, manager ? manager->UnansweredSent(*function) : QList<std::shared_ptr<Resource>>());
  if (!self) return;
  // The buttons follow the snapshot the store took (Apply and Revert once it was stored).
  TouchedChanged(touched());
  RefreshRow(RowWithResource(function.get()));
  // The applied row takes its place in the chosen order.
  SortList();
}

void FunctionsEditorPanel::StoreTypedMeanwhile() {
  if (!mTypedSinceApply || !touched() || !mFunction || !mFunction->mOriginalResource() || mList->editingRow() >= 0)
    return;
  ApplyChanges();
}

bool FunctionsEditorPanel::StorePendingEdits() {
  if (touched()) ApplyChanges();
  return true;
}

void FunctionsEditorPanel::TellCellRefused(const QString& typed) {
  if (mList->editingColumn() != 0) {
    VSEditorPanel::TellCellRefused(typed);
    return;
  }
  const QString kind = mEventMode ? QStringLiteral("event handler") : QStringLiteral("function");
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  if (typed.isEmpty()) {
    dialog.message = QStringLiteral("The %1 has no name.").arg(kind);
    dialog.explanation = QStringLiteral(
        "Type a name of letters, digits and \"_\", or press Escape to keep the "
        "one it had.");
  } else if (FunctionTexts::IsValidName(typed)) {
    dialog.message = QStringLiteral("Another %1 is named %2.").arg(kind, StringExtensions::InQuotes(typed));
    dialog.explanation = QStringLiteral("Type another name, or press Escape to keep the one it had.");
  } else {
    dialog.message = QStringLiteral("%1 cannot be the name of a %2.").arg(StringExtensions::InQuotes(typed), kind);
    dialog.explanation = QStringLiteral(
        "A name is made of letters, digits and \"_\" and does not begin with a "
        "digit. Correct it, or press Escape to keep the one it had.");
  }
  DialogPresenter::AskAbout(this, dialog);
}

void FunctionsEditorPanel::RevertChanges() {
  // Cancel drops a function that was never stored; the list shows the one reverted again.
  mTypedSinceApply = false;
  if (FunctionResourceManager* manager = mResourceManager(); manager && mFunction)
    FunctionsDiscardEdits(*manager, mFunction);
}

void FunctionsEditorPanel::ShowKept(const QString& record) {
  FunctionResourceManager* manager = mResourceManager();
  if (!manager) return;
  std::shared_ptr<Resource> kept;
  for (const std::shared_ptr<Resource>& function : manager->List())
    if (function->Path().compare(record, Qt::CaseInsensitive) == 0) kept = function;
  const auto function = std::dynamic_pointer_cast<FunctionResource>(kept);
  if (!function) return;
  // A handler's group is opened to show it.
  for (qint64 at = 0; mEventMode && at < mList->RowCount(); ++at) {
    if (std::dynamic_pointer_cast<PluginResource>(RowResource(at)) && !mList->RowExpanded(at) &&
        mList->CellText(at, 0).compare(function->className, Qt::CaseInsensitive) == 0)
      mList->SetRowExpanded(at, true);
  }
  // Chosen as the user chooses it: the function shown before is applied first.
  mList->ChooseRow(RowWithResource(function.get()));
}
