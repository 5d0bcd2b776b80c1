#include "VariablesEditorPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DescriptionEditorPanel.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "PendingStore.h"
#include "PreferencesModule.h"
#include "ShowConfig.h"
#include "VariableStatements.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "editor/EditorPanelRegistry.h"
#include "live/LiveRecords.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "panels/PanelTitle.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kVariablesPath = QStringLiteral("/variables.cfg");
const QString kVariablesNone = QStringLiteral("(none)");
// The widths the user dragged the columns to, kept for every show.
const QString kVariablesColumnsKey = QStringLiteral("VariablesColumns");
// A text column is as wide as its longest text, up to this many average characters, plus its
// insets on either side of the text.
constexpr int kVariablesWidestText = 40;
constexpr int kVariablesTextPadding = 12;
// Non-volatile rows are tinted with the system green at this opacity.
constexpr int kVariablesTintAlpha = 64;

// What the list says empty, and counts under it.
const ListWords::Counted kVariablesWords = {ListWords::Empty(QStringLiteral("Variables"), QStringLiteral("Variable")),
                                            QStringLiteral(" variable"), QStringLiteral(" variables")};
const QString kVariablesScopeRefusal = QStringLiteral("The controller was not told which variables keep their values.");

// The scope request of one Apply: a store of the window from the Apply on, so a leave waits for
// its answer and the window tells a refusal, whatever became of the page. A ticket whose request
// never went out (the file's store was refused, and that refusal is the one told) ends without a
// word of its own.
struct VariableScopeTicket {
  std::shared_ptr<PendingStore> pending;
  ~VariableScopeTicket() {
    if (pending) pending->Answer(ListenerErrors::kNone);
  }
};

// Hears the controller's answer to the page's scope request, sent once the file was stored, and
// answers the ticket with it. The page may be left, and freed, before the answer comes (it applies
// when it is left): the request then still goes out whole. Lives with the controller, and goes
// once answered.
class VariableScopeReply : public QObject, public VSHTTPListener {
 public:
  // `then` runs once the controller has answered.
  VariableScopeReply(VariablesEditorPanel* page, Vestro& vestro, std::shared_ptr<PendingStore> ticket,
                     std::function<void()> then)
      : QObject(&vestro), mPage(page), mVestro(&vestro), mTicket(std::move(ticket)), mThen(std::move(then)) {}
  ~VariableScopeReply() override {
    if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
  }
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override {
    deleteLater();
    if (mPage) mPage->HTTP_ReceiveResponse(text, requestType, userData, errorCode);
    if (mTicket)
      std::exchange(mTicket, nullptr)
          ->Answer(errorCode, mPage != nullptr, QStringLiteral("The variables file was stored."));
    if (mThen) std::exchange(mThen, nullptr)();
  }

 private:
  QPointer<VariablesEditorPanel> mPage;
  QPointer<Vestro> mVestro;
  std::shared_ptr<PendingStore> mTicket;
  std::function<void()> mThen;
};

SuperSpriteButton* VariablesListButton(QWidget* parent, const QString& sprite, const QString& tip) {
  auto* button = new SuperSpriteButton(parent);
  button->setSprites(sprite);
  button->setMinimumSize(26, 21);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setToolTip(tip);
  return button;
}

// What a text cell of a variable's row shows, and in which style: "(none)" in italics where it has
// no value; a non-volatile variable's name and a current value changed from its default in bold.
struct ShownCell {
  QString text;
  bool none = false;
  bool bold = false;
};
ShownCell CellShown(const VariableRow& variable, qint64 column) {
  if ((column == VariablesTable::kDefaultColumn && !variable.hasDefault) ||
      (column == VariablesTable::kCurrentColumn && !variable.hasCurrent))
    return {kVariablesNone, true, false};
  if (column == VariablesTable::kNameColumn) return {variable.name, false, variable.nonVolatile};
  if (column == VariablesTable::kDefaultColumn) return {variable.defaultValue, false, false};
  return {variable.currentValue, false, variable.currentValue.compare(variable.defaultValue, Qt::CaseInsensitive) != 0};
}

// What the row's text cells are drawn with, each its style and text: equal where they measure alike.
QStringList CellsShown(const VariableRow& variable) {
  QStringList cells;
  for (qint64 column = 0; column < VariablesTable::kNonVolatileColumn; ++column) {
    const ShownCell shown = CellShown(variable, column);
    cells << QChar(u'0' + (shown.none ? 2 : 0) + (shown.bold ? 1 : 0)) + shown.text;
  }
  return cells;
}
}  // namespace

void VariablesEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kVariables),
                                [](const QVariant&) { return new VariablesEditorPanel(); });
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDescription),
                                [](const QVariant&) { return new DescriptionEditorPanel(); });
}

VariablesEditorPanel::VariablesEditorPanel(QWidget* parent) : VSConfigEditorPanel(parent) {
  path = kVariablesPath;
  resize(620, 500);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);

  PanelTitle::Add(layout, this, QStringLiteral("Variables"), QStringLiteral("variables"),
                  QStringLiteral("Nav_Resource_Variable"));

  auto* listBlock = new QVBoxLayout();
  listBlock->setSpacing(0);
  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("VariablesList"));
  mList->setColumnCount(4);
  mList->setHeaderHidden(false);
  mList->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Default Value"), QStringLiteral("Current Value"),
                          QStringLiteral("Non-Volatile")});
  mList->header()->setSectionsClickable(true);
  mList->header()->setSortIndicatorShown(true);
  mList->header()->setSortIndicator(0, Qt::AscendingOrder);
  mList->SetDefaultRowHeight(std::max(20, QFontMetrics(font()).height() + 4));
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mList->setEmptyText(kVariablesWords.none);
  FitColumns(true);
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  // The values live in the rows, not in the list's cells: the list measures them as drawn.
  mList->CellDrawnText = [this](qint64 row, qint64 column) -> std::optional<SuperListBox::DrawnText> {
    if (row < 0 || row >= mTable.rows.size() || column >= VariablesTable::kNonVolatileColumn) return std::nullopt;
    const ShownCell shown = CellShown(mTable.rows[row], column);
    // In the font the cell is drawn in.
    QFont font = mList->font();
    font.setItalic(shown.none);
    font.setBold(shown.bold);
    return SuperListBox::DrawnText{0, {{shown.text, font}}};
  };
  mList->PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) {
    return PaintCellBackground(g, row, column);
  };
  mList->CellClick = [this](qint64 row, qint64 column, qint64, qint64) {
    if (column == VariablesTable::kNonVolatileColumn && mEditingRow < 0) ToggleNonVolatile(row);
    return false;
  };
  // A name being edited that may not stay keeps its editor.
  mList->ValidateCell = [this](qint64 row, qint64 column, const QString& text) {
    return column == VariablesTable::kNameColumn && !ValidateName(row, text);
  };
  // Return opens the selected variable's name, Space turns its mark on or off: the list needs no
  // mouse.
  mList->KeyDown = [this](const QString& key) {
    const qint64 row = mList->selectedRow();
    // Keys the cell editor passes on are its own.
    if (row < 0 || mEditingRow >= 0) return false;
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
      ListboxEditCell(row, VariablesTable::kNameColumn);
      return true;
    }
    if (key == QLatin1String(" ")) {
      ToggleNonVolatile(row);
      return true;
    }
    return false;
  };
  connect(mList, &SuperListBox::DoublePressed, this, [this] {
    if (mList->lastRow() >= 0 && mList->lastColumn() >= 0 && mList->lastColumn() < VariablesTable::kNonVolatileColumn)
      ListboxEditCell(mList->lastRow(), mList->lastColumn());
  });
  connect(mList, &SuperListBox::CellAction, this, &VariablesEditorPanel::CellEdited);
  connect(mList, &SuperListBox::ColumnResized, this, &VariablesEditorPanel::KeepColumnWidths);
  // Columns fitted to their texts share a list that changes its width.
  mList->viewport()->installEventFilter(this);
  connect(mList, &SuperListBox::UserChanged, this,
          [this] { mDeleteButton->setEnabled(!mList->SelectedRows().isEmpty()); });
  connect(mList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    mTable.ascending = column == mTable.sortColumn ? !mTable.ascending : true;
    mTable.sortColumn = column;
    mList->header()->setSortIndicator(column, mTable.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    SortRows();
  });
  listBlock->addWidget(mList, 1);

  auto* bar = new QHBoxLayout();
  bar->setSpacing(0);
  mNewButton = VariablesListButton(this, QStringLiteral("List_Add_Sprite"), QStringLiteral("New Variable"));
  connect(mNewButton, &SuperSpriteButton::Action, this, &VariablesEditorPanel::DoNewVariable);
  bar->addWidget(mNewButton);
  mDeleteButton = VariablesListButton(this, QStringLiteral("List_Remove_Sprite"), QStringLiteral("Delete"));
  mDeleteButton->setEnabled(false);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &VariablesEditorPanel::DeleteSelectedRows);
  bar->addWidget(mDeleteButton);
  // The settings button has no menu on this page; it stays for the row of list buttons.
  mSettingsButton = VariablesListButton(this, QStringLiteral("List_Settings_Sprite"), QString());
  mSettingsButton->setEnabled(false);
  bar->addWidget(mSettingsButton);
  mCaption = new ListControlFillerBar(this);
  mCaption->setMinimumHeight(21);
  mCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar->addWidget(mCaption, 1);
  listBlock->addLayout(bar);
  layout->addLayout(listBlock, 1);
  mNameRefusal = new QLabel(this);
  mNameRefusal->setObjectName(QStringLiteral("NameRefusal"));
  mNameRefusal->setTextFormat(Qt::PlainText);
  mNameRefusal->setWordWrap(true);
  mNameRefusal->setVisible(false);
  layout->addWidget(mNameRefusal);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setMinimumWidth(80);
  mRevertButton->setEnabled(false);
  connect(mRevertButton, &QAbstractButton::clicked, this, [this] { RevertConfig(); });
  buttons->addWidget(mRevertButton);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setMinimumWidth(80);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QAbstractButton::clicked, this, [this] { ApplyChanges(); });
  buttons->addWidget(mApplyButton);
  layout->addLayout(buttons);

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNewVariable();
    return true;
  });
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Variable…"));
    }
  });
  setTabOrder(mList, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
}

VariablesEditorPanel::~VariablesEditorPanel() { Subscribe(false); }

// ---- The file

void VariablesEditorPanel::LoadConfig() {
  if (mFileState == FileState::Unknown || mFileState == FileState::Unreadable) mFileState = FileState::Loading;
  VSConfigEditorPanel::LoadConfig();
}

bool VariablesEditorPanel::LoadNotTaken(qint64 result) {
  if (result == ListenerErrors::kNotFound) {
    // A show without variables has no file yet: the first one stored makes it.
    if (mFileState != FileState::Read) mFileState = FileState::Missing;
    // Rows made before the answer came can be stored now; the list is known to hold no others.
    ShowRows();
    Update();
    return true;
  }
  mFileState = FileState::Unreadable;
  return false;
}

QString VariablesEditorPanel::StoreFailureMessage() const {
  return QStringLiteral("The variables could not be stored.");
}

void VariablesEditorPanel::CopyToFields(const QVariant&, bool) {
  if (!config) return;
  if (mFileState != FileState::Missing) mFileState = FileState::Read;
  if (mTable.MergeFile(*config) && mEditingRow < 0) mTable.Sort();
  ShowRows();
  Update();
}

void VariablesEditorPanel::CopyFromFields(const QVariant&) {
  // Update keeps the working tree in step with the rows after every change.
  if (!config) DebugExtensions::Assert(QStringLiteral("Can't CopyFromFields with a nil config"));
}

void VariablesEditorPanel::Update() {
  // Rows built over a file that was never read would replace the variables it holds.
  if (mFileState != FileState::Read && mFileState != FileState::Missing) return;
  if (!configBackup) configBackup = std::make_shared<ShowConfig>();
  // The file as read with only what the rows changed: rows as read write it as it was.
  config = mTable.ApplyTo(*configBackup);
  CheckTouched();
}

bool VariablesEditorPanel::IsConfigTouched() const {
  if (!config || !configBackup) return false;
  return mScopeFailed || VSConfigEditorPanel::IsConfigTouched();
}

void VariablesEditorPanel::Stored() {
  // Edits made while the store ran are still to be written over the file as it was read.
  if (!touched()) mTable.Stored();
}

void VariablesEditorPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mRevertButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
}

void VariablesEditorPanel::DoApply() { mScopeFailed = false; }

std::function<void(std::function<void()>)> VariablesEditorPanel::AfterStore() {
  if (!IsShowRunning() || !editorWindow()) return nullptr;
  auto ticket = std::make_shared<VariableScopeTicket>();
  ticket->pending = editorWindow()->BeginStore(kVariablesScopeRefusal);
  const QPointer<VariablesEditorPanel> page(this);
  // Refused, the scope stays owed on the page, which the window holds until it is sent again. The
  // record is named as the show's records are, below its folder.
  ticket->pending->setRecord({kVariablesPath.mid(1), [page] { return page && page->mScopeFailed; },
                              [page] {
                                if (page) page->DiscardScope();
                              }});
  // The names as applied; the controller hears them only once it holds the file that lists them.
  return [page, device = QPointer<Vestro>(vestro()), ticket, volatileNames = mTable.VolatileNames(),
          nonVolatileNames = mTable.NonVolatileNames()](std::function<void()> reload) {
    std::shared_ptr<PendingStore> pending = std::exchange(ticket->pending, nullptr);
    if (!device) {
      if (pending) pending->Answer(ListenerErrors::kRequestNotAccepted, page != nullptr);
      return;
    }
    auto* reply = new VariableScopeReply(page, *device, std::move(pending), std::move(reload));
    if (!device->RequestSetVariableScope(volatileNames, nonVolatileNames, reply, 0))
      reply->HTTP_ReceiveResponse(QByteArray(), Vestro::kRequestSetVariableScope, 0,
                                  ListenerErrors::kRequestNotAccepted);
  };
}

void VariablesEditorPanel::HTTP_ReceiveResponse(const QByteArray&, qint64 requestType, const QVariant&,
                                                qint64 errorCode) {
  // The window tells the refusal (the request's ticket) and holds it: the page keeps itself
  // changed, so that Apply sends the request anew.
  if (requestType != Vestro::kRequestSetVariableScope || errorCode == ListenerErrors::kNone) return;
  mScopeFailed = true;
  setTouched(true);
}

void VariablesEditorPanel::ReportFailure(const QString& message, const QString& explanation) {
  DebugExtensions::Log(message + QLatin1Char(' ') + explanation);
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  DialogPresenter::AskAbout(this, dialog);
}

// ---- Live values

void VariablesEditorPanel::PanelDidBecomeActive() { Subscribe(true); }

void VariablesEditorPanel::ApplyChanges() {
  // A cell under edit is taken first, as Return takes it.
  if (!TakeOpenCell()) return;
  VSConfigEditorPanel::ApplyChanges();
}

bool VariablesEditorPanel::StorePendingEdits() {
  return TakeOpenCell() && (OnlyScopeOwed() || VSConfigEditorPanel::StorePendingEdits());
}

bool VariablesEditorPanel::HasPendingEdits() const {
  return VSConfigEditorPanel::HasPendingEdits() && !OnlyScopeOwed();
}

bool VariablesEditorPanel::OnlyScopeOwed() const {
  return mScopeFailed && mEditingRow < 0 && !VSConfigEditorPanel::IsConfigTouched();
}

void VariablesEditorPanel::DiscardScope() {
  mScopeFailed = false;
  CheckTouched();
}

VariablesEditorPanel::NameRefusalText VariablesEditorPanel::NameRefusal(qint64 row, const QString& typed) const {
  return {typed.isEmpty() ? QStringLiteral("The variable has no name.")
                          : QStringLiteral("The name \"%1\" cannot be kept.").arg(typed),
          row >= 0 && !typed.isEmpty() && VariableStatements::IsName(typed)
              ? QStringLiteral("Another variable has this name. Type another name, or press Escape.")
              : QStringLiteral("Type a name for the variable, or press Escape.")};
}

bool VariablesEditorPanel::RefuseOpenName() {
  if (mEditingRow < 0 || mEditingColumn != VariablesTable::kNameColumn) return false;
  const QString typed = mCellEditor ? mCellEditor->text() : mList->CellText(mEditingRow, mEditingColumn);
  if (ValidateName(mEditingRow, typed)) return false;
  SystemBeep::Beep();
  const NameRefusalText refusal = NameRefusal(mEditingRow, typed);
  mNameRefusal->setText(refusal.message + QLatin1Char(' ') + refusal.explanation);
  mNameRefusal->setVisible(true);
  if (mCellEditor) mCellEditor->setToolTip(mNameRefusal->text());
  return true;
}

void VariablesEditorPanel::ClearNameRefusal() {
  mNameRefusal->setVisible(false);
  mNameRefusal->clear();
  if (mCellEditor) mCellEditor->setToolTip(QString());
}

bool VariablesEditorPanel::TakeOpenCell() {
  const QString typed = mCellEditor ? mCellEditor->text() : QString();
  if (mList->EditCellEnd()) return true;
  TellCellRefused(typed);
  return false;
}

void VariablesEditorPanel::TellCellRefused(const QString& typed) {
  const NameRefusalText refusal = NameRefusal(mEditingRow, typed);
  ReportFailure(refusal.message, refusal.explanation);
}

void VariablesEditorPanel::PanelWillBecomeInactive() {
  // What the page holds is stored as it is left, as every page stores its pending edits; a name
  // that may not stay keeps its cell and its variable.
  if (TakeOpenCell() && touched()) ApplyChanges();
  Subscribe(false);
}

void VariablesEditorPanel::Subscribe(bool on) {
  if (!vestro() || on == mSubscribed) return;
  mSubscribed = on;
  if (on)
    vestro()->WebSocketObserverAdd(this, QWidget::window(), {LiveRecords::kSTAT, LiveRecords::kVARL});
  else
    vestro()->WebSocketObserverRemove(this, {LiveRecords::kSTAT, LiveRecords::kVARL});
}

bool VariablesEditorPanel::IsShowRunning() const {
  const EditorWindow* window = editorWindow();
  return vestro() && window && window->isActive();
}

void VariablesEditorPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (id != LiveRecords::kVARL) {
    ShowLiveColumn(IsShowRunning());
    return;
  }
  if (mIsEditing || !IsShowRunning()) return;
  const std::optional<QList<LiveVariable>> variables = VariablesRecord::Read(data);
  if (!variables) {
    DebugExtensions::Log(QStringLiteral("A variables record of %1 bytes was cut short").arg(data.size()));
    return;
  }
  const VariablesTable::LiveMerge merge = mTable.MergeLive(*variables);
  if (merge.rowsChanged && mEditingRow < 0) mTable.Sort();
  ShowRows();
  // The controller keeps other marks than the rows: the file says which are stored.
  if (merge.flagsChanged) LoadConfig();
}

bool VariablesEditorPanel::liveColumnVisible() const {
  return mList->ColumnWidths()
             .section(QLatin1Char(','), VariablesTable::kCurrentColumn, VariablesTable::kCurrentColumn)
             .trimmed() != QLatin1String("0");
}

void VariablesEditorPanel::ShowLiveColumn(bool show) {
  if (show == liveColumnVisible()) return;
  if (!show && mTable.RemoveLiveOnly()) ShowRows();
  FitColumns(show);
}

// ---- The columns

int VariablesEditorPanel::TextColumnWidth(qint64 column) const {
  // Measured in bold, as names and changed values are drawn, so that no text the column was
  // fitted to is cut.
  QFont bold = mList->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const VariableRow& variable : mTable.rows) {
    const bool none = (column == VariablesTable::kDefaultColumn && !variable.hasDefault) ||
                      (column == VariablesTable::kCurrentColumn && !variable.hasCurrent);
    const QString& text = none                                       ? kVariablesNone
                          : column == VariablesTable::kNameColumn    ? variable.name
                          : column == VariablesTable::kDefaultColumn ? variable.defaultValue
                                                                     : variable.currentValue;
    widest = std::max(widest, metrics.horizontalAdvance(text));
  }
  widest = std::min(widest, metrics.averageCharWidth() * kVariablesWidestText);
  return std::max(mList->header()->sectionSizeHint(int(column)), widest + kVariablesTextPadding);
}

void VariablesEditorPanel::FitColumns(bool live) {
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  QStringList widths =
      prefs ? prefs->StringValue(kVariablesColumnsKey, QString()).split(QLatin1Char(',')) : QStringList();
  if (widths.size() == VariablesTable::kNonVolatileColumn + 1) {
    // Dragged widths stand; a current-value column dragged while it was hidden fits its texts.
    QString& current = widths[VariablesTable::kCurrentColumn];
    if (!live)
      current = QStringLiteral("0");
    else if (current.trimmed() == QLatin1String("0"))
      current = QString::number(TextColumnWidth(VariablesTable::kCurrentColumn));
  } else {
    // Each text column as wide as its texts. Where the list is too narrow for them all beside the
    // Non-Volatile heading, the values give up what they have beyond their headings first, alike,
    // and the names last: a variable is known by its name.
    QList<int> fitted;
    int used = 0;
    for (qint64 column = 0; column < VariablesTable::kNonVolatileColumn; ++column) {
      fitted << (column == VariablesTable::kCurrentColumn && !live ? 0 : TextColumnWidth(column));
      used += fitted.last();
    }
    int excess =
        used - (mList->viewport()->width() - mList->header()->sectionSizeHint(VariablesTable::kNonVolatileColumn));
    const QList<QList<qint64>> givers{{VariablesTable::kDefaultColumn, VariablesTable::kCurrentColumn},
                                      {VariablesTable::kNameColumn}};
    for (const QList<qint64>& columns : givers) {
      int slack = 0;
      for (const qint64 column : columns)
        if (fitted[column] > 0) slack += fitted[column] - mList->header()->sectionSizeHint(int(column));
      if (excess <= 0 || slack <= 0) continue;
      const int given = std::min(excess, slack);
      for (const qint64 column : columns) {
        if (fitted[column] <= 0) continue;
        const int spare = fitted[column] - mList->header()->sectionSizeHint(int(column));
        fitted[column] -= int(std::ceil(double(spare) * given / slack));
      }
      excess -= given;
    }
    widths.clear();
    for (const int width : fitted) widths << QString::number(width);
    widths << QStringLiteral("*");
  }
  // The list sizes a column no narrower than its header's least section: a hidden one is hidden.
  mList->setColumnHidden(VariablesTable::kCurrentColumn, !live);
  const QString text = widths.join(QLatin1Char(','));
  if (text != mList->ColumnWidths()) mList->SetColumnWidths(text);
}

void VariablesEditorPanel::KeepColumnWidths() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return;
  QStringList widths = mList->ColumnWidths().split(QLatin1Char(','));
  // A hidden current-value column keeps the width it had.
  const QStringList kept = prefs->StringValue(kVariablesColumnsKey, QString()).split(QLatin1Char(','));
  if (!liveColumnVisible() && kept.size() == widths.size())
    widths[VariablesTable::kCurrentColumn] = kept[VariablesTable::kCurrentColumn];
  prefs->SetStringValue(kVariablesColumnsKey, widths.join(QLatin1Char(',')));
}

// ---- The list

void VariablesEditorPanel::ShowRows() {
  const qint64 selected = mList->selectedRow();
  const quint64 selectedKey = selected >= 0 && selected < mList->RowCount() && selected < mTable.rows.size()
                                  ? mList->RowTag(selected).toULongLong()
                                  : 0;
  while (mList->RowCount() > mTable.rows.size()) mList->RemoveRow(mList->RowCount() - 1);
  while (mList->RowCount() < mTable.rows.size()) mList->AddRow({QString(), QString(), QString(), QString()});
  // Only the names live in the list's cells (its look-ups and sections read them); the values are
  // drawn from the rows, and a cell takes its value when it is opened for editing.
  for (qsizetype row = 0; row < mTable.rows.size(); ++row) {
    const VariableRow& variable = mTable.rows[row];
    if (mList->CellText(row, 0) != variable.name) mList->SetCellText(row, 0, variable.name);
    if (mList->RowTag(row).toULongLong() != variable.key) mList->SetRowTag(row, QVariant::fromValue(variable.key));
  }
  if (selectedKey) {
    const qsizetype now = mTable.RowOfKey(selectedKey);
    if (now != selected) mList->setSelectedRow(now);
  }
  mDeleteButton->setEnabled(!mList->SelectedRows().isEmpty());
  mCaption->SetText(ListWords::Caption(mList->RowCount(), kVariablesWords));
  FitColumns(liveColumnVisible());
  TellDrawnRows();
}

void VariablesEditorPanel::TellDrawnRows() {
  mDrawnRows.resize(std::min<qsizetype>(mList->RowCount(), mTable.rows.size()));
  for (qsizetype row = 0; row < mDrawnRows.size(); ++row) {
    QStringList shown = CellsShown(mTable.rows[row]);
    if (shown == mDrawnRows[row]) continue;
    mDrawnRows[row] = std::move(shown);
    mList->CellsDrawnAnew(row, row);
  }
}

void VariablesEditorPanel::SortRows() {
  if (mEditingRow >= 0) return;
  mTable.Sort();
  ShowRows();
}

bool VariablesEditorPanel::PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  if (row < 0 || row >= mTable.rows.size()) return false;
  const VariableRow& variable = mTable.rows[row];
  const bool selected = mList->RowSelected(row);
  QColor text, background;
  mList->GetRowColors(selected, text, background);
  const int width = mList->columnWidth(int(column));
  if (column == VariablesTable::kNonVolatileColumn) {
    // Drawn here rather than by the style, whose empty box all but vanishes on a dark list.
    const QColor base = selected ? background : mList->palette().color(QPalette::Base);
    const int side = std::min(14, int(mList->RowHeight()) - 4);
    const QRectF box((width - side) / 2.0 + 0.5, (mList->RowHeight() - side) / 2.0 + 0.5, side - 1, side - 1);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(
        ColorExtensions::Legible(mList->palette().color(QPalette::Mid), base, ColorExtensions::kGraphicContrast), 1));
    g.setBrush(mList->palette().color(QPalette::Base));
    g.drawRoundedRect(box, 2, 2);
    if (variable.nonVolatile) {
      g.setPen(
          QPen(ColorExtensions::Legible(mList->palette().color(QPalette::Text), mList->palette().color(QPalette::Base)),
               2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QPointF mark[] = {box.topLeft() + QPointF(side * 0.22, side * 0.5),
                              box.topLeft() + QPointF(side * 0.42, side * 0.72),
                              box.topLeft() + QPointF(side * 0.78, side * 0.26)};
      g.drawPolyline(mark, 3);
    }
    return true;
  }
  const ShownCell shown = CellShown(variable, column);
  QFont font = g.font();
  if (shown.none) {
    font.setItalic(true);
    g.setFont(font);
    const QColor base = selected ? background : mList->palette().color(QPalette::Base);
    g.setPen(selected ? text : ColorExtensions::Legible(ColorExtensions::UIColor(18), base));
    SuperListBox::DrawCellText(g, x, y, shown.text);
    return true;
  }
  font.setBold(shown.bold);
  g.setFont(font);
  g.setPen(text);
  SuperListBox::DrawCellText(g, x, y, shown.text);
  return true;
}

bool VariablesEditorPanel::PaintCellBackground(QPainter& g, qint64 row, qint64 column) {
  if (row < 0 || row >= mTable.rows.size() || mList->RowSelected(row) || !mTable.rows[row].nonVolatile) return false;
  const QRect cell(0, 0, mList->columnWidth(int(column)), int(mList->RowHeight()));
  g.fillRect(cell, mList->palette().color(QPalette::Base));
  QColor tint = ColorExtensions::UIColor(38);
  tint.setAlpha(kVariablesTintAlpha);
  g.fillRect(cell, tint);
  return true;
}

// ---- Editing

bool VariablesEditorPanel::ValidateName(qint64 row, const QString& name) const {
  if (!VariableStatements::IsName(name)) return false;
  for (qsizetype other = 0; other < mTable.rows.size(); ++other)
    if (other != row && mTable.rows[other].name.compare(name, Qt::CaseInsensitive) == 0) return false;
  return true;
}

void VariablesEditorPanel::ListboxEditCell(qint64 row, qint64 column) {
  if (row < 0 || row >= mTable.rows.size() || column < 0 || column > VariablesTable::kCurrentColumn) return;
  if (mEditingRow >= 0) {
    if (row == mEditingRow && column == mEditingColumn) return;
    if (RefuseOpenName()) return;
    // The edit ends first (the rows may move with a new name); the cell opens after it.
    mPendingKey = mTable.rows[row].key;
    mPendingColumn = column;
    if (mCellEditor) {
      QKeyEvent commit(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
      QCoreApplication::sendEvent(mCellEditor, &commit);
    }
    return;
  }
  const VariableRow& variable = mTable.rows[row];
  mList->SetCellText(row, column,
                     column == VariablesTable::kNameColumn      ? variable.name
                     : column == VariablesTable::kDefaultColumn ? variable.defaultValue
                                                                : variable.currentValue);
  mList->EditCellBegin(row, column);
  if (mList->editingRow() != row || mList->editingColumn() != column) return;
  mEditingRow = row;
  mEditingColumn = column;
  mIsEditing = true;
  mCellEditor = qobject_cast<QLineEdit*>(mList->indexWidget(mList->model()->index(int(row), int(column))));
  if (!mCellEditor) return;
  if (column == VariablesTable::kNameColumn) {
    // Typed or pasted, a name takes only the characters a statement can carry unchanged.
    static const QRegularExpression kVariableNameCharacters(QStringLiteral("([A-Za-z0-9_][A-Za-z0-9_-]*)?"));
    mCellEditor->setValidator(new QRegularExpressionValidator(kVariableNameCharacters, mCellEditor));
    connect(mCellEditor, &QLineEdit::inputRejected, this, [] { SystemBeep::Beep(); });
  }
  mCellEditor->installEventFilter(this);
  // Typing makes the page changed at once (once the file is known), so that Save and leaving store
  // the cell with the rest.
  connect(mCellEditor, &QLineEdit::textEdited, this, [this] {
    if (config) setTouched(true);
    // A reason given for what was typed before no longer holds.
    ClearNameRefusal();
  });
}

bool VariablesEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mList->viewport() && event->type() == QEvent::Resize) {
    FitColumns(liveColumnVisible());
    return VSConfigEditorPanel::eventFilter(watched, event);
  }
  if (watched != mCellEditor || event->type() != QEvent::KeyPress || mEditingRow < 0)
    return VSConfigEditorPanel::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Return would end the edit and so remove the variable: a name that may not stay is kept open,
  // as when moving to another cell.
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && RefuseOpenName()) return true;
  if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
    return VSConfigEditorPanel::eventFilter(watched, event);
  // Tab walks the editable cells row by row (the current value only while it is shown) and wraps
  // at the ends of the list.
  const qint64 last = liveColumnVisible() ? VariablesTable::kCurrentColumn : VariablesTable::kDefaultColumn;
  const qint64 count = mTable.rows.size();
  qint64 row = mEditingRow;
  qint64 column = mEditingColumn;
  if (key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)) {
    if (--column < 0) {
      row = row - 1 < 0 ? count - 1 : row - 1;
      column = last;
    }
  } else if (++column > last) {
    row = row + 1 >= count ? 0 : row + 1;
    column = 0;
  }
  ListboxEditCell(row, column);
  return true;
}

void VariablesEditorPanel::CellEdited(qint64 row, qint64 column) {
  ClearNameRefusal();
  mIsEditing = false;
  mEditingRow = -1;
  mEditingColumn = -1;
  mCellEditor = nullptr;
  // Typing marked the page changed; an edit that changed nothing leaves it as the rows say.
  CheckTouched();
  const quint64 pendingKey = std::exchange(mPendingKey, 0);
  const qint64 pendingColumn = std::exchange(mPendingColumn, -1);
  if (pendingKey) {
    // Opens the next cell once the list has finished closing this one.
    QTimer::singleShot(0, this, [this, pendingKey, pendingColumn] {
      const qsizetype at = mTable.RowOfKey(pendingKey);
      if (at >= 0) ListboxEditCell(at, pendingColumn);
    });
  }
  if (row < 0 || row >= mTable.rows.size()) return;
  VariableRow& variable = mTable.rows[row];
  // A row the user edited stays when the live values are hidden.
  variable.liveOnly = false;
  mList->setSelectedRow(row);
  const bool running = IsShowRunning();
  const QString text = mList->CellText(row, column);
  if (column != VariablesTable::kNameColumn && !VariableStatements::IsValue(text)) {
    // A value that reads as the controller's delete or non-volatile mark is refused as typed.
    SystemBeep::Beep();
    ShowRows();
    return;
  }
  switch (column) {
    case VariablesTable::kNameColumn: {
      if (!ValidateName(row, text)) {
        mTable.rows.removeAt(row);
        ShowRows();
        Update();
        return;
      }
      const QString oldName = variable.reportedName;
      if (text.compare(oldName, Qt::CaseInsensitive) == 0 && text.compare(variable.name, Qt::CaseInsensitive) == 0) {
        // A change of letter case only is no change.
        ShowRows();
        return;
      }
      variable.name = text;
      const quint64 key = variable.key;
      SortRows();
      const qsizetype now = mTable.RowOfKey(key);
      mList->setSelectedRow(now);
      if (!oldName.isEmpty() && text.compare(oldName, Qt::CaseInsensitive) != 0 && running) {
        const VariableRow& renamed = mTable.rows[now];
        Send(VariableStatements::Rename(renamed.name, oldName, renamed.currentValue, renamed.nonVolatile));
      }
      break;
    }
    case VariablesTable::kDefaultColumn:
      variable.defaultValue = text;
      variable.hasDefault = !text.isEmpty();
      if (!variable.hasCurrent) {
        // A variable the running show does not hold yet starts with its default value.
        if (running) Send(VariableStatements::Set(variable.name, text, variable.nonVolatile));
        variable.currentValue = text;
        variable.hasCurrent = !text.isEmpty();
        ShowRows();
      }
      break;
    case VariablesTable::kCurrentColumn:
      variable.currentValue = text;
      variable.hasCurrent = true;
      if (running) Send(VariableStatements::Set(variable.name, text, variable.nonVolatile));
      break;
    default:
      break;
  }
  Update();
  TellDrawnRows();
  // The cell held the text typed while it was open.
  mList->CellsDrawnAnew(row, row);
}

void VariablesEditorPanel::ToggleNonVolatile(qint64 row) {
  if (row < 0 || row >= mTable.rows.size()) return;
  VariableRow& variable = mTable.rows[row];
  variable.nonVolatile = !variable.nonVolatile;
  variable.liveOnly = false;
  // A variable with a value takes its mark when the file is applied; one without is made or
  // removed in the running show now.
  if (IsShowRunning() && variable.currentValue.isEmpty())
    Send(variable.nonVolatile ? VariableStatements::NonVolatileOn(variable.name)
                              : VariableStatements::Delete(variable.name));
  Update();
  // Its name is drawn in bold while it is non-volatile.
  TellDrawnRows();
}

void VariablesEditorPanel::DoNewVariable() {
  if (RefuseOpenName()) return;
  VariableRow fresh;
  fresh.hasCurrent = false;
  // Made by the user: stored even with no more than its name.
  fresh.kept = true;
  mTable.rows.append(fresh);
  ShowRows();
  if (mEditingRow >= 0) {
    mPendingKey = fresh.key;
    mPendingColumn = VariablesTable::kNameColumn;
    if (mCellEditor) {
      QKeyEvent commit(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
      QCoreApplication::sendEvent(mCellEditor, &commit);
    }
    return;
  }
  ListboxEditCell(mTable.rows.size() - 1, VariablesTable::kNameColumn);
}

void VariablesEditorPanel::DeleteSelectedRows() {
  mIsEditing = true;
  QList<qint64> selected = mList->SelectedRows();
  const bool running = IsShowRunning();
  for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
    if (*it < 0 || *it >= mTable.rows.size()) continue;
    const VariableRow& variable = mTable.rows[*it];
    if (variable.hasCurrent && running) Send(VariableStatements::Delete(variable.name));
    mTable.rows.removeAt(*it);
  }
  ShowRows();
  Update();
  mIsEditing = false;
  mDeleteButton->setEnabled(false);
}

void VariablesEditorPanel::Send(const std::optional<QString>& line) {
  if (!line) {
    // A text the command language cannot carry between quotes is never sent in part.
    DebugExtensions::Log(QStringLiteral("A variable statement was not sent: its text cannot be quoted"));
    SystemBeep::Beep();
    return;
  }
  if (vestro()) vestro()->SendTalvic(*line, nullptr, QVariant(), -1);
}
